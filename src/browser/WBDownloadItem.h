#pragma once

#include "browser/Ui_DownloadItem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QUrl>
#include <QWidget>

// One row of the browser's download list: writes one reply into a file of
// the download folder as it arrives, shows how far it got, and offers to
// stop, try again and open the file. A downloaded web widget package is
// unpacked next to it once the user agrees.
class WBDownloadItem : public QWidget, public Ui_DownloadItem
{
    Q_OBJECT

public:
    WBDownloadItem(QNetworkReply *reply = nullptr, bool requestFileName = false, QWidget *parent = nullptr,
                   QString customDownloadPath = QString());

    bool isRunning() const;
    bool isComplete() const;

    // "1023 bytes", "1 KB", "1 MB": whole units, rounded down.
    static QString sizeText(int size);
    // The folder proposed for downloads without one of their own: the
    // desktop, else the downloads folder, else home; made when missing.
    static QString defaultDownloadFolder();

    QUrl m_url;
    QFile m_output;

signals:
    void statusChanged();

public slots:
    void stop();
    void tryAgain();
    void open();

private slots:
    void downloadReadyRead();
    void error(QNetworkReply::NetworkError code);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void metaDataChanged();
    void finished();

private:
    void attachReply();
    void chooseTargetFile();
    QString uniqueTargetName(const QString &folder) const;
    void refreshInfoText();
    void unpackWidgetPackage();
    void showFailure(const QString &text);

    QNetworkReply *m_reply = nullptr;
    bool m_requestFileName = false;
    qint64 m_bytesReceived = 0;
    QElapsedTimer m_downloadTime;
    QString m_customDownloadPath;
    bool m_failureShown = false;
    // The item aborted its reply itself (stop, or no file chosen); any other
    // abort is the network layer's time-out.
    bool m_abortedHere = false;
};
