/*
 * Holds a page to a set of local files and gives it one fixed user agent. confineLocalFiles stores
 * the canonical folder and file list and installs a confining network manager, which
 * acceptNavigationRequest checks for again at each navigation. mayLoad compares a canonical
 * address with that stored state, and pageOfRequest leads from a request back to the page whose
 * rules apply.
 */
#include "web/OvWebPage.h"

#include "app/OvLogging.h"
#include "web/OvConfiningNetworkAccessManager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QWebFrame>

namespace {

// The file a local address names with its links followed; for a file that
// does not exist, its existing folder's canonical path and its name.
QString canonicalLocalPath(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(path));
    // canonicalFilePath returns an empty text for a file that does not exist, hence the detour
    // over the folder below.
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // Empty when the folder is missing too, which mayLoad treats as a refusal.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

// Asks the base class by name once; userAgentForUrl then answers each request from the stored
// text.
OvWebPage::OvWebPage(QObject *parent)
    : QWebPage(parent)
    , mDefaultUserAgent(QWebPage::userAgentForUrl(QUrl()))
{
}

OvWebPage::~OvWebPage() = default;

void OvWebPage::confineLocalFiles(const QString &folder, const QStringList &files)
{
    // Must be set before keepConfiningManager, which does nothing for an unconfined page. A second
    // call replaces the folder and the whole list, including files added through allowLocalFile.
    mConfined = true;
    mLocalFolder = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    mLocalFiles.clear();
    for (const QString &file : files)
        allowLocalFile(file);
    keepConfiningManager();
}

void OvWebPage::keepConfiningManager()
{
    if (mConfined && !qobject_cast<OvConfiningNetworkAccessManager *>(networkAccessManager()))
        setNetworkAccessManager(new OvConfiningNetworkAccessManager(this));
}

bool OvWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    keepConfiningManager();
    return QWebPage::acceptNavigationRequest(frame, request, type);
}

void OvWebPage::allowLocalFile(const QString &file)
{
    // The file must exist when it is allowed, since a missing one has no canonical path and is not
    // added.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (!canonical.isEmpty() && !mLocalFiles.contains(canonical))
        mLocalFiles.append(canonical);
}

bool OvWebPage::mayLoad(const QUrl &url) const
{
    if (!mConfined || !url.isLocalFile())
        return true;
    const QString path = canonicalLocalPath(url.toLocalFile());
    if (path.isEmpty())
        return false;
    if (mLocalFiles.contains(path))
        return true;
    // The added slash keeps neighbours out: with the folder "/w/Clock", "/w/Clock/a.png" passes
    // but "/w/Clock2/a.png" does not.
    return !mLocalFolder.isEmpty() && (path == mLocalFolder || path.startsWith(mLocalFolder + QLatin1Char('/')));
}

OvWebPage *OvWebPage::pageOfRequest(const QNetworkRequest &request)
{
    auto *frame = qobject_cast<QWebFrame *>(request.originatingObject());
    return frame ? qobject_cast<OvWebPage *>(frame->page()) : nullptr;
}

void OvWebPage::javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceID)
{
    qCDebug(lcWeb, "JavaScript> %s (%s:%d)", message.toLocal8Bit().constData(), sourceID.toLocal8Bit().constData(),
           lineNumber);
}

QString OvWebPage::userAgentForUrl(const QUrl &url) const
{
    Q_UNUSED(url);
    return mDefaultUserAgent;
}
