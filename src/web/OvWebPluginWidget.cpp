/*
 * Downloads one address and passes the result to a subclass as a file. The constructor starts an
 * OvHttpGet child whose signals drive the rest: downloadProgress moves the bar, and
 * downloadFinished stores the data in a temporary folder, calls handleFile and then hides the bar.
 * The subclass is expected to paint from what handleFile took in.
 */
#include "web/OvWebPluginWidget.h"

#include "app/OvFileSystemUtils.h"
#include "browser/OvHttpGet.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

OvWebPluginWidget::OvWebPluginWidget(const QUrl &url, QWidget *parent)
    : QWidget(parent)
    , mProgressBar(this)
{
    auto *get = new OvHttpGet(this);
    connect(get, &OvHttpGet::downloadFinished, this,
            [this](bool success, const QUrl &sourceUrl, const QString &contentType, const QByteArray &data) {
                downloadFinished(success, sourceUrl, contentType, data);
            });
    connect(get, &OvHttpGet::downloadProgress, this, &OvWebPluginWidget::downloadProgress);
    // Started last, so that both signals are connected before anything can be reported.
    get->get(url, QPointF(0, 0), QSize(0, 0), false);
}

OvWebPluginWidget::~OvWebPluginWidget()
{
    // The getter goes with the children, after the bar and the subclass: what
    // it reports while it aborts must not reach them.
    for (OvHttpGet *get : findChildren<OvHttpGet *>(QString(), Qt::FindDirectChildrenOnly))
        get->disconnect(this);
}

QString OvWebPluginWidget::title() const
{
    return tr("Loading...");
}

void OvWebPluginWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mProgressBar.move(geometry().center() - mProgressBar.geometry().center());
}

void OvWebPluginWidget::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal == -1) {
        // An unknown size makes the bar a busy indicator.
        mProgressBar.setMinimum(0);
        // Minimum and maximum both 0 is how QProgressBar is told to show activity without a value.
        mProgressBar.setMaximum(0);
        return;
    }
    // QProgressBar counts in int, so larger sizes are held at its limit: 3000000000 bytes become
    // 2147483647 instead of wrapping to a negative number.
    const auto toInt = [](qint64 value) {
        return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
    };
    mProgressBar.setMaximum(toInt(bytesTotal));
    mProgressBar.setValue(toInt(bytesReceived));
}

void OvWebPluginWidget::downloadFinished(bool success, QUrl url, QString contentType, QByteArray data)
{
    Q_UNUSED(success);
    Q_UNUSED(contentType);
    const QString folder = OvFileSystemUtils::createTempDir(QStringLiteral("OvWebPluginTemplate"), true);
    // The name comes from the path alone, so a query does not end up in the file name.
    const QString filePath = folder + QLatin1Char('/') + QFileInfo(url.path()).fileName();
    QFile file(filePath);
    // Without a folder of its own the download is not written anywhere.
    if (!folder.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(data);
        file.close();
    }
    // Runs after the file is closed, so the data is flushed before the subclass reads it. The
    // repaint is requested last, once the subclass has its content.
    handleFile(filePath);
    mProgressBar.hide();
    update();
}
