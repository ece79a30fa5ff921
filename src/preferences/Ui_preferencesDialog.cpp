/*
 * Builds the whole preferences window: a version line, a tab widget with nine pages and a button
 * row. setupUi creates the outer frame and the tab widget, then calls one setup method per page;
 * these append their page to mainTabWidget, so the order of the calls fixes the tab indices. Small
 * helpers create named, uniformly configured widgets, and licence and credit texts come from
 * embedded resources through resourceText. Tab titles and most captions stay blank until
 * retranslateUi writes them, which therefore runs after all pages exist.
 */
#include "preferences/Ui_preferencesDialog.h"

#include "palettes/OvColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Fixes the translation context so that callers pass only the source text. If no translation is
// found, the source text comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("preferencesDialog", text);
}

// Returns the pointer with its exact type, so creating, naming and storing an object fit in one
// expression without a cast. The names matter beyond debugging, since connectSlotsByName finds
// child objects by them.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// NoFrame leaves nothing for the raised shadow to draw, so this is an invisible grouping widget.
QFrame *plainFrame(QWidget *parent, const char *name)
{
    auto *frame = named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Replaces the group box's whole size policy, which also means its stretch factors are zero.
QGroupBox *sizedGroupBox(QWidget *parent, const char *name, QSizePolicy::Policy horizontal,
                    QSizePolicy::Policy vertical)
{
    auto *box = named(new QGroupBox(parent), name);
    box->setSizePolicy(QSizePolicy(horizontal, vertical));
    return box;
}

// The width is a size hint for the layout to start from. Expanding lets the gap take spare width,
// Preferred lets it grow or shrink without claiming space, and Fixed holds it at exactly that
// width. The result has no owner until it is added to a layout.
QSpacerItem *horizontalGap(QSizePolicy::Policy policy = QSizePolicy::Expanding, int width = 40)
{
    return new QSpacerItem(width, 20, policy, QSizePolicy::Minimum);
}

// Always expanding in height, so several of these in one column share the spare space between
// them.
QSpacerItem *verticalGap(int height = 40)
{
    return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// A fixed licence panel: its text can be selected and copied, never edited
// nor replaced by a drop.
QPlainTextEdit *licencePanel(QWidget *parent, const char *name, const QString &text)
{
    auto *panel = named(new QPlainTextEdit(parent), name);
    panel->setAcceptDrops(false);
    // A widget's own style sheet takes precedence over a text colour inherited from a parent's, so
    // the text stays black.
    panel->setStyleSheet(QStringLiteral("color: black"));
    panel->setUndoRedoEnabled(false);
    panel->setReadOnly(true);
    // Must follow setReadOnly, which installs interaction flags of its own; in the reverse order
    // selecting text with the keyboard would be lost.
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    panel->setPlainText(text);
    return panel;
}

// Builds one licence tab whose panel fills the page through a layout. The layout and panel
// pointers are handed back through the reference parameters, so the caller passes the members to
// be filled. The returned page is what retranslateUi later gives to indexOf to find the tab.
QWidget *licenceSubPage(QTabWidget *tabs, const char *name, QHBoxLayout *&layout, const char *layoutName,
                        QPlainTextEdit *&panel, const char *panelName, const QString &text)
{
    // Created without a parent because addTab below puts the page under the tab widget, which then
    // owns it.
    auto *page = named(new QWidget(), name);
    layout = named(new QHBoxLayout(page), layoutName);
    panel = licencePanel(page, panelName, text);
    layout->addWidget(panel);
    tabs->addTab(page, QString());
    return page;
}

// Builds label, gap and colour picker from left to right, the same pattern for light and dark
// backgrounds. The four pointers passed by reference are overwritten with the new objects; the row
// frame itself is the return value. The label stays empty until retranslateUi runs.
QFrame *crossColorRow(QWidget *parent, const char *frameName, QHBoxLayout *&layout, const char *layoutName,
                      QLabel *&label, const char *labelName, QSpacerItem *&gap, OvColorPicker *&picker,
                      const char *pickerName)
{
    QFrame *row = plainFrame(parent, frameName);
    layout = named(new QHBoxLayout(row), layoutName);
    label = named(new QLabel(row), labelName);
    layout->addWidget(label);
    gap = horizontalGap();
    layout->addItem(gap);
    picker = named(new OvColorPicker(row), pickerName);
    picker->setMinimumSize(QSize(32, 32));
    picker->setFrameShape(QFrame::StyledPanel);
    picker->setFrameShadow(QFrame::Raised);
    layout->addWidget(picker);
    return row;
}

// Holds just two expanding spacers and no control. The row still takes up height, because each
// spacer asks for at least 20 pixels, plus the margins of the layout.
QFrame *emptyOpacityRow(QWidget *parent, const char *frameName, QHBoxLayout *&layout, const char *layoutName,
                        QSpacerItem *&left, QSpacerItem *&right)
{
    QFrame *row = plainFrame(parent, frameName);
    layout = named(new QHBoxLayout(row), layoutName);
    left = horizontalGap(QSizePolicy::Expanding, 154);
    layout->addItem(left);
    right = horizontalGap(QSizePolicy::Expanding, 156);
    layout->addItem(right);
    return row;
}

QLabel *noticeLabel(QWidget *parent, const char *name)
{
    auto *label = named(new QLabel(parent), name);
    // The label is placed by hand and not by a layout: it covers x 10 to 831 and y 10 to 41 of its
    // parent and does not follow when the parent is resized. The size policy below would take
    // effect only inside a layout.
    label->setGeometry(QRect(10, 10, 821, 31));
    label->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred));
    QFont font;
    font.setPointSize(11);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// For check boxes on pages without a layout; the geometry is relative to the parent and stays as
// given when the window changes size.
QCheckBox *fixedCheckBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = named(new QCheckBox(parent), name);
    box->setGeometry(geometry);
    box->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    return box;
}

} // namespace

