#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"

// The built program on a real X server, used as a teacher uses it: on a page
// holding a picture, the selector; a click selects the picture and shows its
// frame buttons; the duplicate button makes a copy lower right of it; the
// picture's menu locks it, so that its close button goes. After a restart
// the page shows both pictures, the first still locked. In a second run the
// picture's menu opens the create-link palette, which gives the picture a
// link to a web page: its mark shows, the page file keeps it, and after a
// restart the menu removes it again.
class tst_OvGraphicsItemDelegateOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void duplicateAndLockSurviveARestart();
    void webLinkFromThePaletteSurvivesARestart();

private:
    static QImage screen();
    // The bounds of what differs between two shots.
    static QRect changes(const QImage &before, const QImage &after);
    static QRect greenBounds(const QImage &shot);
    // A first start and a short stroke leave a document of one page, which
    // then gets a green picture in the middle of the page from the
    // program's own page writer. Gives the page file.
    QString pageWithAPicture();
    // Whether a button of that colour lies within a few pixels of the point.
    static bool buttonAt(const QImage &shot, const QPoint &point, const QColor &colour);
    static QStringList storedPages();
    static int count(const QString &page, const QString &xpath);
};

using OvProgramOnScreen::click;
using OvProgramOnScreen::key;
using OvProgramOnScreen::menuKeys;
using OvProgramOnScreen::quit;

namespace {

bool start(QProcess &program)
{
    return !OvProgramOnScreen::startProgram(program, {}).isEmpty();
}

const QColor pictureGreen(0, 200, 0);
const QColor closeRed(0xe5, 0x39, 0x35);
const QColor menuBlue(0x2f, 0x7f, 0xd8);
const QColor actionOrange(0xf2, 0x9d, 0x38);
// The frame lies this far outside the picture on the screen at every zoom,
// and the buttons of a row are this far apart.
const int frameWidth = 20;
const int buttonSpacing = 32;

bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 30 && qAbs(qGreen(pixel) - colour.green()) < 30
        && qAbs(qBlue(pixel) - colour.blue()) < 30;
}

} // namespace

void tst_OvGraphicsItemDelegateOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

QImage tst_OvGraphicsItemDelegateOnScreen::screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

