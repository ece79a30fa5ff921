/*
 * Drives the preferences dialog over a board fixture and checks what its controls show and what
 * reaches the settings. Each test starts from default settings with a new shell and a new
 * controller built on the shell's window. Most tests prepare settings first, then hand runDialog a
 * function that works the controls while the dialog is open, and check the outcome once it has
 * been left. Outcomes are read from the live setting objects or from the user settings file, which
 * shows whether a key was written at all. The settings object and the brand flag are shared by all
 * tests, so what one test changes has to be put back before the next.
 */
#include "../app/BoardShellFixture.h"

#include "../OvModalAnswerer.h"
#include "../OvTypeFileName.h"

#include "app/OvBrand.h"
#include "app/OvColorListSetting.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvSettingsFile.h"
#include "app/OvPlatformUtils.h"
#include "keyboard/OvKeyboardPalette.h"
#include "app/OvDisplayManager.h"
#include "board/OvDrawingController.h"
#include "palettes/OvSplitModePalette.h"
#include "board/OvBoardView.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "scene/OvGraphicsScene.h"
#include "palettes/OvCircleFrame.h"
#include "palettes/OvColorPicker.h"
#include "palettes/OvLineEdit.h"
#include "preferences/OvBrushPropertiesFrame.h"
#include "preferences/OvPreferencesController.h"
#include "preferences/OvPreferencesDialog.h"
#include "preferences/Ui_preferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>

// The preferences dialog as the main window opens it: its pages, the
// settings each control writes, the values held until Close, and stored
// values it cannot show.
class tst_OvPreferencesController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void builtDialog();
    void brandTexts_data();
    void brandTexts();
    void bindings_data();
    void bindings();
    void colourPickersWriteTheirUsersEntry();
    void gridColourIsWrittenByName();
    void gridColourShowsOnTheBoardAtOnce();
    void closeGivesSplitUsersAPickedColour_data();
    void closeGivesSplitUsersAPickedColour();
    void swappedScreensTakeEffectAtOnce();
    void heldValuesWaitForClose_data();
    void heldValuesWaitForClose();
    void proxySecretsStayInTheVault();
    void halfFilledCredentialsKeepTheWindowOpen_data();
    void halfFilledCredentialsKeepTheWindowOpen();
    void badValuesOpenSaneAndStay_data();
    void badValuesOpenSaneAndStay();
    void activeShelfResetsTheUsersTools();
    void defaultsActOnTheCurrentPageOnly();
    void calibrationProgramChoice();
    void keyboardTypesIntoTheDialog();

private:
    // The route matters: a held value such as the home page is written by the Close button but
    // dropped by Escape and by the title bar.
    enum Leave { Escape, TitleBar, CloseButton };
    // Shows the dialog as the main window's action does, runs inside while it
    // is open and leaves it the way given.
    void runDialog(const std::function<void()> &inside, Leave leave);
    // What the user settings file holds now, read afresh from the disk.
    static QVariant stored(const QString &key);
    // Flattens the user settings file to text by key, so that two snapshots compare with one
    // QCOMPARE and any added or removed key shows up.
    static QMap<QString, QString> storedAll();

    // Declared before the controller, which is built on this shell's window. Members are destroyed
    // in reverse order, so the controller goes first here just as in cleanup().
    std::unique_ptr<BoardShellFixture> mShell;
    std::unique_ptr<OvPreferencesController> mController;
};

namespace {

// The QSettings object the application itself writes through. It may hold unsaved changes, so the
// readers below call sync() before they open the same file a second time.
QSettings *userFile()
{
    return OvSettings::settings()->userSettings;
}

// Every setting a test here changes, back to its default.
void resetTouchedSettings()
{
    // The settings outlive each test, so a value left behind would become the next test's starting
    // state. A test that changes another setting needs it added here.
    OvSettings *s = OvSettings::settings();
    for (OvSetting *setting :
         {s->boardPenFineWidth, s->boardPenMediumWidth, s->boardPenStrongWidth, s->boardMarkerFineWidth,
          s->boardMarkerMediumWidth, s->boardMarkerStrongWidth, s->boardMarkerAlpha, s->boardPenPressureSensitive,
          s->boardMarkerPressureSensitive, s->appToolBarOrientationVertical, s->appDrawingPaletteOrientationHorizontal,
          s->appToolBarPositionedAtTop, s->appToolBarDisplayText, s->appAutoShowKeyboard,
          s->boardKeyboardPaletteKeyBtnSize, s->appStartMode, s->appPreferredLanguage,
          s->webShowPageImediatelyOnMirroredScreen, s->appSwapControlAndDisplayScreens, s->webHomepage,
          s->appActiveShelf, s->appCalibrateAppPath, s->communityUsernameSetting,
          s->boardCrossColorLightBackground, s->boardCrossColorDarkBackground})
        setting->reset();
    // The colour lists are of another type than the single settings and so need a loop of their
    // own.
    for (OvColorListSetting *list :
         {s->boardPenLightBackgroundSelectedColors, s->boardPenDarkBackgroundSelectedColors,
          s->boardMarkerLightBackgroundSelectedColors, s->boardMarkerDarkBackgroundSelectedColors})
        list->reset();
    // These values are put back through setters on the settings object rather than through a
    // setting's reset().
    s->setCommunityPassword(QString());
    s->setProxyUsername(QString());
    s->setProxyPassword(QString());
    // Brings the file in line with the reset, so that a test which reads the file sees only what
    // it caused itself.
    userFile()->sync();
}

// The line editor the controller laid over a form field.
OvLineEdit *editorOver(QLineEdit *field)
{
    // Matches by geometry, which is relative to the parent. Only direct children of the same
    // parent share that coordinate system, hence the restricted search. The result is null when no
    // editor covers the field exactly, so callers check it.
    for (OvLineEdit *editor : field->parentWidget()->findChildren<OvLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (editor->geometry() == field->geometry())
            return editor;
    }
    return nullptr;
}

} // namespace

