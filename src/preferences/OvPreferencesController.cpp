/*
 * Builds the preferences form once, connects its controls to the stored settings and reloads the
 * controls each time the dialog is shown. The constructor creates the widgets and the connections;
 * show() then calls init() and blocks in the dialog's event loop until the dialog ends. Most edits
 * reach their setting directly through a signal, while close() writes the few values kept in
 * separate line editors before it accepts the dialog. Because the connections already exist when
 * init() runs, loading must not look like an edit: controls whose signals also fire on changes
 * made by code are loaded with those signals blocked.
 */
#include "preferences/OvPreferencesController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvBrand.h"
#include "app/OvColorListSetting.h"
#include "app/OvDisplayManager.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "keyboard/OvKeyboardPalette.h"
#include "palettes/OvCircleFrame.h"
#include "palettes/OvColorPicker.h"
#include "palettes/OvLineEdit.h"
#include "palettes/OvSplitModePalette.h"
#include "preferences/OvBrushPropertiesFrame.h"
#include "preferences/OvPreferencesDialog.h"
#include "preferences/Ui_preferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTextBrowser>

#include <cmath>

namespace {

// The stored code of the entry "Default": no language preferred.
const QString noLanguage = QStringLiteral("NO_VALUE");

// The rights-holder lines of the program's licence statement, which names
// the first brand; the second brand's dialog shows its own.
const QString kestranoRightsLine =
    QStringLiteral("Copyright (C) 2013 Kestrano Digital IWB, Kestrano Digital Systems sp. z o.o.");
// Put in place of kestranoRightsLine by an exact text match in setBrandTexts(), so that step
// changes nothing if the wording in the form differs from the constant.
const QString tremandoRightsLine =
    QStringLiteral("Copyright (C) 2013 Tremando IWB, Tremando Software sp. z o.o.");

// A number a settings file holds; the setting's default when the file holds
// something else.
qreal storedNumber(OvSetting *setting)
{
    // Text that is no number clears ok, but "nan" and "inf" convert successfully. They are turned
    // away by isfinite(), since neither can be scaled to a slider position.
    bool ok = false;
    const qreal value = setting->get().toDouble(&ok);
    return ok && std::isfinite(value) ? value : setting->defaultValue.toDouble();
}

// Shows the stored number on a slider (scale positions per unit, truncated)
// without writing anything back.
void loadSlider(QSlider *slider, OvSetting *setting, int scale)
{
    // With a scale of 10, a stored width of 2.57 gives 25.7 and lands on position 25. The range
    // check below happens while the number is still a qreal, because converting a value too large
    // for int would be undefined.
    const qreal position = std::trunc(storedNumber(setting) * scale);
    // The sliders' valueChanged signal leads to slots that store the value. Without the blocker, a
    // width of 2.57 would be rewritten as 2.5 merely by opening the dialog.
    const QSignalBlocker blocker(slider);
    slider->setValue(int(qBound<qreal>(slider->minimum(), position, slider->maximum())));
}

// Needs no signal blocker: setChecked() emits toggled but not clicked, and the boxes loaded here
// are connected through clicked.
void loadCheckBox(QAbstractButton *box, OvSetting *setting)
{
    box->setChecked(setting->get().toBool());
}

} // namespace

