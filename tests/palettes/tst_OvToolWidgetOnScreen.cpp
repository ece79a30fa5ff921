#include "../board/ProgramOnScreen.h"

#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

// The built program on a real X server: a web widget pasted on the board is
// made a tool window with its menu's "Transform as Tool", dragged by the
// window's bar and put back on the page with the unpin button; a widget
// that may only be a tool comes as a window without an unpin button and goes
// with its close button.
class tst_OvToolWidgetOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void widgetIsPinnedDraggedAndUnpinned();

private:
    // A W3C package of one page of the colour, of the roles given.
    QString package(const QString &name, const QColor &colour, const QString &roles);
    void paste(const QString &package);
    // The bounds of the colour on the screen once it shows at least 60 x 40
    // and no longer grows.
    static QRect waitFor(const QColor &colour);
    // Whether the square of the tool window's unpin button shows anything
    // but what lay beneath the window.
    static bool unpinButtonShows(const QImage &shot, const QImage &beneath, const QRect &window);
    // Whether the window's translucent grey bar lies over what was beneath at the point.
    static bool barAt(const QImage &shot, const QImage &beneath, const QPoint &point);
    static void click(const QPoint &at);

    QTemporaryDir mFiles;
    ProgramOnScreen mProgram;
};

namespace {

const QColor green(0, 192, 0);
const QColor orange(240, 140, 0);
// Between the window's edges and the widget's page.
constexpr int margin = 33;

// On the page the widget may lie between pixels: a pixel less each way.
bool sameSize(const QRect &a, const QRect &b)
{
    return qAbs(a.width() - b.width()) <= 1 && qAbs(a.height() - b.height()) <= 1;
}

} // namespace

void tst_OvToolWidgetOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    QVERIFY(mFiles.isValid());
}

QString tst_OvToolWidgetOnScreen::package(const QString &name, const QColor &colour, const QString &roles)
{
    const QString folder = mFiles.filePath(name);
    QDir().mkpath(folder);
    QFile config(folder + "/config.xml");
    config.open(QIODevice::WriteOnly);
    config.write(QString("<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"300\" height=\"200\" ov:roles=\"%1\">"
                         "<name>%2</name></widget>")
                     .arg(roles, name)
                     .toUtf8());
    QFile page(folder + "/index.html");
    page.open(QIODevice::WriteOnly);
    page.write(QString("<html><body style=\"margin:0;background:%1\"></body></html>").arg(colour.name()).toUtf8());
    return folder;
}

void tst_OvToolWidgetOnScreen::paste(const QString &package)
{
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(package)});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    mProgram.key("ctrl+v");
}

QRect tst_OvToolWidgetOnScreen::waitFor(const QColor &colour)
{
    // The page grows as it is laid out: the same bounds twice in a row.
    QRect last;
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(200);
        const QRect bounds = OvProgramOnScreen::colourBounds(ProgramOnScreen::screen(), colour);
        if (bounds == last && bounds.width() >= 60 && bounds.height() >= 40)
            return bounds;
        last = bounds;
    }
    return QRect();
}

bool tst_OvToolWidgetOnScreen::unpinButtonShows(const QImage &shot, const QImage &beneath, const QRect &window)
{
    // Above the window's bar, which begins half a button down.
    for (int y = window.top(); y < window.top() + 12; ++y) {
        for (int x = window.left() + margin; x < window.left() + margin + 26; ++x) {
            if (qAbs(qGray(shot.pixel(x, y)) - qGray(beneath.pixel(x, y))) > 25)
                return true;
        }
    }
    return false;
}

bool tst_OvToolWidgetOnScreen::barAt(const QImage &shot, const QImage &beneath, const QPoint &point)
{
    const QColor seen(shot.pixel(point));
    const QColor under(beneath.pixel(point));
    // Grey 127 at half opacity.
    return qAbs(seen.red() - (under.red() + 127) / 2) <= 8 && qAbs(seen.green() - (under.green() + 127) / 2) <= 8
        && qAbs(seen.blue() - (under.blue() + 127) / 2) <= 8;
}

void tst_OvToolWidgetOnScreen::click(const QPoint &at)
{
    ProgramOnScreen::run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y())});
    OvProgramOnScreen::settle();
    ProgramOnScreen::run("xdotool", {"click", "1"});
    OvProgramOnScreen::settle();
}

