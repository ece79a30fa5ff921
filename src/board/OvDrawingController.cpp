/*
 * Holds what tool a split user has and passes each choice on to the settings and the listeners. A
 * choice comes from a palette action, a named slot or a width change and ends in setStylusTool,
 * which updates the scene's selection, the state, the checked action and the signals in that
 * order. Widths and colours live in OvSettings, so the getters ask for them anew at each call. The
 * controllers share one static list, in which a controller's position is its user number.
 */
#include "board/OvDrawingController.h"

#include "app/OvColorListSetting.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "board/OvStylusTool.h"
#include "delegates/OvShapeFactory.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvAbstractDrawRuler.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>

namespace {

// Owns the controllers; index and user coincide.
QList<OvDrawingController *> &controllers()
{
    // A function-local static is built at the first call, so no other static object can reach the
    // list before it exists.
    static QList<OvDrawingController *> list;
    return list;
}

// The tools of the stylus palette's actions, in the palette's order.
const int paletteTools[] = {OvStylusTool::Pen,     OvStylusTool::Eraser, OvStylusTool::Marker,
                            OvStylusTool::Selector, OvStylusTool::Hand,   OvStylusTool::ZoomIn,
                            OvStylusTool::ZoomOut, OvStylusTool::Pointer, OvStylusTool::Line,
                            OvStylusTool::Text,    OvStylusTool::Capture};
// Bounds the actions connectStylusPalette accepts, so a position in mToolActions is also valid in
// paletteTools.
constexpr int paletteToolCount = sizeof(paletteTools) / sizeof(paletteTools[0]);

// The tools that setExtraToolsVisible shows and hides.
bool isExtraTool(int tool)
{
    return tool == OvStylusTool::Selector || tool == OvStylusTool::Hand || tool == OvStylusTool::ZoomIn
        || tool == OvStylusTool::ZoomOut || tool == OvStylusTool::Text || tool == OvStylusTool::Capture;
}

} // namespace

OvDrawingController::OvDrawingController(int user, QObject *parent)
    : QObject(parent)
    , mUser(user)
{
    // Each controller listens for itself, so one change of the colour context makes every existing
    // controller send colorPaletteChanged(4).
    connect(OvSettings::settings(), &OvSettings::colorContextChanged, this,
            &OvDrawingController::colorPaletteChangedBackground);
}

OvDrawingController *OvDrawingController::drawingController(int user)
{
    QList<OvDrawingController *> &list = controllers();
    // A number too high falls back to the last controller already made, not to the highest
    // possible user: with two in the list, 7 becomes 1. With an empty list qMax turns -1 into 0,
    // and user 0 is made below.
    if (user > OvSettings::splitUserCount - 1) {
        qCDebug(lcBoard) << "Split > 3!!!!!";
        user = qMax(0, list.size() - 1);
    } else if (user < 0) {
        qCDebug(lcBoard) << "Split < 0!!!!!";
        user = 0;
    }
    // Made on first use, the controllers go when the application does,
    // unless the program let them go before.
    static bool destroyedAtExit = false;
    // The flag outlives the controllers, so the routine is registered once even when they are
    // destroyed and made again.
    if (!destroyedAtExit) {
        qAddPostRoutine(destroyDrawingControllers);
        destroyedAtExit = true;
    }
    // Fills the list without gaps, which keeps position and user equal: asking for user 2 first
    // makes 0, 1 and 2. The size is read before the append, so it is the number of the new
    // controller.
    while (list.size() <= user)
        list.append(new OvDrawingController(list.size()));
    return list.at(user);
}

void OvDrawingController::destroyDrawingControllers()
{
    // takeLast removes the pointer before the delete runs, so code that walks the list meanwhile,
    // such as releaseActiveRuler, does not meet a controller being destroyed.
    QList<OvDrawingController *> &list = controllers();
    while (!list.isEmpty())
        delete list.takeLast();
}

OvAbstractDrawRuler *OvDrawingController::activeRuler() const
{
    return mActiveRuler.data();
}

void OvDrawingController::setActiveRuler(OvAbstractDrawRuler *ruler)
{
    mActiveRuler = ruler;
}

void OvDrawingController::releaseActiveRuler(const OvAbstractDrawRuler *ruler)
{
    // Walks the list directly, because going through drawingController would create controllers
    // just to clear them.
    for (OvDrawingController *controller : controllers()) {
        if (controller->mActiveRuler == ruler)
            controller->mActiveRuler = nullptr;
    }
}