// setupUi() has to come first in the body, since adjustScreens(), setBrandTexts() and wire() reach
// into the form's widgets. The settings are not loaded into the controls here; that is left to
// init() at the first show().
OvPreferencesController::OvPreferencesController(QWidget *parent)
    : QObject(parent)
    , mDialog(new OvPreferencesDialog(this, parent, Qt::Dialog))
    , mForm(std::make_unique<Ui::preferencesDialog>())
{
    mForm->setupUi(mDialog);
    adjustScreens();
    // The multi-display choices follow screens plugged in or out while the dialog is open.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] { adjustScreens(); });
    // Both lambdas ignore the screen passed by the signal and have the screens counted again. With
    // this as context object, the connections end when the controller is destroyed.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { adjustScreens(); });
    setBrandTexts();
    // The connection exists before the list is first filled, so fillLanguages() has to block the
    // combo box's signals while it refills it.
    connect(mForm->languageComboBox, &QComboBox::currentTextChanged, this,
            &OvPreferencesController::onLanguageChanged);
    mForm->CommunityGroupBox->setVisible(false);
    // The loop runs over the addresses of the members so that it can assign the pointers
    // themselves. The dialog is the parent, so Qt deletes the editors together with it.
    for (OvLineEdit **editor : {&mHomePageEditor, &mProxyUserEditor, &mProxyPasswordEditor, &mPortNameEditor}) {
        *editor = new OvLineEdit(mDialog);
        (*editor)->hide();
    }
    // init() copies the stored proxy password into this editor, so its text is masked from the
    // start.
    mProxyPasswordEditor->setEchoMode(QLineEdit::Password);
    wire();
}

// Expects the width in the unit of the settings, not as a slider position. The two assignments
// alone do not repaint the frame; update() schedules that.
void OvPreferencesController::showWidth(OvCircleFrame *preview, qreal width)
{
    preview->penWidth = width;
    // The largest width a preview is scaled to.
    preview->maxPenWidth = 50;
    preview->update();
}

// mDialog is a QPointer and reads as null if the dialog has already been destroyed, in which case
// the delete does nothing. The body runs before the members are destroyed, so the dialog goes
// while the form object and the brush pages still exist.
OvPreferencesController::~OvPreferencesController()
{
    delete mDialog;
}

void OvPreferencesController::setBrandTexts()
{
    // This branch ends with a return, so the German text and the tab title further down apply only
    // when brandFlag is set.
    if (!OvBrand::brandFlag) {
        mForm->copyrightTextBrowser->setHtml(Ui::preferencesDialog::resourceText(QStringLiteral("about-tremando.html")));
        QString statement = mForm->TremandoTextEdit->toPlainText();
        // The whole rights line has to be replaced before the general name below. The other order
        // would change the name inside this line first, and kestranoRightsLine would no longer
        // match.
        statement.replace(kestranoRightsLine, tremandoRightsLine);
        statement.replace(QStringLiteral("Kestrano Digital"), QStringLiteral("Tremando"));
        mForm->TremandoTextEdit->setPlainText(statement);
        return;
    }
    // Read once, during construction: a language chosen later in the dialog does not switch this
    // text. For a code other than exactly "de" the text from the form stays.
    if (OvSettings::settings()->appPreferredLanguage->get().toString() == QLatin1String("de"))
        mForm->copyrightTextBrowser->setHtml(Ui::preferencesDialog::resourceText(QStringLiteral("about-kestrano-de.html")));
    mForm->OpenSSLWidget->setTabText(mForm->OpenSSLWidget->indexOf(mForm->TremandoTab),
                                     QStringLiteral("Kestrano Digital IWB"));
}

