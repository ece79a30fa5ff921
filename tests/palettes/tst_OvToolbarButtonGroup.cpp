/*
 * Checks the button group of the board toolbar by building a fresh toolbar for each case, driving
 * the group through its calls or real mouse clicks, and comparing signals, checked states,
 * geometry and pixels. Rows from the data slots feed the test slots of the same name. The settings
 * and the drawing controllers are shared by the whole process, so both are rebuilt with known
 * colour lists before every row. Expected icons are loaded through the same conversion as the
 * icons shown, which lets images be compared exactly.
 */
#include "OvTestEnvironment.h"

#include "app/OvColorListSetting.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "palettes/OvToolbarButtonGroup.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// QImage's equality also compares size and format, so both sides of a comparison are brought to
// the same request of 48 x 48 and to ARGB32.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Goes through QIcon, not QImage, so that a file is scaled the same way as the icon on a button.
QImage picture(const QString &path)
{
    return pictureOf(QIcon(path));
}

// A toolbar whose first widget is a tool button, and a group of count new
// checkable actions in it.
struct GroupFixture
{
    // The tool button is added before the group is built, so the toolbar already has its first
    // widget when the group's constructor runs.
    GroupFixture(int count, int user)
    {
        reference = new QToolButton(&toolBar);
        reference->setText(QStringLiteral("Stylus"));
        toolBar.addWidget(reference);
        for (int i = 0; i < count; ++i) {
            // Each action gets the same icon and text: a button whose picture differs from the
            // others has been given a swatch, and the text is the caption the tests expect.
            auto *action = new QAction(QIcon(QStringLiteral(":/images/toolbar/smallPen.png")),
                                       QStringLiteral("Color"), &toolBar);
            action->setCheckable(true);
            actions << action;
        }
        group = new OvToolbarButtonGroup(&toolBar, actions, user);
        toolBar.addWidget(group);
    }

    // Owns everything the pointers below refer to, as parent of the button, the actions and the
    // group; the fixture therefore deletes nothing itself.
    QToolBar toolBar;
    QToolButton *reference;
    QList<QAction *> actions;
    OvToolbarButtonGroup *group;
};

} // namespace

// The segmented control of exclusive actions in the board toolbar: its
// segments, its current index per user, its colour swatches and caption.
class tst_OvToolbarButtonGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void segmentsAreNamedForTheStyleSheet_data();
    void segmentsAreNamedForTheStyleSheet();
    void currentIndexOfTheGroupsUser_data();
    void currentIndexOfTheGroupsUser();
    void clickReportsIndexAndUser();
    void colourSwatches_data();
    void colourSwatches();
    void swatchesForAsManyButtonsAsColours_data();
    void swatchesForAsManyButtonsAsColours();
    void swatchesFollowToolAndBackground_data();
    void swatchesFollowToolAndBackground();
    void captionMakesRoomUnderTheButtons();

private:
    void useColours(const QStringList &lightPen);

    // Made once before the first test and reset by useColours(), hence before every row.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvToolbarButtonGroup::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
}

// Qt Test calls this before each row of each test, so colours, tools or a dark background set by
// one row do not reach the next.
void tst_OvToolbarButtonGroup::init()
{
    useColours({"#000000", "#ff0000", "#004080", "#008000"});
}

// Only the light pen list varies. The first entries of the other three lists are the colours that
// swatchesFollowToolAndBackground() expects, so changing one here means changing its rows too.
void tst_OvToolbarButtonGroup::useColours(const QStringList &lightPen)
{
    OvSettings *settings = OvSettings::settings();
    settings->boardPenLightBackgroundSelectedColors->set(lightPen);
    settings->boardPenDarkBackgroundSelectedColors->set(QStringList{"#ffffff", "#ff3400", "#66c0ff", "#81ff5c"});
    settings->boardMarkerLightBackgroundSelectedColors->set(QStringList{"#e3ff00", "#ff69b4", "#5f2d0a", "#c87400"});
    settings->boardMarkerDarkBackgroundSelectedColors->set(QStringList{"#ffff00", "#ff497e", "#b68360", "#ff4400"});
    // The palettes are read when the settings are made.
    OvDrawingController::destroyDrawingControllers();
    OvSettings::destroy();
    // The pointer fetched above belongs to the settings just destroyed, so the new object is asked
    // for again.
    OvSettings::settings()->init();
    mEnvironment->reset();
    // A light background makes the list passed in the one that pen swatches are taken from.
    OvSettings::settings()->setDarkBackground(false);
}

