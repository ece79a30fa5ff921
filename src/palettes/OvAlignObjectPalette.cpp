#include "palettes/OvAlignObjectPalette.h"

#include "palettes/OvSelectionAligner.h"

OvAlignObjectPalette::OvAlignObjectPalette(QWidget *parent)
    : QWidget(parent)
    , mAligner(new OvSelectionAligner(this))
{
}

void OvAlignObjectPalette::onBtnAlignToLeft()
{
    mAligner->alignLeft();
}

void OvAlignObjectPalette::onBtnAlignToRight()
{
    mAligner->alignRight();
}

void OvAlignObjectPalette::onBtnAlignToTop()
{
    mAligner->alignTop();
}

void OvAlignObjectPalette::onBtnAlignToBottom()
{
    mAligner->alignBottom();
}

void OvAlignObjectPalette::onBtnAlignVerticalCenter()
{
    mAligner->alignVerticalCenter();
}

void OvAlignObjectPalette::onBtnAlignHorizontalCenter()
{
    mAligner->alignHorizontalCenter();
}