// Meant to run once, from the constructor. A second run would connect the controls twice and build
// another set of colour pickers.
void OvPreferencesController::wire()
{
    Ui::preferencesDialog *f = mForm.get();
    OvSettings *settings = OvSettings::settings();
    // removeTab() takes the page out of the tab bar without deleting it, so the form's pointer to
    // it stays valid for the comparison in tabChanged().
    f->mainTabWidget->removeTab(f->mainTabWidget->indexOf(f->activeShelfTab));
    f->mainTabWidget->setCurrentWidget(f->displayTab);
    f->versionLabel->setText(tr("version: ") + QCoreApplication::applicationVersion());
    connect(f->closeButton, &QPushButton::released, this, &OvPreferencesController::close);
    connect(f->defaultSettingsButton, &QPushButton::released, this, &OvPreferencesController::defaultSettings);
    connect(f->startupTipsCheckBox, &QCheckBox::clicked, this, &OvPreferencesController::onStartupTipsClicked);
    // A language chosen here is read at the next start: the button closes
    // the program so that the user can start it again.
    if (OvApplication *application = OvApplication::application())
        connect(f->quitOpenPelorinPushButton, &QPushButton::clicked, application, &OvApplication::closing);
    connect(f->setCalibrationAppPushButton, &QPushButton::clicked, this, &OvPreferencesController::setCalibrateApp);
    // The sizes are added before the signal is connected. Adding items to an empty combo box
    // selects the first one, which would otherwise be stored as the user's choice.
    f->keyboardPaletteKeyButtonSize->addItems(*settings->keyButtonSizes);
    connect(f->keyboardPaletteKeyButtonSize, &QComboBox::currentTextChanged,
            settings->boardKeyboardPaletteKeyBtnSize, &OvSetting::setString);
    wireDisplayPage();
    wireGridPage();
    wireBrushPages();
    // editingFinished comes when Return is pressed or the field loses the focus, so a name is
    // stored once per edit and not at each key press.
    connect(f->Username_textBox, &QLineEdit::editingFinished, this,
            &OvPreferencesController::onCommunityUsernameChanged);
    connect(f->Password_textEdit, &QLineEdit::editingFinished, this,
            &OvPreferencesController::onCommunityPasswordChanged);
    connect(f->DXCredentialsPersistenceCheckBox, &QCheckBox::clicked, this,
            &OvPreferencesController::onCommunityPersistenceChanged);
    connect(f->checkSoftwareUpdateAtLaunchCheckBox, &QCheckBox::clicked, settings->appEnableAutomaticSoftwareUpdates,
            &OvSetting::setBool);
    // Connected last, so that removing a tab and choosing the first page above do not call
    // tabChanged() during construction.
    connect(f->mainTabWidget, &QTabWidget::currentChanged, this, &OvPreferencesController::tabChanged);
}

void OvPreferencesController::wireDisplayPage()
{
    Ui::preferencesDialog *f = mForm.get();
    OvSettings *settings = OvSettings::settings();
    connect(f->displayBrowserPageCheckBox, &QCheckBox::clicked, settings->webShowPageImediatelyOnMirroredScreen,
            &OvSetting::setBool);
    connect(f->swapControlAndDisplayScreensCheckBox, &QCheckBox::clicked, settings->appSwapControlAndDisplayScreens,
            &OvSetting::setBool);
    // Slots run in the order in which they were connected, so the setting is already stored when
    // the screens are set up again. The controller pointer is tested at the moment of the click.
    connect(f->swapControlAndDisplayScreensCheckBox, &QCheckBox::clicked, this, [](bool swap) {
        if (OvApplication::applicationController)
            OvApplication::applicationController->displayManager()->reinitScreens(swap);
    });
    connect(f->toolbarAtTopRadioButton, &QRadioButton::clicked, this, &OvPreferencesController::toolbarPositionChanged);
    connect(f->toolbarAtBottomRadioButton, &QRadioButton::clicked, this,
            &OvPreferencesController::toolbarPositionChanged);
    connect(f->toolbarDisplayTextCheckBox, &QCheckBox::clicked, settings->appToolBarDisplayText, &OvSetting::setBool);
    connect(f->dhorizontalChoice, &QRadioButton::clicked, this,
            &OvPreferencesController::dtoolbarOrientationHorizontal);
    connect(f->dverticalChoice, &QRadioButton::clicked, this, &OvPreferencesController::dtoolbarOrientationVertical);
    connect(f->horizontalChoice, &QRadioButton::clicked, this, &OvPreferencesController::toolbarOrientationHorizontal);
    connect(f->verticalChoice, &QRadioButton::clicked, this, &OvPreferencesController::toolbarOrientationVertical);
    connect(f->autoShowKeyboardcheckBox, &QCheckBox::clicked, settings->appAutoShowKeyboard, &OvSetting::setBool);
    // QOverload selects the version of the signal that carries the index. It also fires when code
    // changes the index, which is why init() blocks it while loading.
    connect(f->startModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), settings->appStartMode,
            &OvSetting::setInt);
    connect(f->isActiveShelfcheckBox, &QCheckBox::clicked, this,
            &OvPreferencesController::isActiveShelfcheckBoxChanged);
    connect(f->automaticSplitModeCheckBox, &QCheckBox::clicked, this,
            &OvPreferencesController::automaticSplitModeChanged);
}

