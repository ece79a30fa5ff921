// The slots that tie the dialog's controls to their settings, and the page
// defaults of the Default Settings button.

#include "app/OvLogging.h"
#include "preferences/OvPreferencesController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvColorListSetting.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvDrawingController.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvCircleFrame.h"
#include "palettes/OvColorPicker.h"
#include "palettes/OvLineEdit.h"
#include "palettes/OvSplitModePalette.h"
#include "preferences/OvBrushPropertiesFrame.h"
#include "preferences/Ui_preferencesDialog.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

int OvPreferencesController::indexOfColor(const QList<QColor> &colors, const QColor &color)
{
    for (int i = 0; i < colors.size(); ++i) {
        // rgb() leaves the alpha out, so a half-transparent red in the list matches an opaque red.
        // An invalid entry would read as black there and match a search for black, hence the
        // isValid() test.
        if (colors.at(i).isValid() && colors.at(i).rgb() == color.rgb())
            return i;
    }
    return -1;
}

void OvPreferencesController::showCrossColors(OvColorPicker *picker, const QList<QColor> &palette,
                                              OvSetting *crossColor)
{
    picker->setColors(palette);
    // The palette goes in first, because the index refers to it. The setting holds a name without
    // alpha, written by setCrossColor(), and a semi-transparent palette entry is still found since
    // the search ignores alpha. A result of -1 becomes 0.
    picker->setSelectedColorIndex(qMax(0, indexOfColor(palette, QColor(crossColor->get().toString()))));
}

// Works by comparing addresses, so a slider from elsewhere, or the null pointer of a failed cast,
// falls through to the final return. Both brush pages must already exist.
OvSetting *OvPreferencesController::widthSettingOf(const QSlider *slider) const
{
    OvSettings *settings = OvSettings::settings();
    const OvBrushPropertiesFrame *pen = mPenProperties.get();
    const OvBrushPropertiesFrame *marker = mMarkerProperties.get();
    if (slider == pen->fineSlider)
        return settings->boardPenFineWidth;
    if (slider == pen->mediumSlider)
        return settings->boardPenMediumWidth;
    if (slider == pen->strongSlider)
        return settings->boardPenStrongWidth;
    if (slider == marker->fineSlider)
        return settings->boardMarkerFineWidth;
    if (slider == marker->mediumSlider)
        return settings->boardMarkerMediumWidth;
    if (slider == marker->strongSlider)
        return settings->boardMarkerStrongWidth;
    return nullptr;
}

void OvPreferencesController::widthSliderChanged(int position)
{
    // sender() is set only while a signal is being delivered. A direct call therefore finds no
    // slider, and the slot ends at the test below without storing anything.
    auto *slider = qobject_cast<QSlider *>(sender());
    OvSetting *setting = widthSettingOf(slider);
    if (!setting) {
        qCDebug(lcPreferences) << "widthSliderChanged : unknown sender ... ignoring event";
        return;
    }
    // The inverse of the scale used by loadSlider(): position 37 is stored as 3.7.
    const qreal width = position / 10.0;
    setting->set(width);
    // The slider belongs to one of the two pages, so the search finds a preview on that page and
    // null on the other.
    for (OvBrushPropertiesFrame *page : {mPenProperties.get(), mMarkerProperties.get()}) {
        OvCircleFrame *preview = slider == page->fineSlider     ? page->fineDisplayFrame
                                 : slider == page->mediumSlider ? page->mediumDisplayFrame
                                 : slider == page->strongSlider ? page->strongDisplayFrame
                                                                : nullptr;
        if (preview)
            showWidth(preview, width);
    }
}

