/*
 * Builds the widget tree of one brush page inside a QFrame supplied by the caller and keeps a
 * pointer to each part in the form's public members. The helpers in the unnamed namespace create
 * uniformly configured widgets, which setupUi then places in nested layouts under one outer grid.
 * Texts stay blank while the tree is built; retranslateUi fills them in at the end and can be
 * called again later without touching slider or check box state.
 */
#include "preferences/Ui_brushProperties.h"

#include "palettes/OvCircleFrame.h"
#include "palettes/OvColorPicker.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// With NoFrame the shadow setting draws nothing, so the result is an invisible container that
// exists to carry a layout. The parent widget owns it.
QFrame *plainFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// The 32 by 32 size is only a lower bound; a layout may still give the picker more room.
OvColorPicker *colorPicker(QWidget *parent, const char *name)
{
    auto *picker = new OvColorPicker(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setMinimumSize(QSize(32, 32));
    picker->setFrameShape(QFrame::StyledPanel);
    picker->setFrameShadow(QFrame::Raised);
    return picker;
}

// The three width sliders share this range, which keeps their values comparable. A new QSlider
// stands at 0, and raising the minimum to 5 pulls the value up with it, so a slider that gets no
// setValue starts at 5.
QSlider *widthSlider(QWidget *parent, const char *name)
{
    auto *slider = new QSlider(parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setMinimum(5);
    slider->setMaximum(500);
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksAbove);
    slider->setTickInterval(100);
    return slider;
}

OvCircleFrame *widthPreview(QWidget *parent, const char *name)
{
    auto *preview = new OvCircleFrame(parent);
    preview->setObjectName(QString::fromLatin1(name));
    // Fixed in both directions stops a layout from stretching the preview past its size hint, and
    // the minimum size set below keeps it from falling under 60 by 60. The stretch factors still
    // count when the grid shares out spare space.
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHorizontalStretch(60);
    policy.setVerticalStretch(60);
    preview->setSizePolicy(policy);
    preview->setMinimumSize(QSize(60, 60));
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setFrameShadow(QFrame::Raised);
    return preview;
}

// The label has no text yet; retranslateUi supplies it, so a label added to the form needs a line
// there as well.
QLabel *label(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// Must run before any member is used, since it is what fills the pointers. The outer grid has
// three columns: row 0 is a top gap, row 1 the colour rows, row 2 opacity, row 3 a stretching gap,
// row 4 the line widths and row 5 the pressure box.
void Ui_brushProperties::setupUi(QFrame *brushProperties)
{
    // A name the caller has already given to the frame is kept.
    if (brushProperties->objectName().isEmpty())
        brushProperties->setObjectName(QStringLiteral("brushProperties"));
    brushProperties->resize(605, 808);
    brushProperties->setFrameShape(QFrame::NoFrame);
    brushProperties->setFrameShadow(QFrame::Plain);

    gridLayout = new QGridLayout(brushProperties);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // This gap has a Fixed vertical policy and stays 40 high, whereas verticalSpacerMiddle in row
    // 3 is Expanding and takes up the spare height between the opacity row and the line widths.
    verticalSpacerTop = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed);
    gridLayout->addItem(verticalSpacerTop, 0, 1, 1, 1);
    // Together with horizontalSpacerRight in column 2 this zero-width but expanding spacer keeps
    // the colour frame centred in column 1. Spacers have no parent object; the layout owns them
    // once they are added.
    horizontalSpacerLeft = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(horizontalSpacerLeft, 1, 0, 1, 1);

    colorFrame = plainFrame(brushProperties, "colorFrame");
    verticalLayout = new QVBoxLayout(colorFrame);
    verticalLayout->setSpacing(0);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    lightBackgroundFrame = plainFrame(colorFrame, "lightBackgroundFrame");
    lightBackgroundLayout = new QHBoxLayout(lightBackgroundFrame);
    lightBackgroundLayout->setObjectName(QStringLiteral("lightBackgroundLayout"));
    lightBackgroundLabel = label(lightBackgroundFrame, "lightBackgroundLabel");
    lightBackgroundLabel->setEnabled(true);
    lightBackgroundLayout->addWidget(lightBackgroundLabel);
    // The expanding spacer between label and picker pushes the label to the left edge and the
    // picker to the right one. The dark row below is built in the same way, so the two pickers
    // line up.
    lightBackgroundSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    lightBackgroundLayout->addItem(lightBackgroundSpacer);
    lightBackgroundColorPicker0 = colorPicker(lightBackgroundFrame, "lightBackgroundColorPicker0");
    lightBackgroundLayout->addWidget(lightBackgroundColorPicker0);
    verticalLayout->addWidget(lightBackgroundFrame);

    darkBackgroundFrame = plainFrame(colorFrame, "darkBackgroundFrame");
    darkBackgroundLayout = new QHBoxLayout(darkBackgroundFrame);
    darkBackgroundLayout->setObjectName(QStringLiteral("darkBackgroundLayout"));
    darkBackgroundLabel = label(darkBackgroundFrame, "darkBackgroundLabel");
    darkBackgroundLabel->setEnabled(true);
    darkBackgroundLayout->addWidget(darkBackgroundLabel);
    darkBackgroundSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    darkBackgroundLayout->addItem(darkBackgroundSpacer);
    darkBackgroundColorPicker0 = colorPicker(darkBackgroundFrame, "darkBackgroundColorPicker0");
    darkBackgroundLayout->addWidget(darkBackgroundColorPicker0);
    verticalLayout->addWidget(darkBackgroundFrame);
    gridLayout->addWidget(colorFrame, 1, 1, 1, 1);

    horizontalSpacerRight = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(horizontalSpacerRight, 1, 2, 1, 1);

    opacityFrame = plainFrame(brushProperties, "opacityFrame");
    horizontalLayout = new QHBoxLayout(opacityFrame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    opacitySpacerLeft = new QSpacerItem(154, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(opacitySpacerLeft);
    opacityLabel = label(opacityFrame, "opacityLabel");
    horizontalLayout->addWidget(opacityLabel);
    opacitySlider = new QSlider(opacityFrame);
    opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    // The range comes before the value because setValue clamps to the current range. With 20 to
    // 100 and an interval of 20 the ticks fall on 20, 40, 60, 80 and 100, and the starting value
    // 50 lies between two of them.
    opacitySlider->setMinimum(20);
    opacitySlider->setMaximum(100);
    opacitySlider->setValue(50);
    opacitySlider->setOrientation(Qt::Horizontal);
    opacitySlider->setTickPosition(QSlider::TicksAbove);
    opacitySlider->setTickInterval(20);
    horizontalLayout->addWidget(opacitySlider);
    opacitySpacerRight = new QSpacerItem(156, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(opacitySpacerRight);
    // Starts in column 0 and spans all three columns, so the row uses the full page width instead
    // of the centre column alone.
    gridLayout->addWidget(opacityFrame, 2, 0, 1, 3);

    verticalSpacerMiddle = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacerMiddle, 3, 1, 1, 1);

    lineWidthGroupBox = new QGroupBox(brushProperties);
    lineWidthGroupBox->setObjectName(QStringLiteral("lineWidthGroupBox"));
    lineWidthGroupBox->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred));
    gridLayout_2 = new QGridLayout(lineWidthGroupBox);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    // Columns of this inner grid are label, gap, slider, gap, preview, and rows 1 to 3 are fine,
    // medium and strong. The row and column arguments decide the place, not the order of the
    // calls, which is why fineLabel can be added last.
    lineWidthSpacerLeft = new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    gridLayout_2->addItem(lineWidthSpacerLeft, 1, 1, 1, 1);
    lineWidthSpacerRight = new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    gridLayout_2->addItem(lineWidthSpacerRight, 1, 3, 1, 1);
    fineSlider = widthSlider(lineWidthGroupBox, "fineSlider");
    fineSlider->setValue(5);
    gridLayout_2->addWidget(fineSlider, 1, 2, 1, 1);
    mediumLabel = label(lineWidthGroupBox, "mediumLabel");
    gridLayout_2->addWidget(mediumLabel, 2, 0, 1, 1);
    mediumSlider = widthSlider(lineWidthGroupBox, "mediumSlider");
    gridLayout_2->addWidget(mediumSlider, 2, 2, 1, 1);
    strongLabel = label(lineWidthGroupBox, "strongLabel");
    gridLayout_2->addWidget(strongLabel, 3, 0, 1, 1);
    strongSlider = widthSlider(lineWidthGroupBox, "strongSlider");
    gridLayout_2->addWidget(strongSlider, 3, 2, 1, 1);
    fineDisplayFrame = widthPreview(lineWidthGroupBox, "fineDisplayFrame");
    gridLayout_2->addWidget(fineDisplayFrame, 1, 4, 1, 1);
    mediumDisplayFrame = widthPreview(lineWidthGroupBox, "mediumDisplayFrame");
    gridLayout_2->addWidget(mediumDisplayFrame, 2, 4, 1, 1);
    strongDisplayFrame = widthPreview(lineWidthGroupBox, "strongDisplayFrame");
    gridLayout_2->addWidget(strongDisplayFrame, 3, 4, 1, 1);
    fineLabel = label(lineWidthGroupBox, "fineLabel");
    gridLayout_2->addWidget(fineLabel, 1, 0, 1, 1);
    gridLayout->addWidget(lineWidthGroupBox, 4, 0, 1, 3);

    pressureFrame = plainFrame(brushProperties, "pressureFrame");
    horizontalLayout_4 = new QHBoxLayout(pressureFrame);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    pressureSpacerLeft = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_4->addItem(pressureSpacerLeft);
    pressureSensitiveCheckBox = new QCheckBox(pressureFrame);
    pressureSensitiveCheckBox->setObjectName(QStringLiteral("pressureSensitiveCheckBox"));
    pressureSensitiveCheckBox->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    horizontalLayout_4->addWidget(pressureSensitiveCheckBox);
    pressureSpacerRight = new QSpacerItem(198, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_4->addItem(pressureSpacerRight);
    gridLayout->addWidget(pressureFrame, 5, 0, 1, 3);

    // Dereferences the labels, the group box and the check box, so it can only run once all of
    // them exist.
    retranslateUi(brushProperties);
    // Connects slots of the passed frame named on_objectName_signal to its child objects, which is
    // why the object names must be set before this point. Renaming an object silently breaks such
    // a connection.
    QMetaObject::connectSlotsByName(brushProperties);
}

// Looks up each text by the context "brushProperties" plus the source string; without a matching
// translation the source string itself is shown. Changing either one detaches the existing
// translations.
void Ui_brushProperties::retranslateUi(QFrame *brushProperties)
{
    brushProperties->setWindowTitle(QString());
    lightBackgroundLabel->setText(QCoreApplication::translate("brushProperties", "On Light Background"));
    // The markup is part of the lookup key, so a translation has to carry the white colour too.
    // The form sets no dark fill behind this label.
    darkBackgroundLabel->setText(QCoreApplication::translate(
        "brushProperties",
        "<html><head/><body><p><span style=\" color:#ffffff;\">On Dark Background</span></p></body></html>"));
    opacityLabel->setText(QCoreApplication::translate("brushProperties", "Opacity"));
    lineWidthGroupBox->setTitle(QCoreApplication::translate("brushProperties", "Line Width"));
    mediumLabel->setText(QCoreApplication::translate("brushProperties", "Medium"));
    strongLabel->setText(QCoreApplication::translate("brushProperties", "Strong"));
    fineLabel->setText(QCoreApplication::translate("brushProperties", "Fine"));
    pressureSensitiveCheckBox->setText(QCoreApplication::translate("brushProperties", "Pen is Pressure Sensitive"));
}
