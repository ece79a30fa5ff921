// The board controller's ink colours of each split user, the page
// backgrounds, and what the board does when a user's tool changes.

#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSettings.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvDrawingPalette.h"
#include "palettes/OvStylusPalette.h"
#include "palettes/OvSplitModePalette.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QButtonGroup>
#include <QToolButton>

namespace {

// Entry index of a palette, or its last colour when the palette is shorter
// (black when it is empty).
QColor paletteEntry(const QList<QColor> &palette, int index)
{
    // last() needs a non-empty list, and it runs even for an index in range, since the default
    // argument of value() is evaluated before the call.
    if (palette.isEmpty())
        return Qt::black;
    // In a palette of three colours, index 1 gives the second and index 5 the third; a negative
    // index gives the third too.
    return palette.value(index, palette.last());
}

bool isInBoardMode()
{
    const OvApplicationController *application = OvApplication::applicationController;
    return !application || application->mainMode() == OvApplicationController::Board;
}

} // namespace

// Gives user n the nth entry of each palette. Afterwards the four lists hold one entry per split
// user, which setColorIndex and colorPaletteChanged rely on: they write through operator[], which
// does not grow a list.
void OvBoardController::setDocumentColors()
{
    OvSettings *settings = OvSettings::settings();
    // The entries are appended below, so on a second call, as from setDefaultColorIndex, colours
    // left here would keep the first places.
    mPenColorOnDarkBackground.clear();
    mPenColorOnLightBackground.clear();
    mMarkerColorOnDarkBackground.clear();
    mMarkerColorOnLightBackground.clear();
    for (int user = 0; user < OvSettings::splitUserCount; ++user) {
        mPenColorOnDarkBackground << paletteEntry(settings->penColors(true), user);
        mPenColorOnLightBackground << paletteEntry(settings->penColors(false), user);
        mMarkerColorOnDarkBackground << paletteEntry(settings->markerColors(true), user);
        mMarkerColorOnLightBackground << paletteEntry(settings->markerColors(false), user);
    }
}

// Stores the colour at an index of the current tool's palette for one user, in both the dark and
// the light list, so a later change of background needs no new choice. A user or index out of
// range changes nothing.
void OvBoardController::setColorIndex(int colorIndex, int splitNumber)
{
    if (splitNumber < 0 || splitNumber >= OvSettings::splitUserCount)
        return;
    OvSettings *settings = OvSettings::settings();
    OvDrawingController *controller = OvDrawingController::drawingController(splitNumber);
    // Decides which palettes the range check measures. The switch to the pen further down replaces
    // only tools other than the marker, so the check still fits the palettes read there.
    const bool marker = controller->stylusTool() == OvStylusTool::Marker;
    const QList<QColor> dark = marker ? settings->markerColors(true) : settings->penColors(true);
    const QList<QColor> light = marker ? settings->markerColors(false) : settings->penColors(false);
    // With five dark colours and four light ones, index 4 is refused: at() below would run past
    // the light list.
    if (colorIndex < 0 || colorIndex >= qMin(dark.size(), light.size()))
        return;

    controller->setColorIndex(colorIndex, splitNumber);
    int tool = controller->stylusTool();
    if (tool != OvStylusTool::Marker && tool != OvStylusTool::Line && tool != OvStylusTool::Text
        && tool != OvStylusTool::Selector) {
        controller->setStylusTool(OvStylusTool::Pen);
        tool = controller->stylusTool();
    }

    if (tool == OvStylusTool::Pen || tool == OvStylusTool::Line || tool == OvStylusTool::Text
        || tool == OvStylusTool::Selector) {
        mPenColorOnDarkBackground[splitNumber] = settings->penColors(true).at(colorIndex);
        mPenColorOnLightBackground[splitNumber] = settings->penColors(false).at(colorIndex);
        // The selector stores its colour as the pen does; on the board it then gives way to the
        // pen, while in other modes it stays chosen.
        if (tool == OvStylusTool::Selector && isInBoardMode()) {
            controller->setStylusTool(OvStylusTool::Pen);
            mMainWindow->actionPen->setChecked(true);
        }
        emit penColorChanged();
    } else if (tool == OvStylusTool::Marker) {
        mMarkerColorOnDarkBackground[splitNumber] = settings->markerColors(true).at(colorIndex);
        mMarkerColorOnLightBackground[splitNumber] = settings->markerColors(false).at(colorIndex);
    }
}

// Chooses the pen for user 0, deals the palette colours out in user order and saves index 0 for
// pen and marker. The signal comes last, when lists and settings already agree with it.
void OvBoardController::setDefaultColorIndex()
{
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
    setDocumentColors();
    OvSettings::settings()->setPenColorIndex(0);
    OvSettings::settings()->setMarkerColorIndex(0);
    emit setDefaultIndex(0, 0);
}

QColor OvBoardController::inferOpposite(const QColor &candidate, char tool)
{
    return OvDrawingController::inferOpposite(candidate, tool);
}

// Gives all users the same entry, the one at the saved index, where setDocumentColors goes by user
// number: with pen index 2 every pen takes the third colour. Split numbers other than 4 leave the
// colours alone.
void OvBoardController::colorPaletteChanged(int splitNumber)
{
    if (splitNumber != 4)
        return;
    OvSettings *settings = OvSettings::settings();
    const int pen = settings->penColorIndex();
    const int marker = settings->markerColorIndex();
    for (int user = 0; user < OvSettings::splitUserCount; ++user) {
        mPenColorOnDarkBackground[user] = paletteEntry(settings->penColors(true), pen);
        mPenColorOnLightBackground[user] = paletteEntry(settings->penColors(false), pen);
        mMarkerColorOnDarkBackground[user] = paletteEntry(settings->markerColors(true), marker);
        mMarkerColorOnLightBackground[user] = paletteEntry(settings->markerColors(false), marker);
    }
}