void tst_OvPreferencesController::initTestCase()
{
    // Test mode points the writable standard locations at test directories. It has to be on before
    // the settings are initialised below.
    QStandardPaths::setTestModeEnabled(true);
    // The texts checked later are built from this: "version: 2.2.0" on the label and "2.2" in the
    // about text.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0"));
    OvSettings::settings()->init();
}

void tst_OvPreferencesController::init()
{
    // The reset comes before the shell and the controller are built, so that both start from the
    // defaults.
    resetTouchedSettings();
    // The flag is static and survives a test, so it is set again for each one.
    OvBrand::brandFlag = false;
    mShell = std::make_unique<BoardShellFixture>();
    mController = std::make_unique<OvPreferencesController>(&mShell->window);
}

void tst_OvPreferencesController::cleanup()
{
    // The controller was built on the shell's window and must go first. A second call does
    // nothing, as resetting an empty pointer has no effect; keyboardTypesIntoTheDialog relies on
    // that.
    mController.reset();
    mShell.reset();
}

void tst_OvPreferencesController::runDialog(const std::function<void()> &inside, Leave leave)
{
    OvPreferencesDialog *dialog = mController->dialog();
    // The zero timer fires from the event loop, so the function runs once the dialog is up and
    // processing events. With the dialog as context object, the call is dropped if the dialog is
    // destroyed first. The capture by value copies the function object, but not the locals a
    // caller's lambda refers to.
    QTimer::singleShot(0, dialog, [=] {
        // A failing QCOMPARE or QVERIFY in the function returns from that function only, so the
        // dialog is still left the chosen way afterwards.
        inside();
        switch (leave) {
        case Escape:
            // Sent as a key event, so the dialog's own key handling decides what Escape does. The
            // other two routes likewise go through close() and a mouse click instead of calling
            // accept() or reject().
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case TitleBar:
            dialog->close();
            break;
        case CloseButton:
            QTest::mouseClick(mController->form()->closeButton, Qt::LeftButton);
            break;
        }
        // A failed check must not leave the test waiting for the dialog.
        if (dialog->isVisible())
            QTimer::singleShot(5000, dialog, &QDialog::reject);
    });
    // Comes last because the timer must be armed before the dialog opens. Callers rely on the
    // dialog being finished when this returns, as they check the results in the next statement.
    mController->show();
}

QVariant tst_OvPreferencesController::stored(const QString &key)
{
    // Pending changes have to be written out before the file is opened a second time. An absent
    // key gives an invalid QVariant, which the tests use to show that nothing was written. Scalars
    // come back from the INI format as text, hence comparisons such as "5.5" or "false".
    userFile()->sync();
    return QSettings(userFile()->fileName(), QSettings::IniFormat).value(key);
}

QMap<QString, QString> tst_OvPreferencesController::storedAll()
{
    userFile()->sync();
    QSettings file(userFile()->fileName(), QSettings::IniFormat);
    QMap<QString, QString> all;
    for (const QString &key : file.allKeys())
        all.insert(key, file.value(key).toString());
    return all;
}

