/*
 * Keeps the widget tree of one Qt dialog as plain pointers, which start null and are the only
 * state its functions share. setupUi is the entry point and receives the dialog to fill; the
 * private page functions split the building by tab, and retranslateUi handles the visible texts
 * separately from the structure. The class has no destructor and deletes nothing, so the widgets
 * live as long as their Qt parents do. A derived class in namespace Ui then gives the form the
 * name other code uses.
 */
#pragma once

// Forward declarations are enough because the form only stores pointers to these types. Code that
// calls a method on a member must include that type's own header.
class OvColorPicker;
class QCheckBox;
class QComboBox;
// An incomplete QString is accepted for a reference parameter and even for the by-value return of
// resourceText, since that is only declared here. A caller of resourceText needs the full QString
// header.
class QString;
class QDialog;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QTabWidget;
class QTextBrowser;
class QTextEdit;
class QVBoxLayout;
class QWidget;

// The form of the preferences dialog: the bottom bar, the version line and
// the nine pages (display, grid, pen, marker, network, active shelf,
// licences, about, credits) with every control, label and text panel. It
// holds no behaviour; the controller removes, fills and binds its parts.
class Ui_preferencesDialog
{
public:
    // The pages share one class scope, so each name must be unique across the whole form, which is
    // why generic names carry number suffixes. Near twins can belong to different pages:
    // gridLayout_17 is in the display section, gridLayout_171 in the grid section.
    QGridLayout *gridLayout = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QPushButton *defaultSettingsButton = nullptr;
    // A QSpacerItem is a layout item, not a QWidget: it cannot be hidden or found among a widget's
    // children. Once taken out of its layout it belongs to whoever removed it, and must be deleted
    // by hand.
    QSpacerItem *horizontalSpacer = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *closeButton = nullptr;
    QLabel *versionLabel = nullptr;
    // Deleting a page or control does not reset its pointer here, so code that removes one must
    // not use that member, or those of its children, afterwards.
    QTabWidget *mainTabWidget = nullptr;

    // Display
    QWidget *displayTab = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QHBoxLayout *horizontalLayout_10 = nullptr;
    QGroupBox *languageGroupBox = nullptr;
    QGridLayout *gridLayout_3 = nullptr;
    QSpacerItem *languageSpacer = nullptr;
    QVBoxLayout *languageVerticalLayout = nullptr;
    QHBoxLayout *languageHAlert = nullptr;
    QLabel *languageLabel = nullptr;
    QComboBox *languageComboBox = nullptr;
    QSpacerItem *languageComboSpacer = nullptr;
    QHBoxLayout *alertHLayout = nullptr;
    QLabel *closeOpenPelorinAlertLabel = nullptr;
    QPushButton *quitOpenPelorinPushButton = nullptr;
    QGroupBox *startupGroupBox = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QGridLayout *gridLayout_17 = nullptr;
    QSpacerItem *startupSpacer = nullptr;
    QCheckBox *startupTipsCheckBox = nullptr;
    QSpacerItem *displaySpacer1 = nullptr;
    QGroupBox *multiDisplayGroupBox = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QSpacerItem *multiDisplaySpacerLeft = nullptr;
    QCheckBox *displayBrowserPageCheckBox = nullptr;
    QSpacerItem *multiDisplaySpacerRight = nullptr;
    QCheckBox *swapControlAndDisplayScreensCheckBox = nullptr;
    QSpacerItem *displaySpacer2 = nullptr;
    QHBoxLayout *horizontalLayout_12 = nullptr;
    QGroupBox *toolbarGroupBox = nullptr;
    QGridLayout *gridLayout_9 = nullptr;
    QSpacerItem *toolbarSpacerLeft = nullptr;
    QGridLayout *gridLayout_10 = nullptr;
    // Radio buttons exclude each other only among siblings with the same parent. Moving one of a
    // pair to another parent would let both be checked.
    QRadioButton *toolbarAtTopRadioButton = nullptr;
    QRadioButton *toolbarAtBottomRadioButton = nullptr;
    QSpacerItem *toolbarSpacerRight = nullptr;
    QCheckBox *toolbarDisplayTextCheckBox = nullptr;
    QGroupBox *drawingPaletteGroupBox = nullptr;
    QGridLayout *gridLayout_21 = nullptr;
    QGridLayout *gridLayout_19 = nullptr;
    // The leading d sets this drawing palette pair apart from horizontalChoice and verticalChoice,
    // which belong to the stylus palette.
    QRadioButton *dhorizontalChoice = nullptr;
    QRadioButton *dverticalChoice = nullptr;
    QSpacerItem *drawingPaletteSpacer = nullptr;
    QGroupBox *stylusPaletteGroupBox = nullptr;
    QGridLayout *gridLayout_14 = nullptr;
    QGridLayout *gridLayout_5 = nullptr;
    QRadioButton *horizontalChoice = nullptr;
    QRadioButton *verticalChoice = nullptr;
    QSpacerItem *stylusPaletteSpacer = nullptr;
    QSpacerItem *displaySpacer3 = nullptr;
    QGroupBox *keyboardGroupBox = nullptr;
    QGridLayout *gridLayout_13 = nullptr;
    QSpacerItem *keyboardSpacer = nullptr;
    QGridLayout *gridLayout_11 = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *keyboardPaletteKeyButtonSize = nullptr;
    QSpacerItem *keyboardSizeSpacer = nullptr;
    QCheckBox *autoShowKeyboardcheckBox = nullptr;
    QSpacerItem *displaySpacer4 = nullptr;
    QGroupBox *modeGroupBox = nullptr;
    QGridLayout *gridLayout_15 = nullptr;
    QSpacerItem *modeSpacer = nullptr;
    QGridLayout *gridLayout_16 = nullptr;
    QLabel *modeLabel = nullptr;
    QComboBox *startModeComboBox = nullptr;
    QSpacerItem *startModeSpacer = nullptr;
    QSpacerItem *displaySpacer5 = nullptr;
    QGroupBox *calibrationGroupBox = nullptr;
    QGridLayout *gridLayout_25 = nullptr;
    QSpacerItem *calibrationSpacer = nullptr;
    QGridLayout *gridLayout_24 = nullptr;
    QLabel *label_6 = nullptr;
    QPushButton *setCalibrationAppPushButton = nullptr;
    QSpacerItem *calibrationButtonSpacer = nullptr;