void tst_OvToolbarButtonGroup::segmentsAreNamedForTheStyleSheet_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    // A single button counts as the left end, not as a segment of its own kind.
    QTest::newRow("one") << 1 << QStringList{"ovButtonGroupLeft"};
    QTest::newRow("two") << 2 << QStringList{"ovButtonGroupLeft", "ovButtonGroupRight"};
    QTest::newRow("four") << 4
                          << QStringList{"ovButtonGroupLeft", "ovButtonGroupCenter", "ovButtonGroupCenter",
                                         "ovButtonGroupRight"};
}

void tst_OvToolbarButtonGroup::segmentsAreNamedForTheStyleSheet()
{
    QFETCH(int, count);
    QFETCH(QStringList, names);
    GroupFixture fixture(count, 0);
    QStringList found;
    for (int i = 0; i < fixture.group->buttons().size(); ++i) {
        QToolButton *button = fixture.group->buttons().at(i);
        found << button->objectName();
        QCOMPARE(button->defaultAction(), fixture.actions.at(i));
        QVERIFY(button->isCheckable());
    }
    QCOMPARE(found, names);
    QCOMPARE(fixture.group->caption(), QStringLiteral("Color"));
    QCOMPARE(fixture.group->styleSheet(), QStringLiteral("color: #ebebeb;"));
}

void tst_OvToolbarButtonGroup::currentIndexOfTheGroupsUser_data()
{
    QTest::addColumn<int>("groupUser");
    // Index and user of each call.
    QTest::addColumn<QList<QPoint>>("calls");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("checked");
    // An index of -1 in the last column means that no button is checked, and an empty list that no
    // signal came.
    QTest::newRow("another user's index") << 0 << QList<QPoint>{{2, 1}} << QList<int>{} << -1;
    QTest::newRow("the same index twice") << 0 << QList<QPoint>{{2, 0}, {2, 0}} << QList<int>{2} << 2;
    // The call for user 0 is ignored by user 1's group, so only index 3 is signalled.
    QTest::newRow("a second user's group") << 1 << QList<QPoint>{{1, 0}, {3, 1}} << QList<int>{3} << 3;
    // Index 7 is beyond the four buttons, yet it is still signalled; button 1, checked by the
    // first call, is unchecked.
    QTest::newRow("outside the buttons unchecks all") << 0 << QList<QPoint>{{1, 0}, {7, 0}} << QList<int>{1, 7}
                                                      << -1;
}

void tst_OvToolbarButtonGroup::currentIndexOfTheGroupsUser()
{
    QFETCH(int, groupUser);
    QFETCH(QList<QPoint>, calls);
    QFETCH(QList<int>, emitted);
    QFETCH(int, checked);
    GroupFixture fixture(4, groupUser);
    QSignalSpy changes(fixture.group, &OvToolbarButtonGroup::currentIndexChanged);
    QSignalSpy activations(fixture.group, &OvToolbarButtonGroup::activated);
    for (const QPoint &call : calls)
        fixture.group->setCurrentIndex(call.x(), call.y());

    QList<int> indexes;
    // qAsConst keeps the loop from detaching the spy's list.
    for (const QList<QVariant> &change : qAsConst(changes))
        indexes << change.first().toInt();
    QCOMPARE(indexes, emitted);
    // Setting the index from code signals a change but no activation; that signal is checked with
    // real clicks in clickReportsIndexAndUser().
    QCOMPARE(activations.size(), 0);
    for (int i = 0; i < fixture.group->buttons().size(); ++i)
        QCOMPARE(fixture.group->buttons().at(i)->isChecked(), i == checked);
}

