#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"

using OvProgramOnScreen::runTool;
using OvProgramOnScreen::storedPages;

// The built program on a real X server, used as a teacher uses it: a
// picture on the page is selected, turned by a third of a right angle with
// the rotate handle and made larger with the corner handle, with the mouse.
// The screen shows it turned and larger, and so does the page file the
// program writes when it quits.
class tst_OvGraphicsDelegateFrameOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureTurnedAndScaledWithItsHandles();

private:
    bool quit(QProcess &program);
    void key(const QString &name);
    void click(const QPointF &point);
    // A drag of the left button through the points, one motion each.
    static void drag(const QList<QPointF> &points);
    static QImage screen();
    static QString saveShot(const QImage &shot, const QString &name);
};

namespace {

const QColor pictureGreen(0, 200, 0);
const QSizeF pictureSize(200, 150);
// The ring lies this far outside the picture on the screen at every zoom.
const qreal frameWidth = 20;

// The bounds of the picture's green on the screen.
QRect greenBounds(const QImage &shot)
{
    return OvProgramOnScreen::colourBounds(shot, pictureGreen);
}

// The axis-aligned size of a w x h rectangle turned by angle degrees.
QSizeF turnedBounds(const QSizeF &size, qreal angle)
{
    const qreal a = angle * M_PI / 180;
    return QSizeF(size.width() * std::cos(a) + size.height() * std::sin(a),
                  size.width() * std::sin(a) + size.height() * std::cos(a));
}

// v turned counter-clockwise on the screen by angle degrees.
QPointF turned(const QPointF &v, qreal angle)
{
    const qreal a = angle * M_PI / 180;
    return QPointF(v.x() * std::cos(a) + v.y() * std::sin(a), -v.x() * std::sin(a) + v.y() * std::cos(a));
}

} // namespace

void tst_OvGraphicsDelegateFrameOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

bool tst_OvGraphicsDelegateFrameOnScreen::quit(QProcess &program)
{
    return OvProgramOnScreen::quit(program);
}

void tst_OvGraphicsDelegateFrameOnScreen::key(const QString &name)
{
    OvProgramOnScreen::key(name);
}

void tst_OvGraphicsDelegateFrameOnScreen::click(const QPointF &at)
{
    OvProgramOnScreen::click(at.toPoint());
}

void tst_OvGraphicsDelegateFrameOnScreen::drag(const QList<QPointF> &points)
{
    QList<QPoint> path;
    for (const QPointF &at : points)
        path << at.toPoint();
    OvProgramOnScreen::drag(path);
}

QImage tst_OvGraphicsDelegateFrameOnScreen::screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}



QString tst_OvGraphicsDelegateFrameOnScreen::saveShot(const QImage &shot, const QString &name)
{
    const QString path = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
    shot.save(path);
    return path;
}