void OvPreferencesController::wireGridPage()
{
    Ui::preferencesDialog *f = mForm.get();
    OvSettings *settings = OvSettings::settings();
    QPalette light = f->crossColorLightBackgroundFrame->palette();
    light.setColor(QPalette::Window, Qt::white);
    f->crossColorLightBackgroundFrame->setPalette(light);
    // A child widget lets its parent show through unless auto fill is on, so the white set in the
    // palette would not appear without this.
    f->crossColorLightBackgroundFrame->setAutoFillBackground(true);
    QPalette dark = f->crossColorDarkBackgroundFrame->palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    f->crossColorDarkBackgroundFrame->setPalette(dark);
    f->crossColorDarkBackgroundFrame->setAutoFillBackground(true);
    f->crossColorDarkBackgroundLabel->setPalette(dark);
    // A style sheet overrides the palette, and the label's own sheet wins over an inherited one,
    // so the text stays white on the black frame.
    f->crossColorDarkBackgroundLabel->setStyleSheet(QStringLiteral("QLabel { color : white; }"));

    mLightCrossColorPicker = new OvColorPicker(f->crossColorLightBackgroundFrame);
    mDarkCrossColorPicker = new OvColorPicker(f->crossColorDarkBackgroundFrame);
    for (OvColorPicker *picker : {mLightCrossColorPicker, mDarkCrossColorPicker}) {
        picker->setMinimumSize(QSize(32, 32));
        picker->setFrameShape(QFrame::StyledPanel);
        picker->setFrameShadow(QFrame::Raised);
    }
    f->crossColorLightBackgroundLayout->addWidget(mLightCrossColorPicker);
    f->crossColorDarkBackgroundLayout->addWidget(mDarkCrossColorPicker);
    // The pickers are filled before colorSelected is connected, so showing the stored colour
    // cannot reach setCrossColor(). init() does not reload them; after this, they are refilled by
    // resetGridSettings() and crossOpacityChanged().
    showCrossColors(mLightCrossColorPicker, settings->boardGridLightBackgroundColors->colors(),
                    settings->boardCrossColorLightBackground);
    showCrossColors(mDarkCrossColorPicker, settings->boardGridDarkBackgroundColors->colors(),
                    settings->boardCrossColorDarkBackground);
    connect(mLightCrossColorPicker, &OvColorPicker::colorSelected, this,
            &OvPreferencesController::setCrossColorOnLightBackground);
    connect(mDarkCrossColorPicker, &OvColorPicker::colorSelected, this,
            &OvPreferencesController::setCrossColorOnDarkBackground);
}