void tst_OvPreferencesController::builtDialog()
{
    // The dialog is never shown in this test. Checks of visibility therefore use isHidden(), which
    // reports an explicit hide, while isVisible() would be false for every widget.
    Ui::preferencesDialog *f = mController->form();
    QStringList labels;
    for (int i = 0; i < f->mainTabWidget->count(); ++i)
        labels << f->mainTabWidget->tabText(i);
    QCOMPARE(labels, QStringList({"Display", "Grid", "Pen", "Marker", "Network", "Licences", "About", "Credits"}));
    QCOMPARE(f->mainTabWidget->currentWidget(), f->displayTab);
    QCOMPARE(f->versionLabel->text(), QStringLiteral("version: 2.2.0"));
    QVERIFY(f->CommunityGroupBox->isHidden());
    // One screen: nothing to show on a second one.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    QVERIFY(!f->multiDisplayGroupBox->isEnabled());
    QCOMPARE(mController->dialog()->objectName(), QStringLiteral("preferencesDialog"));
    // Seven licence pages, with the last one, index 6, in front at the start.
    QCOMPARE(f->OpenSSLWidget->count(), 7);
    QCOMPARE(f->OpenSSLWidget->currentIndex(), 6);
    QCOMPARE(f->OpenSSLWidget->tabText(6), QStringLiteral("Velquist"));
    // The panels must refuse typing and dropped text but still allow selection by mouse, so that a
    // licence can be copied.
    for (QPlainTextEdit *panel : {f->OpenSSLTextEdit, f->zlibTextEdit, f->XpdfTextEdit, f->QuaZIPTextEdit,
                                  f->pelorinTextEdit, f->TremandoTextEdit, f->TremandoTextEdit_2}) {
        QVERIFY2(panel->isReadOnly() && !panel->acceptDrops(), qPrintable(panel->objectName()));
        QVERIFY2(panel->textInteractionFlags() & Qt::TextSelectableByMouse, qPrintable(panel->objectName()));
    }
    QVERIFY(f->TremandoTextEdit_2->toPlainText().contains("GNU GENERAL PUBLIC LICENSE"));
    QVERIFY(f->OpenSSLTextEdit->toPlainText().contains("Apache License"));
    // The order of the entries matters in this box and in the key size box, because bindings()
    // picks by index and for the start mode the index itself is stored.
    QCOMPARE(f->startModeComboBox->count(), 2);
    QCOMPARE(f->startModeComboBox->itemText(1), QStringLiteral("Desktop"));
    QCOMPARE(f->keyboardPaletteKeyButtonSize->itemText(0), QStringLiteral("29x29"));
    QCOMPARE(f->keyboardPaletteKeyButtonSize->itemText(1), QStringLiteral("41x41"));
    QCOMPARE(f->Password_textEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(f->Username_textBox->echoMode(), QLineEdit::Normal);
    // Either form of switching the group off is accepted: disabled, or squeezed to a height of
    // zero.
    QVERIFY(!f->startupGroupBox->isEnabled() || f->startupGroupBox->maximumHeight() == 0);
    // Pen and marker pages share one frame class. The pen page hides the opacity part, and the
    // marker page puts its own wording on the pressure box.
    QVERIFY(mController->penProperties()->opacityFrame->isHidden());
    QCOMPARE(mController->markerProperties()->pressureSensitiveCheckBox->text(),
             QStringLiteral("Marker is pressure sensitive"));
}

void tst_OvPreferencesController::brandTexts_data()
{
    // The about text depends on brand and language, the tab title on the brand alone. The French
    // row shows that the first brand uses the English text for a language other than German.
    QTest::addColumn<bool>("kestrano");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("licenceTab");
    QTest::newRow("second brand") << false << "en" << "Tremando IWB 2.2" << "Tremando IWB";
    QTest::newRow("first brand in German") << true << "de" << "OHNE JEDE" << "Kestrano Digital IWB";
    QTest::newRow("first brand otherwise") << true << "fr" << "ABSOLUTELY NO WARRANTY" << "Kestrano Digital IWB";
}

void tst_OvPreferencesController::brandTexts()
{
    QFETCH(bool, kestrano);
    QFETCH(QString, language);
    QFETCH(QString, about);
    QFETCH(QString, licenceTab);
    // Flag and language are set before this second controller is built, because mController was
    // already built with the flag off in init().
    OvBrand::brandFlag = kestrano;
    OvSettings::settings()->appPreferredLanguage->set(language);
    OvPreferencesController controller(&mShell->window);
    // Put back straight after construction, so a failing check below cannot return with the flag
    // still set. The checks thus also show that the texts were settled when the controller was
    // built.
    OvBrand::brandFlag = false;
    Ui::preferencesDialog *f = controller.form();
    QVERIFY(f->copyrightTextBrowser->toPlainText().contains(about));
    QVERIFY(f->copyrightTextBrowser->toPlainText().contains("Kontakt"));
    // Looked up through the page widget, so the check does not depend on where the tab stands.
    QCOMPARE(f->OpenSSLWidget->tabText(f->OpenSSLWidget->indexOf(f->TremandoTab)), licenceTab);
    const QString statement = f->TremandoTextEdit->toPlainText();
    // Comparing with the flag covers both directions: the statement names the brand in use and
    // does not name the other one.
    QCOMPARE(statement.contains("Kestrano Digital"), kestrano);
    QCOMPARE(statement.contains("Tremando IWB, Tremando Software"), !kestrano);
}

void tst_OvPreferencesController::bindings_data()
{
    // Each row may preset one setting, performs one action and names the key and text expected in
    // the file. An action is either one of the phrases bindings() knows or the object name of a
    // button on the display page.
    QTest::addColumn<QString>("presetKey");
    QTest::addColumn<QVariant>("presetValue");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QVariant none;
    // Width sliders count in tenths and the opacity slider in hundredths: 55 is stored as 5.5, 123
    // as 12.3 and 20 as 0.2.
    QTest::newRow("pen fine width") << "" << none << "pen fine 55" << "Board/PenFineWidth" << "5.5";
    QTest::newRow("marker strong width") << "" << none << "marker strong 123" << "Board/MarkerStrongWidth" << "12.3";
    QTest::newRow("marker opacity") << "" << none << "marker opacity 20" << "Board/MarkerAlpha" << "0.2";
    // A click toggles the box, so the expected values imply the defaults: on for the pen, which
    // ends as false, and off for the marker, which ends as true.
    QTest::newRow("pen pressure") << "" << none << "pen pressure" << "Board/PenPressureSensitive" << "false";
    QTest::newRow("marker pressure") << "" << none << "marker pressure" << "Board/MarkerPressureSensitive" << "true";
    // The key states the vertical sense, so choosing horizontal stores false. The preset makes the
    // other button the current one, so that the click has something to change.
    QTest::newRow("stylus palette horizontal") << "App/ToolBarOrientationVertical" << QVariant(true)
                                               << "horizontalChoice" << "App/ToolBarOrientationVertical" << "false";
    QTest::newRow("stylus palette vertical")
        << "" << none << "verticalChoice" << "App/ToolBarOrientationVertical" << "true";
    QTest::newRow("drawing palette vertical") << "App/DrawingPaletteOrientationHorizontal" << QVariant(true)
                                              << "dverticalChoice" << "App/DrawingPaletteOrientationHorizontal"
                                              << "false";
    QTest::newRow("drawing palette horizontal")
        << "" << none << "dhorizontalChoice" << "App/DrawingPaletteOrientationHorizontal" << "true";
    QTest::newRow("toolbar at the bottom")
        << "" << none << "toolbarAtBottomRadioButton" << "App/ToolBarPositionedAtTop" << "false";
    QTest::newRow("text under buttons")
        << "" << none << "toolbarDisplayTextCheckBox" << "App/ToolBarDisplayText" << "false";
    QTest::newRow("keyboard on focus") << "" << none << "autoShowKeyboardcheckBox" << "App/AutoShowKeyboard" << "true";
    QTest::newRow("web page on the display")
        << "" << none << "displayBrowserPageCheckBox" << "Web/ShowPageImediatelyOnMirroredScreen" << "false";
    QTest::newRow("swapped screens")
        << "" << none << "swapControlAndDisplayScreensCheckBox" << "App/SwapControlAndDisplayScreens" << "true";
    QTest::newRow("key size") << "" << none << "key size 41x41" << "Board/KeyboardPaletteKeyBtnSize" << "41x41";
    QTest::newRow("start in desktop mode") << "" << none << "start mode 1" << "App/StartMode" << "1";
    // The box shows a language name while the setting stores its code, here "fr_CH".
    QTest::newRow("Swiss French") << "" << none << "language Swiss French" << "App/PreferredLanguage" << "fr_CH";
    QTest::newRow("Default language") << "" << none << "language Default" << "App/PreferredLanguage" << "";
}

void tst_OvPreferencesController::bindings()
{
    QFETCH(QString, presetKey);
    QFETCH(QVariant, presetValue);
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The controller exists already, but the preset still counts because it is made before the
    // dialog is opened.
    if (!presetKey.isEmpty())
        OvSettings::settings()->setValue(presetKey, presetValue);
    Ui::preferencesDialog *f = mController->form();
    OvBrushPropertiesFrame *pen = mController->penProperties();
    OvBrushPropertiesFrame *marker = mController->markerProperties();
    // Capturing by reference works because the dialog is over before runDialog returns, so the
    // locals are still alive when the function runs.
    runDialog(
        [&] {
            if (action == "pen fine 55") {
                pen->fineSlider->setValue(55);
                // The preview frame follows the slider in stored units, 5.5 for position 55. Its
                // maximum of 50.0 matches the slider's upper end of 500.
                QCOMPARE(pen->fineDisplayFrame->penWidth, 5.5);
                QCOMPARE(pen->fineDisplayFrame->maxPenWidth, 50.0);
            } else if (action == "marker strong 123") {
                marker->strongSlider->setValue(123);
            } else if (action == "marker opacity 20") {
                marker->opacitySlider->setValue(20);
                // Every marker picker, user 0's too, now holds the whole palette.
                QCOMPARE(marker->lightPickers.first()->colors().size(),
                         OvSettings::settings()->boardMarkerLightBackgroundColors->colors().size());
            } else if (action == "pen pressure") {
                pen->pressureSensitiveCheckBox->click();
            } else if (action == "marker pressure") {
                marker->pressureSensitiveCheckBox->click();
            } else if (action == "key size 41x41") {
                f->keyboardPaletteKeyButtonSize->setCurrentIndex(1);
            } else if (action == "start mode 1") {
                f->startModeComboBox->setCurrentIndex(1);
            } else if (action.startsWith("language ")) {
                // The quit button becomes available only after a language has been chosen, so it
                // is checked on both sides of the change.
                QVERIFY(!f->quitOpenPelorinPushButton->isEnabled());
                // Skips the nine characters of "language ", which leaves the name shown in the
                // box, for example "Swiss French".
                f->languageComboBox->setCurrentText(action.mid(9));
                QVERIFY(f->quitOpenPelorinPushButton->isEnabled());
            } else {
                // As with a second screen plugged in.
                f->multiDisplayGroupBox->setEnabled(true);
                // The remaining actions are object names. A misspelt name gives a null pointer,
                // and the check then reports the name instead of crashing on the click.
                auto *button = f->displayTab->findChild<QAbstractButton *>(action);
                QVERIFY2(button, qPrintable(action));
                // Check boxes and radio buttons react only over their indicator and label. A click
                // at the default position, the centre, could miss in a widget stretched wider than
                // its text, so it goes near the left edge at half height.
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
            }
        },
        CloseButton);
    QCOMPARE(stored(key).toString(), expected);
}

void tst_OvPreferencesController::colourPickersWriteTheirUsersEntry()
{
    OvSettings *settings = OvSettings::settings();
    // One entry per user. The expected list is this one with a single entry replaced, which proves
    // that the other users keep their colours.
    const QStringList defaults = settings->boardMarkerDarkBackgroundSelectedColors->defaultValue.toStringList();
    const QList<QColor> palette = settings->boardMarkerDarkBackgroundColors->colors();
    OvColorPicker *user2 = mController->markerProperties()->darkPickers.at(2);
    QSignalSpy paletteChanged(OvDrawingController::drawingController(0), &OvDrawingController::colorPaletteChanged);
    runDialog(
        [&] {
            // The marker page is brought to the front so that the press goes to a picker that is
            // showing.
            mController->form()->mainTabWidget->setCurrentWidget(mController->form()->markerTab);
            QTest::mousePress(user2, Qt::LeftButton);
        },
        CloseButton);
    QStringList expected = defaults;
    // A press moves the picker on by one palette entry, which for user 2 ends at entry 3. The file
    // holds the colour's name.
    expected[2] = palette.at(3).name();
    QCOMPARE(stored("Board/MarkerDarkBackgroundSelectedColors").toStringList(), expected);
    // An invalid value means the key is absent, so the press wrote neither the pen's list nor the
    // list for light backgrounds.
    QVERIFY(!stored("Board/PenDarkBackgroundSelectedColors").isValid());
    QVERIFY(!stored("Board/MarkerLightBackgroundSelectedColors").isValid());
    QCOMPARE(paletteChanged.count(), 1);
}

void tst_OvPreferencesController::gridColourIsWrittenByName()
{
    const QList<QColor> palette = OvSettings::settings()->boardGridLightBackgroundColors->colors();
    OvColorPicker *picker = nullptr;
    // The frame holds the picker from the form and the one that really offers colours. The loop
    // takes whichever is not the form's own.
    for (OvColorPicker *candidate : mController->form()->crossColorLightBackgroundFrame->findChildren<OvColorPicker *>()) {
        if (candidate != mController->form()->crossColorLightBackgroundColorPicker)
            picker = candidate;
    }
    QVERIFY(picker);
    QCOMPARE(picker->colors(), palette);
    // A press advances by one and wraps round, so from the last entry the next is 0.
    const int next = (picker->selectedColorIndex() + 1) % palette.size();
    // The dialog is not opened here and nothing is closed: the grid colour must reach the file
    // with the press itself.
    QTest::mousePress(picker, Qt::LeftButton);
    const QString name = stored("Board/CrossColorLightBackground").toString();
    // Six lower-case hex digits after the hash, so no alpha part and no colour word. The name
    // alone must lead back to the palette colour, which the next check confirms.
    QVERIFY2(QRegularExpression("^#[0-9a-f]{6}$").match(name).hasMatch(), qPrintable(name));
    QCOMPARE(QColor(name).rgb(), palette.at(next).rgb());
    // The form's own pickers have no colours and stay silent.
    QSignalSpy silent(mController->form()->crossColorLightBackgroundColorPicker, &OvColorPicker::colorSelected);
    QTest::mousePress(mController->form()->crossColorLightBackgroundColorPicker, Qt::LeftButton);
    QCOMPARE(silent.count(), 0);
}

void tst_OvPreferencesController::gridColourShowsOnTheBoardAtOnce()
{
    OvGraphicsScene *page = mShell->board.activeScene();
    QVERIFY(page);
    // The grid exists only on a crossed page, and the light variant is the one drawn in the colour
    // this test changes.
    page->setBackground(false, OvPageBackground::Crossed);
    QGraphicsView *view = mShell->board.controlView();
    view->resize(400, 300);
    // Counts the pixels of a rendered view that match a colour exactly, so zero means that no
    // trace of that colour is left.
    const auto gridPixels = [view](const QColor &colour) {
        const QImage shot = view->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                count += QColor(shot.pixel(x, y)).rgb() == colour.rgb() ? 1 : 0;
        }
        return count;
    };
    const QColor before(OvSettings::settings()->boardCrossColorLightBackground->get().toString());
    QVERIFY(gridPixels(before) > 0);
    // The last picker in the frame is the one with colours, since the form's own was there before
    // it.
    OvColorPicker *picker = mController->form()->crossColorLightBackgroundFrame->findChildren<OvColorPicker *>().last();
    QColor picked;
    connect(picker, &OvColorPicker::colorSelected, this, [&picked](const QColor &colour) { picked = colour; });
    QTest::mousePress(picker, Qt::LeftButton);
    // The new colour must differ from the old one, or the two pixel checks below would contradict
    // each other.
    QVERIFY(picked.isValid() && picked.rgb() != before.rgb());
    // The view draws its grid from its cache until it is told the grid changed.
    QVERIFY(gridPixels(picked) > 0);
    // No pixel of the old colour may remain, which rules out a view that was repainted only in
    // part.
    QCOMPARE(gridPixels(before), 0);
}

