#include "OvProgramOnScreen.h"

#include <QColor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QImage>
#include <QProcessEnvironment>
#include <QIcon>
#include <QRect>
#include <QSettings>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace OvProgramOnScreen {

namespace {

// The palettes' grey, which the keyboard's panel shows around its keys.
const QRgb panelGrey = qRgb(127, 127, 127);
// The panel lies this far inside the keyboard's window (its close button's
// border and the panel's own inset).
constexpr int panelInset = 13;
// The keys of the key size a first start chooses.
constexpr int key = 29;

} // namespace

QString runTool(const QString &tool, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    const bool finished = process.waitForFinished(30000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void collapseLeftDock(bool libraryToo)
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    const QString folder = data + QStringLiteral("/Tremando IWB/Tremando IWB");
    const QString path = folder + QStringLiteral("/OlvaneUser.config");
    if (data.isEmpty() || QFile::exists(path))
        return;
    QDir().mkpath(folder);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Board/LeftLibPaletteBoardModeIsCollapsed"), true);
    if (libraryToo)
        settings.setValue(QStringLiteral("Board/RightLibPaletteBoardModeIsCollapsed"), true);
}

void presetUserSetting(const QString &key, const QVariant &value)
{
    collapseLeftDock();
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    if (data.isEmpty())
        return;
    QSettings settings(data + QStringLiteral("/Tremando IWB/Tremando IWB/OlvaneUser.config"), QSettings::IniFormat);
    settings.setValue(key, value);
}

bool forgetEarlierStarts()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    return !data.isEmpty() && QDir(data + QStringLiteral("/Tremando IWB")).removeRecursively();
}

QString startProgram(QProcess &program, const QStringList &arguments, QProcess::ProcessChannelMode channels)
{
    collapseLeftDock();
    program.setProcessChannelMode(channels);
    program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), arguments);
    if (!program.waitForStarted())
        return QString();
    QString window;
    for (int i = 0; i < 600 && window.isEmpty(); ++i) {
        QTest::qWait(100);
        if (program.state() != QProcess::Running)
            return QString();
        window = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"});
    }
    return window;
}

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void saveShot(const QImage &shot, const QString &name)
{
    // The test's own temporary folder: a run never leaves files in the build.
    shot.save(QDir(QDir::tempPath()).filePath(name));
}

QImage grabWidget(QWidget *widget, const QString &name)
{
    const QImage image = widget->screen()->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    saveShot(image, name + ".png");
    return image;
}

bool quit(QProcess &program)
{
    runTool("xdotool", {"key", "alt+F4"});
    return program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

int xpathCount(const QString &file, const QString &xpath)
{
    bool ok = false;
    const QString result = runTool("xmllint", {"--xpath", "count(" + xpath + ")", file}, &ok);
    return ok ? result.toInt() : -1;
}

QStringList storedPages()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QStringList pages;
    QDirIterator it(data, {"page*.svg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    pages.sort();
    return pages;
}

QRect colourBounds(const QImage &shot, const QColor &colour)
{
    const auto near = [&colour](QRgb pixel) {
        return qAbs(qRed(pixel) - colour.red()) < 30 && qAbs(qGreen(pixel) - colour.green()) < 30
            && qAbs(qBlue(pixel) - colour.blue()) < 30;
    };
    QRect bounds;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (near(shot.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

double colourShare(const QImage &shot, const QColor &colour)
{
    qint64 found = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor pixel(shot.pixel(x, y));
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                ++found;
        }
    }
    return double(found) / ((shot.width() / 2) * (shot.height() / 2));
}

void drag(const QList<QPoint> &path)
{
    const auto at = [](const QPoint &point) {
        return QStringList{QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
    };
    runTool("xdotool", at(path.first()));
    QTest::qWait(100);
    runTool("xdotool", {"mousedown", "1"});
    for (const QPoint &point : path.mid(1)) {
        QTest::qWait(50);
        runTool("xdotool", at(point));
    }
    QTest::qWait(50);
    runTool("xdotool", {"mouseup", "1"});
    QTest::qWait(500);
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

QImage openDocumentsMode(const QString &window)
{
    runTool("xdotool", {"windowfocus", "--sync", window});
    runTool("xdotool", {"key", "ctrl+d"});
    // The tree's background is the grey #a3a3a3.
    QImage shot;
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(200);
        shot = screen();
        if (shot.pixelColor(200, shot.height() - 60) == QColor(0xa3, 0xa3, 0xa3)) {
            // The tree unfolds to the selected row, animated.
            QTest::qWait(1000);
            return screen();
        }
    }
    return QImage();
}

QPoint selectedRow(const QImage &shot)
{
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    int top = -1;
    int bottom = -1;
    int middle = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < 420 && x < shot.width(); ++x) {
            run = shot.pixelColor(x, y) == highlight ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                middle = x - run / 2;
            }
        }
        if (longest > 100) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return top < 0 ? QPoint() : QPoint(middle, (top + bottom) / 2);
}

QStringList storedDocuments(const QString &name)
{
    QStringList folders;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"metadata.rdf"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(">" + name.toUtf8() + "<"))
            folders << QFileInfo(file.fileName()).path();
    }
    return folders;
}

