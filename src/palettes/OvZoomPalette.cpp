/*
 * Follows the board: each zoom or scene change runs refreshPalette, which rewrites the text and
 * either shows the palette or starts a timer to hide it. The timer calls this class's own hide(),
 * which tests the zoom again and does nothing while the board is zoomed. Without a board the zoom
 * counts as 1.
 */
#include "palettes/OvZoomPalette.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char *const buttonStyle = "QPushButton { color: white; background-color: transparent; border: none; "
                                "font-family: Calibri; font-weight: bold; font-size: 20px }";
const QSize resetIconSize(42, 42);
// How long a zoom of about 1 is shown before the palette goes.
constexpr int hideDelayMilliseconds = 500;

} // namespace

OvZoomPalette::OvZoomPalette(QWidget *parent, OvBoardController *board)
    : OvFloatingPalette(Qt::BottomRightCorner, parent)
    , mBoardController(board ? board : OvApplication::boardController)
    , mZoomButton(new QPushButton(this))
    , mResetButton(new QPushButton(this))
{
    auto *layout = new QVBoxLayout(this);

    mZoomButton->setStyleSheet(QLatin1String(buttonStyle));
    mZoomButton->setFocusPolicy(Qt::NoFocus);
    connect(mZoomButton, &QPushButton::clicked, this, &OvZoomPalette::showHideExtraButton);
    if (mBoardController) {
        connect(mBoardController, &OvBoardController::zoomChanged, this, &OvZoomPalette::refreshPalette);
        connect(mBoardController, &OvBoardController::activeSceneChanged, this, &OvZoomPalette::refreshPalette);
    }

    mResetButton->setStyleSheet(QLatin1String(buttonStyle));
    mResetButton->setFocusPolicy(Qt::NoFocus);
    mResetButton->setIcon(QIcon(QStringLiteral(":/images/stylusPalette/restoreZoom.png")));
    mResetButton->setIconSize(resetIconSize);
    connect(mResetButton, &QPushButton::clicked, this, &OvZoomPalette::goHundred);

    layout->setContentsMargins(radius() + 15, 4, radius() + 15, 4);
    layout->addWidget(mResetButton);
    layout->addWidget(mZoomButton);

    // This is the guarded hide(): near 1 it hides the palette at once, while at a zoom of 2 it
    // does nothing and refreshPalette shows the palette.
    hide();
    refreshPalette();
}

QString OvZoomPalette::zoomText() const
{
    return mZoomButton->text();
}

bool OvZoomPalette::isZoomNearOne() const
{
    const qreal zoom = mBoardController ? mBoardController->currentZoom() : 1.0;
    // Both bounds are exclusive: 1.05 is near one, 1.2 is not.
    return zoom > 0.9 && zoom < 1.1;
}

void OvZoomPalette::refreshPalette()
{
    const bool nearOne = isZoomNearOne();
    // Near one the text is a plain 1.0; a zoom of 0.93 would otherwise read "0.9 x". Further off
    // the zoom is rounded to one decimal, so 2.46 reads "2.5 x".
    const qreal zoom = nearOne || !mBoardController ? 1.0 : mBoardController->currentZoom();
    mZoomButton->setText(tr("%1 x").arg(zoom, 0, 'f', 1));
    adjustSizeAndPosition(true, false);
    if (nearOne) {
        // Checked again when it fires: a zoom in the meantime keeps the palette.
        QTimer::singleShot(hideDelayMilliseconds, this, &OvZoomPalette::hide);
    } else {
        show();
        raise();
    }
}

void OvZoomPalette::hide()
{
    if (isZoomNearOne())
        OvFloatingPalette::hide();
}

void OvZoomPalette::showHideExtraButton()
{
    // A flag of its own is kept because isVisible() is also false for the button whenever the
    // whole palette is hidden.
    if (mIsResetButtonShown) {
        mResetButton->hide();
        mIsResetButtonShown = false;
        adjustSizeAndPosition(false, false);
    } else {
        mResetButton->show();
        mIsResetButtonShown = true;
        adjustSizeAndPosition(true, false);
    }
}

void OvZoomPalette::goHundred()
{
    // The text is not touched here; it changes when the board emits zoomChanged.
    if (mBoardController)
        mBoardController->zoomRestore();
}
