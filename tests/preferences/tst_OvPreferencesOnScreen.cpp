/*
 * Runs the built program under xdotool and judges it from outside, by pixels in screenshots, the
 * window's geometry and the settings file. To know where to click, the test process first builds
 * its own copy of the dialog and records control positions relative to the dialog's corner.
 * Opening Preferences in the program then reads that window's screen position, and the two are
 * added to give click points. The mapping therefore has to run first, and the dialog has to be
 * opened before any click inside it or any crop of its area.
 */
#include "app/OvColorListSetting.h"
#include "app/OvSettings.h"
#include "app/OvStyle.h"
#include "palettes/OvCircleFrame.h"
#include "palettes/OvColorPicker.h"
#include "preferences/OvBrushPropertiesFrame.h"
#include "preferences/OvPreferencesController.h"
#include "preferences/Ui_preferencesDialog.h"

#include "../support/OvProgramOnScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace OvProgramOnScreen;

// The built program on a real X server: the user opens Preferences from the
// main window, changes the pen's fine width, the marker's opacity, the grid
// colour on light pages (which the board beside the open dialog shows at
// once), the stylus palette's orientation and the language,
// and leaves by the button that closes the program for the new language.
// The user settings file holds each value, the next start draws and shows
// with them, and the dialog opened again shows what was chosen.
class tst_OvPreferencesOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changesReachTheFileTheBoardAndTheNextStart();

private:
    // Where the controls sit in the dialog, found by building the same
    // dialog in this process with the program's style.
    void mapDialog();
    // An unknown name yields a zero offset, so the click would land on the dialog's top left
    // corner instead of failing.
    QPoint at(const QString &name) const { return mDialogOrigin + mPlaces.value(name); }
    bool openPreferences(const QString &window);
    void clickAt(const QString &name);
    // The pointer rests where it lights up no control.
    void awayFromControls();

    // Offsets from the dialog's top left corner, by name. The entry "size" is no place: it holds
    // the dialog's width as x and its height as y.
    QMap<QString, QPoint> mPlaces;
    // The top left corner of the program's dialog on the screen, read afresh at each opening, as a
    // new start may place the window elsewhere.
    QPoint mDialogOrigin;
};

namespace {

// The centre of a slider's handle, in its own coordinates.
QPoint handleCentre(QSlider *slider)
{
    // QSlider's own initStyleOption is protected, so the option is filled by hand with what the
    // style needs to place the handle.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// The height of the dark ink the column x crosses between the two rows.
int inkHeight(const QImage &shot, int x, int top, int bottom)
{
    // Counts dark pixels, not one unbroken run, so other dark things in the column add to the
    // height. The row at bottom is not included.
    int height = 0;
    for (int y = top; y < bottom; ++y)
        height += qGray(shot.pixel(x, y)) < 90 ? 1 : 0;
    return height;
}

// The pixels within a small distance of the colour.
int colourCount(const QImage &shot, const QColor &colour)
{
    // Each channel may differ by up to 23, so a channel of 100 accepts 77 to 123.
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            count += qAbs(qRed(pixel) - colour.red()) < 24 && qAbs(qGreen(pixel) - colour.green()) < 24
                             && qAbs(qBlue(pixel) - colour.blue()) < 24
                         ? 1
                         : 0;
        }
    }
    return count;
}

QList<QPoint> line(const QPoint &from, const QPoint &to)
{
    // Thirteen points with both ends included. Multiplying before dividing keeps the steps even:
    // over 400 pixels the first is 33 along and the last exactly 400.
    QList<QPoint> path;
    for (int i = 0; i <= 12; ++i)
        path << from + (to - from) * i / 12;
    return path;
}

QString userFilePath()
{
    // Holds as long as the program runs with the same XDG_DATA_HOME as this process.
    return QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME")
           + "/Tremando IWB/Tremando IWB/OlvaneUser.config";
}

} // namespace

void tst_OvPreferencesOnScreen::initTestCase()
{
    // xdotool reaches windows through the X server, so another platform plugin would leave it
    // nothing to act on.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    mapDialog();
}

