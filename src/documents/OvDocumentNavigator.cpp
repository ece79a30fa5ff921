#include "documents/OvDocumentNavigator.h"

OvDocumentNavigator::OvDocumentNavigator(QWidget *parent)
    : QGraphicsView(parent)
{
}

void OvDocumentNavigator::generateThumbnails(OvDocumentContainer *source)
{
    Q_UNUSED(source);
}