void OvPreferencesController::wireBrushPages()
{
    Ui::preferencesDialog *f = mForm.get();
    OvSettings *settings = OvSettings::settings();
    // Both brush pages have to exist before the calls below, since setColorRowsEnabled() and
    // widthSettingOf() use them without testing for null.
    mPenProperties = std::make_unique<OvBrushPropertiesFrame>(
        f->penFrame, settings->boardPenLightBackgroundColors->colors(), settings->boardPenDarkBackgroundColors->colors(),
        settings->boardPenLightBackgroundSelectedColors->colors(),
        settings->boardPenDarkBackgroundSelectedColors->colors(), this);
    mMarkerProperties = std::make_unique<OvBrushPropertiesFrame>(
        f->markerFrame, settings->boardMarkerLightBackgroundColors->colors(),
        settings->boardMarkerDarkBackgroundColors->colors(), settings->boardMarkerLightBackgroundSelectedColors->colors(),
        settings->boardMarkerDarkBackgroundSelectedColors->colors(), this);
    // The notices about the active shelf lie over the pages.
    f->colorpickerLabel->raise();
    f->colorpickerLabel_2->raise();
    // The colour rows are locked while the active shelf is on, the same rule that
    // isActiveShelfcheckBoxChanged() applies on a click.
    setColorRowsEnabled(!settings->appActiveShelf->get().toBool());
    // Both pages are built from the same class; the opacity row is used on the marker page only.
    mPenProperties->opacityFrame->hide();
    mMarkerProperties->pressureSensitiveCheckBox->setText(tr("Marker is pressure sensitive"));
    // The six width sliders share one slot, which finds the matching setting through sender().
    // valueChanged also fires on setValue(): loadSlider() blocks that, while the reset methods
    // depend on it to redraw the previews.
    for (OvBrushPropertiesFrame *page : {mPenProperties.get(), mMarkerProperties.get()}) {
        for (QSlider *slider : {page->fineSlider, page->mediumSlider, page->strongSlider})
            connect(slider, &QSlider::valueChanged, this, &OvPreferencesController::widthSliderChanged);
    }
    connect(mPenProperties->pressureSensitiveCheckBox, &QCheckBox::clicked, settings,
            &OvSettings::setPenPressureSensitive);
    connect(mMarkerProperties->pressureSensitiveCheckBox, &QCheckBox::clicked, settings,
            &OvSettings::setMarkerPressureSensitive);
    connect(mMarkerProperties->opacitySlider, &QSlider::valueChanged, this,
            &OvPreferencesController::opacitySliderChanged);
}

void OvPreferencesController::show()
{
    init();
    // The on-screen keyboard types into the dialog's fields while it runs.
    QPointer<OvKeyboardPalette> keyboard =
        OvApplication::boardController ? OvApplication::boardController->paletteManager()->keyboardPalette() : nullptr;
    if (keyboard) {
        mKeyboardPaletteParent = keyboard->parentWidget();
        // A modal dialog blocks input to windows that do not belong to it, so the keyboard has to
        // become its child to stay usable.
        keyboard->setParent(mDialog);
        // setParent() hides a widget even if it was visible before, so the visibility has to be
        // set again after the move. The same holds for the move back below.
        keyboard->setVisible(keyboard->isKeyboardShown());
    }
    mDialog->exec();
    // exec() returns once the dialog has ended. Its event loop may have seen the keyboard
    // destroyed in the meantime; the QPointer is then null and nothing is handed back.
    if (keyboard) {
        // The former parent is held by a QPointer as well. If it has gone, the keyboard gets no
        // parent and becomes a window of its own.
        keyboard->setParent(mKeyboardPaletteParent);
        keyboard->setVisible(keyboard->isKeyboardShown());
    }
}