    // Grid
    QWidget *gridTab = nullptr;
    QGridLayout *gridLayout_171 = nullptr;
    QFrame *gridFrame = nullptr;
    QGridLayout *gridLayout_111 = nullptr;
    QFrame *crossColorLightBackgroundFrame = nullptr;
    QHBoxLayout *crossColorLightBackgroundLayout = nullptr;
    QLabel *crossColorLightBackgroundLabel = nullptr;
    QSpacerItem *crossColorLightBackgroundSpacer = nullptr;
    OvColorPicker *crossColorLightBackgroundColorPicker = nullptr;
    // Only the frame, its layout and two spacers are members for this row; it has no pointer to a
    // control, unlike the colour rows with their label and picker.
    QFrame *darkBackgroundOpacityFrame = nullptr;
    QHBoxLayout *horizontalLayout_8 = nullptr;
    QSpacerItem *darkOpacitySpacerLeft = nullptr;
    QSpacerItem *darkOpacitySpacerRight = nullptr;
    QFrame *crossColorDarkBackgroundFrame = nullptr;
    QHBoxLayout *crossColorDarkBackgroundLayout = nullptr;
    QLabel *crossColorDarkBackgroundLabel = nullptr;
    QSpacerItem *crossColorDarkBackgroundSpacer = nullptr;
    OvColorPicker *crossColorDarkBackgroundColorPicker = nullptr;
    QFrame *lightBackgroundOpacityFrame = nullptr;
    QHBoxLayout *horizontalLayout_101 = nullptr;
    QSpacerItem *lightOpacitySpacerLeft = nullptr;
    QSpacerItem *lightOpacitySpacerRight = nullptr;
    QSpacerItem *gridSpacer = nullptr;

    // Pen and marker
    QWidget *penTab = nullptr;
    QGridLayout *gridLayout_4 = nullptr;
    // The frame and a label are the only handles for this page's content; no picker is a member.
    // The marker page has the same shape.
    QFrame *penFrame = nullptr;
    QLabel *colorpickerLabel = nullptr;
    QWidget *markerTab = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QFrame *markerFrame = nullptr;
    QLabel *colorpickerLabel_2 = nullptr;

