#pragma once

#include "browser/Ui_DownloadDialog.h"

#include <QDialog>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <memory>

class QFileIconProvider;
class QNetworkReply;
class OvAutoSaver;
class OvNetworkAccessManager;
class WBDownloadItem;
class WBDownloadModel;

// The browser's download list: a window with one row per download, kept in
// the settings between runs ("downloadmanager"), of which finished rows go
// when the user cleans up or as the remove policy says.
class WBDownloadManager : public QDialog, public Ui_DownloadDialog
{
    Q_OBJECT
    Q_PROPERTY(RemovePolicy removePolicy READ removePolicy WRITE setRemovePolicy)

public:
    enum RemovePolicy { Never, Exit, SuccessFullDownload };
    Q_ENUM(RemovePolicy)

    explicit WBDownloadManager(QWidget *parent = nullptr);
    ~WBDownloadManager() override;

    int runningCount() const;
    RemovePolicy removePolicy() const { return m_removePolicy; }
    void setRemovePolicy(RemovePolicy policy);
    // The rows, in order.
    QList<WBDownloadItem *> downloads() const { return m_downloads; }

public slots:
    void download(const QNetworkRequest &request, bool requestFileName = false);
    void download(const QUrl &url, bool requestFileName = false)
    {
        download(QNetworkRequest(url), requestFileName);
    }
    // Saves the answer the page received, taking the reply over: the file is
    // not asked for again.
    void handleUnsupportedContent(QNetworkReply *reply, bool requestFileName = false,
                                  QString customDownloadPath = QString());
    void cleanup();

private slots:
    void save() const;
    void updateRow();
    void processDownloadedContent(QNetworkReply *reply, bool requestFileName = false,
                                  QString customDownloadPath = QString());

private:
    friend class WBDownloadModel;

    void appendItem(WBDownloadItem *item);
    void refreshItemCount();
    void restoreList();
    void showIcon(WBDownloadItem *item);
    void updateCleanupButton();

    OvAutoSaver *m_autoSaver;
    WBDownloadModel *m_model;
    OvNetworkAccessManager *m_manager;
    std::unique_ptr<QFileIconProvider> m_iconProvider;
    QList<WBDownloadItem *> m_downloads;
    RemovePolicy m_removePolicy = Never;
    bool m_restoring = false;
};
