#include "palettes/OvDocumentToolsPalette.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "mainwindow/OvMainWindow.h"

#include <QLayout>
#include <QPainter>
#include <QTransform>

OvDocumentToolsPalette::OvDocumentToolsPalette(QWidget *parent)
    : OvActionPalette(Qt::TopRightCorner, parent, Qt::Vertical)
{
    setObjectName(QStringLiteral("DocumentToolsPalette"));
    QList<QAction *> actions;
    if (OvPlatformUtils::hasVirtualKeyboard())
        actions << OvApplication::mainWindow->actionVirtualKeyboard;
    setActions(actions);
    setButtonIconSize(QSize(50, 50));
    adjustSizeAndPosition(true, true);
}

void OvDocumentToolsPalette::updateMargins()
{
    const int b = border();
    if (QLayout *box = layout())
        box->setContentsMargins(b + 3, b + 23, b - 6, b - 6);
    update();
}

void OvDocumentToolsPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundBrush());
    painter.drawRoundedRect(panelRect(), radius(), radius());

    const QPixmap dots = QPixmap(QStringLiteral(":/images/stylusPalette/dots.png")).transformed(QTransform().rotate(90));
    painter.drawPixmap(width() / 2 - dots.width() / 2, 18 - dots.height() / 2, dots);
}
