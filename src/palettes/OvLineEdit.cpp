#include "palettes/OvLineEdit.h"

OvLineEdit::OvLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}
