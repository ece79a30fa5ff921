/*
 * Sends the program's requests through one manager made on first use, and answers the questions
 * the network raises on the way. The constructor connects the three question signals and sets
 * time-out, proxy and disk cache, so they are in place before a first request. Requests are marked
 * for pipelining on their way to the base class, and watchAnswer picks the limits by who reads the
 * answer. The login and TLS slots hold a modal dialog open while the reply waits; accepted hosts
 * and the proxy count live as long as the object.
 */
#include "browser/OvNetworkAccessManager.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "browser/OvCookieJar.h"
#include "browser/Ui_PasswordDialog.h"
#include "web/OvWebPage.h"

#include <QApplication>
#include <QAuthenticator>
#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPushButton>
#include <QStyle>

#include <memory>

QPointer<OvNetworkAccessManager> OvNetworkAccessManager::sDefault;

OvNetworkAccessManager *OvNetworkAccessManager::defaultAccessManager()
{
    // The guarded pointer turns null when the application deletes its child, so it never dangles.
    // The cookie jar is set here and not in the constructor: a manager built directly keeps the
    // toolkit's default jar.
    if (!sDefault) {
        sDefault = new OvNetworkAccessManager(QCoreApplication::instance());
        sDefault->setCookieJar(new OvCookieJar(sDefault));
    }
    return sDefault;
}

OvNetworkAccessManager::OvNetworkAccessManager(QObject *parent)
    : OvConfiningNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::authenticationRequired, this,
            &OvNetworkAccessManager::authenticationRequired);
    connect(this, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &OvNetworkAccessManager::proxyAuthenticationRequired);
    connect(this, &QNetworkAccessManager::sslErrors, this, &OvNetworkAccessManager::sslErrors);
    setTransferTimeout(defaultTransferTimeout);

    // The proxy object is owned here and freed when the constructor ends; setProxy keeps a copy.
    // Without one, the system's proxy configuration is switched on for the whole application, not
    // for this manager alone.
    const std::unique_ptr<QNetworkProxy> proxy(OvSettings::settings()->httpProxy());
    if (proxy)
        setProxy(*proxy);
    else
        QNetworkProxyFactory::setUseSystemConfiguration(true);

    // The pages visited, with whatever they hold: the user's alone.
    const QString cacheFolder = OvSettings::userDataDirectory() + "/" + cacheFolderName;
    // Made before the cache is pointed at it, because the cache creates its own subfolders below
    // that path.
    OvFileSystemUtils::makePrivateFolder(cacheFolder);
    auto *cache = new QNetworkDiskCache(this);
    cache->setCacheDirectory(cacheFolder);
    setCache(cache);
}

QNetworkReply *OvNetworkAccessManager::get(const QNetworkRequest &request)
{
    return QNetworkAccessManager::get(request);
}

QNetworkReply *OvNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                     QIODevice *outgoingData)
{
    // The request comes in const, so the attribute goes on a copy. The toolkit's get, post and put
    // all end in this virtual, which makes it the one place to set it.
    QNetworkRequest pipelined(request);
    pipelined.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);
    return OvConfiningNetworkAccessManager::createRequest(operation, pipelined, outgoingData);
}

void OvNetworkAccessManager::watchAnswer(QNetworkReply *reply, const OvWebPage *page)
{
    // A confined page is left to the base class. Another page gets 64 MiB for a document and 1 GiB
    // for the rest; with no page both limits are the same 4 GiB.
    if (page && page->isConfined())
        OvConfiningNetworkAccessManager::watchAnswer(reply, page);
    else if (page)
        OvReplyLimits::watch(reply, pageDocumentLimit, pageAnswerLimit, mAnswerPace);
    else
        OvReplyLimits::watch(reply, readerAnswerLimit, readerAnswerLimit, mAnswerPace);
}

void OvNetworkAccessManager::authenticationRequired(QNetworkReply *reply, QAuthenticator *auth)
{
    QDialog dialog(QApplication::activeWindow(), Qt::Sheet);
    Ui_PasswordDialog form;
    form.setupUi(&dialog);
    form.iconLabel->setText(QString());
    const int iconSize = 32;
    form.iconLabel->setPixmap(
        dialog.style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &dialog).pixmap(iconSize, iconSize));
    // Escaped because the intro is rich text: a tag or ampersand in the address would otherwise be
    // read as markup.
    const QString url = reply->url().toString(QUrl::RemovePassword).toHtmlEscaped();
    form.introLabel->setText(tr("<qt>Enter username and password for \"%1\" at %2</qt>").arg(url, url));
    form.introLabel->setWordWrap(true);

    // The authenticator must be filled before the slot returns, hence the blocking exec. On cancel
    // it stays untouched and the request ends with an authentication error.
    if (dialog.exec() == QDialog::Accepted) {
        auth->setUser(form.userNameLineEdit->text());
        auth->setPassword(form.passwordLineEdit->text());
    }
}

void OvNetworkAccessManager::proxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *auth)
{
    Q_UNUSED(proxy);
    OvSettings *settings = OvSettings::settings();
    const QString user = settings->proxyUsername();
    const QString password = settings->proxyPassword();
    if (!user.isEmpty() || !password.isEmpty()) {
        auth->setUser(user);
        auth->setPassword(password);
    }
    // The network asks again whenever the proxy rejects the login, so the count ends that loop.
    // The third request is still answered above; after the disconnect, later ones find no login
    // here.
    if (++mProxyAuthenticationCount >= proxyAuthenticationAttempts) {
        // The status line of the board, as the application shows it.
        OvBoardServices::instance()->showMessage(tr("Failed to log to Proxy"), false);
        disconnect(this, &QNetworkAccessManager::proxyAuthenticationRequired, this,
                   &OvNetworkAccessManager::proxyAuthenticationRequired);
    }
}

void OvNetworkAccessManager::sslErrors(QNetworkReply *reply, const QList<QSslError> &error)
{
    const QUrl url = reply->url();
    // Without a port in the address 443 is used, so "host" and "host:443" share one entry, while
    // "host:8443" is asked about separately.
    const QString key = url.host() + ":" + QString::number(url.port(443));
    if (mSslAcceptedHosts.contains(key)) {
        reply->ignoreSslErrors();
        return;
    }

    // Only a user who sees the question may set the errors aside: without a
    // window to ask from they stand.
    QWidget *window = qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::activeWindow()
                                                                                   : nullptr;
    if (!window)
        return;

    QStringList errorTexts;
    for (const QSslError &sslError : error)
        errorTexts << sslError.errorString();
    QMessageBox box(window);
    box.setWindowFlags(box.windowFlags() | Qt::Dialog);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::Question);
    box.setText(tr("SSL Errors:\n\n%1\n\n%2\n\nDo you want to ignore these errors for this host?")
                    .arg(url.toString(QUrl::RemovePassword), errorTexts.join("\n")));
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(tr("No"), QMessageBox::NoRole);
    // Enter or Escape never accepts the errors.
    box.setDefaultButton(no);
    box.setEscapeButton(no);

    // exec runs an event loop in which the reply can be deleted. The host is remembered even then,
    // so its next request passes without a question.
    QPointer<QNetworkReply> guard(reply);
    box.exec();
    if (box.clickedButton() != yes)
        return;
    mSslAcceptedHosts.append(key);
    // The reply may have been dropped while the question was open.
    if (guard)
        reply->ignoreSslErrors();
}
