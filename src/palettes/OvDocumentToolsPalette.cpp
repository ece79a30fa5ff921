/*
 * Gathers the keyboard action if the platform offers one and hands the list, possibly empty, to
 * the base palette. Sizing comes last, once the buttons and their icon size are set. Margins and
 * painting use the same vertical grip.
 */
#include "palettes/OvDocumentToolsPalette.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "mainwindow/OvMainWindow.h"

#include <QLayout>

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
    setGripMargins(Qt::Vertical);
}

void OvDocumentToolsPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    paintWithGrip(Qt::Vertical);
}