QPoint findPicture(const QImage &shot, const QString &picture, const QRect &area, const QSize &iconSize)
{
    // The icon as the buttons show it; only its opaque pixels count,
    // whatever lies under them.
    const QImage icon = QIcon(picture).pixmap(iconSize).toImage().convertToFormat(QImage::Format_ARGB32);
    QList<QPoint> opaque;
    for (int y = 0; y < icon.height(); y += 2)
        for (int x = 0; x < icon.width(); x += 2)
            if (qAlpha(icon.pixel(x, y)) == 255)
                opaque << QPoint(x, y);
    if (opaque.isEmpty())
        return QPoint();
    qint64 best = -1;
    QPoint found;
    for (int y = area.top(); y + icon.height() <= area.bottom() + 1; ++y) {
        for (int x = area.left(); x + icon.width() <= area.right() + 1; ++x) {
            qint64 difference = 0;
            for (const QPoint &point : qAsConst(opaque)) {
                const QRgb a = icon.pixel(point);
                const QRgb b = shot.pixel(x + point.x(), y + point.y());
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
                if (best >= 0 && difference >= best)
                    break;
            }
            if (best < 0 || difference < best) {
                best = difference;
                found = QPoint(x + icon.width() / 2, y + icon.height() / 2);
            }
        }
    }
    // Near enough the picture itself on every opaque pixel.
    return best <= opaque.size() * 12 ? found : QPoint();
}

void click(const QPoint &point)
{
    runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
    QTest::qWait(100);
    runTool("xdotool", {"click", "1"});
    QTest::qWait(700);
}

QRect keyboardOnScreen(const QImage &shot, const QRect &area)
{
    const int strip = keyboardSize.width() - 2 * panelInset - 40;
    QRect panel;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            if (x <= area.right() && shot.pixel(x, y) == panelGrey) {
                ++run;
                continue;
            }
            if (run >= strip)
                panel |= QRect(x - run, y, run, 1);
            run = 0;
        }
    }
    if (panel.isEmpty())
        return QRect();
    return panel.adjusted(-panelInset, -panelInset, panelInset, panelInset);
}

QPoint keyCentre(const QPoint &origin, const QString &name)
{
    const int x0 = origin.x() + 22;
    const int y0 = origin.y() + 22;
    const int half = key / 2;
    const int x1 = int(x0 + 2.5 * key);
    bool isNumber = false;
    const int k = name.toInt(&isNumber);
    if (isNumber) {
        if (k <= 12)
            return {x0 + k * key + half, y0 + half};
        if (k <= 24)
            return {x0 + key / 2 + 2 * key + (k - 13) * key + half, y0 + key + half};
        if (k <= 36)
            return {x0 + key + (k - 25) * key + half, y0 + 2 * key + half};
        return {x1 + (k - 37) * key + half, y0 + 3 * key + half};
    }
    if (name == QLatin1String("shift"))
        return {x0 + int(2.5 * key) / 2, y0 + 3 * key + half};
    if (name == QLatin1String("alt"))
        return {x0 + 2 * key, y0 + 4 * key + half};
    if (name == QLatin1String("space"))
        return {x0 + 3 * key + 9 * key / 2, y0 + 4 * key + half};
    if (name == QLatin1String("layout"))
        return {x0 + 13 * key, y0 + 4 * key + half};
    return {};
}

QPoint podcastRecordButton()
{
    const QImage shot = grabScreen();
    for (const char *icon : {":/images/toolbar/record.png", ":/images/toolbar/stop.png"}) {
        const QPoint at = findPicture(shot, QLatin1String(icon), shot.rect().adjusted(0, 70, 0, 0));
        if (!at.isNull())
            return at;
    }
    return QPoint();
}

QPoint openPodcastPalette()
{
    const QImage shot = grabScreen();
    const QPoint menu = findPicture(shot, QStringLiteral(":/images/toolbar/menu.png"), QRect(0, 0, shot.width(), 70),
                                    QSize(32, 32));
    if (menu.isNull())
        return QPoint();
    click(menu);
    QTest::qWait(500);
    // The entry is the last but one, from below.
    runTool("xdotool", {"key", "Up", "Up", "Return"});
    QTest::qWait(1000);
    return podcastRecordButton();
}

} // namespace OvProgramOnScreen