QRect tst_OvGraphicsItemDelegateOnScreen::changes(const QImage &before, const QImage &after)
{
    QRect found;
    for (int y = 0; y < qMin(before.height(), after.height()); ++y) {
        for (int x = 0; x < qMin(before.width(), after.width()); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

QRect tst_OvGraphicsItemDelegateOnScreen::greenBounds(const QImage &shot)
{
    return OvProgramOnScreen::colourBounds(shot, pictureGreen);
}

bool tst_OvGraphicsItemDelegateOnScreen::buttonAt(const QImage &shot, const QPoint &point, const QColor &colour)
{
    int hits = 0;
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            const QPoint at = point + QPoint(dx, dy);
            if (shot.rect().contains(at) && near(shot.pixel(at), colour))
                ++hits;
        }
    }
    return hits > 20;
}

QStringList tst_OvGraphicsItemDelegateOnScreen::storedPages()
{
    return OvProgramOnScreen::storedPages();
}

int tst_OvGraphicsItemDelegateOnScreen::count(const QString &page, const QString &xpath)
{
    return OvProgramOnScreen::xpathCount(page, xpath);
}

void tst_OvGraphicsItemDelegateOnScreen::init()
{
    // Each run starts without documents.
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QVERIFY(!data.isEmpty());
    const QFileInfoList entries = QDir(data).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
}

QString tst_OvGraphicsItemDelegateOnScreen::pageWithAPicture()
{
    ProgramRun program;
    if (!start(program))
        return QString();
    OvProgramOnScreen::drag({{60, 600}, {70, 600}, {80, 600}, {90, 600}, {100, 600}, {110, 600}, {120, 600}});
    if (!quit(program))
        return QString();
    const QStringList pages = storedPages();
    if (pages.size() != 1)
        return QString();
    const QString page = pages.first();
    {
        OvTestEnvironment environment;
        OvDocumentProxy document(QFileInfo(page).absolutePath());
        OvGraphicsScene scene(&document, false);
        auto *picture = new OvGraphicsPixmapItem;
        QPixmap pixels(200, 150);
        pixels.fill(pictureGreen);
        picture->setPixmap(pixels);
        scene.addItem(picture, true);
        picture->setPos(-100, -75);
        if (!OvSvgSubsetAdaptor::persistScene(&document, &scene, 0))
            return QString();
    }
    return count(page, "//*[local-name()='image']") == 1 ? page : QString();
}

void tst_OvGraphicsItemDelegateOnScreen::duplicateAndLockSurviveARestart()
{
    const QString page = pageWithAPicture();
    QVERIFY2(!page.isEmpty(), "no page file holding the picture");
    ProgramRun program;
    QVERIFY2(start(program), "no visible main window with the picture");
    QImage shot = screen();
    const QRect picture = greenBounds(shot);
    QVERIFY2(picture.width() > 50 && picture.height() > 40, "the picture is not on the screen");
    const qreal zoom = picture.width() / 200.0;
    key("ctrl+f");

    // Selected, the picture shows its close, duplicate and menu buttons above
    // its top-left corner.
    click(picture.center());
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("delegate-selected.png")));
    const QPoint close = picture.topLeft() - QPoint(frameWidth, frameWidth);
    const QPoint duplicate = close + QPoint(buttonSpacing, 0);
    const QPoint menu = close + QPoint(2 * buttonSpacing, 0);
    QVERIFY2(buttonAt(shot, close, closeRed), "no close button at the frame's corner");
    QVERIFY2(buttonAt(shot, menu, menuBlue), "no menu button in the frame's top row");

    click(duplicate);
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("delegate-duplicated.png")));
    // The copy is selected in place of the picture, 20 units lower right.
    const int offset = qRound(20 * zoom);
    QVERIFY2(buttonAt(shot, close + QPoint(offset, offset), closeRed), "the copy is not selected");
    QVERIFY(!buttonAt(shot, close, closeRed));

    // A click beside the pictures ends the selection: both show whole.
    click(picture.bottomRight() + QPoint(150, 60));
    shot = screen();
    const QRect both = greenBounds(shot);
    QVERIFY2(both == picture.adjusted(0, 0, offset, offset),
             qPrintable(QString("the pictures cover %1 x %2").arg(both.width()).arg(both.height())));
    QVERIFY(!buttonAt(shot, close + QPoint(offset, offset), closeRed));
    // A click on the strip of the first picture that the copy leaves free
    // selects it again.
    click(picture.topLeft() + QPoint(qMax(4, offset / 3), qMax(4, offset / 3)));
    shot = screen();
    QVERIFY2(buttonAt(shot, close, closeRed), "the first picture is not selected again");
    click(menu);
    menuKeys("Down Return");
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("delegate-locked.png")));
    QVERIFY2(!buttonAt(shot, close, closeRed), "a locked picture still shows its close button");
    QVERIFY2(buttonAt(shot, menu, menuBlue), "a locked picture has no menu button");
    QVERIFY(quit(program));

    QCOMPARE(storedPages(), QStringList{page});
    QCOMPARE(count(page, "//*[local-name()='image']"), 2);
    QCOMPARE(count(page, "//*[local-name()='image'][@*[local-name()='locked']='true']"), 1);

    ProgramRun again;
    QVERIFY2(start(again), "no visible main window after the restart");
    shot = screen();
    QCOMPARE(greenBounds(shot), both);
    key("ctrl+f");
    click(picture.topLeft() + QPoint(qMax(4, offset / 3), qMax(4, offset / 3)));
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("delegate-after-restart.png")));
    QVERIFY2(buttonAt(shot, menu, menuBlue), "the first picture is not selected after the restart");
    QVERIFY2(!buttonAt(shot, close, closeRed), "the first picture is no longer locked");
    click(both.bottomRight() + QPoint(150, 60));
    click(both.bottomRight() - QPoint(20, 20));
    QVERIFY2(buttonAt(screen(), close + QPoint(offset, offset), closeRed), "the copy is locked");
    QVERIFY(quit(again));
}