bool OvDrawingController::isDrawingTool(int tool)
{
    return tool == OvStylusTool::Pen || tool == OvStylusTool::Marker || tool == OvStylusTool::Line;
}

qreal OvDrawingController::currentToolWidth(int user) const
{
    // Tools that draw no ink get the pen's width too, unlike the index getters below, which answer
    // -1 for them.
    if (mStylusTool == OvStylusTool::Marker)
        return OvSettings::settings()->currentMarkerWidth(user);
    return OvSettings::settings()->currentPenWidth(user);
}

int OvDrawingController::currentToolWidthIndex() const
{
    if (mStylusTool == OvStylusTool::Pen || mStylusTool == OvStylusTool::Line)
        return OvSettings::settings()->penWidthIndex();
    if (mStylusTool == OvStylusTool::Marker)
        return OvSettings::settings()->markerWidthIndex();
    return -1;
}

int OvDrawingController::currentToolColorIndex() const
{
    if (mStylusTool == OvStylusTool::Pen || mStylusTool == OvStylusTool::Line)
        return OvSettings::settings()->penColorIndex();
    if (mStylusTool == OvStylusTool::Marker)
        return OvSettings::settings()->markerColorIndex();
    return -1;
}

QColor OvDrawingController::toolColor(bool onDarkBackground) const
{
    if (mStylusTool == OvStylusTool::Pen || mStylusTool == OvStylusTool::Line)
        return OvSettings::settings()->penColor(onDarkBackground);
    if (mStylusTool == OvStylusTool::Marker)
        return OvSettings::settings()->markerColor(onDarkBackground);
    return onDarkBackground ? Qt::white : Qt::black;
}

QColor OvDrawingController::toolColor() const
{
    // Takes the background from the settings at the moment of the call, so a result kept by the
    // caller goes stale when the background changes.
    return toolColor(OvSettings::settings()->isDarkBackground());
}

void OvDrawingController::setPenColor(bool onDarkBackground, const QColor &color, int index, int user)
{
    // The colour goes into the list of the given background whatever tool is active, and the
    // signal follows the store so that listeners read the new value.
    OvSettings *settings = OvSettings::settings();
    (onDarkBackground ? settings->boardPenDarkBackgroundSelectedColors
                      : settings->boardPenLightBackgroundSelectedColors)
        ->setColor(index, color);
    emit colorPaletteChanged(user);
}

void OvDrawingController::setMarkerColor(bool onDarkBackground, const QColor &color, int index, int user)
{
    OvSettings *settings = OvSettings::settings();
    (onDarkBackground ? settings->boardMarkerDarkBackgroundSelectedColors
                      : settings->boardMarkerLightBackgroundSelectedColors)
        ->setColor(index, color);
    emit colorPaletteChanged(user);
}

void OvDrawingController::setMarkerAlpha(qreal alpha)
{
    // The alpha is written to both backgrounds' full lists, to the setting itself and to both
    // selected lists. They have to agree, or a marker colour would differ in transparency
    // depending on where it is read. One signal at the end covers all users.
    OvSettings *settings = OvSettings::settings();
    settings->boardMarkerLightBackgroundColors->setAlpha(alpha);
    settings->boardMarkerDarkBackgroundColors->setAlpha(alpha);
    settings->boardMarkerAlpha->set(alpha);
    settings->boardMarkerLightBackgroundSelectedColors->setAlpha(alpha);
    settings->boardMarkerDarkBackgroundSelectedColors->setAlpha(alpha);
    emit colorPaletteChanged(4);
}

void OvDrawingController::connectStylusPalette(const QList<QAction *> &toolActions)
{
    // The old actions may outlive the palette they came from. Without the disconnect, an action
    // handed over twice would choose its tool twice per click. The QPointer is null for actions
    // already deleted.
    for (const QPointer<QAction> &action : qAsConst(mToolActions)) {
        if (action)
            disconnect(action, nullptr, this, nullptr);
    }
    mToolActions.clear();
    for (int i = 0; i < toolActions.size() && i < paletteToolCount; ++i) {
        QAction *action = toolActions.at(i);
        // A null action is stored as well: skipping it would shift the later ones, and toolAction
        // would then return the wrong action for a tool.
        mToolActions.append(action);
        if (!action)
            continue;
        // Copied into the lambda, since each action needs its own tool after the loop has moved
        // on.
        const int tool = paletteTools[i];
        connect(action, &QAction::triggered, this, [this, tool](bool checked) { selectTool(checked, tool); });
    }
    // A palette built anew shows the tool the user has.
    if (!OvBoardServices::instance()->isPresentationMode()) {
        // setChecked does not emit triggered, so checking the action here does not come back
        // through selectTool.
        if (QAction *action = toolAction(mStylusTool))
            action->setChecked(true);
    }
}