// Reads an embedded file as UTF-8 text, for instance ":/preferences/GPL-3" for the name "GPL-3". A
// resource that can't be opened yields a null string and no message, so a misspelt name or an
// entry missing from the resource list shows up only as an empty panel or a missing part of one.
QString Ui_preferencesDialog::resourceText(const QString &name)
{
    QFile file(QStringLiteral(":/preferences/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Must run before any member is used. The order inside matters: the tab widget has to exist before
// the page methods add to it, and tab order, texts and current indices can be set only after the
// pages are in place.
void Ui_preferencesDialog::setupUi(QDialog *preferencesDialog)
{
    // Keeps a name that the caller has already set on the dialog.
    if (preferencesDialog->objectName().isEmpty())
        preferencesDialog->setObjectName(QStringLiteral("preferencesDialog"));
    preferencesDialog->resize(877, 734);
    // Passing the dialog to the constructor makes this its main layout. Row 0 takes the version
    // line, row 1 the tabs and row 3 the buttons; row 2 stays empty.
    gridLayout = named(new QGridLayout(preferencesDialog), "gridLayout");

    frame = plainFrame(preferencesDialog, "frame");
    horizontalLayout_2 = named(new QHBoxLayout(frame), "horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    defaultSettingsButton = named(new QPushButton(frame), "defaultSettingsButton");
    horizontalLayout_2->addWidget(defaultSettingsButton);
    // Pushes the default settings button to the left edge and the close button to the right one.
    horizontalSpacer = horizontalGap();
    horizontalLayout_2->addItem(horizontalSpacer);
    // Created without a parent; addLayout further down attaches it to horizontalLayout_2, which
    // then owns it.
    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    closeButton = named(new QPushButton(frame), "closeButton");
    // As the default button it is triggered by Enter when no other button in the dialog takes the
    // key.
    closeButton->setDefault(true);
    horizontalLayout->addWidget(closeButton);
    horizontalLayout_2->addLayout(horizontalLayout);
    gridLayout->addWidget(frame, 3, 0, 1, 1);

    versionLabel = named(new QLabel(preferencesDialog), "versionLabel");
    versionLabel->setStyleSheet(QString());
    gridLayout->addWidget(versionLabel, 0, 0, 1, 1);

    mainTabWidget = named(new QTabWidget(preferencesDialog), "mainTabWidget");
    mainTabWidget->setEnabled(true);
    mainTabWidget->setStyleSheet(QString());
    // These calls yield the indices 0 display, 1 grid, 2 pen, 3 marker, 4 network, 5 active shelf,
    // 6 licences, 7 about and 8 credits; setupBrushPages and setupAboutAndCreditsPages add two
    // pages each. Moving a call shifts the later indices and with them the page that
    // setCurrentIndex selects.
    setupDisplayPage();
    setupGridPage();
    setupBrushPages();
    setupNetworkPage();
    setupActiveShelfPage();
    setupLicencesPage();
    setupAboutAndCreditsPages();
    gridLayout->addWidget(mainTabWidget, 1, 0, 1, 1);

    // Each call places its second widget directly after the first in the focus chain, so the calls
    // have to follow one another as a chain. The widgets must already share one window, which
    // holds only after their pages were added to the tab widget.
    QWidget::setTabOrder(mainTabWidget, displayBrowserPageCheckBox);
    QWidget::setTabOrder(displayBrowserPageCheckBox, toolbarAtTopRadioButton);
    QWidget::setTabOrder(toolbarAtTopRadioButton, defaultSettingsButton);
    QWidget::setTabOrder(defaultSettingsButton, closeButton);

    retranslateUi(preferencesDialog);
    // Index 5 is the active shelf page, counted in the order in which the page methods ran. A page
    // inserted before it would make a different one open first.
    mainTabWidget->setCurrentIndex(5);
    // Index 6 is the last of the seven licence sub-tabs, the one setupLicencesPage builds from
    // tab.
    OpenSSLWidget->setCurrentIndex(6);
    // Comes last because it searches the dialog's children by object name and connects them to
    // matching on_name_signal slots of the dialog. Widgets created after this call would not be
    // connected.
    QMetaObject::connectSlotsByName(preferencesDialog);
}

// Stacks the group boxes from top to bottom in verticalLayout_4 with an expanding gap between
// neighbours, so spare height spreads evenly instead of collecting at the end. Inside a group, a
// leading horizontal spacer in column 0 indents the controls.
void Ui_preferencesDialog::setupDisplayPage()
{
    // Has no parent until addTab at the end of the method hands the page to mainTabWidget.
    displayTab = named(new QWidget(), "displayTab");
    verticalLayout_4 = named(new QVBoxLayout(displayTab), "verticalLayout_4");

    horizontalLayout_10 = named(new QHBoxLayout(), "horizontalLayout_10");
    languageGroupBox = sizedGroupBox(displayTab, "languageGroupBox", QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    gridLayout_3 = named(new QGridLayout(languageGroupBox), "gridLayout_3");
    languageSpacer = horizontalGap(QSizePolicy::Preferred);
    gridLayout_3->addItem(languageSpacer, 0, 0, 1, 1);
    languageVerticalLayout = named(new QVBoxLayout(), "languageVerticalLayout");
    languageVerticalLayout->setSizeConstraint(QLayout::SetFixedSize);
    languageHAlert = named(new QHBoxLayout(), "languageHAlert");
    languageLabel = named(new QLabel(languageGroupBox), "languageLabel");
    languageHAlert->addWidget(languageLabel);
    // The list stays empty here, as does that of keyboardPaletteKeyButtonSize below; only
    // startModeComboBox gets its entries from this form. The minimum width of 200 keeps the empty
    // box usable, and a height of 0 sets no lower limit.
    languageComboBox = named(new QComboBox(languageGroupBox), "languageComboBox");
    languageComboBox->setMinimumSize(QSize(200, 0));
    languageComboBox->setStyleSheet(QStringLiteral("color: black"));
    languageHAlert->addWidget(languageComboBox);
    languageComboSpacer = horizontalGap();
    languageHAlert->addItem(languageComboSpacer);
    languageVerticalLayout->addLayout(languageHAlert);
    alertHLayout = named(new QHBoxLayout(), "alertHLayout");
    // The restart notice and its quit button form a second line under the combo box. The form
    // doesn't tie them to a change of language, so they are created in the same state whatever is
    // selected.
    closeOpenPelorinAlertLabel = named(new QLabel(languageGroupBox), "closeOpenPelorinAlertLabel");
    alertHLayout->addWidget(closeOpenPelorinAlertLabel);
    quitOpenPelorinPushButton = named(new QPushButton(languageGroupBox), "quitOpenPelorinPushButton");
    quitOpenPelorinPushButton->setStyleSheet(QStringLiteral("color: black"));
    alertHLayout->addWidget(quitOpenPelorinPushButton);
    languageVerticalLayout->addLayout(alertHLayout);
    gridLayout_3->addLayout(languageVerticalLayout, 0, 2, 1, 1);
    horizontalLayout_10->addWidget(languageGroupBox);

    startupGroupBox = named(new QGroupBox(displayTab), "startupGroupBox");
    // A maximum size of 0 by 0 makes the group take no room, so neither it nor its disabled check
    // box can be seen. Both still exist, and retranslateUi writes their texts, so the pointers
    // have to stay valid.
    startupGroupBox->setMaximumSize(QSize(0, 0));
    verticalLayout_5 = named(new QVBoxLayout(startupGroupBox), "verticalLayout_5");
    gridLayout_17 = named(new QGridLayout(), "gridLayout_17");
    startupSpacer = horizontalGap(QSizePolicy::Fixed);
    gridLayout_17->addItem(startupSpacer, 1, 0, 1, 1);
    startupTipsCheckBox = named(new QCheckBox(startupGroupBox), "startupTipsCheckBox");
    startupTipsCheckBox->setEnabled(false);
    gridLayout_17->addWidget(startupTipsCheckBox, 1, 1, 1, 1);
    verticalLayout_5->addLayout(gridLayout_17);
    horizontalLayout_10->addWidget(startupGroupBox);
    verticalLayout_4->addLayout(horizontalLayout_10);

    displaySpacer1 = verticalGap();
    verticalLayout_4->addItem(displaySpacer1);

    // Both check boxes go in column 1, one above the other, between a Preferred gap on the left
    // and an Expanding one on the right, which keeps them towards the left.
    multiDisplayGroupBox = named(new QGroupBox(displayTab), "multiDisplayGroupBox");
    gridLayout_2 = named(new QGridLayout(multiDisplayGroupBox), "gridLayout_2");
    multiDisplaySpacerLeft = horizontalGap(QSizePolicy::Preferred);
    gridLayout_2->addItem(multiDisplaySpacerLeft, 0, 0, 1, 1);
    displayBrowserPageCheckBox = named(new QCheckBox(multiDisplayGroupBox), "displayBrowserPageCheckBox");
    gridLayout_2->addWidget(displayBrowserPageCheckBox, 0, 1, 1, 1);
    multiDisplaySpacerRight = horizontalGap();
    gridLayout_2->addItem(multiDisplaySpacerRight, 0, 2, 1, 1);
    swapControlAndDisplayScreensCheckBox =
        named(new QCheckBox(multiDisplayGroupBox), "swapControlAndDisplayScreensCheckBox");
    gridLayout_2->addWidget(swapControlAndDisplayScreensCheckBox, 1, 1, 1, 1);
    verticalLayout_4->addWidget(multiDisplayGroupBox);

    displaySpacer2 = verticalGap();
    verticalLayout_4->addItem(displaySpacer2);

    horizontalLayout_12 = named(new QHBoxLayout(), "horizontalLayout_12");
    toolbarGroupBox = sizedGroupBox(displayTab, "toolbarGroupBox", QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    gridLayout_9 = named(new QGridLayout(toolbarGroupBox), "gridLayout_9");
    toolbarSpacerLeft = horizontalGap();
    gridLayout_9->addItem(toolbarSpacerLeft, 0, 0, 1, 1);
    gridLayout_10 = named(new QGridLayout(), "gridLayout_10");
    // Radio buttons with the same parent exclude each other, so it is toolbarGroupBox and not the
    // layout that ties this pair together. Both start unchecked, which leaves the group without a
    // choice until code or the user makes one.
    toolbarAtTopRadioButton = named(new QRadioButton(toolbarGroupBox), "toolbarAtTopRadioButton");
    toolbarAtTopRadioButton->setChecked(false);
    gridLayout_10->addWidget(toolbarAtTopRadioButton, 0, 0, 1, 1);
    toolbarAtBottomRadioButton = named(new QRadioButton(toolbarGroupBox), "toolbarAtBottomRadioButton");
    toolbarAtBottomRadioButton->setChecked(false);
    gridLayout_10->addWidget(toolbarAtBottomRadioButton, 2, 0, 1, 1);
    gridLayout_9->addLayout(gridLayout_10, 0, 1, 1, 1);
    toolbarSpacerRight = horizontalGap();
    gridLayout_9->addItem(toolbarSpacerRight, 0, 2, 1, 1);
    toolbarDisplayTextCheckBox = named(new QCheckBox(toolbarGroupBox), "toolbarDisplayTextCheckBox");
    gridLayout_9->addWidget(toolbarDisplayTextCheckBox, 1, 1, 1, 1);
    horizontalLayout_12->addWidget(toolbarGroupBox);

    drawingPaletteGroupBox = sizedGroupBox(displayTab, "drawingPaletteGroupBox", QSizePolicy::MinimumExpanding,
                                      QSizePolicy::MinimumExpanding);
    gridLayout_21 = named(new QGridLayout(drawingPaletteGroupBox), "gridLayout_21");
    // A margin of -1 leaves that side at the style's default, so only the left margin is fixed, at
    // 12 pixels. The stylus palette group does the same to keep both columns of buttons aligned.
    gridLayout_21->setContentsMargins(12, -1, -1, -1);
    gridLayout_19 = named(new QGridLayout(), "gridLayout_19");
    dhorizontalChoice = named(new QRadioButton(drawingPaletteGroupBox), "dhorizontalChoice");
    dhorizontalChoice->setChecked(false);
    gridLayout_19->addWidget(dhorizontalChoice, 0, 0, 1, 1);
    dverticalChoice = named(new QRadioButton(drawingPaletteGroupBox), "dverticalChoice");
    // Unlike the toolbar pair, this group starts with a choice already made: vertical. The stylus
    // palette group below begins the same way.
    dverticalChoice->setChecked(true);
    gridLayout_19->addWidget(dverticalChoice, 1, 0, 1, 1);
    // Sits under the two buttons in row 2 and absorbs extra height, so the buttons stay together
    // at the top of the group.
    drawingPaletteSpacer = verticalGap();
    gridLayout_19->addItem(drawingPaletteSpacer, 2, 0, 1, 1);
    gridLayout_21->addLayout(gridLayout_19, 0, 0, 1, 1);
    horizontalLayout_12->addWidget(drawingPaletteGroupBox);

    stylusPaletteGroupBox = named(new QGroupBox(displayTab), "stylusPaletteGroupBox");
    gridLayout_14 = named(new QGridLayout(stylusPaletteGroupBox), "gridLayout_14");
    gridLayout_14->setContentsMargins(12, -1, -1, -1);
    gridLayout_5 = named(new QGridLayout(), "gridLayout_5");
    horizontalChoice = named(new QRadioButton(stylusPaletteGroupBox), "horizontalChoice");
    // A policy object is needed because the stretch factor can't be given in the QSizePolicy
    // constructor used elsewhere. The stretch of 1 gives this button's column a claim on spare
    // width.
    QSizePolicy horizontalPolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    horizontalPolicy.setHorizontalStretch(1);
    horizontalChoice->setSizePolicy(horizontalPolicy);
    horizontalChoice->setChecked(false);
    gridLayout_5->addWidget(horizontalChoice, 0, 0, 1, 1);
    verticalChoice = named(new QRadioButton(stylusPaletteGroupBox), "verticalChoice");
    verticalChoice->setChecked(true);
    gridLayout_5->addWidget(verticalChoice, 1, 0, 1, 1);
    stylusPaletteSpacer = verticalGap();
    gridLayout_5->addItem(stylusPaletteSpacer, 2, 0, 1, 1);
    gridLayout_14->addLayout(gridLayout_5, 0, 0, 1, 1);
    horizontalLayout_12->addWidget(stylusPaletteGroupBox);
    verticalLayout_4->addLayout(horizontalLayout_12);

    displaySpacer3 = verticalGap();
    verticalLayout_4->addItem(displaySpacer3);

    keyboardGroupBox = sizedGroupBox(displayTab, "keyboardGroupBox", QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    gridLayout_13 = named(new QGridLayout(keyboardGroupBox), "gridLayout_13");
    keyboardSpacer = horizontalGap(QSizePolicy::Preferred);
    gridLayout_13->addItem(keyboardSpacer, 0, 0, 1, 1);
    gridLayout_11 = named(new QGridLayout(), "gridLayout_11");
    label_2 = named(new QLabel(keyboardGroupBox), "label_2");
    gridLayout_11->addWidget(label_2, 0, 0, 1, 1);
    keyboardPaletteKeyButtonSize = named(new QComboBox(keyboardGroupBox), "keyboardPaletteKeyButtonSize");
    keyboardPaletteKeyButtonSize->setStyleSheet(QStringLiteral("color: black"));
    gridLayout_11->addWidget(keyboardPaletteKeyButtonSize, 0, 1, 1, 1);
    keyboardSizeSpacer = horizontalGap();
    gridLayout_11->addItem(keyboardSizeSpacer, 0, 2, 1, 1);
    // Spans rows 0 and 1, which is why the check box below goes into row 2; placed in row 1 it
    // would overlap this layout.
    gridLayout_13->addLayout(gridLayout_11, 0, 1, 2, 1);
    autoShowKeyboardcheckBox = named(new QCheckBox(keyboardGroupBox), "autoShowKeyboardcheckBox");
    autoShowKeyboardcheckBox->setChecked(false);
    gridLayout_13->addWidget(autoShowKeyboardcheckBox, 2, 1, 1, 1);
    verticalLayout_4->addWidget(keyboardGroupBox);

    displaySpacer4 = verticalGap();
    verticalLayout_4->addItem(displaySpacer4);

    modeGroupBox = sizedGroupBox(displayTab, "modeGroupBox", QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    gridLayout_15 = named(new QGridLayout(modeGroupBox), "gridLayout_15");
    modeSpacer = horizontalGap(QSizePolicy::Preferred);
    gridLayout_15->addItem(modeSpacer, 0, 0, 1, 1);
    gridLayout_16 = named(new QGridLayout(), "gridLayout_16");
    modeLabel = named(new QLabel(modeGroupBox), "modeLabel");
    gridLayout_16->addWidget(modeLabel, 0, 0, 1, 1);
    // The entries are put in by retranslateUi, because their captions depend on the language.
    startModeComboBox = named(new QComboBox(modeGroupBox), "startModeComboBox");
    startModeComboBox->setStyleSheet(QStringLiteral("color: black"));
    gridLayout_16->addWidget(startModeComboBox, 0, 1, 1, 1);
    startModeSpacer = horizontalGap();
    gridLayout_16->addItem(startModeSpacer, 0, 2, 1, 1);
    gridLayout_15->addLayout(gridLayout_16, 0, 1, 2, 1);
    verticalLayout_4->addWidget(modeGroupBox);

    displaySpacer5 = verticalGap();
    verticalLayout_4->addItem(displaySpacer5);

    calibrationGroupBox =
        sizedGroupBox(displayTab, "calibrationGroupBox", QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    gridLayout_25 = named(new QGridLayout(calibrationGroupBox), "gridLayout_25");
    calibrationSpacer = horizontalGap(QSizePolicy::Preferred);
    gridLayout_25->addItem(calibrationSpacer, 0, 0, 1, 1);
    gridLayout_24 = named(new QGridLayout(), "gridLayout_24");
    label_6 = named(new QLabel(calibrationGroupBox), "label_6");
    gridLayout_24->addWidget(label_6, 0, 0, 1, 1);
    // The form only creates the button; a click does nothing until a slot is connected to it.
    setCalibrationAppPushButton = named(new QPushButton(calibrationGroupBox), "setCalibrationAppPushButton");
    gridLayout_24->addWidget(setCalibrationAppPushButton, 0, 1, 1, 1);
    calibrationButtonSpacer = horizontalGap();
    gridLayout_24->addItem(calibrationButtonSpacer, 0, 2, 1, 1);
    gridLayout_25->addLayout(gridLayout_24, 0, 1, 1, 1);
    verticalLayout_4->addWidget(calibrationGroupBox);

    // The empty title is a placeholder. retranslateUi finds the tab again through the page pointer
    // and sets the caption, so a new page needs a setTabText line there.
    mainTabWidget->addTab(displayTab, QString());
}

// Places four rows in gridLayout_111: light colour in row 2, light opacity in row 3, dark colour
// in row 4 and dark opacity in row 5. The calls come in a different order, but the row numbers
// alone decide what appears where. Rows 0 and 1 are empty.
void Ui_preferencesDialog::setupGridPage()
{
    gridTab = named(new QWidget(), "gridTab");
    gridLayout_171 = named(new QGridLayout(gridTab), "gridLayout_171");
    gridFrame = plainFrame(gridTab, "gridFrame");
    gridFrame->setEnabled(true);
    gridLayout_111 = named(new QGridLayout(gridFrame), "gridLayout_111");
    // The helper assigns the layout, label, spacer and picker members through its reference
    // parameters; only the row frame comes back as the return value. Each string argument is the
    // object name for the pointer passed just before it, apart from the first, which names the
    // frame.
    crossColorLightBackgroundFrame =
        crossColorRow(gridFrame, "crossColorLightBackgroundFrame", crossColorLightBackgroundLayout,
                      "crossColorLightBackgroundLayout", crossColorLightBackgroundLabel,
                      "crossColorLightBackgroundLabel", crossColorLightBackgroundSpacer,
                      crossColorLightBackgroundColorPicker, "crossColorLightBackgroundColorPicker");
    gridLayout_111->addWidget(crossColorLightBackgroundFrame, 2, 0, 1, 1);
    darkBackgroundOpacityFrame = emptyOpacityRow(gridFrame, "darkBackgroundOpacityFrame", horizontalLayout_8,
                                                 "horizontalLayout_8", darkOpacitySpacerLeft, darkOpacitySpacerRight);
    gridLayout_111->addWidget(darkBackgroundOpacityFrame, 5, 0, 1, 1);
    crossColorDarkBackgroundFrame =
        crossColorRow(gridFrame, "crossColorDarkBackgroundFrame", crossColorDarkBackgroundLayout,
                      "crossColorDarkBackgroundLayout", crossColorDarkBackgroundLabel,
                      "crossColorDarkBackgroundLabel", crossColorDarkBackgroundSpacer,
                      crossColorDarkBackgroundColorPicker, "crossColorDarkBackgroundColorPicker");
    gridLayout_111->addWidget(crossColorDarkBackgroundFrame, 4, 0, 1, 1);
    lightBackgroundOpacityFrame = emptyOpacityRow(gridFrame, "lightBackgroundOpacityFrame", horizontalLayout_101,
                                                  "horizontalLayout_101", lightOpacitySpacerLeft,
                                                  lightOpacitySpacerRight);
    gridLayout_111->addWidget(lightBackgroundOpacityFrame, 3, 0, 1, 1);
    gridLayout_171->addWidget(gridFrame, 0, 0, 1, 1);
    // The hint of 342 and the expanding policy let this gap fill the lower part of the page and
    // hold the colour rows at the top.
    gridSpacer = verticalGap(342);
    gridLayout_171->addItem(gridSpacer, 1, 0, 1, 1);
    mainTabWidget->addTab(gridTab, QString());
}

// Adds the pen and marker pages, each with one frame that holds nothing but a notice label. The
// frames get no layout here, and the sliders and colour pickers of a brush page are not created by
// this method.
void Ui_preferencesDialog::setupBrushPages()
{
    penTab = named(new QWidget(), "penTab");
    gridLayout_4 = named(new QGridLayout(penTab), "gridLayout_4");
    penFrame = plainFrame(penTab, "penFrame");
    penFrame->setEnabled(true);
    // Placed by fixed coordinates inside penFrame, so a layout installed on that frame later would
    // not move the label unless it were added to it.
    colorpickerLabel = noticeLabel(penFrame, "colorpickerLabel");
    gridLayout_4->addWidget(penFrame, 0, 0, 1, 2);
    mainTabWidget->addTab(penTab, QString());

    markerTab = named(new QWidget(), "markerTab");
    verticalLayout = named(new QVBoxLayout(markerTab), "verticalLayout");
    markerFrame = plainFrame(markerTab, "markerFrame");
    markerFrame->setEnabled(true);
    colorpickerLabel_2 = noticeLabel(markerFrame, "colorpickerLabel_2");
    verticalLayout->addWidget(markerFrame);
    mainTabWidget->addTab(markerTab, QString());
}

// Stacks the internet group in row 0, the credentials group in row 2 and an expanding gap in row
// 3. Both groups have a Fixed vertical policy, so extra height goes to the gap and the input lines
// stay at the top.
void Ui_preferencesDialog::setupNetworkPage()
{
    networkTab = named(new QWidget(), "networkTab");
    gridLayout_6 = named(new QGridLayout(networkTab), "gridLayout_6");

    internetGroupBox = sizedGroupBox(networkTab, "internetGroupBox", QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    gridLayout_7 = named(new QGridLayout(internetGroupBox), "gridLayout_7");
    gridLayout_12 = named(new QGridLayout(), "gridLayout_12");
    webHomePage = named(new QLineEdit(internetGroupBox), "webHomePage");
    webHomePage->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    gridLayout_12->addWidget(webHomePage, 0, 1, 1, 1);
    labelHomePage = named(new QLabel(internetGroupBox), "labelHomePage");
    gridLayout_12->addWidget(labelHomePage, 0, 0, 1, 1);
    label = named(new QLabel(internetGroupBox), "label");
    gridLayout_12->addWidget(label, 1, 0, 1, 1);
    // A plain container that lets user name, caption and password share a single grid cell. Its
    // zero margins keep the fields flush with the home page line above.
    widget = named(new QWidget(internetGroupBox), "widget");
    horizontalLayout_5 = named(new QHBoxLayout(widget), "horizontalLayout_5");
    horizontalLayout_5->setSpacing(5);
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    proxyUsername = named(new QLineEdit(widget), "proxyUsername");
    horizontalLayout_5->addWidget(proxyUsername);
    label_3 = named(new QLabel(widget), "label_3");
    horizontalLayout_5->addWidget(label_3);
    proxyPassword = named(new QLineEdit(widget), "proxyPassword");
    // Masks only what is displayed; text() still returns the password as typed. Password_textEdit
    // further down works the same way.
    proxyPassword->setEchoMode(QLineEdit::Password);
    horizontalLayout_5->addWidget(proxyPassword);
    gridLayout_12->addWidget(widget, 1, 1, 1, 1);
    gridLayout_7->addLayout(gridLayout_12, 2, 0, 1, 1);
    gridLayout_6->addWidget(internetGroupBox, 0, 0, 1, 1);

    CommunityGroupBox = sizedGroupBox(networkTab, "CommunityGroupBox", QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    gridLayout_18 = named(new QGridLayout(CommunityGroupBox), "gridLayout_18");
    communitySpacer = horizontalGap(QSizePolicy::Preferred);
    gridLayout_18->addItem(communitySpacer, 2, 0, 1, 1);
    gridLayout_20 = named(new QGridLayout(), "gridLayout_20");
    label_4 = named(new QLabel(CommunityGroupBox), "label_4");
    gridLayout_20->addWidget(label_4, 0, 0, 1, 1);
    // Same arrangement as in the proxy row: two fields and a caption in one container, here next
    // to label_4 in gridLayout_20.
    widget_3 = named(new QWidget(CommunityGroupBox), "widget_3");
    horizontalLayout_11 = named(new QHBoxLayout(widget_3), "horizontalLayout_11");
    horizontalLayout_11->setSpacing(5);
    horizontalLayout_11->setContentsMargins(0, 0, 0, 0);
    Username_textBox = named(new QLineEdit(widget_3), "Username_textBox");
    Username_textBox->setEchoMode(QLineEdit::Normal);
    horizontalLayout_11->addWidget(Username_textBox);
    label_5 = named(new QLabel(widget_3), "label_5");
    horizontalLayout_11->addWidget(label_5);
    Password_textEdit = named(new QLineEdit(widget_3), "Password_textEdit");
    Password_textEdit->setEchoMode(QLineEdit::Password);
    horizontalLayout_11->addWidget(Password_textEdit);
    gridLayout_20->addWidget(widget_3, 0, 1, 1, 1);
    gridLayout_18->addLayout(gridLayout_20, 2, 1, 1, 1);
    DXCredentialsPersistenceCheckBox = named(new QCheckBox(CommunityGroupBox), "DXCredentialsPersistenceCheckBox");
    DXCredentialsPersistenceCheckBox->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed));
    // Ticked from the start, so the box counts as on for any code that reads it before setting a
    // state.
    DXCredentialsPersistenceCheckBox->setChecked(true);
    gridLayout_18->addWidget(DXCredentialsPersistenceCheckBox, 3, 1, 1, 1);
    gridLayout_6->addWidget(CommunityGroupBox, 2, 0, 1, 1);

    networkSpacer = verticalGap();
    gridLayout_6->addItem(networkSpacer, 3, 0, 1, 1);
    mainTabWidget->addTab(networkTab, QString());
}

// Lays the page out by coordinates instead of a layout, so nothing moves or grows with the window.
// The three groups cover y 10 to 90, 110 to 190 and 200 to 261; making one taller means shifting
// those below it by hand.
void Ui_preferencesDialog::setupActiveShelfPage()
{
    activeShelfTab = named(new QWidget(), "activeShelfTab");
    activeShelfGroupBox = named(new QGroupBox(activeShelfTab), "activeShelfGroupBox");
    activeShelfGroupBox->setGeometry(QRect(10, 10, 831, 80));
    isActiveShelfcheckBox = fixedCheckBox(activeShelfGroupBox, "isActiveShelfcheckBox", QRect(20, 30, 801, 18));
    activeShelfSettingsGroupBox = named(new QGroupBox(activeShelfTab), "activeShelfSettingsGroupBox");
    activeShelfSettingsGroupBox->setGeometry(QRect(10, 110, 831, 80));
    automaticSplitModeCheckBox =
        fixedCheckBox(activeShelfSettingsGroupBox, "automaticSplitModeCheckBox", QRect(20, 30, 801, 18));
    groupBox = named(new QGroupBox(activeShelfTab), "groupBox");
    groupBox->setGeometry(QRect(10, 200, 831, 61));
    // A helper widget that confines the grid of caption and port field to a fixed rectangle within
    // the group. It starts at y 20 and is 41 high, so it ends at 61, exactly the height of
    // groupBox; a taller field would be cut off.
    gridLayoutWidget = named(new QWidget(groupBox), "gridLayoutWidget");
    gridLayoutWidget->setGeometry(QRect(20, 20, 341, 41));
    gridLayout_22 = named(new QGridLayout(gridLayoutWidget), "gridLayout_22");
    gridLayout_22->setContentsMargins(0, 0, 0, 0);
    labelPortName = named(new QLabel(gridLayoutWidget), "labelPortName");
    gridLayout_22->addWidget(labelPortName, 0, 0, 1, 1);
    shelfPortName = named(new QLineEdit(gridLayoutWidget), "shelfPortName");
    gridLayout_22->addWidget(shelfPortName, 0, 1, 1, 1);
    mainTabWidget->addTab(activeShelfTab, QString());
}

// Shows a short notice above a nested tab widget with one sub-tab per licence text. The sub-tabs
// get the indices 0 to 6 in the order they are added here, and setupUi relies on that order when
// it selects index 6.
void Ui_preferencesDialog::setupLicencesPage()
{
    thirdPartyLicence = named(new QWidget(), "thirdPartyLicence");
    verticalLayout_3 = named(new QVBoxLayout(thirdPartyLicence), "verticalLayout_3");
    LicenceWarningTextBrowser = named(new QTextEdit(thirdPartyLicence), "LicenceWarningTextBrowser");
    LicenceWarningTextBrowser->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding));
    // Caps only the height, at 55 pixels; QWIDGETSIZE_MAX is Qt's value for no limit, so the width
    // is free.
    LicenceWarningTextBrowser->setMaximumSize(QSize(QWIDGETSIZE_MAX, 55));
    LicenceWarningTextBrowser->setAcceptDrops(false);
    LicenceWarningTextBrowser->setToolTip(QString());
    LicenceWarningTextBrowser->setStatusTip(QString());
    LicenceWarningTextBrowser->setStyleSheet(QStringLiteral("color: black"));
    LicenceWarningTextBrowser->setUndoRedoEnabled(false);
    LicenceWarningTextBrowser->setReadOnly(true);
    // Set after setReadOnly for the same reason as in licencePanel: the read-only switch picks its
    // own flags.
    LicenceWarningTextBrowser->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    verticalLayout_3->addWidget(LicenceWarningTextBrowser);

    OpenSSLWidget = named(new QTabWidget(thirdPartyLicence), "OpenSSLWidget");
    OpenSSLWidget->setEnabled(true);
    QSizePolicy tabsPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With a stretch of 1 against 0 for the notice above, the tab widget receives the spare height
    // of the page.
    tabsPolicy.setVerticalStretch(1);
    OpenSSLWidget->setSizePolicy(tabsPolicy);
    OpenSSLWidget->setStyleSheet(QString());
    // Read once and reused for four panels below, either appended to a short introduction or on
    // its own. If the resource is missing, those panels lose this part without any error.
    const QString gpl3 = resourceText(QStringLiteral("GPL-3"));
    // The text joins two resources with no separator, so any blank line between them has to come
    // from the end of the first file.
    OpenSSLTab = licenceSubPage(OpenSSLWidget, "OpenSSLTab", horizontalLayout_4, "horizontalLayout_4",
                                OpenSSLTextEdit, "OpenSSLTextEdit",
                                resourceText(QStringLiteral("openssl.txt")) + resourceText(QStringLiteral("Apache-2.0")));
    zlibTab = licenceSubPage(OpenSSLWidget, "zlibTab", horizontalLayout_7, "horizontalLayout_7", zlibTextEdit,
                             "zlibTextEdit", resourceText(QStringLiteral("zlib.txt")));
    XpdfTab = licenceSubPage(OpenSSLWidget, "XpdfTab", horizontalLayout_6, "horizontalLayout_6", XpdfTextEdit,
                             "XpdfTextEdit", resourceText(QStringLiteral("xpdf.txt")) + gpl3);
    QuaZIPTab = licenceSubPage(OpenSSLWidget, "QuaZIPTab", horizontalLayout_3, "horizontalLayout_3",
                               QuaZIPTextEdit, "QuaZIPTextEdit", resourceText(QStringLiteral("quazip.txt")));
    pelorinTab = licenceSubPage(OpenSSLWidget, "pelorinTab", pelorinLayout, "horizontalLayout_2", pelorinTextEdit,
                                "pelorinTextEdit", resourceText(QStringLiteral("base-project.txt")) + gpl3);

    // Built by hand instead of through licenceSubPage: the page has no layout, so the panel keeps
    // its fixed rectangle of 811 by 517 whatever size the tab has.
    TremandoTab = named(new QWidget(), "TremandoTab");
    TremandoTextEdit = licencePanel(TremandoTab, "TremandoTextEdit",
                                    resourceText(QStringLiteral("program.txt")) + gpl3);
    TremandoTextEdit->setGeometry(QRect(9, 9, 811, 517));
    OpenSSLWidget->addTab(TremandoTab, QString());

    tab = named(new QWidget(), "tab");
    plainTextEdit = named(new QPlainTextEdit(tab), "plainTextEdit");
    plainTextEdit->setGeometry(QRect(9, 10, 801, 521));
    TremandoTextEdit_2 = licencePanel(tab, "TremandoTextEdit_2", gpl3);
    TremandoTextEdit_2->setGeometry(QRect(9, 9, 811, 517));
    OpenSSLWidget->addTab(tab, QString());
    // This caption is set once and without translation, so retranslateUi has no line for this
    // sub-tab and a change of language leaves it as it is.
    OpenSSLWidget->setTabText(OpenSSLWidget->indexOf(tab), QStringLiteral("Velquist"));
    verticalLayout_3->addWidget(OpenSSLWidget);
    mainTabWidget->addTab(thirdPartyLicence, QString());
}

void Ui_preferencesDialog::setupAboutAndCreditsPages()
{
    aboutTab = named(new QWidget(), "aboutTab");
    verticalLayout_2 = named(new QVBoxLayout(aboutTab), "verticalLayout_2");
    copyrightTextBrowser = named(new QTextBrowser(aboutTab), "copyrightTextBrowser");
    copyrightTextBrowser->setAcceptDrops(false);
    copyrightTextBrowser->setStyleSheet(QStringLiteral("color: black"));
    // A click on a link doesn't make the browser navigate, so the page can't be replaced by the
    // link's target. The anchorClicked signal is still emitted for code that wants to handle the
    // click.
    copyrightTextBrowser->setOpenLinks(false);
    copyrightTextBrowser->setHtml(resourceText(QStringLiteral("about-kestrano.html")));
    verticalLayout_2->addWidget(copyrightTextBrowser);
    softwareUpdateGroupBox = named(new QGroupBox(aboutTab), "softwareUpdateGroupBox");
    softwareUpdateGroupBox->setEnabled(false);
    softwareUpdateGroupBox->setMinimumSize(QSize(0, 0));
    // The height limit of 0 keeps the group out of sight while its width stays unrestricted. It is
    // disabled as well, so its ticked check box can't be changed by the user.
    softwareUpdateGroupBox->setMaximumSize(QSize(QWIDGETSIZE_MAX, 0));
    checkSoftwareUpdateAtLaunchCheckBox =
        named(new QCheckBox(softwareUpdateGroupBox), "checkSoftwareUpdateAtLaunchCheckBox");
    checkSoftwareUpdateAtLaunchCheckBox->setGeometry(QRect(10, 30, 551, 21));
    checkSoftwareUpdateAtLaunchCheckBox->setEnabled(false);
    checkSoftwareUpdateAtLaunchCheckBox->setChecked(true);
    verticalLayout_2->addWidget(softwareUpdateGroupBox);
    mainTabWidget->addTab(aboutTab, QString());
    // raise moves a widget to the top of its siblings, so the order of the two calls counts: the
    // browser ends up above the group box.
    softwareUpdateGroupBox->raise();
    copyrightTextBrowser->raise();

    creditsTab = named(new QWidget(), "creditsTab");
    verticalLayout_31 = named(new QVBoxLayout(creditsTab), "verticalLayout_31");
    credentialTextBrowser = named(new QTextBrowser(creditsTab), "credentialTextBrowser");
    credentialTextBrowser->setStyleSheet(QStringLiteral("color: black"));
    credentialTextBrowser->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    credentialTextBrowser->setOpenExternalLinks(true);
    credentialTextBrowser->setOpenLinks(false);
    credentialTextBrowser->setHtml(resourceText(QStringLiteral("font-credits.html")));
    verticalLayout_31->addWidget(credentialTextBrowser);
    textBrowser = named(new QTextBrowser(creditsTab), "textBrowser");
    textBrowser->setAcceptDrops(false);
    textBrowser->setStyleSheet(QStringLiteral("color: black"));
    verticalLayout_31->addWidget(textBrowser);
    mainTabWidget->addTab(creditsTab, QString());
}

// Writes the language-dependent texts and can be called again after a language change. It
// dereferences widgets of all the pages, so it must not run before the page methods. Selections
// and check marks are kept, except for startModeComboBox, and texts set from outside on the labels
// listed here are overwritten.
void Ui_preferencesDialog::retranslateUi(QDialog *preferencesDialog)
{
    preferencesDialog->setWindowTitle(tr("Preferences"));
    defaultSettingsButton->setText(tr("Default Settings"));
    closeButton->setText(tr("Close"));
    // A placeholder that each call puts back, so a real version text has to be set again after
    // every retranslation.
    versionLabel->setText(tr("version : \u2026"));

    languageGroupBox->setTitle(tr("Language"));
    languageLabel->setText(tr("Select a language"));
    closeOpenPelorinAlertLabel->setText(tr("The new language will be loaded on next restart"));
    quitOpenPelorinPushButton->setText(tr("Close Tremando"));
    startupGroupBox->setTitle(tr("Start up tips"));
    startupTipsCheckBox->setText(tr("Show start up tips"));
    multiDisplayGroupBox->setTitle(tr("Multi display"));
    displayBrowserPageCheckBox->setText(tr("Show internal web page content on secondary screen or projector"));
    swapControlAndDisplayScreensCheckBox->setText(tr("Swap control display and view display"));
    toolbarGroupBox->setTitle(tr("Toolbar"));
    toolbarAtTopRadioButton->setText(tr("Positioned at the Top"));
    toolbarAtBottomRadioButton->setText(tr("Positioned at the Bottom"));
    toolbarDisplayTextCheckBox->setText(tr("Display Text Under Button"));
    drawingPaletteGroupBox->setTitle(tr("Drawing Palette"));
    dhorizontalChoice->setText(tr("Horizontal"));
    dverticalChoice->setText(tr("Vertical"));
    stylusPaletteGroupBox->setTitle(tr("Stylus Palette"));
    horizontalChoice->setText(tr("Horizontal"));
    verticalChoice->setText(tr("Vertical"));
    keyboardGroupBox->setTitle(tr("Virtual Keyboard"));
    label_2->setText(tr("Keyboard button size:"));
    autoShowKeyboardcheckBox->setText(tr("Automatic display keyboard when enter text field"));
    modeGroupBox->setTitle(tr("Mode"));
    modeLabel->setText(tr("Mode to start in:"));
    // Without clear a second call would add the two entries again. Clearing also drops the current
    // selection, so a chosen start mode must be restored after a retranslation.
    startModeComboBox->clear();
    // The position is what identifies an entry regardless of language: 0 is the board, 1 the
    // desktop. New entries belong at the end if stored indices are to keep their meaning.
    startModeComboBox->insertItems(0, {tr("Board"), tr("Desktop")});
    calibrationGroupBox->setTitle(tr("Calibration of the touch overlay"));
    label_6->setText(tr("Application to calibrate touch overlay"));
    setCalibrationAppPushButton->setText(tr("Set"));
    // Looks the tab up by its page pointer instead of a number, so the captions stay correct even
    // if the pages are added in another order.
    mainTabWidget->setTabText(mainTabWidget->indexOf(displayTab), tr("Display"));

    crossColorLightBackgroundLabel->setText(tr("On Light Background"));
    crossColorDarkBackgroundLabel->setText(tr("On Dark Background"));
    mainTabWidget->setTabText(mainTabWidget->indexOf(gridTab), tr("Grid"));

    colorpickerLabel->setText(tr("Change the color is not available with active shelf"));
    mainTabWidget->setTabText(mainTabWidget->indexOf(penTab), tr("Pen"));
    // Same source text and context as for the pen page, so one translation serves both labels.
    colorpickerLabel_2->setText(tr("Change the color is not available with active shelf"));
    mainTabWidget->setTabText(mainTabWidget->indexOf(markerTab), tr("Marker"));

    internetGroupBox->setTitle(tr("Internet"));
    labelHomePage->setText(tr("Home Page:"));
    label->setText(tr("Proxy User:"));
    label_3->setText(tr("Pass:"));
    CommunityGroupBox->setTitle(tr("Tremando ID for exporting file"));
    label_4->setText(tr("User:"));
    // The trailing space is part of the lookup key, which makes this a different entry from
    // "Pass:" above; each needs its own translation.
    label_5->setText(tr("Pass: "));
    DXCredentialsPersistenceCheckBox->setText(tr("Restore credentials on reboot  "));
    mainTabWidget->setTabText(mainTabWidget->indexOf(networkTab), tr("Network"));

    activeShelfGroupBox->setTitle(tr("Active shelf"));
    isActiveShelfcheckBox->setText(tr("Active shelf included"));
    activeShelfSettingsGroupBox->setTitle(tr("Settings"));
    automaticSplitModeCheckBox->setText(tr("Automatic splitmode change (Active shelf)"));
    groupBox->setTitle(tr("Port settings"));
    labelPortName->setText(tr("Port name:"));
    mainTabWidget->setTabText(mainTabWidget->indexOf(activeShelfTab), tr("Active shelf"));

    // The Polish sentence, markup included, is the lookup key and also what users see in any
    // language that has no translation for it.
    LicenceWarningTextBrowser->setHtml(
        tr("<html><head/><body><p><span style=\" font-size:11pt;\">Licencje są w języku angielskim, aby zachować "
           "ich oficjalny i prawny format.</span></p></body></html>"));
    // These captions pass through translation although they are names; without an entry in the
    // translation file they appear as written here.
    OpenSSLWidget->setTabText(OpenSSLWidget->indexOf(OpenSSLTab), tr("OpenSSL"));
    OpenSSLWidget->setTabText(OpenSSLWidget->indexOf(zlibTab), tr("zlib"));
    OpenSSLWidget->setTabText(OpenSSLWidget->indexOf(XpdfTab), tr("Xpdf"));
    OpenSSLWidget->setTabText(OpenSSLWidget->indexOf(QuaZIPTab), tr("QuaZIP"));
    OpenSSLWidget->setTabText(OpenSSLWidget->indexOf(pelorinTab), tr("Open-Pelorin"));
    OpenSSLWidget->setTabText(OpenSSLWidget->indexOf(TremandoTab), tr("Tremando IWB"));
    plainTextEdit->setPlainText(resourceText(QStringLiteral("GPL-3")));
    mainTabWidget->setTabText(mainTabWidget->indexOf(thirdPartyLicence), tr("Licences"));

    softwareUpdateGroupBox->setTitle(tr("Software Update"));
    checkSoftwareUpdateAtLaunchCheckBox->setText(tr("Check software update at launch"));
    mainTabWidget->setTabText(mainTabWidget->indexOf(aboutTab), tr("About"));

    // Read from the resource again at each call, so the content is reset whenever the texts are
    // refreshed.
    textBrowser->setHtml(resourceText(QStringLiteral("translator-credits.html")));
    mainTabWidget->setTabText(mainTabWidget->indexOf(creditsTab), tr("Credits"));
}
