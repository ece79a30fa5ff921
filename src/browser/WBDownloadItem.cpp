/*
 * Carries one network reply into one file and keeps the row's widgets in step. attachReply
 * connects the reply and picks a target name; downloadReadyRead opens the file at the first data
 * and appends what arrives, downloadProgress feeds the text, and finished closes the file and
 * offers to unpack a widget package. The state is not stored apart: isRunning and isComplete read
 * it from which widgets are hidden, so hiding or showing the buttons or the progress bar changes
 * the state. Stop, failure and retry run through the same slots, with m_abortedHere and
 * m_failureShown deciding which text stays.
 */
#include "browser/WBDownloadItem.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvReplyLimits.h"
#include "app/OvSettingsFile.h"
#include "browser/OvNetworkAccessManager.h"
#include "browser/WBSqueezeLabel.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString settingsGroup = QStringLiteral("downloadmanager");
const QString downloadDirectoryKey = QStringLiteral("downloadDirectory");
const QString unnamedDownload = QStringLiteral("unnamed_download");
const QString unpackedPrefix = QStringLiteral("Dir");

bool isWidgetPackage(const QString &fileName)
{
    const QString lower = fileName.toLower();
    return lower.endsWith(QLatin1String(".wgt")) || lower.endsWith(QLatin1String(".wdgt"));
}

} // namespace

WBDownloadItem::WBDownloadItem(QNetworkReply *reply, bool requestFileName, QWidget *parent,
                               QString customDownloadPath)
    : QWidget(parent)
    , m_reply(reply)
    , m_requestFileName(requestFileName)
    , m_customDownloadPath(std::move(customDownloadPath))
{
    setupUi(this);
    QPalette palette = downloadInfoLabel->palette();
    palette.setColor(QPalette::Text, Qt::darkGray);
    downloadInfoLabel->setPalette(palette);
    // A maximum of 0 makes the bar a busy indicator, and refreshInfoText reads it as an unknown
    // size.
    progressBar->setMaximum(0);
    tryAgainButton->hide();
    connect(stopButton, &QPushButton::clicked, this, &WBDownloadItem::stop);
    connect(openButton, &QPushButton::clicked, this, &WBDownloadItem::open);
    connect(tryAgainButton, &QPushButton::clicked, this, &WBDownloadItem::tryAgain);
    // Can open the file dialog, and a statusChanged emitted from here comes before the manager has
    // connected to the row.
    attachReply();
}

bool WBDownloadItem::isRunning() const
{
    // isHidden tells an explicit hide() only, so a row in a closed window still counts as running.
    return !progressBar->isHidden();
}

bool WBDownloadItem::isComplete() const
{
    // Success leaves both buttons hidden; a failed or stopped download shows the try-again button
    // and so is not complete.
    return stopButton->isHidden() && tryAgainButton->isHidden();
}

QString WBDownloadItem::defaultDownloadFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A location that is reported but missing, or is not a directory, counts as unusable, and the
    // next candidate is tried.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

void WBDownloadItem::attachReply()
{
    if (!m_reply)
        return;
    // Needed before chooseTargetFile, which derives the file name from it.
    m_url = m_reply->url();
    qCDebug(lcBrowser) << "DownloadItem::init() with url:" << m_url;
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::readyRead, this, &WBDownloadItem::downloadReadyRead);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &WBDownloadItem::error);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &WBDownloadItem::downloadProgress);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &WBDownloadItem::metaDataChanged);
    connect(m_reply, &QNetworkReply::finished, this, &WBDownloadItem::finished);
    m_failureShown = false;
    m_abortedHere = false;
    downloadInfoLabel->clear();
    progressBar->setValue(0);
    chooseTargetFile();
    m_downloadTime.start();
    // A reply that failed before the connections above were made will not signal it again, so both
    // handlers are called by hand.
    if (m_reply->error() != QNetworkReply::NoError) {
        error(m_reply->error());
        finished();
    }
}