void tst_OvPreferencesController::closeGivesSplitUsersAPickedColour_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("a pen colour picked for user 1") << true;
    QTest::newRow("nothing picked") << false;
}

void tst_OvPreferencesController::closeGivesSplitUsersAPickedColour()
{
    QFETCH(bool, pick);
    OvSplitModePalette *split = mShell->board.paletteManager()->splitModePalette();
    QVERIFY(split);
    // The split is set up before the dialog opens, so that the users' columns exist when a colour
    // is picked.
    mShell->window.actionSplit2->trigger();
    // A copy of the list of item pointers, kept for two uses: the starting colour, and telling
    // later whether the items were replaced.
    const QList<OvEditableGraphicsLineItem *> marks = split->items();
    QVERIFY(marks.size() > 1);
    // The mark at the foot of user 1's column has that user's pen colour.
    const QColor before = marks.at(1)->pen().color();
    OvColorPicker *user1 = mController->penProperties()->lightPickers.at(1);
    runDialog(
        [&] {
            if (!pick)
                return;
            mController->form()->mainTabWidget->setCurrentWidget(mController->form()->penTab);
            QTest::mousePress(user1, Qt::LeftButton);
        },
        CloseButton);
    // The picker itself says which colour was reached. Without a pick, user 1 must still have the
    // colour the mark showed at the start.
    const QColor expected = pick ? user1->colors().at(user1->selectedColorIndex()) : before;
    QVERIFY(!pick || expected.rgb() != before.rgb());
    // The items are fetched again because a new layout replaces them, and the pointers in marks
    // then no longer describe the palette. value(1) gives null for a short list where at(1) would
    // assert.
    QCOMPARE(split->items().value(1)->pen().color().rgb(), expected.rgb());
    QCOMPARE(mShell->board.penColorOnLightBackground(1).rgb(), expected.rgb());
    // The users' columns are laid out again only for a picked colour.
    QCOMPARE(split->items() == marks, !pick);
}