void tst_OvPreferencesOnScreen::mapDialog()
{
    // The settings of this process stay apart from the program's.
    QStandardPaths::setTestModeEnabled(true);
    // Comes after test mode is switched on, so that the settings paths are already the redirected
    // ones.
    OvSettings::settings()->init();
    QApplication::setStyle(new OvStyle);
    // The style sheet affects the size of controls. Without it the measured layout could differ
    // from the program's, which the size check in openPreferences is there to notice.
    QFile css(QStringLiteral(OV_BINARY_DIR) + "/src/etc/Olvane.css");
    if (css.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
    QWidget parent;
    parent.resize(QGuiApplication::primaryScreen()->size());
    OvPreferencesController controller(&parent);
    Ui::preferencesDialog *f = controller.form();
    // Set before show(), which does not return until the dialog closes: the measuring has to run
    // inside that wait, once the dialog is laid out.
    QTimer::singleShot(300, [&] {
        QWidget *dialog = controller.dialog();
        const auto place = [&](const QString &name, QWidget *widget, const QPoint &inside) {
            mPlaces.insert(name, widget->mapTo(dialog, inside));
        };
        QTabBar *tabs = f->mainTabWidget->tabBar();
        // The key holds the tab's visible text, so "tab Pen" is found only while this process
        // shows the dialog in English.
        for (int i = 0; i < tabs->count(); ++i)
            place("tab " + tabs->tabText(i), tabs, tabs->tabRect(i).center());
        place("language", f->languageComboBox, f->languageComboBox->rect().center());
        place("quit", f->quitOpenPelorinPushButton, f->quitOpenPelorinPushButton->rect().center());
        // Near the left edge, because in a widget stretched wider than its label the centre may
        // not react to a click.
        place("vertical stylus palette", f->verticalChoice, QPoint(8, f->verticalChoice->height() / 2));
        // A page that has not been current may not have its final layout, so each tab is selected
        // and its events handled before its controls are measured.
        f->mainTabWidget->setCurrentWidget(f->penTab);
        QApplication::processEvents();
        QSlider *fine = controller.penProperties()->fineSlider;
        // The handle's place depends on the slider's value here, so it fits the program only while
        // both start from the same value.
        place("pen fine", fine, handleCentre(fine));
        OvCircleFrame *preview = controller.penProperties()->fineDisplayFrame;
        place("pen fine preview", preview, preview->rect().center());
        f->mainTabWidget->setCurrentWidget(f->markerTab);
        QApplication::processEvents();
        QSlider *opacity = controller.markerProperties()->opacitySlider;
        place("marker opacity", opacity, handleCentre(opacity));
        f->mainTabWidget->setCurrentWidget(f->gridTab);
        QApplication::processEvents();
        const QList<OvColorPicker *> pickers = f->crossColorLightBackgroundFrame->findChildren<OvColorPicker *>();
        place("light grid colour", pickers.last(), pickers.last()->rect().center());
        mPlaces.insert("size", QPoint(dialog->width(), dialog->height()));
        // Ends the wait in show() without accepting the dialog.
        controller.dialog()->reject();
    });
    controller.show();
    // This is the last control recorded, so its presence shows that the measuring ran through to
    // the Grid tab. A failure here fails initTestCase, and Qt Test then skips the test itself.
    QVERIFY(mPlaces.contains("light grid colour"));
}

// Returns false when no dialog appears within about ten seconds, or when its size differs from the
// mapped one, since the recorded offsets would then not fit.
bool tst_OvPreferencesOnScreen::openPreferences(const QString &window)
{
    // The key press goes to whichever window has the focus, so the focus must have arrived first.
    runTool("xdotool", {"windowfocus", "--sync", window});
    runTool("xdotool", {"key", "alt+Return"});
    QString dialog;
    for (int i = 0; i < 50 && dialog.isEmpty(); ++i) {
        QTest::qWait(200);
        dialog = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Preferences$"});
    }
    if (dialog.isEmpty())
        return false;
    QTest::qWait(500);
    // The search prints one window per line; the first is taken. The geometry comes as lines such
    // as X=320, and a key that is not matched reads as 0.
    const QString geometry = runTool("xdotool", {"getwindowgeometry", "--shell", dialog.section('\n', 0, 0)});
    const auto value = [&](const QString &key) {
        return QRegularExpression("\\b" + key + "=(\\d+)").match(geometry).captured(1).toInt();
    };
    mDialogOrigin = QPoint(value("X"), value("Y"));
    return QSize(value("WIDTH"), value("HEIGHT")) == QSize(mPlaces.value("size").x(), mPlaces.value("size").y());
}

void tst_OvPreferencesOnScreen::awayFromControls()
{
    const QPoint corner = mDialogOrigin + QPoint(mPlaces.value("size").x() - 5, 5);
    runTool("xdotool", {"mousemove", QString::number(corner.x()), QString::number(corner.y())});
    OvProgramOnScreen::settle();
}

void tst_OvPreferencesOnScreen::clickAt(const QString &name)
{
    click(at(name));
    OvProgramOnScreen::settle();
}

void tst_OvPreferencesOnScreen::changesReachTheFileTheBoardAndTheNextStart()
{
    // Light pages with their grid, so that its colour shows.
    presetUserSetting("Board/PageBackground", "crossed");
    const QList<QColor> grid = OvSettings::settings()->boardGridLightBackgroundColors->colors();
    const QColor crossBefore(OvSettings::settings()->boardCrossColorLightBackground->defaultValue.toString());
    int index = -1;
    // Stops at the first match and ignores alpha. No match leaves -1.
    for (int i = 0; i < grid.size() && index < 0; ++i)
        index = grid.at(i).rgb() == crossBefore.rgb() ? i : -1;
    // The colour one click on the picker is expected to give: the next in the list, wrapping
    // round. With five colours, index 4 gives 0; an index of -1 is treated as 0 and gives 1.
    const QColor crossAfter = grid.at((qMax(0, index) + 1) % grid.size());

    // Declared outside the blocks because the second run is compared with what the first one left
    // here.
    QImage penPage;
    QImage penBefore;
    QImage displayPage;
    int thinInk = 0;
    int crossBeforeCount = 0;
    {
        ProgramRun program;
        const QString window = startProgram(program, {});
        QVERIFY2(!window.isEmpty(), "no visible main window");
        drag(line({300, 300}, {700, 300}));
        const QImage first = screen();
        // Column 500 crosses the stroke halfway, and the rows reach 60 pixels above and below it.
        thinInk = inkHeight(first, 500, 240, 360);
        // Counts the new colour before it is chosen, so that pixels which merely resemble it are
        // not taken for the grid later.
        crossBeforeCount = colourCount(first, crossAfter);
        QVERIFY2(thinInk > 0, "the first stroke left no ink");

        QVERIFY2(openPreferences(window), "Preferences did not open from the main window, or not at its size");
        saveShot(screen(), "preferences-opened.png");
        clickAt("vertical stylus palette");
        clickAt("language");
        // The short delay lets the list join the letters into one search text; a long pause would
        // start a new search at each letter.
        runTool("xdotool", {"type", "--delay", "80", "Swiss F"});
        runTool("xdotool", {"key", "Return"});
        awayFromControls();
        displayPage = screen().copy(QRect(mDialogOrigin, QSize(mPlaces.value("size").x(), mPlaces.value("size").y())));
        clickAt("tab Pen");
        // Taken before the width changes, to prove at the end that the preview really reacts.
        penBefore = screen().copy(QRect(mDialogOrigin, QSize(mPlaces.value("size").x(), mPlaces.value("size").y())));
        // Clicking the handle itself gives the slider the focus without moving it far, so that the
        // key presses set the value.
        clickAt("pen fine");
        runTool("xdotool", {"key", "--delay", "40", "--repeat", "16", "Page_Up"});
        OvProgramOnScreen::settle();
        penPage = screen().copy(QRect(mDialogOrigin, QSize(mPlaces.value("size").x(), mPlaces.value("size").y())));
        clickAt("tab Marker");
        clickAt("marker opacity");
        runTool("xdotool", {"key", "--delay", "40", "--repeat", "3", "Page_Down"});
        clickAt("tab Grid");
        const QRect dialogArea(mDialogOrigin, QSize(mPlaces.value("size").x(), mPlaces.value("size").y()));
        // Takes a new screenshot at each call. The dialog is painted over because its own controls
        // may show the new colour too.
        const auto gridOutsideDialog = [&] {
            QImage shot = screen();
            // The dialog's own pixels, in a colour far from the grid's, do not count.
            QPainter(&shot).fillRect(dialogArea, QColor(255 - crossAfter.red(), 255 - crossAfter.green(),
                                                        255 - crossAfter.blue()));
            return colourCount(shot, crossAfter);
        };
        const int crossBeforePick = gridOutsideDialog();
        clickAt("light grid colour");
        // The board beside the dialog shows the new grid colour before the dialog closes.
        int crossAfterPick = gridOutsideDialog();
        // Waits up to 200 rounds of 100 ms. With 40 pixels before the pick, 141 are needed to stop
        // early.
        for (int i = 0; i < 200 && crossAfterPick <= crossBeforePick + 100; ++i) {
            QTest::qWait(100);
            crossAfterPick = gridOutsideDialog();
        }
        saveShot(screen(), "preferences-changed.png");
        QVERIFY2(crossAfterPick > crossBeforePick + 100,
                 qPrintable(QString("the open dialog's board keeps its grid colour (%1 pixels, %2 before)")
                                .arg(crossAfterPick)
                                .arg(crossBeforePick)));
        clickAt("tab Display");
        // The new language needs a new start: the button for it closes the program.
        clickAt("quit");
        // The state is asked first because waitForFinished returns false for a process that has
        // already ended.
        QVERIFY2(program.state() == QProcess::NotRunning || program.waitForFinished(30000),
                 "the program did not close for the new language");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Read only once the program has ended, so that its last writes are in the file.
    QSettings stored(userFilePath(), QSettings::IniFormat);
    QCOMPARE(stored.value("Board/PenFineWidth").toDouble(), 20.0);
    QCOMPARE(stored.value("Board/MarkerAlpha").toDouble(), 0.2);
    QCOMPARE(stored.value("App/ToolBarOrientationVertical").toString(), QStringLiteral("true"));
    QCOMPARE(stored.value("App/PreferredLanguage").toString(), QStringLiteral("fr_CH"));
    QCOMPARE(QColor(stored.value("Board/CrossColorLightBackground").toString()).rgb(), crossAfter.rgb());

    {
        ProgramRun program;
        const QString window = startProgram(program, {});
        QVERIFY2(!window.isEmpty(), "no visible main window after the restart");
        // Drawn 200 pixels below the first run's stroke, outside whose rows the ink is measured.
        drag(line({300, 500}, {700, 500}));
        QImage shot = screen();
        saveShot(shot, "preferences-next-start.png");
        const int wideInk = inkHeight(shot, 500, 420, 580);
        // A thin stroke of 3 pixels would require at least 10 here.
        QVERIFY2(wideInk > thinInk * 3, qPrintable(QString("ink %1 px high, was %2").arg(wideInk).arg(thinInk)));
        const int crossAfterCount = colourCount(shot, crossAfter);
        QVERIFY2(crossAfterCount > crossBeforeCount + 100,
                 qPrintable(QString("the grid does not show its new colour (%1 pixels, %2 before)")
                                .arg(crossAfterCount)
                                .arg(crossBeforeCount)));
        const QPoint pen = findPicture(shot, ":/images/stylusPalette/pen.png", shot.rect());
        const QPoint marker = findPicture(shot, ":/images/stylusPalette/marker.png", shot.rect());
        QVERIFY2(!pen.isNull() && !marker.isNull(), "no stylus palette");
        // In a vertical palette the two buttons lie further apart in y than in x.
        QVERIFY2(qAbs(pen.x() - marker.x()) < qAbs(pen.y() - marker.y()), "the stylus palette is not vertical");

        // The dialog opened again shows what was chosen.
        QVERIFY(openPreferences(window));
        const QRect dialogRect(mDialogOrigin, QSize(mPlaces.value("size").x(), mPlaces.value("size").y()));
        awayFromControls();
        // No tab is clicked first, just as for displayPage, so both show the page the dialog opens
        // on.
        QImage display = screen().copy(dialogRect);
        clickAt("tab Pen");
        QImage penAgain = screen().copy(dialogRect);
        saveShot(penAgain, "preferences-pen-again.png");
        // The language box's text and the fine width's preview as they were
        // left (their frames aside, which show where the focus is).
        const QRect languageText(mPlaces.value("language") - QPoint(70, 6), QSize(140, 12));
        QCOMPARE(display.copy(languageText), displayPage.copy(languageText));
        const QRect finePreview(mPlaces.value("pen fine preview") - QPoint(22, 22), QSize(44, 44));
        QCOMPARE(penAgain.copy(finePreview), penPage.copy(finePreview));
        // Without this, a preview that never changes would pass the comparison above.
        QVERIFY(penPage.copy(finePreview) != penBefore.copy(finePreview));
        runTool("xdotool", {"key", "Escape"});
        OvProgramOnScreen::settle();
        runTool("xdotool", {"windowfocus", "--sync", window});
        QVERIFY(quit(program));
    }
}

QTEST_MAIN(tst_OvPreferencesOnScreen)
#include "tst_OvPreferencesOnScreen.moc"