void tst_OvToolbarButtonGroup::clickReportsIndexAndUser()
{
    GroupFixture first(3, 0);
    GroupFixture second(3, 2);
    QSignalSpy firstActivations(first.group, &OvToolbarButtonGroup::activated);
    QSignalSpy secondActivations(second.group, &OvToolbarButtonGroup::activated);
    // Showing the toolbars lays out their buttons, whose centres are where the clicks go.
    first.toolBar.show();
    second.toolBar.show();

    QTest::mouseClick(first.group->buttons().at(1), Qt::LeftButton);
    QCOMPARE(firstActivations.size(), 1);
    QCOMPARE(firstActivations.first(), QList<QVariant>({1, 0}));
    QCOMPARE(first.group->currentIndex(), 1);

    // Another user's group reports its user and waits for that user's
    // drawing controller to set its index.
    QTest::mouseClick(second.group->buttons().at(2), Qt::LeftButton);
    QCOMPARE(secondActivations.size(), 1);
    QCOMPARE(secondActivations.first(), QList<QVariant>({2, 2}));
    QCOMPARE(second.group->currentIndex(), -1);
}

void tst_OvToolbarButtonGroup::colourSwatches_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<bool>("known");
    QTest::newRow("black") << QColor("#000000") << ":/images/toolbar/color.png" << true;
    QTest::newRow("blue") << QColor("#0000ff") << ":/images/toolbar/color1.png" << true;
    QTest::newRow("hot pink") << QColor("#ff69b4") << ":/images/toolbar/color10.png" << true;
    QTest::newRow("written in capitals") << QColor("#FF4400") << ":/images/toolbar/color19.png" << true;
    // The alpha of 128 plays no part in the lookup: the swatch is that of #e3ff00.
    QTest::newRow("a marker's translucent yellow") << QColor(0xe3, 0xff, 0x00, 128) << ":/images/toolbar/color18.png"
                                                   << true;
    // Falls back to the picture that black has too, so the debug message is what tells the two
    // cases apart.
    QTest::newRow("unknown") << QColor("#123456") << ":/images/toolbar/color.png" << false;
}

void tst_OvToolbarButtonGroup::colourSwatches()
{
    QFETCH(QColor, colour);
    QFETCH(QString, swatch);
    QFETCH(bool, known);
    // Must be announced before the lookup; Qt Test also fails the row if the message then does not
    // come.
    if (!known)
        QTest::ignoreMessage(QtDebugMsg, "SET DEFAULT COLOR for #123456");
    QCOMPARE(OvToolbarButtonGroup::colorSwatch(colour), swatch);
    // Every swatch of the table is compiled in, and ":images/..." names the
    // same picture as ":/images/...".
    QVERIFY(!QImage(swatch).isNull());
    // Replaces in a copy: ":/images/toolbar/color1.png" becomes ":images/toolbar/color1.png".
    QCOMPARE(picture(QString(swatch).replace(QStringLiteral(":/"), QStringLiteral(":"))), picture(swatch));
}

void tst_OvToolbarButtonGroup::swatchesForAsManyButtonsAsColours_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("five buttons, nine colours")
        << 5 << QStringList{"#000000", "#0000ff", "#00ff00", "#ff0000", "#004080", "#008000", "#c87400", "#800040",
                            "#008080"};
    QTest::newRow("three buttons, five colours")
        << 3 << QStringList{"#ff69b4", "#ffffff", "#ff3400", "#66c0ff", "#81ff5c"};
    // Buttons 3 and 4 have no colour and must keep their icon.
    QTest::newRow("five buttons, three colours") << 5 << QStringList{"#ffff00", "#b68360", "#ff497e"};
}

// Sets no stylus tool, and so relies on a newly made controller giving the pen's colours.
void tst_OvToolbarButtonGroup::swatchesForAsManyButtonsAsColours()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, colours);
    useColours(colours);
    GroupFixture fixture(buttons, 0);
    // One button stands for all, as the fixture's actions share one icon. It has to be taken
    // before the palette is applied.
    const QImage before = pictureOf(fixture.group->buttons().first()->icon());
    fixture.group->colorPaletteChanged(0);

    for (int i = 0; i < buttons; ++i) {
        const QImage shown = pictureOf(fixture.group->buttons().at(i)->icon());
        if (i < colours.size())
            QCOMPARE(shown, picture(OvToolbarButtonGroup::colorSwatch(QColor(colours.at(i)))));
        else
            QCOMPARE(shown, before);
    }
}