void tst_OvPreferencesController::swappedScreensTakeEffectAtOnce()
{
    OvDisplayManager *screens = OvApplication::applicationController->displayManager();
    bool swappedWhenLaidOut = false;
    QSignalSpy laidOut(screens, &OvDisplayManager::screenLayoutChanged);
    // Reads the setting at the moment the signal arrives. This pins the order: the setting is
    // written first and the screens are laid out afterwards. The other way round the flag would
    // stay false.
    connect(screens, &OvDisplayManager::screenLayoutChanged, this, [&swappedWhenLaidOut] {
        swappedWhenLaidOut = OvSettings::settings()->appSwapControlAndDisplayScreens->get().toBool();
    });
    Ui::preferencesDialog *f = mController->form();
    runDialog(
        [&] {
            // As with a second screen plugged in.
            f->multiDisplayGroupBox->setEnabled(true);
            QAbstractButton *box = f->swapControlAndDisplayScreensCheckBox;
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            // The screens are given their roles again while the dialog is open,
            // from the setting as it now stands.
            QCOMPARE(laidOut.count(), 1);
            QVERIFY(swappedWhenLaidOut);
        },
        Escape);
    // Leaving with Escape must not cause a second layout.
    QCOMPARE(laidOut.count(), 1);
}

void tst_OvPreferencesController::heldValuesWaitForClose_data()
{
    // The enum is not declared to the meta-type system, so the rows carry it as an int and the
    // test casts it back.
    QTest::addColumn<int>("leave");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Escape") << int(Escape) << false;
    QTest::newRow("title bar") << int(TitleBar) << false;
    QTest::newRow("Close") << int(CloseButton) << true;
}

