/*
 * Sends a document to a publication site as one ZIP package. publish() takes the stored
 * credentials, asks for title and description in a dialog, has buildWebPackage() make the package
 * from a working copy and lets uploadPackage() post it as a multipart form. The answer arrives
 * later in onFinished(), so the publisher must outlive publish() for the result to be told. The
 * steps hand their results on through members, which ties them to this order.
 */
#include "importexport/OvDocumentPublisher.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvReplyLimits.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvArchiveWriter.h"
#include "importexport/OvExportDocument.h"
#include "importexport/OvExportFullPDF.h"
#include "importexport/OvMultipartForm.h"
#include "importexport/OvPublicationDlg.h"
#include "importexport/OvSvgSubsetRasterizer.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextStream>
#include <QUuid>

const QByteArray OvDocumentPublisher::uploadBoundary = QByteArrayLiteral("---VjjLygTckxQgsapwviOBRXhU69IdkQdtSP");

namespace {
// The leading slash suits appending to a folder; pageFilePath() is given the pattern without it,
// by mid(1).
const QString pictureNamePattern = QStringLiteral("/page%1.jpg");
const QString pageFileNamePattern = QStringLiteral("/page%1.svg");
const QString packageSuffix = QStringLiteral(".ovw");
// Folders of the document that a published copy does without.
const QStringList mediaFolders{QStringLiteral("/images"), QStringLiteral("/objects"), QStringLiteral("/videos"),
                               QStringLiteral("/audios")};
const QString uploadedStatus = QStringLiteral("UPLOADED");
} // namespace

OvDocumentPublisher::OvDocumentPublisher(OvDocumentProxy *document, QObject *parent)
    : QObject(parent)
    , mDocument(document)
    , mAccessManager(new QNetworkAccessManager(this))
    , mCookieJar(new QNetworkCookieJar)
{
    connect(mAccessManager, &QNetworkAccessManager::finished, this, &OvDocumentPublisher::onFinished);
    // A publication site that never answers ends the upload with a failure.
    mAccessManager->setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
}

OvDocumentPublisher::~OvDocumentPublisher()
{
    // Until the upload installs it, the jar belongs to no one else.
    if (mCookieJar && mCookieJar->parent() != mAccessManager)
        delete mCookieJar;
}

void OvDocumentPublisher::showMessage(const QString &message, bool busy) const
{
    OvBoardServices::instance()->showMessage(message, busy);
}

void OvDocumentPublisher::publish()
{
    OvSettings *settings = OvSettings::settings();
    const QString userName = settings->communityUsername();
    const QString password = settings->communityPassword();
    if (userName.isEmpty() || password.isEmpty()) {
        showMessage(tr("Credentials has to not been filled out yet."));
        qCDebug(lcImportExport) << "trying to connect to community without the required credentials";
        return;
    }
    mUserName = userName;
    mPassword = password;

    // exec() blocks until the dialog is closed; a cancelled one ends the publication before
    // anything is written.
    OvPublicationDlg dialog(nullptr, "OvPublicationDlg");
    if (dialog.exec() != QDialog::Accepted)
        return;
    mTitle = dialog.title();
    mDescription = dialog.description();

    // Only a package whose build completed is sent: a part of one is of no
    // use to the site.
    if (!buildWebPackage())
        return;
    showMessage(tr("Uploading Tremando File on Web."));
    uploadPackage(mUserName, mPassword);
}

// Makes the document's name usable as one file name: a slash would name a folder, and Windows
// allows no colon. "Maths/Unit 1: Sets" becomes "Maths.Unit 1- Sets".
QString OvDocumentPublisher::packageName(const QString &documentName)
{
    QString name = documentName;
    name.replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char('\\'), QLatin1Char('.'));
    return name.replace(QLatin1Char(':'), QLatin1Char('-'));
}