void OvBoardController::changeBackground(bool isDark, OvPageBackground pageBackground)
{
    if (!mActiveScene)
        return;
    // Both must match to stop here: going from light ruled to dark ruled still passes. An
    // unchanged background writes no settings and sends no signal.
    if (isDark == mActiveScene->isDarkBackground()
        && static_cast<int>(pageBackground) == mActiveScene->backgroundStyle())
        return;
    OvSettings::settings()->setDarkBackground(isDark);
    OvSettings::settings()->setPageBackground(static_cast<int>(pageBackground));
    mActiveScene->setBackground(isDark, pageBackground);
    if (mPaletteManager && mPaletteManager->splitModePalette())
        mPaletteManager->splitModePalette()->updateColors();
    emit backgroundChanged();
}

void OvBoardController::setImageBackground(int disposition)
{
    // Places the background again from its own address, now with another disposition.
    if (mActiveScene)
        downloadURL(mActiveScene->backgroundObjectUrl(), QString(), QPointF(), QSize(), true, false, disposition);
}

// The image-background palette's dispositions for the library element its
// properties page shows: the background of every page when the document has
// one, else of the page shown.
void OvBoardController::setLibraryElementAsBackground(OvFeatureBackgroundDisposition disposition)
{
    OvFeaturesWidget *library = mPaletteManager ? mPaletteManager->featuresWidget() : nullptr;
    if (!library)
        return;
    OvFeature element = library->centralWidget()->currentFeature();
    if (element.fullPath().isEmpty())
        return;
    element.setBackgroundDisposition(disposition);
    const OvDocumentProxy *document = selectedDocument();
    if (document && document->hasDefaultImageBackground())
        library->featuresController()->setFeatureAsDefaultBackground(element, true);
    else
        library->featuresController()->setFeatureAsBackground(element, true);
}

void OvBoardController::centerImageBackground()
{
    setLibraryElementAsBackground(OvFeatureBackgroundDisposition::Center);
}

void OvBoardController::adjustImageBackground()
{
    setLibraryElementAsBackground(OvFeatureBackgroundDisposition::Adjust);
}

void OvBoardController::mosaicImageBackground()
{
    setLibraryElementAsBackground(OvFeatureBackgroundDisposition::Mosaic);
}

void OvBoardController::fillImageBackground()
{
    setLibraryElementAsBackground(OvFeatureBackgroundDisposition::Fill);
}

void OvBoardController::extendImageBackground()
{
    setLibraryElementAsBackground(OvFeatureBackgroundDisposition::Extend);
}

// Checks the one action that matches darkness and pattern: dark and ruled gives
// actionRuledDarkBackground. Patterns other than crossed and ruled count as plain, so an action is
// assigned for any value.
void OvBoardController::updateBackgroundActionsState(bool isDark, OvPageBackground pageBackground)
{
    QAction *action = nullptr;
    switch (pageBackground) {
    case OvPageBackground::Crossed:
        action = isDark ? mMainWindow->actionCrossedDarkBackground : mMainWindow->actionCrossedLightBackground;
        break;
    case OvPageBackground::Ruled:
        action = isDark ? mMainWindow->actionRuledDarkBackground : mMainWindow->actionRuledLightBackground;
        break;
    default:
        action = isDark ? mMainWindow->actionPlainDarkBackground : mMainWindow->actionPlainLightBackground;
        break;
    }
    action->setChecked(true);
}

void OvBoardController::stylusToolChanged(int tool, int splitNumber)
{
    // The keyboard stays for the tools that type.
    if (mPaletteManager && mPaletteManager->isKeyboardActive() && tool != OvStylusTool::Selector
        && tool != OvStylusTool::Text)
        mMainWindow->actionVirtualKeyboard->trigger();

    // One tool is shown chosen: the other palette of the user lets go of its
    // button, which a click then chooses again.
    OvActionPalette *other = nullptr;
    // Fill and shape drawing count as the drawing palette's tools, so the stylus palette lets go;
    // for other tools it is the reverse. A user without a drawing palette gives null, which
    // releaseCheckedButton accepts.
    if (tool == OvStylusTool::Fill || tool == OvStylusTool::ShapeDrawing)
        other = OvBoardPaletteManager::stylusPalette(splitNumber);
    else if (mPaletteManager)
        other = mPaletteManager->drawingPalettes().value(splitNumber);
    releaseCheckedButton(other);
}

void OvBoardController::releaseCheckedButton(OvActionPalette *palette)
{
    QButtonGroup *group = palette ? palette->buttonGroup() : nullptr;
    auto *checked = group ? qobject_cast<QToolButton *>(group->checkedButton()) : nullptr;
    if (!checked || !checked->defaultAction())
        return;
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the toggle and restored at once. toggle() does not send triggered(), so slots on that signal
    // do not run.
    group->setExclusive(false);
    checked->defaultAction()->toggle();
    group->setExclusive(true);
}

void OvBoardController::setToolCursor(int tool, int splitNumber)
{
    if (mActiveScene)
        mActiveScene->setToolCursor(tool, splitNumber);
    if (mControlView)
        mControlView->setToolCursor(tool);
}

void OvBoardController::stylusToolDoubleClicked(int tool)
{
    // The hand restores the centre, both zoom tools restore the zoom; other tools ignore the
    // double click.
    if (tool == OvStylusTool::Hand) {
        centerRestore();
        if (mActiveScene)
            mActiveScene->setViewCenter(QPointF(0, 0));
    } else if (tool == OvStylusTool::ZoomIn || tool == OvStylusTool::ZoomOut) {
        zoomRestore();
    }
}