void tst_OvPreferencesController::heldValuesWaitForClose()
{
    QFETCH(int, leave);
    QFETCH(bool, kept);
    OvSettings *settings = OvSettings::settings();
    const QString before = settings->webHomepage->get().toString();
    Ui::preferencesDialog *f = mController->form();
    runDialog(
        [&] {
            f->mainTabWidget->setCurrentWidget(f->networkTab);
            // The user types into the editor laid over the form's field. The field itself stays
            // hidden, so setting text on it would not test what the user does.
            OvLineEdit *home = editorOver(f->webHomePage);
            QVERIFY(home);
            QCOMPARE(home->text(), before);
            QVERIFY(f->webHomePage->isHidden());
            home->setText("https://school.example/start");
        },
        Leave(leave));
    // Only the Close route may change the setting; on the other two the typed address is dropped.
    QCOMPARE(settings->webHomepage->get().toString(), kept ? QString("https://school.example/start") : before);
}

void tst_OvPreferencesController::proxySecretsStayInTheVault()
{
    OvSettings *settings = OvSettings::settings();
    // Stored before the dialog opens, because the two editors are expected to show these values
    // from the start.
    settings->setProxyUsername("alice");
    settings->setProxyPassword("s3cret-Pass");
    Ui::preferencesDialog *f = mController->form();
    runDialog(
        [&] {
            f->mainTabWidget->setCurrentWidget(f->networkTab);
            OvLineEdit *user = editorOver(f->proxyUsername);
            OvLineEdit *password = editorOver(f->proxyPassword);
            QVERIFY(user && password);
            QCOMPARE(user->text(), QStringLiteral("alice"));
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            QVERIFY(!password->displayText().contains("s3cret"));
            // One field is emptied and the other replaced, so a single run covers both removing
            // and changing a secret.
            user->clear();
            password->setText("n3w-Pass");
        },
        CloseButton);
    QVERIFY(!stored("Vault/http.proxy.user").isValid());
    QCOMPARE(settings->proxyPassword(), QStringLiteral("n3w-Pass"));
    // Searches the raw bytes, which also catches a secret written under an unexpected key. The
    // call to stored() above has already synced the file.
    QFile file(userFile()->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("n3w-Pass") && !bytes.contains("alice"));
}

void tst_OvPreferencesController::halfFilledCredentialsKeepTheWindowOpen_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("closes");
    QTest::newRow("user without password") << "bob" << "" << false;
    QTest::newRow("password without user") << "" << "pw" << false;
    QTest::newRow("both") << "bob" << "pw" << true;
    QTest::newRow("neither") << "" << "" << true;
}