// Gathers page pictures, a PDF and a document export in a working copy of the document's folder,
// then zips that folder. The order matters: the pictures are drawn from the copy, whose page files
// and media are removed afterwards.
bool OvDocumentPublisher::buildWebPackage()
{
    const QString temporaryFolder = OvFileSystemUtils::defaultTempDirPath();
    QDir().mkpath(temporaryFolder);
    const QString working = OvFileSystemUtils::createTempDir(QCoreApplication::applicationName());
    // Copied so that the removals further down touch the copy and leave the user's document whole.
    if (working.isEmpty() || !OvFileSystemUtils::copyDir(mDocument->persistencePath(), working)) {
        showMessage(tr("Export canceled ..."));
        QApplication::restoreOverrideCursor();
        return false;
    }
    const QString name = packageName(mDocument->name());
    mWorkingFolder = working;
    // Set before renderPagePictures(), which loops over it; the removal loop below uses the same
    // count.
    mPageCount = mDocument->pageCount();

    renderPagePictures();
    writePageStateFiles();

    OvExportFullPDF pdfExport;
    // Silenced so that the exporter's messages do not mix with those of the publication.
    pdfExport.setShowStatusMessages(false);
    // Exported from the original document but into the working folder, so that the file becomes
    // part of the package.
    pdfExport.exportDocumentToFile(mDocument, working + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    OvExportDocument documentExport;
    documentExport.setShowStatusMessages(false);
    documentExport.exportDocumentToFile(mDocument, working + QLatin1Char('/') + name + QStringLiteral(".ovz"));

    // Not before the pictures are drawn and the exports are made; from here on the copy is no
    // longer a full document.
    for (int index = 0; index < mPageCount; ++index)
        QFile::remove(OvDocumentContainer::pageFilePath(working, pageFileNamePattern.mid(1), index));
    for (const QString &folder : mediaFolders)
        OvFileSystemUtils::deleteDir(working + folder);

    // Lies outside the working folder, so that the archive is not packed into itself; the fresh
    // UUID keeps two publications apart.
    const QString packagePath =
        temporaryFolder + QLatin1Char('/') + toCanonicalUuid(QUuid::createUuid()) + packageSuffix;
    OvArchiveWriter archive(packagePath);
    if (!archive.open()) {
        qWarning() << "the web package cannot be created at" << packagePath;
        QApplication::restoreOverrideCursor();
        return false;
    }
    if (!OvFileSystemUtils::compressDirInZip(QDir(working), QString(), archive.entryWriter(), false)) {
        qWarning() << "Export failed. compressDirInZip failed ...";
        // Closes the archive without putting the partial one at packagePath.
        archive.finish(false);
        showMessage(tr("Export failed."));
        QApplication::restoreOverrideCursor();
        return false;
    }
    if (!archive.finish(true)) {
        showMessage(tr("Export failed."));
        QApplication::restoreOverrideCursor();
        return false;
    }
    // Stored last, as an empty path tells uploadPackage() that there is nothing to send.
    mPackagePath = packagePath;
    return true;
}

void OvDocumentPublisher::renderPagePictures()
{
    for (int index = 0; index < mPageCount; ++index) {
        showMessage(tr("Converting page %1/%2 ...").arg(OvDocumentContainer::pageFromSceneIndex(index)).arg(mPageCount),
                    true);
        // A proxy on the working folder makes the rasterizer read the copy and not mDocument.
        OvDocumentProxy copy(mWorkingFolder);
        OvSvgSubsetRasterizer(&copy, index)
            .renderToFile(OvDocumentContainer::pageFilePath(mWorkingFolder, pictureNamePattern.mid(1), index));
    }
}

void OvDocumentPublisher::replaceMapServiceKeys()
{
    OvSettings *settings = OvSettings::settings();
    const QString newKey = settings->olvaneWebGoogleMapAPIKey->get().toString();
    const QString deliveredKey = settings->olvaneWebDeliveredMapAPIKey->get().toString();
    // Without both keys there is nothing to look for, or nothing to put in.
    if (newKey.isEmpty() || deliveredKey.isEmpty())
        return;
    const QDir widgets(mWorkingFolder + QStringLiteral("/widgets"));
    for (const QString &widget : widgets.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(widgets.filePath(widget));
        const QString config = OvFileSystemUtils::readTextFile(folder.filePath(QStringLiteral("config.xml"))).toLower();
        if (!config.contains(QLatin1String("google")) || !config.contains(QLatin1String("map")))
            continue;
        for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
            // A link is no file of the widget's own to rewrite.
            if (entry.isSymLink())
                continue;
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadWrite))
                continue;
            QString text = QTextStream(&file).readAll();
            if (!text.contains(deliveredKey))
                continue;
            text.replace(deliveredKey, newKey);
            file.resize(0);
            file.seek(0);
            file.write(text.toUtf8());
        }
    }
}