void tst_OvToolWidgetOnScreen::widgetIsPinnedDraggedAndUnpinned()
{
    QProcess program;
    QVERIFY2(mProgram.start(program), "no visible main window");
    paste(package("green.wgt", green, "content tool"));
    const QRect placed = waitFor(green);
    QImage shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "tool-widget-pasted.png"));
    QVERIFY2(!placed.isEmpty(), "the widget's page does not show on the board");
    // Selected on the page: its frame lies around it.
    const QPoint onFrame(placed.left() - 10, placed.center().y());
    QVERIFY(qGray(shot.pixel(onFrame)) < 230);

    // The frame's menu button is the blue one of the three above its corner.
    QRect menuButton;
    for (int y = placed.top() - 40; y < placed.top() - 5; ++y) {
        for (int x = placed.left() - 40; x < placed.left() + 100; ++x) {
            const QColor pixel(shot.pixel(x, y));
            if (pixel.blue() > 150 && pixel.red() < 100 && pixel.green() < 170)
                menuButton |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(!menuButton.isEmpty(), "no menu button on the widget's frame");
    click(menuButton.center());
    QVERIFY(ProgramOnScreen::keep(ProgramOnScreen::screen(), "tool-widget-menu.png"));
    // "Transform as Tool" is the menu's last entry.
    QVERIFY(OvProgramOnScreen::menuKeys("Up Return"));

    // A window of the widget's page where it was, with a bar above it and
    // no frame around.
    shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "tool-widget-pinned.png"));
    const QRect pinned = OvProgramOnScreen::colourBounds(shot, green);
    QVERIFY2((pinned.center() - placed.center()).manhattanLength() <= 3 && sameSize(pinned, placed),
             qPrintable(QString("the widget of %1 x %2 at %3,%4 is pinned as %5 x %6 at %7,%8")
                            .arg(placed.width()).arg(placed.height()).arg(placed.x()).arg(placed.y())
                            .arg(pinned.width()).arg(pinned.height()).arg(pinned.x()).arg(pinned.y())));
    QCOMPARE(QColor(shot.pixel(onFrame)), QColor(Qt::white));
    QRect window = pinned.adjusted(-margin, -margin, margin, margin);
    const QPoint bar(window.center().x(), window.top() + 22);
    QImage blankPage(shot.size(), QImage::Format_RGB32);
    blankPage.fill(Qt::white);
    QVERIFY2(barAt(shot, blankPage, bar), "no drag bar above the pinned widget");
    QVERIFY2(unpinButtonShows(shot, blankPage, window), "no unpin button on the window");

    // Dragged by its bar, the window takes the page along.
    const QPoint offset(200, 150);
    mProgram.drag(ProgramOnScreen::path(QLineF(bar, bar + offset)));
    shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "tool-widget-dragged.png"));
    QCOMPARE(OvProgramOnScreen::colourBounds(shot, green), pinned.translated(offset));
    window.translate(offset);

    // The unpin button puts it back on the page, where the window was, selected.
    click(window.topLeft() + QPoint(margin + 13, 13));
    shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "tool-widget-unpinned.png"));
    const QRect unpinned = OvProgramOnScreen::colourBounds(shot, green);
    QVERIFY2((unpinned.center() - pinned.translated(offset).center()).manhattanLength() <= 3,
             qPrintable(QString("the widget went back at %1,%2").arg(unpinned.x()).arg(unpinned.y())));
    QVERIFY(sameSize(unpinned, placed));
    QVERIFY2(qGray(shot.pixel(unpinned.left() - 10, unpinned.center().y())) < 230, "the widget is not selected");
    // Unselected by a click beside it, it shows without frame, and the
    // window's bar is gone.
    click(QPoint(100, 300));
    shot = ProgramOnScreen::screen();
    QCOMPARE(QColor(shot.pixel(bar + offset)), QColor(Qt::white));
    QCOMPARE(OvProgramOnScreen::colourBounds(shot, green), unpinned);

    // A widget that may only be a tool comes as a window at once: a bar and
    // a close button, no unpin button.
    const QImage beforeTool = ProgramOnScreen::screen();
    paste(package("orange.wgt", orange, "tool"));
    const QRect tool = waitFor(orange);
    shot = ProgramOnScreen::screen();
    QVERIFY(ProgramOnScreen::keep(shot, "tool-widget-tool-only.png"));
    QVERIFY2(!tool.isEmpty(), "the tool's page does not show");
    const QRect toolWindow = tool.adjusted(-margin, -margin, margin, margin);
    QVERIFY2(barAt(shot, beforeTool, QPoint(toolWindow.center().x(), toolWindow.top() + 22)),
             "no drag bar above the tool");
    QVERIFY2(!unpinButtonShows(shot, beforeTool, toolWindow), "an unpin button on a window of a tool");
    click(toolWindow.topLeft() + QPoint(margin + 13, 13));
    QCOMPARE(OvProgramOnScreen::colourBounds(ProgramOnScreen::screen(), orange), tool);
    click(toolWindow.topLeft() + QPoint(13, 13));
    QVERIFY2(OvProgramOnScreen::colourBounds(ProgramOnScreen::screen(), orange).isEmpty(),
             "the close button left the tool");
    QVERIFY(mProgram.quit(program));

    // The page keeps the widget put back, and never had the tool.
    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    bool ok = false;
    const QString widgets = ProgramOnScreen::run(
        "xmllint", {"--xpath", "count(//*[local-name()='foreignObject'])", pages.first()}, &ok);
    QVERIFY2(ok, qPrintable(pages.first()));
    QCOMPARE(widgets, QStringLiteral("1"));
}

QTEST_MAIN(tst_OvToolWidgetOnScreen)
#include "tst_OvToolWidgetOnScreen.moc"