void OvDrawingController::setExtraToolsVisible(bool visible)
{
    for (int i = 0; i < mToolActions.size(); ++i) {
        if (mToolActions.at(i) && isExtraTool(paletteTools[i]))
            mToolActions.at(i)->setVisible(visible);
    }
}

QAction *OvDrawingController::toolAction(int tool) const
{
    for (int i = 0; i < mToolActions.size(); ++i) {
        // The first match wins, and the result may be null even for a listed tool, when its action
        // was null or has been deleted.
        if (paletteTools[i] == tool)
            return mToolActions.at(i);
    }
    return nullptr;
}

void OvDrawingController::setStylusTool(int tool)
{
    OvBoardServices *board = OvBoardServices::instance();
    // User 0 passes with split mode 0, user 2 needs at least 2. A refused choice changes no state
    // and sends no signal.
    if (board->splitMode() < mUser)
        return;
    // Choosing the same tool again keeps the selection and mLatestDrawingTool as they are;
    // listeners to stylusToolSet still hear of it.
    if (tool == mStylusTool) {
        emit stylusToolSet(tool, mUser);
        return;
    }

    if (OvGraphicsScene *scene = board->activeScene()) {
        if (tool == OvStylusTool::ShapeDrawing) {
            // Drawing shapes hides the handles of the selected ones.
            const QList<QGraphicsItem *> selection = scene->selectedItems();
            for (QGraphicsItem *item : selection)
                leaveShapeEditMode(item);
        } else {
            // Any tool but ShapeDrawing drops this user's selection, while the branch above keeps
            // the items selected and just ends their edit mode.
            scene->deselectAllItems(mUser);
        }
    }
    // Must run before mStylusTool is overwritten. Tools without ink leave the value alone: going
    // from pen to eraser to hand still gives the pen.
    if (isDrawingTool(mStylusTool))
        mLatestDrawingTool = mStylusTool;

    OvSettings *settings = OvSettings::settings();
    // These signals bring the width and colour displays to the values stored for the new tool.
    // They go out before mStylusTool changes, so a directly connected listener that asks
    // stylusTool() here still gets the old tool.
    switch (tool) {
    case OvStylusTool::Pen:
    case OvStylusTool::Line:
        emit lineWidthIndexChanged(settings->currentPenWidthIndex(mUser), mUser);
        emit colorIndexChanged(settings->penColorIndex(), mUser);
        break;
    case OvStylusTool::Eraser:
        emit eraserWidthIndexChanged(settings->currentEraserWidthIndex(mUser), mUser);
        break;
    case OvStylusTool::Marker:
        emit lineWidthIndexChanged(settings->currentMarkerWidthIndex(mUser), mUser);
        emit colorIndexChanged(settings->markerColorIndex(), mUser);
        break;
    default:
        break;
    }
    mStylusTool = tool;

    // The presentation palette shows the tools of its own mode.
    if (!board->isPresentationMode()) {
        if (QAction *action = toolAction(tool))
            action->setChecked(true);
    }
    // Sent once the state and the checked action are in place, so listeners can query the
    // controller for the new tool.
    emit stylusToolChanged(tool, mUser);
    emit colorPaletteChanged(mUser);
    emit stylusToolSet(tool, mUser);
}

void OvDrawingController::setLineWidthIndex(int index, int splitNumber)
{
    OvSettings *settings = OvSettings::settings();
    // The active tool decides which width is stored. Everything but the marker writes the pen's
    // width, and a tool such as the eraser is then changed to the pen, so that the chosen width
    // takes effect. Line and selector stay active. The width is stored before that change, because
    // setStylusTool reads the pen's width index back to announce it.
    if (mStylusTool == OvStylusTool::Marker) {
        settings->setMarkerWidthIndex(index, splitNumber);
    } else {
        settings->setPenWidthIndex(index, splitNumber);
        if (mStylusTool != OvStylusTool::Line && mStylusTool != OvStylusTool::Selector)
            setStylusTool(OvStylusTool::Pen);
    }
    emit lineWidthIndexChanged(index, splitNumber);
}