void tst_OvToolbarButtonGroup::swatchesFollowToolAndBackground_data()
{
    QTest::addColumn<int>("groupUser");
    QTest::addColumn<int>("askedUser");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("first");
    QTest::newRow("pen on a light page") << 0 << 0 << int(OvStylusTool::Pen) << false << false << "#000000";
    QTest::newRow("pen on a dark page") << 0 << 0 << int(OvStylusTool::Pen) << true << false << "#ffffff";
    QTest::newRow("marker on a light page") << 0 << 0 << int(OvStylusTool::Marker) << false << false << "#e3ff00";
    QTest::newRow("marker on a dark page") << 0 << 0 << int(OvStylusTool::Marker) << true << false << "#ffff00";
    QTest::newRow("desktop over a dark page") << 0 << 0 << int(OvStylusTool::Pen) << true << true << "#000000";
    QTest::newRow("4 stands for user 0") << 0 << 4 << int(OvStylusTool::Marker) << false << false << "#e3ff00";
    // User 0 holds the pen, whose first colour on a dark page is #ffffff; #ffff00 shows that user
    // 1's own tool was asked.
    QTest::newRow("a second user's marker") << 1 << 1 << int(OvStylusTool::Marker) << true << false << "#ffff00";
}

void tst_OvToolbarButtonGroup::swatchesFollowToolAndBackground()
{
    QFETCH(int, groupUser);
    QFETCH(int, askedUser);
    QFETCH(int, tool);
    QFETCH(bool, dark);
    QFETCH(bool, desktop);
    QFETCH(QString, first);
    mEnvironment->board.split = 1;
    OvSettings::settings()->setDarkBackground(dark);
    // User 0 keeps the pen where another user is asked.
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
    // For 0 and 4 this is the controller just given the pen, so the row's tool has to be set after
    // it; the other way round, the marker rows would show pen colours.
    OvDrawingController *user = OvDrawingController::drawingController(askedUser == 4 ? 0 : askedUser);
    user->setStylusTool(tool);
    user->setInDesktopMode(desktop);
    GroupFixture fixture(4, groupUser);

    fixture.group->colorPaletteChanged(askedUser);
    // The first button is enough, since the four palettes begin with four different colours.
    QCOMPARE(pictureOf(fixture.group->buttons().first()->icon()),
             picture(OvToolbarButtonGroup::colorSwatch(QColor(first))));
}

void tst_OvToolbarButtonGroup::captionMakesRoomUnderTheButtons()
{
    GroupFixture fixture(3, 0);
    fixture.toolBar.resize(400, 90);
    fixture.toolBar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.toolBar));
    // Without spare height the buttons could not move when the caption appears.
    QVERIFY(fixture.group->height() > 80);
    fixture.group->displayText(QVariant(false));
    QVERIFY(!fixture.group->isTextDisplayed());
    // The layout may be applied only once events are processed, so the position is polled.
    QTRY_VERIFY(fixture.group->buttons().first()->y() > 0);
    const int centred = fixture.group->buttons().first()->y();
    const int height = fixture.group->buttons().first()->height();
    // A pixel of tolerance covers odd differences: a group of 90 and a button of 33 leave 57,
    // halved to 28 here.
    QVERIFY(qAbs(centred - (fixture.group->height() - height) / 2) <= 1);

    const QImage withoutCaption = fixture.group->grab().toImage();
    const int centredBottom = fixture.group->buttons().first()->geometry().bottom();

    // Shown, the caption takes the room under the buttons, which rise.
    fixture.group->displayText(QVariant(true));
    QTRY_VERIFY(fixture.group->buttons().first()->y() < centred);
    const QImage withCaption = fixture.group->grab().toImage();
    // The caption is painted below the buttons, and only while shown.
    const int below = qMax(centredBottom, fixture.group->buttons().first()->geometry().bottom()) + 1;
    int changed = 0;
    // Reads both pictures at the same points, which relies on the group keeping its size between
    // the two grabs.
    for (int y = below; y < withCaption.height(); ++y)
        for (int x = 0; x < withCaption.width(); ++x)
            changed += withCaption.pixel(x, y) != withoutCaption.pixel(x, y) ? 1 : 0;
    QVERIFY2(changed > 10, qPrintable(QString::number(changed)));
}

// Supplies the main function with a QApplication, which the widgets need. The moc output is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(tst_OvToolbarButtonGroup)
#include "tst_OvToolbarButtonGroup.moc"
