#pragma once

#include <QProgressBar>
#include <QUrl>
#include <QWidget>

// The base of widgets that show content the program renders itself rather
// than the web engine: downloads the address, shows a progress bar
// meanwhile, then hands the downloaded file to the subclass.
class OvWebPluginWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvWebPluginWidget(const QUrl &url, QWidget *parent = nullptr);
    ~OvWebPluginWidget() override;

    virtual QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override = 0;
    void resizeEvent(QResizeEvent *event) override;
    // Called once with the downloaded file, in a temporary folder of its own.
    virtual void handleFile(const QString &filePath) = 0;

private slots:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished(bool success, QUrl url, QString contentType, QByteArray data);

private:
    QProgressBar mProgressBar;
};