void OvPreferencesController::opacitySliderChanged(int position)
{
    if (sender() != mMarkerProperties->opacitySlider)
        return;
    // Position 45 becomes an alpha of 0.45. The palettes are read after this call and not before,
    // so that the pickers receive what the settings hold once the new alpha has been applied.
    OvDrawingController::drawingController(0)->setMarkerAlpha(position / 100.0);
    OvSettings *settings = OvSettings::settings();
    // The user-0 pickers, too, now cycle through the whole palette.
    const QList<QColor> light = settings->boardMarkerLightBackgroundColors->colors();
    const QList<QColor> dark = settings->boardMarkerDarkBackgroundColors->colors();
    // qAsConst keeps the range loop from detaching, and so copying, the shared list.
    for (OvColorPicker *picker : qAsConst(mMarkerProperties->lightPickers))
        picker->setColors(light);
    for (OvColorPicker *picker : qAsConst(mMarkerProperties->darkPickers))
        picker->setColors(dark);
}

void OvPreferencesController::colorSelected(const QColor &color)
{
    auto *picker = qobject_cast<OvColorPicker *>(sender());
    OvDrawingController *drawing = OvDrawingController::drawingController(0);
    const int users = OvSettings::splitUserCount;
    // The position of a picker in its list is the number of the user it belongs to: the third
    // entry of the pen page's darkPickers sets the pen colour of user 2 on a dark background. The
    // four lists are tried in turn, and a sender found in none of them changes nothing.
    if (int user = mPenProperties->lightPickers.indexOf(picker); user >= 0)
        drawing->setPenColor(false, color, user, users);
    else if (int user = mPenProperties->darkPickers.indexOf(picker); user >= 0)
        drawing->setPenColor(true, color, user, users);
    else if (int user = mMarkerProperties->lightPickers.indexOf(picker); user >= 0)
        drawing->setMarkerColor(false, color, user, users);
    else if (int user = mMarkerProperties->darkPickers.indexOf(picker); user >= 0)
        drawing->setMarkerColor(true, color, user, users);
    else
        return;
    // Reached only if a picker was recognised. The split users are not refreshed here but once, in
    // close(), however many colours were picked.
    mColorsChanged = true;
}

void OvPreferencesController::setCrossColorOnLightBackground(const QColor &color)
{
    setCrossColor(OvSettings::settings()->boardCrossColorLightBackground, color);
}

void OvPreferencesController::setCrossColorOnDarkBackground(const QColor &color)
{
    setCrossColor(OvSettings::settings()->boardCrossColorDarkBackground, color);
}

void OvPreferencesController::setCrossColor(OvSetting *setting, const QColor &color)
{
    // name() gives the form #rrggbb and drops the alpha. The transparency is kept in the grid
    // palette instead, where crossOpacityChanged() stores it.
    setting->set(color.name());
    refreshBoardViews();
}

void OvPreferencesController::lightBackgroundCrossOpacityValueChanged(int alpha)
{
    crossOpacityChanged(false, alpha);
}

void OvPreferencesController::darkBackgroundCrossOpacityValueChanged(int alpha)
{
    crossOpacityChanged(true, alpha);
}

void OvPreferencesController::crossOpacityChanged(bool onDarkBackground, int alpha)
{
    OvSettings *settings = OvSettings::settings();
    OvColorListSetting *palette =
        onDarkBackground ? settings->boardGridDarkBackgroundColors : settings->boardGridLightBackgroundColors;
    OvColorPicker *picker = onDarkBackground ? mDarkCrossColorPicker : mLightCrossColorPicker;
    QList<QColor> colors = palette->colors();
    // The index comes from the picker but is applied to the list read from the setting, so it is
    // checked against that list. An index outside it leaves settings and picker as they were.
    const int index = picker->selectedColorIndex();
    if (index < 0 || index >= colors.size())
        return;
    // setAlpha() expects 0 to 255, so 128 is about half transparent. colors is a local copy; the
    // setting changes only through the setColor() call below.
    colors[index].setAlpha(alpha);
    picker->setColors(colors);
    palette->setColor(index, colors.at(index));
    // Stores the colour's name without the new alpha, but the call is also what gets the board
    // redrawn.
    setCrossColor(onDarkBackground ? settings->boardCrossColorDarkBackground : settings->boardCrossColorLightBackground,
                  colors.at(index));
}