// Called by show() before each run, so settings changed elsewhere in between are picked up. A
// control added here that is connected through valueChanged, currentIndexChanged or
// currentTextChanged needs a QSignalBlocker, or loading it would write its setting.
void OvPreferencesController::init()
{
    Ui::preferencesDialog *f = mForm.get();
    OvSettings *settings = OvSettings::settings();
    loadCheckBox(f->checkSoftwareUpdateAtLaunchCheckBox, settings->appEnableAutomaticSoftwareUpdates);
    {
        // A size the list does not offer keeps what the box shows.
        const int size = f->keyboardPaletteKeyButtonSize->findText(
            settings->boardKeyboardPaletteKeyBtnSize->get().toString());
        const QSignalBlocker blocker(f->keyboardPaletteKeyButtonSize);
        if (size >= 0)
            f->keyboardPaletteKeyButtonSize->setCurrentIndex(size);
    }
    loadCheckBox(f->startupTipsCheckBox, settings->appEnableStartupHints);
    f->startupTipsCheckBox->hide();
    {
        bool ok = false;
        const int mode = settings->appStartMode->get().toInt(&ok);
        const QSignalBlocker blocker(f->startModeComboBox);
        // The stored mode is used only if it is a number and an existing index. With three
        // entries, 2 would be shown as it is, while 3, -1 or plain text would show entry 0; the
        // blocker leaves the stored value alone.
        f->startModeComboBox->setCurrentIndex(ok && mode >= 0 && mode < f->startModeComboBox->count() ? mode : 0);
    }
    loadCheckBox(f->displayBrowserPageCheckBox, settings->webShowPageImediatelyOnMirroredScreen);
    // The editors are filled even if the Network page is never opened, because close() writes
    // their text back regardless. An editor left empty here would erase the stored value.
    mHomePageEditor->setText(settings->webHomepage->get().toString());
    mProxyUserEditor->setText(settings->proxyUsername());
    mProxyPasswordEditor->setText(settings->proxyPassword());
    // Only the button that applies is set. Checking a radio button unchecks the others of its
    // group, whereas passing false to the checked one has no effect in an exclusive group.
    const bool atTop = settings->appToolBarPositionedAtTop->get().toBool();
    (atTop ? f->toolbarAtTopRadioButton : f->toolbarAtBottomRadioButton)->setChecked(true);
    loadCheckBox(f->toolbarDisplayTextCheckBox, settings->appToolBarDisplayText);
    loadCheckBox(f->autoShowKeyboardcheckBox, settings->appAutoShowKeyboard);
    const bool vertical = settings->appToolBarOrientationVertical->get().toBool();
    (vertical ? f->verticalChoice : f->horizontalChoice)->setChecked(true);
    const bool horizontal = settings->appDrawingPaletteOrientationHorizontal->get().toBool();
    (horizontal ? f->dhorizontalChoice : f->dverticalChoice)->setChecked(true);
    f->Username_textBox->setText(settings->communityUsername());
    f->Password_textEdit->setText(settings->communityPassword());
    loadCheckBox(f->swapControlAndDisplayScreensCheckBox, settings->appSwapControlAndDisplayScreens);
    loadBrushPage(mPenProperties.get(), settings->boardPenFineWidth, settings->boardPenMediumWidth,
                  settings->boardPenStrongWidth, settings->boardPenPressureSensitive);
    loadBrushPage(mMarkerProperties.get(), settings->boardMarkerFineWidth, settings->boardMarkerMediumWidth,
                  settings->boardMarkerStrongWidth, settings->boardMarkerPressureSensitive);
    loadSlider(mMarkerProperties->opacitySlider, settings->boardMarkerAlpha, 100);
    loadCheckBox(f->DXCredentialsPersistenceCheckBox, settings->communityCredentialsPersistence);
    // Has to follow the loading of the community name and password, since it reads those two
    // fields to decide whether the box can be used.
    updateCredentialsPersistence();
    fillLanguages();
    // Disabled at each show; onLanguageChanged() enables it again, so quitting is offered only
    // once a language has been set in this run of the dialog.
    f->quitOpenPelorinPushButton->setEnabled(false);
    loadCheckBox(f->automaticSplitModeCheckBox, settings->appAutomaticSplitMode);
    loadCheckBox(f->isActiveShelfcheckBox, settings->appActiveShelf);
    mPortNameEditor->setText(settings->appPortName->get().toString());
    setNoticesVisible(settings->appActiveShelf->get().toBool());
    // colorSelected() sets this flag and close() reads it, so a visit in which no pen or marker
    // colour was picked leaves the split users alone on closing.
    mColorsChanged = false;
}

void OvPreferencesController::loadBrushPage(OvBrushPropertiesFrame *page, OvSetting *fine, OvSetting *medium,
                                            OvSetting *strong, OvSetting *pressure)
{
    const QList<QPair<QSlider *, OvCircleFrame *>> rows{{page->fineSlider, page->fineDisplayFrame},
                                                         {page->mediumSlider, page->mediumDisplayFrame},
                                                         {page->strongSlider, page->strongDisplayFrame}};
    // Paired with rows by position, so both lists must keep the order fine, medium, strong.
    const QList<OvSetting *> widths{fine, medium, strong};
    for (int row = 0; row < rows.size(); ++row) {
        loadSlider(rows.at(row).first, widths.at(row), 10);
        // A slider counts tenths: position 25 is previewed as a width of 2.5. loadSlider() blocks
        // the signal that would run widthSliderChanged(), so the preview has to be set here.
        showWidth(rows.at(row).second, rows.at(row).first->value() / 10.0);
    }
    loadCheckBox(page->pressureSensitiveCheckBox, pressure);
}