void WBDownloadItem::chooseTargetFile()
{
    OvSettingsFile settings;
    settings.beginGroup(settingsGroup);
    const QString defaultFolder = m_customDownloadPath.isEmpty() ? defaultDownloadFolder() : m_customDownloadPath;
    // A stored directory wins; the custom path or the default folder is used only when the
    // settings hold none.
    QString folder = settings.value(downloadDirectoryKey, defaultFolder).toString();
    if (!folder.isEmpty())
        folder += QLatin1Char('/');
    const QString proposal = uniqueTargetName(folder);
    QString fileName = proposal;
    if (m_requestFileName) {
        fileName = QFileDialog::getSaveFileName(this, tr("Save File"), proposal);
        if (fileName.isEmpty()) {
            // Set before the reply is closed, so that a cancel error is not shown as a network
            // failure.
            m_abortedHere = true;
            if (m_reply)
                m_reply->close();
            fileNameLabel->setText(tr("Download canceled: %1").arg(QFileInfo(proposal).fileName()));
            return;
        }
    }
    m_output.setFileName(fileName);
    fileNameLabel->setText(QFileInfo(m_output.fileName()).fileName());
    // Data that arrived while the dialog was open was left in the reply, since no name was set; it
    // is fetched now.
    if (m_requestFileName)
        downloadReadyRead();
}

QString WBDownloadItem::uniqueTargetName(const QString &folder) const
{
    // Only the path counts, not the query. "/a/x.tar.gz" gives the base "x.tar" and the suffix
    // "gz"; if x.tar.gz exists, x.tar-1.gz is tried, then x.tar-2.gz. A path ending in a slash has
    // no base name and becomes unnamed_download.
    const QFileInfo info(m_url.path());
    QString baseName = info.completeBaseName();
    const QString suffix = info.suffix();
    if (baseName.isEmpty()) {
        baseName = unnamedDownload;
        qCDebug(lcBrowser) << "DownloadManager:: downloading unknown file:" << m_url;
    }
    QString name = folder + baseName + QLatin1Char('.') + suffix;
    for (int k = 1; QFileInfo::exists(name); ++k)
        name = folder + baseName + QLatin1Char('-') + QString::number(k) + QLatin1Char('.') + suffix;
    return name;
}

void WBDownloadItem::downloadReadyRead()
{
    if (m_requestFileName && m_output.fileName().isEmpty())
        return;
    if (!m_output.isOpen()) {
        // Another download may have taken the name meanwhile.
        if (!m_requestFileName)
            chooseTargetFile();
        if (!m_output.open(QIODevice::WriteOnly)) {
            // The text is set before the click: stop() aborts the reply, and the slots this sets
            // off leave a shown failure alone.
            showFailure(tr("Error opening saved file: %1").arg(m_output.errorString()));
            stopButton->click();
            emit statusChanged();
            return;
        }
        emit statusChanged();
    }
    if (!m_reply)
        return;
    if (m_output.write(m_reply->readAll()) == -1) {
        showFailure(tr("Error saving: %1").arg(m_output.errorString()));
        stopButton->click();
    }
}

void WBDownloadItem::stop()
{
    setUpdatesEnabled(false);
    stopButton->setEnabled(false);
    stopButton->hide();
    tryAgainButton->setEnabled(true);
    tryAgainButton->show();
    setUpdatesEnabled(true);
    // Must precede abort(), which can run error() and finished() before it returns.
    m_abortedHere = true;
    if (m_reply)
        m_reply->abort();
}

void WBDownloadItem::tryAgain()
{
    if (!tryAgainButton->isEnabled())
        return;
    tryAgainButton->setEnabled(false);
    tryAgainButton->hide();
    stopButton->setEnabled(true);
    stopButton->show();
    progressBar->show();

    QNetworkReply *reply = OvNetworkAccessManager::defaultAccessManager()->get(QNetworkRequest(m_url));
    if (m_reply) {
        // Late signals of the old reply must not reach the row once the new one is attached.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->deleteLater();
    }
    if (m_output.isOpen())
        m_output.close();
    // Removing the partial file frees its name, so a retry of x.zip can be saved as x.zip again
    // and not as x-1.zip.
    if (m_output.exists())
        m_output.remove();
    m_bytesReceived = 0;
    m_reply = reply;
    attachReply();
    emit statusChanged();
}

void WBDownloadItem::open()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_output).absoluteFilePath()));
}

void WBDownloadItem::showFailure(const QString &text)
{
    m_failureShown = true;
    downloadInfoLabel->setText(text);
}