void OvPreferencesController::refreshBoardViews()
{
    OvBoardController *board = OvApplication::boardController;
    // Without a board or an active scene there is nothing to redraw. The changed settings are
    // already stored by then, so returning early loses nothing.
    OvGraphicsScene *scene = board ? board->activeScene() : nullptr;
    if (!scene)
        return;
    for (QGraphicsView *view : scene->views()) {
        // A view may keep its background in a cache. Without dropping that first, the repaint
        // requested below could show the old grid again.
        view->resetCachedContent();
        view->viewport()->update();
    }
}

void OvPreferencesController::toolbarPositionChanged(bool checked)
{
    Q_UNUSED(checked);
    // The slot serves both the top and the bottom button, and a click on either arrives as true.
    // The argument therefore cannot tell them apart, and the state of the top button is read
    // instead.
    OvSettings::settings()->appToolBarPositionedAtTop->set(mForm->toolbarAtTopRadioButton->isChecked());
}

void OvPreferencesController::toolbarOrientationVertical(bool checked)
{
    OvSettings::settings()->appToolBarOrientationVertical->set(checked);
}

void OvPreferencesController::toolbarOrientationHorizontal(bool checked)
{
    // The same setting as for the vertical button, with the value negated: a click on the
    // horizontal choice arrives as true and stores false.
    OvSettings::settings()->appToolBarOrientationVertical->set(!checked);
}

void OvPreferencesController::dtoolbarOrientationHorizontal(bool checked)
{
    OvSettings::settings()->appDrawingPaletteOrientationHorizontal->set(checked);
}

void OvPreferencesController::dtoolbarOrientationVertical(bool checked)
{
    // This setting describes the horizontal direction, unlike the one for the toolbar, so here it
    // is the vertical choice that is negated.
    OvSettings::settings()->appDrawingPaletteOrientationHorizontal->set(!checked);
}

void OvPreferencesController::onStartupTipsClicked(bool checked)
{
    OvSettings::settings()->appEnableStartupHints->set(checked);
}

void OvPreferencesController::automaticSplitModeChanged(bool checked)
{
    OvSettings::settings()->appAutomaticSplitMode->set(checked);
}

void OvPreferencesController::onCommunityUsernameChanged()
{
    OvSettings::settings()->setCommunityUsername(mForm->Username_textBox->text());
    // The field may just have been emptied or filled for the first time, so the state of the
    // persistence box has to be worked out again.
    updateCredentialsPersistence();
}

void OvPreferencesController::onCommunityPasswordChanged()
{
    OvSettings::settings()->setCommunityPassword(mForm->Password_textEdit->text());
    updateCredentialsPersistence();
}

void OvPreferencesController::onCommunityPersistenceChanged()
{
    OvSettings::settings()->setCommunityPersistence(mForm->DXCredentialsPersistenceCheckBox->isChecked());
}

void OvPreferencesController::isActiveShelfcheckBoxChanged(bool checked)
{
    // Stored before the split palette is told and before the users are refreshed below, so that
    // code reading the setting from there finds the new state.
    OvSettings::settings()->appActiveShelf->set(checked);
    setColorRowsEnabled(!checked);
    OvSplitModePalette *split =
        OvApplication::boardController ? OvApplication::boardController->paletteManager()->splitModePalette() : nullptr;
    if (split)
        split->setActiveShelfEnabled(checked);
    setNoticesVisible(checked);
    // Switching the shelf off ends here. The widths and colours that were reset when it was
    // switched on are not brought back.
    if (!checked)
        return;
    // With the shelf each user has the default widths and colours.
    resetPenSettings();
    resetMarkerSettings();
    // Has to follow both resets, so that the users are set up again when the default widths and
    // colours are already stored.
    refreshSplitUsers();
    if (OvApplication::mainWindow)
        OvApplication::mainWindow->actionColor0->trigger();
}