void tst_OvPreferencesController::halfFilledCredentialsKeepTheWindowOpen()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, closes);
    // The pair goes into the settings rather than the fields, and the dialog takes it over when it
    // opens.
    OvSettings::settings()->setCommunityUsername(user);
    OvSettings::settings()->setCommunityPassword(password);
    Ui::preferencesDialog *f = mController->form();
    OvPreferencesDialog *dialog = mController->dialog();
    // Starts as true so that the rows expecting a refusal fail if the function never runs.
    bool closed = true;
    runDialog(
        [&] {
            // close() returns false when the dialog refuses to go, which is the answer this test
            // is about.
            closed = dialog->close();
            if (closed)
                return;
            QCOMPARE(f->mainTabWidget->currentWidget(), f->networkTab);
            // Exactly one of the two is empty at this point, since the complete and the empty pair
            // have already closed the dialog. That field must be marked and hold the focus.
            QLineEdit *empty = user.isEmpty() ? f->Username_textBox : f->Password_textEdit;
            QVERIFY(empty->styleSheet().contains("magenta"));
            QCOMPARE(dialog->focusWidget(), empty);
            QTest::keyClick(dialog, Qt::Key_Escape);
        },
        Escape);
    QCOMPARE(closed, closes);
}

void tst_OvPreferencesController::badValuesOpenSaneAndStay_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("shown");
    // Widths are shown in tenths and held within the slider's range: 4.07 is 40.7 tenths and shows
    // as 40, 1000 stops at the top end of 500, and -3 stops at the bottom end of 5.
    QTest::newRow("width between two steps") << "Board/PenFineWidth" << "4.07" << "pen fine" << 40;
    QTest::newRow("width too large") << "Board/PenMediumWidth" << "1000" << "pen medium" << 500;
    QTest::newRow("negative width") << "Board/MarkerFineWidth" << "-3" << "marker fine" << 5;
    // Text that is no usable number gives a fixed position instead of an end of the range. "nan"
    // belongs here too, although it can parse as a floating-point value. For the opacity that
    // position is 50, the default of 0.5, while the number 7 is limited to 100.
    QTest::newRow("width no number") << "Board/PenStrongWidth" << "abc" << "pen strong" << 360;
    QTest::newRow("width not finite") << "Board/MarkerMediumWidth" << "nan" << "marker medium" << 240;
    QTest::newRow("opacity too large") << "Board/MarkerAlpha" << "7" << "marker opacity" << 100;
    QTest::newRow("opacity no number") << "Board/MarkerAlpha" << "half" << "marker opacity" << 50;
    // An unknown language leaves the box without a selection, index -1, whereas start mode and key
    // size fall back to their first entry.
    QTest::newRow("unknown language") << "App/PreferredLanguage" << "xx" << "language" << -1;
    QTest::newRow("start mode too large") << "App/StartMode" << "9" << "start mode" << 0;
    QTest::newRow("start mode no number") << "App/StartMode" << "desk" << "start mode" << 0;
    QTest::newRow("key size not offered") << "Board/KeyboardPaletteKeyBtnSize" << "99x99" << "key size" << 0;
}

void tst_OvPreferencesController::badValuesOpenSaneAndStay()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, control);
    QFETCH(int, shown);
    // Written straight into the settings file object, past the setting objects, so that the bad
    // text is stored as it stands.
    userFile()->setValue(key, value);
    // Taken after the bad value is in place, so that the later comparison covers it as well.
    const QMap<QString, QString> before = storedAll();
    Ui::preferencesDialog *f = mController->form();
    OvBrushPropertiesFrame *pen = mController->penProperties();
    OvBrushPropertiesFrame *marker = mController->markerProperties();
    // -1 is a genuine answer, namely an empty selection, so -2 marks a function that did not run
    // or a control name the map does not know.
    int onScreen = -2;
    runDialog(
        [&] {
            const QMap<QString, int> controls{{"pen fine", pen->fineSlider->value()},
                                              {"pen medium", pen->mediumSlider->value()},
                                              {"pen strong", pen->strongSlider->value()},
                                              {"marker fine", marker->fineSlider->value()},
                                              {"marker medium", marker->mediumSlider->value()},
                                              {"marker opacity", marker->opacitySlider->value()},
                                              {"language", f->languageComboBox->currentIndex()},
                                              {"start mode", f->startModeComboBox->currentIndex()},
                                              {"key size", f->keyboardPaletteKeyButtonSize->currentIndex()}};
            onScreen = controls.value(control, -2);
        },
        Escape);
    QCOMPARE(onScreen, shown);
    // Opening and leaving must not write the corrected position back. The whole file is compared,
    // so a change to an unrelated key would fail too.
    QCOMPARE(storedAll(), before);
    QCOMPARE(stored(key).toString(), value);
}

void tst_OvPreferencesController::activeShelfResetsTheUsersTools()
{
    OvSettings *settings = OvSettings::settings();
    // Values away from the defaults of 4.0 and 0.5, so that a reset can be seen.
    settings->boardPenFineWidth->set(7.0);
    settings->boardMarkerAlpha->set(0.3);
    Ui::preferencesDialog *f = mController->form();
    QSignalSpy firstColour(mShell->window.actionColor0, &QAction::triggered);

    f->isActiveShelfcheckBox->setChecked(false);
    // The slot is called directly because setChecked() emits nothing when the box is already off.
    // Switching off must leave the tools and the colour alone.
    mController->isActiveShelfcheckBoxChanged(false);
    QCOMPARE(settings->boardPenFineWidth->get().toDouble(), 7.0);
    QCOMPARE(firstColour.count(), 0);

    // Now the box is off for certain, so the click turns it on and takes the full path: the
    // setting is stored, widths and opacity go back to their defaults, and the sliders follow (4.0
    // shows as 40).
    f->isActiveShelfcheckBox->click();
    QCOMPARE(settings->appActiveShelf->get().toBool(), true);
    QCOMPARE(settings->boardPenFineWidth->get().toDouble(), 4.0);
    QCOMPARE(settings->boardMarkerAlpha->get().toDouble(), 0.5);
    QCOMPARE(mController->penProperties()->fineSlider->value(), 40);
    // With the shelf active, the colour choices on both pages are locked and the two labels
    // appear. The dialog is not open, so the labels are checked through isHidden().
    for (OvBrushPropertiesFrame *page : {mController->penProperties(), mController->markerProperties()}) {
        QVERIFY(!page->lightBackgroundFrame->isEnabled());
        QVERIFY(!page->darkBackgroundFrame->isEnabled());
    }
    QVERIFY(!f->colorpickerLabel->isHidden());
    QVERIFY(!f->colorpickerLabel_2->isHidden());
    // Exactly one trigger over the whole test: none from switching off, one from switching on.
    QCOMPARE(firstColour.count(), 1);
}

