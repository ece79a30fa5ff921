/*
 * Shows a local HTML page of hints in a floating palette, with a check box that stores whether the
 * hints are enabled. The constructor reads that setting and, when it is off, hides the palette and
 * builds none of its contents. Otherwise the page gets a script object, which is added again
 * whenever the page's window object is cleared. The close picture is painted rather than a button,
 * so its clicks are recognised by position.
 */
#include "palettes/OvStartupHintsPalette.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvWidgetOlvaneAPI.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebView>

namespace {
const QString closePicturePath = QStringLiteral(":/images/close.svg");
constexpr int closeSize = 26;
}

OvStartupHintsPalette::OvStartupHintsPalette(QWidget *parent)
    : OvFloatingPalette(Qt::TopRightCorner, parent)
{
    setObjectName(QStringLiteral("OvStartupHintsPalette"));
    if (!OvSettings::settings()->appEnableStartupHints->get().toBool()) {
        hide();
        return;
    }
    setFixedSize(700, 450);
    auto *layout = new QVBoxLayout(this);
    // The top margin of 28 keeps the web view clear of the 26-pixel close square, whose clicks the
    // child widget would otherwise receive.
    layout->setContentsMargins(10, 28, 10, 10);

    mApi = new OvWidgetOlvaneAPI(nullptr, this);
    mWebView = new QWebView(this);
    mWebView->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("pelorin"), mApi);
    connect(mWebView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &OvStartupHintsPalette::javaScriptWindowObjectCleared);
    // The load comes after the connection, so that a clearing of the window object during it
    // already reaches the slot.
    mWebView->load(QUrl::fromLocalFile(OvSettings::applicationStartupHintsDirectory() + QStringLiteral("/index.html")));
    mWebView->setAcceptDrops(false);
    layout->addWidget(mWebView);

    auto *buttonRow = new QHBoxLayout();
    buttonRow->addStretch();
    mShowNextTime = new QCheckBox(tr("Visible next time"), this);
    // Set before the signal is connected, so the initial state does not write to the settings.
    mShowNextTime->setChecked(true);
    connect(mShowNextTime, &QCheckBox::stateChanged, this, &OvStartupHintsPalette::onShowNextTimeStateChanged);
    buttonRow->addWidget(mShowNextTime);
    layout->addLayout(buttonRow);
}

int OvStartupHintsPalette::border() const
{
    return 40;
}

void OvStartupHintsPalette::javaScriptWindowObjectCleared()
{
    mWebView->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("pelorin"), mApi);
}

void OvStartupHintsPalette::onShowNextTimeStateChanged(int state)
{
    OvSettings::settings()->appEnableStartupHints->set(state == Qt::Checked);
}

void OvStartupHintsPalette::showEvent(QShowEvent *event)
{
    OvFloatingPalette::showEvent(event);
    adjustSizeAndPosition(true, true);
    // This replaces the position chosen just above: centred across, with a fifth of the free
    // height on top. In a parent 1700 by 1100, a palette of 700 by 450 lands at 500, 130.
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 5);
}

void OvStartupHintsPalette::paintEvent(QPaintEvent *event)
{
    OvFloatingPalette::paintEvent(event);
    QPainter painter(this);
    // Painted after the base class, so that its background does not cover the picture.
    painter.drawPixmap(0, 0, QPixmap(closePicturePath));
}

void OvStartupHintsPalette::mouseReleaseEvent(QMouseEvent *event)
{
    if (QRect(0, 0, closeSize, closeSize).contains(event->pos())) {
        event->accept();
        hide();
    }
    OvFloatingPalette::mouseReleaseEvent(event);
}