// Callers pass the opposite of the shelf state: an active shelf means false here and true for
// setNoticesVisible().
void OvPreferencesController::setColorRowsEnabled(bool enabled)
{
    for (OvBrushPropertiesFrame *page : {mPenProperties.get(), mMarkerProperties.get()}) {
        page->darkBackgroundFrame->setEnabled(enabled);
        page->lightBackgroundFrame->setEnabled(enabled);
    }
}

void OvPreferencesController::setNoticesVisible(bool visible)
{
    mForm->colorpickerLabel->setVisible(visible);
    mForm->colorpickerLabel_2->setVisible(visible);
}

void OvPreferencesController::refreshSplitUsers()
{
    if (!OvApplication::boardController)
        return;
    if (OvSplitModePalette *split = OvApplication::boardController->paletteManager()->splitModePalette()) {
        // The users are reset first and then laid out for the split mode in force at this moment.
        split->resetUsers();
        split->layoutUsers(OvApplicationController::splitMode);
    }
}

void OvPreferencesController::defaultSettings()
{
    Ui::preferencesDialog *f = mForm.get();
    OvSettings *settings = OvSettings::settings();
    // Only the page on display goes back to its defaults; the other pages keep their values.
    QWidget *page = f->mainTabWidget->currentWidget();
    if (page == f->displayTab) {
        // reset() returns the restored value, so the control can be set from it directly.
        // setChecked() does not emit clicked, so the slot behind the buttons does not store the
        // value a second time.
        const bool atTop = settings->appToolBarPositionedAtTop->reset().toBool();
        (atTop ? f->toolbarAtTopRadioButton : f->toolbarAtBottomRadioButton)->setChecked(true);
        f->automaticSplitModeCheckBox->setChecked(false);
        f->isActiveShelfcheckBox->setChecked(false);
        f->toolbarDisplayTextCheckBox->setChecked(settings->appToolBarDisplayText->reset().toBool());
        const bool vertical = settings->appToolBarOrientationVertical->reset().toBool();
        (vertical ? f->verticalChoice : f->horizontalChoice)->setChecked(true);
        const bool horizontal = settings->appDrawingPaletteOrientationHorizontal->reset().toBool();
        (horizontal ? f->dhorizontalChoice : f->dverticalChoice)->setChecked(true);
        f->startModeComboBox->setCurrentIndex(0);
        // Not covered by the line above: if the stored mode was out of range, init() already shows
        // entry 0, setCurrentIndex() then changes nothing and no signal stores the 0.
        settings->appStartMode->set(0);
        settings->appCalibrateAppPath->set(QString());
        // The untranslated word need not be a key of the map, since an unknown name also leads to
        // an empty code. The preferred language is thus cleared whatever language the dialog
        // speaks.
        onLanguageChanged(QStringLiteral("Default"));
    } else if (page == f->penTab) {
        resetPenSettings();
    } else if (page == f->markerTab) {
        resetMarkerSettings();
    } else if (page == f->aboutTab) {
        f->softwareUpdateGroupBox->hide();
        f->checkSoftwareUpdateAtLaunchCheckBox->setChecked(false);
    } else if (page == f->networkTab) {
        settings->webUseExternalBrowser->reset();
        f->displayBrowserPageCheckBox->setChecked(settings->webShowPageImediatelyOnMirroredScreen->reset().toBool());
        const QString home = settings->webHomepage->reset().toString();
        qCDebug(lcPreferences).noquote() << "URL " + home + " " + home;
        // The editor has to take over the restored address, because close() writes its text back
        // and would otherwise undo the reset.
        mHomePageEditor->setText(home);
    } else if (page == f->gridTab) {
        resetGridSettings();
    }
}