void tst_OvGraphicsDelegateFrameOnScreen::pictureTurnedAndScaledWithItsHandles()
{
    // A first start and a short stroke leave a document of one page, which
    // then gets a picture in the middle of the page from the program's own
    // page writer.
    QProcess program;
    QVERIFY2(!OvProgramOnScreen::startProgram(program, {}).isEmpty(), "no visible main window");
    drag({{60, 600}, {80, 600}, {100, 600}, {120, 600}});
    QVERIFY(quit(program));
    QStringList pages = storedPages();
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    {
        OvTestEnvironment environment;
        OvDocumentProxy document(QFileInfo(page).absolutePath());
        OvGraphicsScene scene(&document, false);
        auto *picture = new OvGraphicsPixmapItem;
        QPixmap pixels(pictureSize.toSize());
        pixels.fill(pictureGreen);
        picture->setPixmap(pixels);
        scene.addItem(picture, true);
        picture->setPos(-pictureSize.width() / 2, -pictureSize.height() / 2);
        QVERIFY(OvSvgSubsetAdaptor::persistScene(&document, &scene, 0));
    }

    QProcess again;
    const QString window = OvProgramOnScreen::startProgram(again, {});
    QVERIFY2(!window.isEmpty(), "no visible main window with the picture");
    const QRect shown = greenBounds(screen());
    QVERIFY2(shown.width() > 50 && shown.height() > 40, "the picture is not on the screen");
    const QRectF picture(shown.x(), shown.y(), shown.width(), shown.height());
    const qreal zoom = picture.width() / pictureSize.width();
    const QPointF centre = picture.center();
    key("ctrl+f");
    click(centre);

    // The rotate handle lies in the ring's top-right corner; the pointer
    // goes a third of a right angle round the picture's centre with it.
    const QPointF rotate = picture.topRight() + QPointF(-frameWidth / 2, -frameWidth / 2) + QPointF(frameWidth, 0);
    QLineF radius(centre, rotate);
    const qreal startAngle = radius.angle();
    QList<QPointF> path{rotate};
    for (int step = 1; step <= 6; ++step) {
        radius.setAngle(startAngle + 5 * step);
        path << radius.p2();
    }
    drag(path);
    QImage shot = screen();
    saveShot(shot, "frame-turned.png");
    const QSizeF turnedSize = turnedBounds(pictureSize * zoom, 30);
    QRect green = greenBounds(shot);
    QVERIFY2(qAbs(green.width() - turnedSize.width()) < 5 && qAbs(green.height() - turnedSize.height()) < 5,
             qPrintable(QString("the turned picture covers %1 x %2, not %3 x %4")
                            .arg(green.width()).arg(green.height()).arg(turnedSize.width()).arg(turnedSize.height())));
    QVERIFY(qAbs(QRectF(green).center().x() - centre.x()) < 3 && qAbs(QRectF(green).center().y() - centre.y()) < 3);

    // The corner handle, turned with the picture, pulled outwards along the
    // picture's diagonal by 60 pixels.
    const QPointF toCorner(pictureSize.width() * zoom / 2 + frameWidth / 2,
                           pictureSize.height() * zoom / 2 + frameWidth / 2);
    const QPointF corner = centre + turned(toCorner, 30);
    const QPointF outwards = turned(toCorner, 30) / QLineF(QPointF(), toCorner).length();
    path = {corner};
    for (int step = 1; step <= 6; ++step)
        path << corner + outwards * 10 * step;
    drag(path);
    // Measured along the picture's sides, in page units.
    const qreal alongWidth = 60 * toCorner.x() / QLineF(QPointF(), toCorner).length() / zoom;
    const qreal alongHeight = 60 * toCorner.y() / QLineF(QPointF(), toCorner).length() / zoom;
    const qreal scale = ((pictureSize.width() + alongWidth) / pictureSize.width()
                         + (pictureSize.height() + alongHeight) / pictureSize.height()) / 2;
    QVERIFY(scale > 1.2);

    // A click beside the picture ends the selection.
    click(QPointF(picture.left() - 2 * frameWidth - 150 * zoom, picture.top()));
    shot = screen();
    saveShot(shot, "frame-turned-and-scaled.png");
    const QSizeF scaledSize = turnedBounds(pictureSize * zoom * scale, 30);
    green = greenBounds(shot);
    QVERIFY2(qAbs(green.width() - scaledSize.width()) < 6 && qAbs(green.height() - scaledSize.height()) < 6,
             qPrintable(QString("the scaled picture covers %1 x %2, not %3 x %4")
                            .arg(green.width()).arg(green.height()).arg(scaledSize.width()).arg(scaledSize.height())));
    QVERIFY(quit(again));

    // The page file holds the picture turned by 30 degrees and scaled.
    bool ok = false;
    const QString transform = runTool(
        "xmllint", {"--xpath", "string(//*[local-name()='image']/@transform)", page}, &ok);
    QVERIFY2(ok && transform.startsWith("matrix("), qPrintable(transform));
    QList<qreal> m;
    for (const QString &part : transform.section('(', 1).section(')', 0, 0).split(','))
        m << part.trimmed().toDouble();
    QCOMPARE(m.size(), 6);
    const qreal storedAngle = std::atan2(-m.at(1), m.at(0)) * 180 / M_PI;
    const qreal storedScale = std::hypot(m.at(0), m.at(1));
    QVERIFY2(qAbs(storedAngle - 30) < 0.01, qPrintable(QString("stored angle %1").arg(storedAngle)));
    QVERIFY2(qAbs(storedScale - scale) < 0.03,
             qPrintable(QString("stored scale %1, not %2").arg(storedScale).arg(scale)));
    // Neither skewed nor turned over.
    QVERIFY(qAbs(m.at(0) - m.at(3)) < 1e-3 && qAbs(m.at(1) + m.at(2)) < 1e-3);
}

QTEST_MAIN(tst_OvGraphicsDelegateFrameOnScreen)
#include "tst_OvGraphicsDelegateFrameOnScreen.moc"