void tst_OvGraphicsItemDelegateOnScreen::webLinkFromThePaletteSurvivesARestart()
{
    const QString page = pageWithAPicture();
    QVERIFY2(!page.isEmpty(), "no page file holding the picture");
    const QDir shots(QStringLiteral(OV_BINARY_DIR));
    ProgramRun program;
    QVERIFY2(start(program), "no visible main window with the picture");
    QImage shot = screen();
    const QRect picture = greenBounds(shot);
    QVERIFY2(picture.width() > 50 && picture.height() > 40, "the picture is not on the screen");
    // The action's mark is looked for around the picture only: the tool
    // bar's pictures have its colour too.
    const QRect around = picture.adjusted(-80, -80, 80, 80);
    const auto markOn = [&around](const QImage &screenShot) {
        return OvProgramOnScreen::colourBounds(screenShot.copy(around), actionOrange).translated(around.topLeft());
    };
    QVERIFY(markOn(shot).isEmpty());
    key("ctrl+f");
    click(picture.center());
    const QPoint menu = picture.topLeft() - QPoint(frameWidth, frameWidth) + QPoint(2 * buttonSpacing, 0);
    const QPoint beside = picture.bottomRight() + QPoint(150, 60);
    const QImage selected = screen();
    QVERIFY2(buttonAt(selected, menu, menuBlue), "no menu button in the frame's top row");

    // "Add an action" ends the menu and opens the palette of the three
    // kinds, side by side: the web page's is the third.
    click(menu);
    menuKeys("Up Return");
    shot = screen();
    QVERIFY(shot.save(shots.filePath("delegate-link-palette.png")));
    QRect palette = changes(selected, shot);
    QVERIFY2(palette.width() > 300 && palette.height() > 100 && palette.bottom() < picture.top(),
             "no create-link palette above the picture");
    click(QPoint(palette.left() + palette.width() * 5 / 6, palette.center().y()));

    // The address field in the middle, "Ok" below it, enabled once there is
    // an address.
    const QImage webPage = screen();
    palette = changes(selected, webPage);
    click(palette.center());
    OvProgramOnScreen::type("www.example.org");
    shot = screen();
    QVERIFY(shot.save(shots.filePath("delegate-link-web.png")));
    // Enabled, "Ok" shows its text in black.
    const QRect lowerRight(palette.center() + QPoint(0, 20), palette.bottomRight());
    QVERIFY(OvProgramOnScreen::colourBounds(webPage.copy(lowerRight), Qt::black).isEmpty());
    const QRect ok = OvProgramOnScreen::colourBounds(shot.copy(lowerRight), Qt::black).translated(lowerRight.topLeft());
    QVERIFY2(ok.width() > 5 && ok.height() > 5, "\"Ok\" is not enabled by the address");
    click(ok.center());
    QVERIFY2(!changes(selected, screen()).intersects(palette), "the palette is still shown");

    // Away from the selection the picture bears the action's mark at its
    // lower right corner.
    click(beside);
    shot = screen();
    QVERIFY(shot.save(shots.filePath("delegate-link-mark.png")));
    const QRect mark = markOn(shot);
    QVERIFY2(!mark.isEmpty() && (mark.center() - picture.bottomRight()).manhattanLength() < 60,
             "no action mark at the picture's corner");
    QVERIFY(quit(program));
    QCOMPARE(count(page, "//*[local-name()='image'][@*[local-name()='actionType']='2']"
                         "[@*[local-name()='actionFirstParameter']='http://www.example.org']"),
             1);

    // After a restart the mark is there again, and the picture's menu ends
    // with the link's removal.
    ProgramRun again;
    QVERIFY2(start(again), "no visible main window after the restart");
    shot = screen();
    QCOMPARE(markOn(shot), mark);
    key("ctrl+f");
    click(picture.center());
    click(menu);
    menuKeys("Up Return");
    click(beside);
    shot = screen();
    QVERIFY(shot.save(shots.filePath("delegate-link-removed.png")));
    QVERIFY2(markOn(shot).isEmpty(), "the removed link still shows its mark");
    QVERIFY(quit(again));
    QCOMPARE(count(page, "//*[local-name()='image']"), 1);
    QCOMPARE(count(page, "//*[local-name()='image'][@*[local-name()='actionType']]"), 0);
}

QTEST_MAIN(tst_OvGraphicsItemDelegateOnScreen)
#include "tst_OvGraphicsItemDelegateOnScreen.moc"