void OvPreferencesController::fillLanguages()
{
    mLanguages.clear();
    const QList<QPair<QString, QString>> table{
        {tr("Default"), noLanguage}, {tr("Arabic"), "ar"}, {tr("Basque"), "eu"}, {tr("Bambara"), "bm"},
        {tr("Bulgarian"), "bg"}, {tr("Catalan"), "ca"}, {tr("Corsican"), "co"}, {tr("Czech"), "cs"},
        {tr("Danish"), "da"}, {tr("German"), "de"}, {tr("Hebrew"), "iw"}, {tr("Korean"), "ko"},
        {tr("Chinese Simplified"), "zh_CN"}, {tr("Greek"), "el"}, {tr("English"), "en"}, {tr("English UK"), "en_UK"},
        {tr("Spanish"), "es"}, {tr("Finnish"), "fi"}, {tr("French"), "fr"}, {tr("Swiss French"), "fr_CH"},
        {tr("Hindi"), "hi"}, {tr("Hungarian"), "hu"}, {tr("Italian"), "it"}, {tr("Japanese"), "ja"},
        {tr("Turkish"), "tr"}, {tr("Chinese Traditional"), "zh_TW"}, {tr("Malagasy"), "mg"},
        {tr("Norwegian"), "nb"}, {tr("Dutch"), "nl"}, {tr("Occitan"), "oc"}, {tr("Polish"), "pl"},
        {tr("Portuguese"), "pt"}, {tr("Romansh"), "rm"}, {tr("Romanian"), "ro"}, {tr("Russian"), "ru"},
        {tr("Slovak"), "sk"}, {tr("Swedish"), "sv"}, {tr("Chinese"), "zh"}, {tr("Galician"), "gl"}};
    // The translated name is the key. If a translation gave two entries the same name, the later
    // one would replace the earlier and its code could no longer be chosen.
    for (const auto &entry : table)
        mLanguages.insert(entry.first, entry.second);
    QStringList names = mLanguages.keys();
    names.sort();
    const QString stored = OvSettings::settings()->appPreferredLanguage->get().toString();
    // Without a stored language "Default" shows, in whatever language the
    // dialog speaks; a code the list does not know shows no entry. Either
    // way the refill stores nothing.
    const QString code = stored.isEmpty() ? noLanguage : stored;
    const QSignalBlocker blocker(mForm->languageComboBox);
    mForm->languageComboBox->clear();
    mForm->languageComboBox->addItems(names);
    // key() searches the map backwards, from the code to the name on display. For an unknown code
    // it returns an empty name, indexOf() gives -1, and the combo box is left without a selection.
    mForm->languageComboBox->setCurrentIndex(names.indexOf(mLanguages.key(code)));
}

void OvPreferencesController::onLanguageChanged(const QString &name)
{
    // A name that is not in the map yields an empty code, which has the same effect as the entry
    // "Default". defaultSettings() makes use of this.
    QString code = mLanguages.value(name);
    // The marker lives only in the map. It is stored as an empty string, which fillLanguages()
    // turns back into the marker when it looks for the entry to show.
    if (code == noLanguage)
        code.clear();
    OvSettings::settings()->appPreferredLanguage->setString(code);
    mForm->quitOpenPelorinPushButton->setEnabled(true);
}

void OvPreferencesController::tabChanged(int index)
{
    Q_UNUSED(index);
    Ui::preferencesDialog *f = mForm.get();
    // Pages are recognised by their widget and not by the index, because wire() removes a tab and
    // thereby shifts the indexes of those behind it.
    QWidget *page = f->mainTabWidget->currentWidget();
    // The flag limits the replacement to the first visit. It is not cleared at a later show(), as
    // the editors stay in place for the life of the form.
    if (page == f->networkTab && !mNetworkEditorsPlaced) {
        mHomePageEditor->replace(f->webHomePage);
        mProxyUserEditor->replace(f->proxyUsername);
        mProxyPasswordEditor->replace(f->proxyPassword);
        mNetworkEditorsPlaced = true;
    } else if (page == f->activeShelfTab && !mShelfEditorPlaced) {
        mPortNameEditor->replace(f->shelfPortName);
        mShelfEditorPlaced = true;
    }
}