void OvDocumentPublisher::uploadPackage(const QString &userName, const QString &password)
{
    if (mPackagePath.isEmpty())
        return;
    QFile package(mPackagePath);
    if (!package.open(QIODevice::ReadOnly))
        return;
    // The package is read into memory whole, and body() then holds it a second time along with the
    // fields, so memory use grows with twice its size.
    const QByteArray bytes = package.readAll();

    // Line breaks are dropped with no space put in their place, and the member itself is changed.
    mDescription.remove(QLatin1Char('\n'));
    OvMultipartForm form(uploadBoundary);
    form.addField(QStringLiteral("title"), mTitle);
    form.addField(QStringLiteral("description"), mDescription);
    form.setFile(QStringLiteral("file"), QFileInfo(mPackagePath).fileName(), bytes);
    const QByteArray body = form.body();

    const QUrl url(OvSettings::settings()->communityUploadUrl->get().toString());
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, form.contentType());
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls a "%1" inside the user name would be replaced by the password.
    request.setRawHeader("Authorization",
                         "Basic " + encodeCredentials(QStringLiteral("%0:%1").arg(userName, password)).toLatin1());
    // port() is -1 when the URL names none, and then the host stands alone; with port 8080 the
    // header is the host followed by ":8080".
    const QString host = url.port() < 0 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
    request.setRawHeader("Host", host.toUtf8());
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Accept-Language", "en-US,*");

    // The manager becomes the jar's parent here, which is what the destructor checks before
    // deleting it.
    mAccessManager->setCookieJar(mCookieJar);
    // The site tells in a cookie whether it took the upload: the body of its
    // answer is not read, and may be no larger than what is read ahead.
    OvReplyLimits::watch(mAccessManager->post(request, body), OvReplyLimits::readAhead, OvReplyLimits::readAhead);
}

// HTTP Basic authentication wants user name and password, joined by a colon, in Base64: "a:b"
// gives "YTpi". Going through UTF-8 keeps characters outside Latin-1.
QString OvDocumentPublisher::encodeCredentials(const QString &credentials)
{
    return QString::fromLatin1(credentials.toUtf8().toBase64());
}

bool OvDocumentPublisher::isUploadAccepted(const QByteArray &setCookie)
{
    // Qt joins several Set-Cookie headers with line breaks, so these are turned into the separator
    // that stands between a cookie's attributes. A line "id=7" followed by a line
    // "assetStatus=UPLOADED; Path=/" gives the parts "id=7", "assetStatus=UPLOADED" and "Path=/".
    const QStringList lines = QString::fromUtf8(setCookie).split(QLatin1Char('\n'));
    const QStringList parts = lines.join(QStringLiteral("; ")).split(QStringLiteral("; "));
    // The values may be the site's session: only the names are logged.
    for (int i = 0; i < parts.size(); ++i)
        qCDebug(lcImportExport) << "cookie part" << i << parts.at(i).section(QLatin1Char('='), 0, 0);
    // The first assetStatus part with an equals sign decides, and a later one is not looked at.
    // The comparison heeds case, and without such a part the upload counts as refused.
    for (const QString &part : parts) {
        if (part.startsWith(QLatin1String("assetStatus")) && part.contains(QLatin1Char('=')))
            return part.section(QLatin1Char('='), 1, 1) == uploadedStatus;
    }
    return false;
}

void OvDocumentPublisher::onFinished(QNetworkReply *reply)
{
    // An answer that failed, by the network or by its status, takes nothing
    // whatever its cookies say.
    const bool uploaded = reply->error() == QNetworkReply::NoError && isUploadAccepted(reply->rawHeader("Set-Cookie"));
    if (uploaded)
        showMessage(tr("Document uploaded correctly on the web."));
    else if (!OvReplyLimits::stopReason(reply).isEmpty())
        showMessage(tr("Failed to upload document on the web.") + QLatin1Char(' ')
                    + OvReplyLimits::stopReason(reply));
    else
        showMessage(tr("Failed to upload document on the web."));
    // Deferred, because the signal that announced the reply is still being delivered. The network
    // manager leaves its replies to the receiver to delete.
    reply->deleteLater();
}
