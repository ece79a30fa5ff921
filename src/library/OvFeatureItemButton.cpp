/*
 * Gives a push button its object name and a style sheet of its own: grey fill, bold left-aligned
 * text.
 */
#include "library/OvFeatureItemButton.h"

OvFeatureItemButton::OvFeatureItemButton(QWidget *parent, const char *name)
    : QPushButton(parent)
{
    setObjectName(QLatin1String(name));
    setStyleSheet(QStringLiteral("background-color : #DDDDDD; color : #555555; border-radius : 2px; padding : 4px; "
                                 "font-weight : bold; font-size : 12px; text-align : left;"));
}
