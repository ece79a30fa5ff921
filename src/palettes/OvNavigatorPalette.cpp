/*
 * Stacks the page strip over a row with the page counter and the clock, inside the dock's own
 * layout. A timer started in the constructor rewrites the clock for as long as the palette lives,
 * using a time pattern worked out once. The counter changes only through setPageNumber, which
 * takes numbers ready for display and not scene indexes.
 */
#include "palettes/OvNavigatorPalette.h"

#include "documents/OvDocumentNavigator.h"
#include "palettes/OvPageNavigationWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QTime>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

const QString pageNumberStyle = QStringLiteral(
    "QLabel { color: white; background-color: transparent; border: none; font-family: Calibri; "
    "font-weight: bold; font-size: 20px }");
const QString clockStyle = QStringLiteral(
    "QLabel {color: white; background-color: transparent; text-align: center; font-family: Calibri; "
    "font-weight: bold; font-size: 20px}");
// The clock is refreshed every second although its pattern normally has no seconds, so a new
// minute appears about a second late at most.
constexpr int clockInterval = 1000;

} // namespace

OvNavigatorPalette::OvNavigatorPalette(QWidget *parent, const char *name)
    : OvDockPalette(Left, parent, name)
    , mNavigator(nullptr)
    , mLayout(new QVBoxLayout)
    , mCounterRow(new QHBoxLayout)
    , mPageNumberLabel(new QLabel(this))
    , mClockLabel(new QLabel(this))
    , mTimerId(0)
{
    // The dock's own layout holds its page stack; the strip and the counter
    // go into a layout of their own below it.
    layout()->addItem(mLayout);
    // The right margin is wider by two borders, which keeps the strip and the counter clear of
    // that edge.
    mLayout->setContentsMargins(customMargin(), customMargin(), customMargin() + 2 * border(), customMargin());

    mNavigator = new OvDocumentNavigator(this, "documentNavigator");
    mNavigator->setStyleSheet(QStringLiteral("background-color : transparent;"));
    mLayout->addWidget(mNavigator, 1);

    mLayout->addLayout(mCounterRow);
    mPageNumberLabel->setStyleSheet(pageNumberStyle);
    setPageNumber(0, 0);
    mPageNumberLabel->setAlignment(Qt::AlignHCenter);
    mCounterRow->addWidget(mPageNumberLabel);

    mClockLabel->setStyleSheet(clockStyle);
    // The pattern is shared with the page navigation widget; it is read once, so a later change of
    // the system's time format does not reach it.
    mTimeFormat = OvPageNavigationWidget::clockFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
    mClockLabel->setAlignment(Qt::AlignHCenter);
    mClockLabel->setText(QLocale::system().toString(QTime::currentTime(), mTimeFormat));
    mCounterRow->addWidget(mClockLabel);

    mTimerId = startTimer(clockInterval);
}

OvNavigatorPalette::~OvNavigatorPalette()
{
    killTimer(mTimerId);
}

void OvNavigatorPalette::setPageNumber(int current, int total)
{
    mPageNumberLabel->setText(QStringLiteral("%1 / %2").arg(current).arg(total));
}

void OvNavigatorPalette::resizeEvent(QResizeEvent *event)
{
    OvDockPalette::resizeEvent(event);
    // The strip's minimum follows the palette's height less a border at top and bottom: 600 high
    // with a border of 5 gives 590.
    mNavigator->setMinimumHeight(height() - 2 * border());
}

void OvNavigatorPalette::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == mTimerId && mClockLabel)
        mClockLabel->setText(QLocale::system().toString(QTime::currentTime(), mTimeFormat));
}