    // Network
    QWidget *networkTab = nullptr;
    QGridLayout *gridLayout_6 = nullptr;
    QGroupBox *internetGroupBox = nullptr;
    QGridLayout *gridLayout_7 = nullptr;
    QGridLayout *gridLayout_12 = nullptr;
    QLineEdit *webHomePage = nullptr;
    QLabel *labelHomePage = nullptr;
    QLabel *label = nullptr;
    QWidget *widget = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLineEdit *proxyUsername = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *proxyPassword = nullptr;
    QGroupBox *CommunityGroupBox = nullptr;
    QGridLayout *gridLayout_18 = nullptr;
    QSpacerItem *communitySpacer = nullptr;
    QGridLayout *gridLayout_20 = nullptr;
    QLabel *label_4 = nullptr;
    // Repeats the shape of the proxy fields above: a container widget, a row layout, then a name
    // field, a label and a password field.
    QWidget *widget_3 = nullptr;
    QHBoxLayout *horizontalLayout_11 = nullptr;
    // Despite the suffixes of this name and of Password_textEdit, both are single-line QLineEdit
    // fields, read with text().
    QLineEdit *Username_textBox = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *Password_textEdit = nullptr;
    QCheckBox *DXCredentialsPersistenceCheckBox = nullptr;
    QSpacerItem *networkSpacer = nullptr;

    // Active shelf
    QWidget *activeShelfTab = nullptr;
    // No layout member is declared for the tab itself, only gridLayout_22 for the port row.
    // Widgets outside any layout keep the geometry they are given and do not follow a resize.
    QGroupBox *activeShelfGroupBox = nullptr;
    QCheckBox *isActiveShelfcheckBox = nullptr;
    QGroupBox *activeShelfSettingsGroupBox = nullptr;
    QCheckBox *automaticSplitModeCheckBox = nullptr;
    QGroupBox *groupBox = nullptr;
    QWidget *gridLayoutWidget = nullptr;
    QGridLayout *gridLayout_22 = nullptr;
    QLabel *labelPortName = nullptr;
    QLineEdit *shelfPortName = nullptr;

    // Licences
    QWidget *thirdPartyLicence = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    // A QTextEdit, not a QTextBrowser as the name suggests, so it has no link navigation.
    QTextEdit *LicenceWarningTextBrowser = nullptr;
    // This is the inner QTabWidget, not a page; OpenSSLTab is the page of that name.
    QTabWidget *OpenSSLWidget = nullptr;
    QWidget *OpenSSLTab = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QPlainTextEdit *OpenSSLTextEdit = nullptr;
    QWidget *zlibTab = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr;
    QPlainTextEdit *zlibTextEdit = nullptr;
    QWidget *XpdfTab = nullptr;
    QHBoxLayout *horizontalLayout_6 = nullptr;
    QPlainTextEdit *XpdfTextEdit = nullptr;
    QWidget *QuaZIPTab = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QPlainTextEdit *QuaZIPTextEdit = nullptr;
    QWidget *pelorinTab = nullptr;
    QHBoxLayout *pelorinLayout = nullptr;
    QPlainTextEdit *pelorinTextEdit = nullptr;
    QWidget *TremandoTab = nullptr;
    QPlainTextEdit *TremandoTextEdit = nullptr;
    QWidget *tab = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr;
    QPlainTextEdit *TremandoTextEdit_2 = nullptr;

    // About
    QWidget *aboutTab = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QTextBrowser *copyrightTextBrowser = nullptr;
    QGroupBox *softwareUpdateGroupBox = nullptr;
    QCheckBox *checkSoftwareUpdateAtLaunchCheckBox = nullptr;

    // Credits
    QWidget *creditsTab = nullptr;
    QVBoxLayout *verticalLayout_31 = nullptr;
    QTextBrowser *credentialTextBrowser = nullptr;
    QTextBrowser *textBrowser = nullptr;

    // Must run before any member is used, because until they are assigned the pointers are null.
    void setupUi(QDialog *preferencesDialog);
    // A compiled-in text of the licence, about and credits panels.
    static QString resourceText(const QString &name);
    // Needs the widgets to exist, so it belongs after setupUi. By Qt convention it can be called
    // again after a language change to renew the texts without rebuilding the form.
    void retranslateUi(QDialog *preferencesDialog);

private:
    // The page functions take no argument, so any parent they need must already be stored in a
    // member when they run. Seven functions serve nine pages: pen and marker share one, as do
    // about and credits.
    void setupDisplayPage();
    void setupGridPage();
    void setupBrushPages();
    void setupNetworkPage();
    void setupActiveShelfPage();
    void setupLicencesPage();
    void setupAboutAndCreditsPages();
};

namespace Ui {
// Adds no members. It lets a header declare Ui::preferencesDialog ahead and hold a pointer to it
// without including this form.
class preferencesDialog : public Ui_preferencesDialog
{
};
} // namespace Ui