void tst_OvPreferencesController::defaultsActOnTheCurrentPageOnly()
{
    OvSettings *settings = OvSettings::settings();
    settings->boardPenFineWidth->set(9.0);
    settings->boardMarkerFineWidth->set(20.0);
    Ui::preferencesDialog *f = mController->form();
    runDialog(
        [&] {
            // These two pages have nothing to reset, so the defaults button must leave the stored
            // values as they were.
            for (QWidget *page : {f->thirdPartyLicence, f->creditsTab}) {
                f->mainTabWidget->setCurrentWidget(page);
                const QMap<QString, QString> before = storedAll();
                f->defaultSettingsButton->click();
                QCOMPARE(storedAll(), before);
            }
            f->mainTabWidget->setCurrentWidget(f->penTab);
            // Confirms that 9.0 was loaded as 90 and that the two earlier presses did not touch
            // the pen page.
            QCOMPARE(mController->penProperties()->fineSlider->value(), 90);
            f->defaultSettingsButton->click();
            QCOMPARE(mController->penProperties()->fineSlider->value(), 40);
        },
        CloseButton);
    QCOMPARE(settings->boardPenFineWidth->get().toDouble(), 4.0);
    // The marker width lies on a page that was not in front, so it keeps its 20.0 although the pen
    // went back to 4.0.
    QCOMPARE(settings->boardMarkerFineWidth->get().toDouble(), 20.0);
}

void tst_OvPreferencesController::calibrationProgramChoice()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath("calibrate");
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The file is empty and is never run; it only has to exist with execute permission.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    OvSettings *settings = OvSettings::settings();
    settings->appCalibrateAppPath->set("/old/calibrate");
    settings->importLastImportFilePath->set(folder.path());
    Ui::preferencesDialog *f = mController->form();
    int dialogs = 0;
    // Cancels first and chooses second, reusing one dialog so that repeated opening is covered
    // too.
    for (bool choose : {false, true}) {
        runDialog(
            [&] {
                QString title;
                // Set up before the button is pressed, because the chooser is modal and has to be
                // answered while the click is still being handled.
                OvModalAnswerer<QFileDialog> answer([&](QFileDialog *chooser) {
                    ++dialogs;
                    title = chooser->windowTitle();
                    if (choose) {
                        typeFileName(chooser, program);
                        // accept() is protected in QFileDialog but public in QDialog. The cast
                        // only gets past the access check; the call is virtual and still runs the
                        // file dialog's own version.
                        static_cast<QDialog *>(chooser)->accept();
                    } else {
                        chooser->reject();
                    }
                });
                f->setCalibrationAppPushButton->click();
                QCOMPARE(title, QStringLiteral("Open Calibrate Application"));
            },
            Escape);
        // The dialog is left with Escape, so the path does not wait for Close. After the cancelled
        // chooser the old path is gone; after the second run the chosen program is stored.
        QCOMPARE(settings->appCalibrateAppPath->get().toString(), choose ? program : QString());
    }
    // Shown twice, the dialog still opens one chooser per press.
    QCOMPARE(dialogs, 2);
}

void tst_OvPreferencesController::keyboardTypesIntoTheDialog()
{
    // A board whose platform has an on-screen keyboard.
    cleanup();
    // The layouts must be there before the shell is built, so the shell made by the regular init()
    // is dropped first and a new one is made afterwards.
    OvPlatformUtils::initializeKeyboardLayouts();
    init();
    OvKeyboardPalette *keyboard = mShell->board.paletteManager()->keyboardPalette();
    QVERIFY(keyboard);
    // The palette is lent to the dialog: it becomes the dialog's child while that is open, and
    // must return to this parent afterwards.
    QWidget *before = keyboard->parentWidget();
    QWidget *during = nullptr;
    runDialog([&] { during = keyboard->parentWidget(); }, Escape);
    QCOMPARE(during, static_cast<QWidget *>(mController->dialog()));
    QCOMPARE(keyboard->parentWidget(), before);
    // The shell and its keyboard palette go before the layouts are destroyed. The test framework
    // calls cleanup() once more after this function, which then finds both pointers empty.
    cleanup();
    OvPlatformUtils::destroyKeyboardLayouts();
}

// Supplies main() with an application object and runs the slots above. The class with Q_OBJECT is
// declared in this source file and not in a header, so its moc output has to be included here as
// well.
QTEST_MAIN(tst_OvPreferencesController)
#include "tst_OvPreferencesController.moc"