void OvDrawingController::setEraserWidthIndex(int index, int splitNumber)
{
    if (QAction *action = toolAction(OvStylusTool::Eraser))
        action->setChecked(true);
    // Coming from another tool, this announces the width index stored so far; the signal at the
    // end then carries the new one. The order of the two matters to a display that keeps the last
    // value it received.
    setStylusTool(OvStylusTool::Eraser);
    OvSettings::settings()->setEraserWidthIndex(index, splitNumber);
    emit eraserWidthIndexChanged(index, splitNumber);
}

bool OvDrawingController::isColorIndexInRange(int index) const
{
    OvSettings *settings = OvSettings::settings();
    const bool marker = mStylusTool == OvStylusTool::Marker;
    // The shorter list sets the limit, so that an accepted index exists for both backgrounds: with
    // 5 dark and 4 light colours, index 4 is refused.
    const int count = marker ? qMin(settings->markerColors(true).size(), settings->markerColors(false).size())
                             : qMin(settings->penColors(true).size(), settings->penColors(false).size());
    return index >= 0 && index < count;
}

void OvDrawingController::setColorIndex(int index, int splitNumber)
{
    if (!isColorIndexInRange(index))
        return;
    // With any tool but the marker the pen's colour changes, and unlike setLineWidthIndex this
    // leaves the tool as it is.
    if (mStylusTool == OvStylusTool::Marker)
        OvSettings::settings()->setMarkerColorIndex(index);
    else
        OvSettings::settings()->setPenColorIndex(index);
    emit colorIndexChanged(index, splitNumber);
}

void OvDrawingController::selectTool(bool checked, int tool)
{
    // An action being unchecked reports false, which must not choose the tool the user is leaving.
    if (checked)
        setStylusTool(tool);
}

void OvDrawingController::penToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Pen);
}

void OvDrawingController::eraserToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Eraser);
}

void OvDrawingController::markerToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Marker);
}

void OvDrawingController::selectorToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Selector);
}

void OvDrawingController::playToolSelected(bool checked)
{
    // Play has no entry in paletteTools, so toolAction finds nothing to check for it; the same
    // holds for RichText.
    selectTool(checked, OvStylusTool::Play);
}

void OvDrawingController::handToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Hand);
}

void OvDrawingController::zoomInToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::ZoomIn);
}

void OvDrawingController::zoomOutToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::ZoomOut);
}

void OvDrawingController::pointerToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Pointer);
}

void OvDrawingController::lineToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Line);
}

void OvDrawingController::textToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Text);
}

void OvDrawingController::richTextToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::RichText);
}

void OvDrawingController::captureToolSelected(bool checked)
{
    selectTool(checked, OvStylusTool::Capture);
}

void OvDrawingController::colorPaletteChangedBackground()
{
    emit colorPaletteChanged(4);
}

QColor OvDrawingController::inferOpposite(const QColor &color, char tool)
{
    OvSettings *settings = OvSettings::settings();
    // Any character other than 'm' is treated as the pen.
    const bool marker = tool == 'm';
    const QList<QColor> dark = marker ? settings->markerColors(true) : settings->penColors(true);
    const QList<QColor> light = marker ? settings->markerColors(false) : settings->penColors(false);
    // The mask drops the alpha byte, so a colour is found by red, green and blue whatever its
    // transparency.
    const QRgb rgb = color.rgb() & RGB_MASK;
    for (int i = 0; i < qMin(dark.size(), light.size()); ++i) {
        // At each position the dark list is tested before the light one, and the lowest matching
        // position wins. The colour returned carries its own alpha from the list, not that of the
        // argument.
        if ((dark.at(i).rgb() & RGB_MASK) == rgb)
            return light.at(i);
        if ((light.at(i).rgb() & RGB_MASK) == rgb)
            return dark.at(i);
    }
    // For example, (255, 200, 0) with alpha 128 becomes (0, 55, 255), still with alpha 128.
    QColor inverse(255 - color.red(), 255 - color.green(), 255 - color.blue());
    inverse.setAlpha(color.alpha());
    return inverse;
}
