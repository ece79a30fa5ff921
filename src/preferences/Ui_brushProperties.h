/*
 * Declares the handles to one brush page: public pointers to its widgets, layouts and spacers,
 * which are null until setupUi has built the page inside a frame. Code using the form then reaches
 * the controls directly through these members. The Qt parents and layouts own the objects, so the
 * pointers dangle once the frame is destroyed, and this class frees nothing.
 */
#pragma once

// Forward declarations are enough for pointer members; code that calls into a control has to
// include that control's own header.
class OvCircleFrame;
class OvColorPicker;
class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QSpacerItem;
class QVBoxLayout;

// The form of a pen or marker page of the preferences: per page background a
// row of the split users' colour pickers, the opacity slider, the three line
// widths with their previews and the pressure check box.
class Ui_brushProperties
{
public:
    QGridLayout *gridLayout = nullptr;
    QSpacerItem *verticalSpacerTop = nullptr;
    QSpacerItem *horizontalSpacerLeft = nullptr;
    QFrame *colorFrame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *lightBackgroundFrame = nullptr;
    QHBoxLayout *lightBackgroundLayout = nullptr;
    QLabel *lightBackgroundLabel = nullptr;
    QSpacerItem *lightBackgroundSpacer = nullptr;
    OvColorPicker *lightBackgroundColorPicker0 = nullptr;
    QFrame *darkBackgroundFrame = nullptr;
    QHBoxLayout *darkBackgroundLayout = nullptr;
    QLabel *darkBackgroundLabel = nullptr;
    QSpacerItem *darkBackgroundSpacer = nullptr;
    OvColorPicker *darkBackgroundColorPicker0 = nullptr;
    QSpacerItem *horizontalSpacerRight = nullptr;
    QFrame *opacityFrame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QSpacerItem *opacitySpacerLeft = nullptr;
    QLabel *opacityLabel = nullptr;
    QSlider *opacitySlider = nullptr;
    QSpacerItem *opacitySpacerRight = nullptr;
    QSpacerItem *verticalSpacerMiddle = nullptr;
    QGroupBox *lineWidthGroupBox = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QSpacerItem *lineWidthSpacerLeft = nullptr;
    QSpacerItem *lineWidthSpacerRight = nullptr;
    QSlider *fineSlider = nullptr;
    QLabel *mediumLabel = nullptr;
    QSlider *mediumSlider = nullptr;
    QLabel *strongLabel = nullptr;
    QSlider *strongSlider = nullptr;
    OvCircleFrame *fineDisplayFrame = nullptr;
    OvCircleFrame *mediumDisplayFrame = nullptr;
    OvCircleFrame *strongDisplayFrame = nullptr;
    QLabel *fineLabel = nullptr;
    QFrame *pressureFrame = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QSpacerItem *pressureSpacerLeft = nullptr;
    QCheckBox *pressureSensitiveCheckBox = nullptr;
    QSpacerItem *pressureSpacerRight = nullptr;

    // Call once per form object; a second call would overwrite the pointers with a new set of
    // widgets.
    void setupUi(QFrame *brushProperties);
    // Needs setupUi to have run, because it writes through the pointers without testing them.
    void retranslateUi(QFrame *brushProperties);
};

namespace Ui {
// Adds nothing to the base and merely makes the form available as Ui::brushProperties, the naming
// scheme Qt code expects.
class brushProperties : public Ui_brushProperties
{
};
} // namespace Ui