void OvPreferencesController::resetPenSettings()
{
    OvSettings *settings = OvSettings::settings();
    OvBrushPropertiesFrame *page = mPenProperties.get();
    // If setValue() moves the slider, widthSliderChanged() runs, redraws the preview and stores
    // the width again from the position: a default of 2.5 gives 25 and returns as 2.5. If the
    // slider already stands there, only the reset takes effect.
    page->fineSlider->setValue(int(settings->boardPenFineWidth->reset().toDouble() * 10));
    page->mediumSlider->setValue(int(settings->boardPenMediumWidth->reset().toDouble() * 10));
    page->strongSlider->setValue(int(settings->boardPenStrongWidth->reset().toDouble() * 10));
    page->pressureSensitiveCheckBox->setChecked(settings->boardPenPressureSensitive->reset().toBool());
    settings->boardPenLightBackgroundSelectedColors->reset();
    settings->boardPenDarkBackgroundSelectedColors->reset();
    // Read after the two resets, so the lists hold the default colours, one for each user.
    selectResetColors(page, settings->boardPenLightBackgroundSelectedColors->colors(),
                      settings->boardPenDarkBackgroundSelectedColors->colors());
}

void OvPreferencesController::resetMarkerSettings()
{
    OvSettings *settings = OvSettings::settings();
    OvBrushPropertiesFrame *page = mMarkerProperties.get();
    page->fineSlider->setValue(int(settings->boardMarkerFineWidth->reset().toDouble() * 10));
    page->mediumSlider->setValue(int(settings->boardMarkerMediumWidth->reset().toDouble() * 10));
    page->strongSlider->setValue(int(settings->boardMarkerStrongWidth->reset().toDouble() * 10));
    page->pressureSensitiveCheckBox->setChecked(settings->boardMarkerPressureSensitive->reset().toBool());
    const qreal alpha = settings->boardMarkerAlpha->reset().toDouble();
    // The marker colours take the default transparency with the slider.
    OvDrawingController::drawingController(0)->setMarkerAlpha(alpha);
    // A default of 0.5 gives position 50. If that moves the slider, opacitySliderChanged() runs at
    // once and gives the pickers new colour lists, so the selection at the end of this method has
    // to come after it.
    page->opacitySlider->setValue(int(alpha * 100));
    settings->boardMarkerLightBackgroundSelectedColors->reset();
    settings->boardMarkerDarkBackgroundSelectedColors->reset();
    selectResetColors(page, settings->boardMarkerLightBackgroundSelectedColors->colors(),
                      settings->boardMarkerDarkBackgroundSelectedColors->colors());
}

void OvPreferencesController::selectResetColors(OvBrushPropertiesFrame *page, const QList<QColor> &lightReset,
                                                const QList<QColor> &darkReset)
{
    for (int user = 0; user < OvSettings::splitUserCount; ++user) {
        // value() returns null for a position beyond the end of the list, so a page with fewer
        // pickers than splitUserCount is passed over by the tests below.
        OvColorPicker *light = page->lightPickers.value(user);
        OvColorPicker *dark = page->darkPickers.value(user);
        // The colour is searched in the picker's own list, so the index fits what it displays.
        // Alpha is ignored, which lets a marker colour match at a different transparency; a colour
        // that is not found selects entry 0.
        if (light)
            light->setSelectedColorIndex(qMax(0, indexOfColor(light->colors(), lightReset.value(user))));
        if (dark)
            dark->setSelectedColorIndex(qMax(0, indexOfColor(dark->colors(), darkReset.value(user))));
    }
}

void OvPreferencesController::resetGridSettings()
{
    OvSettings *settings = OvSettings::settings();
    settings->boardCrossColorDarkBackground->reset();
    settings->boardGridDarkBackgroundColors->reset();
    // Both the cross colour and the palette must be reset before this call, since it looks up the
    // one in the other.
    showCrossColors(mDarkCrossColorPicker, settings->boardGridDarkBackgroundColors->colors(),
                    settings->boardCrossColorDarkBackground);
    settings->boardCrossColorLightBackground->reset();
    settings->boardGridLightBackgroundColors->reset();
    showCrossColors(mLightCrossColorPicker, settings->boardGridLightBackgroundColors->colors(),
                    settings->boardCrossColorLightBackground);
    // Done once, after both backgrounds are reset, because none of the calls above redraws the
    // board.
    refreshBoardViews();
}
