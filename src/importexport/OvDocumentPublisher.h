#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkReply;
class OvDocumentProxy;
class OvGraphicsW3CWidgetItem;

// Publishes one document on the community web site: asks for a title and a
// description, turns a copy of the document into a web package (".ovw")
// and uploads it with the user's community account; the outcome shows on
// the status line.
//
// The package is a ZIP archive of a prepared copy of the document folder:
// page pictures instead of page files, a page state file per page, the
// widgets with a script that stands in for the board, the document as
// annotated PDF and as zipped document, and no media folders.
class OvDocumentPublisher : public QObject
{
    Q_OBJECT

public:
    // The document is not owned.
    explicit OvDocumentPublisher(OvDocumentProxy *document, QObject *parent = nullptr);
    ~OvDocumentPublisher() override;

    // The whole road, from the credentials to the upload sent.
    void publish();
    // The working folder and the package; false, with the reason on the
    // status line or in the log, when no complete package was made.
    bool buildWebPackage();
    // Sends the package built; nothing when there is none.
    void uploadPackage(const QString &userName, const QString &password);
    // UTF-8, then Base64.
    static QString encodeCredentials(const QString &credentials);

    QString workingFolder() const { return mWorkingFolder; }
    QString packagePath() const { return mPackagePath; }
    // The name of the document's PDF and zipped copies in the package: its
    // name with "/" and "\" as "." and ":" as "-".
    static QString packageName(const QString &documentName);
    // Whether an answer's "Set-Cookie" header tells that the upload was taken.
    static bool isUploadAccepted(const QByteArray &setCookie);

    // The fixed boundary of the upload's parts, changed only when the
    // package holds it.
    static const QByteArray uploadBoundary;

signals:
    // Nothing emits it yet: the account is read from the settings.
    void loginDone();

protected slots:
    void onFinished(QNetworkReply *reply);

protected:
    virtual void replaceMapServiceKeys();
    virtual void renderPagePictures();
    virtual void writePageStateFiles();
    virtual void addWidgetScript(OvGraphicsW3CWidgetItem *widget, int pageNumber);

private:
    void showMessage(const QString &message, bool busy = false) const;

    OvDocumentProxy *mDocument;
    QString mWorkingFolder;
    int mPageCount = 0;
    QNetworkAccessManager *mAccessManager;
    QNetworkCookieJar *mCookieJar;
    QString mUserName;
    QString mPassword;
    QString mPackagePath;
    QString mTitle;
    QString mDescription;
};