void OvPreferencesController::close()
{
    OvSettings *settings = OvSettings::settings();
    settings->webHomepage->set(mHomePageEditor->text());
    settings->setProxyUsername(mProxyUserEditor->text());
    settings->setProxyPassword(mProxyPasswordEditor->text());
    // Compared first, so that closing the dialog with the name untouched does not reopen the
    // serial port.
    if (mPortNameEditor->text() != settings->appPortName->get().toString()) {
        settings->appPortName->set(mPortNameEditor->text());
        if (OvApplication *application = OvApplication::application())
            application->reopenSerialPort();
    }
    if (mColorsChanged)
        refreshSplitUsers();
    // Ends the exec() in show(), which then gives the keyboard back to its former parent.
    mDialog->accept();
}

bool OvPreferencesController::checkCommunityCredentials()
{
    Ui::preferencesDialog *f = mForm.get();
    const QString white = QStringLiteral("QWidget {background-color: white}");
    // Both fields are cleared of their mark first, so that one marked by an earlier call turns
    // white again once it has been filled.
    f->Username_textBox->setStyleSheet(white);
    f->Password_textEdit->setStyleSheet(white);
    const bool noUser = f->Username_textBox->text().isEmpty();
    const bool noPassword = f->Password_textEdit->text().isEmpty();
    // Equal flags mean that both fields are empty or both are filled, and either is accepted. Past
    // this point exactly one is empty, so if it is not the user name it must be the password.
    if (noUser == noPassword)
        return true;
    f->mainTabWidget->setCurrentWidget(f->networkTab);
    QLineEdit *empty = noUser ? f->Username_textBox : f->Password_textEdit;
    empty->setStyleSheet(QStringLiteral("QWidget {background-color: magenta}"));
    empty->setFocus();
    empty->setCursorPosition(0);
    return false;
}

void OvPreferencesController::updateCredentialsPersistence()
{
    Ui::preferencesDialog *f = mForm.get();
    // One filled field is enough to make the box available, so a half-filled pair does not disable
    // it.
    const bool any = !f->Username_textBox->text().isEmpty() || !f->Password_textEdit->text().isEmpty();
    f->DXCredentialsPersistenceCheckBox->setEnabled(any);
    f->DXCredentialsPersistenceCheckBox->setStyleSheet(any ? QStringLiteral("color:black;")
                                                           : QStringLiteral("color:lightgray;"));
}

void OvPreferencesController::adjustScreens(int count)
{
    Q_UNUSED(count);
    // The count parameter is ignored and the screens are counted afresh. Without an application
    // controller the number comes from Qt itself. One screen disables the group; two or more
    // enable it.
    const int screens = OvApplication::applicationController
                            ? OvApplication::applicationController->displayManager()->numScreens()
                            : QGuiApplication::screens().size();
    mForm->multiDisplayGroupBox->setEnabled(screens >= 2);
}

void OvPreferencesController::setCalibrateApp()
{
    OvSettings *settings = OvSettings::settings();
    QString folder = settings->importLastImportFilePath->get().toString();
    if (folder.isEmpty())
        folder = OvSettings::userDocumentDirectory();
    // Any program file may calibrate the overlay: the dialog offers the
    // executable files of a folder.
    QFileDialog chooser(nullptr, tr("Open Calibrate Application"), folder, tr("Application (*)"));
    // Qt's own dialog honours the filter for executable files set below, whereas a native one may
    // ignore it.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    QString program;
    // The file is tested once more after the choice, because a name typed into the dialog need not
    // be one that the filter would list.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()
        && QFileInfo(chooser.selectedFiles().first()).isExecutable())
        program = chooser.selectedFiles().first();
    settings->appCalibrateAppPath->set(program);
}