void WBDownloadItem::error(QNetworkReply::NetworkError code)
{
    qCDebug(lcBrowser) << "DownloadItem::error" << m_reply->errorString() << m_url;
    // Stopped by the user: the progress line says so, not as a failure.
    if (code != QNetworkReply::OperationCanceledError || !m_abortedHere)
        showFailure(tr("Network Error: %1").arg(OvReplyLimits::failureText(m_reply)));
    tryAgainButton->setEnabled(true);
    tryAgainButton->setVisible(true);
}

void WBDownloadItem::metaDataChanged()
{
    qCDebug(lcBrowser) << "DownloadItem::metaDataChanged: not handled.";
}

void WBDownloadItem::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    m_bytesReceived = bytesReceived;
    if (bytesTotal == -1) {
        progressBar->setValue(0);
        progressBar->setMaximum(0);
    } else {
        progressBar->setValue(int(bytesReceived));
        progressBar->setMaximum(int(bytesTotal));
    }
    refreshInfoText();
}

void WBDownloadItem::refreshInfoText()
{
    // The line keeps the reason of a failure.
    if (!m_reply || m_failureShown)
        return;
    const qint64 total = progressBar->maximum();
    // A stopped download is not complete, yet no longer running either.
    const bool running = isRunning();

    // Bytes per second; at least 1 ms is assumed, to avoid dividing by zero. 1,000,000 of
    // 4,000,000 bytes after 2000 ms give 500,000 a second and 6 seconds remaining; 90 seconds
    // would become 1.5 and show as 1 in minutes.
    const double speed = m_bytesReceived * 1000.0 / std::max<qint64>(1, m_downloadTime.elapsed());
    double remaining = speed > 0 ? (total - m_bytesReceived) / speed : 0;
    QString unit = tr("seconds");
    if (remaining > 60) {
        remaining /= 60;
        unit = tr("minutes");
    }
    remaining = std::floor(remaining);
    if (remaining == 0)
        remaining = 1;

    QString info;
    if (running) {
        const QString tail = total == 0 ? QString() : tr("- %4 %5 remaining").arg(remaining).arg(unit);
        info = tr("%1 of %2 (%3/sec) %4")
                   .arg(sizeText(int(m_bytesReceived)),
                        total == 0 ? tr("?", "unknown file size") : sizeText(int(total)), sizeText(int(speed)),
                        tail);
    } else if (m_bytesReceived == total) {
        info = sizeText(int(m_output.size()));
    } else {
        info = tr("%1 of %2 - Stopped").arg(sizeText(int(m_bytesReceived)), sizeText(int(total)));
    }
    downloadInfoLabel->setText(info);
}

QString WBDownloadItem::sizeText(int size)
{
    // Integer division drops the rest: 1048575 is still 1023 KB, and 1572864 is 1 MB.
    if (size >= 1048576)
        return tr("%1 %2").arg(size / 1048576).arg(tr("MB"));
    if (size >= 1024)
        return tr("%1 %2").arg(size / 1024).arg(tr("KB"));
    return tr("%1 %2").arg(size).arg(tr("bytes"));
}

void WBDownloadItem::finished()
{
    // Hidden before refreshInfoText, which otherwise would still report a running download.
    progressBar->hide();
    stopButton->setEnabled(false);
    stopButton->hide();
    // Closing writes out buffered data, so the size read for the text is the final one.
    m_output.close();
    refreshInfoText();
    const QFileInfo output(m_output.fileName());
    if (!m_output.fileName().isEmpty() && isWidgetPackage(output.fileName()) && !output.isDir() && output.exists())
        unpackWidgetPackage();
    emit statusChanged();
}

void WBDownloadItem::unpackWidgetPackage()
{
    // A package is installed only when the user wants it: the page that
    // offered it may not be one the user trusts.
    const QFileInfo package(m_output.fileName());
    const auto answer = QMessageBox::question(this, tr("Web Widget"),
                                              tr("Install the web widget %1?").arg(package.fileName()));
    if (answer != QMessageBox::Yes)
        return;
    // clock.wgt is unpacked into Dirclock.wgt beside it; the prefix keeps the folder's name apart
    // from the package's.
    const QString target = package.absolutePath() + QLatin1Char('/') + unpackedPrefix + package.fileName();
    if (!OvFileSystemUtils::expandZipToDir(package.absoluteFilePath(), target))
        qWarning() << "the web widget package" << package.absoluteFilePath() << "could not be unpacked";
    QFile::remove(package.absoluteFilePath());
}
