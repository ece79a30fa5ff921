#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "preferences/OvPreferencesDialog.h"

#include <memory>

class OvBrushPropertiesFrame;
class OvCircleFrame;
class OvColorPicker;
class OvLineEdit;

class OvSetting;
class QColor;

class QSlider;
class QWidget;

namespace Ui {
class preferencesDialog;
}

// The modal preferences dialog: builds its form once, binds each control to
// the setting it edits, reloads the controls at every show and stores the
// few values held until Close (home page, proxy credentials, port name).
// Most controls write their setting as they change; there is no Cancel.
// Loading the dialog writes nothing: a stored value the controls cannot
// show exactly (a width between two slider steps, a language not offered)
// stays as it is until the user changes that control.
class OvPreferencesController : public QObject
{
    Q_OBJECT

public:
    explicit OvPreferencesController(QWidget *parent);
    ~OvPreferencesController() override;

    OvPreferencesDialog *dialog() const { return mDialog; }
    Ui::preferencesDialog *form() const { return mForm.get(); }
    OvBrushPropertiesFrame *penProperties() const { return mPenProperties.get(); }
    OvBrushPropertiesFrame *markerProperties() const { return mMarkerProperties.get(); }

    // False, with the Network page shown and the empty field marked, while
    // exactly one of the community user name and password is filled.
    bool checkCommunityCredentials();

public slots:
    void show();
    void tabChanged(int index);
    void close();
    void defaultSettings();

    void darkBackgroundCrossOpacityValueChanged(int alpha);
    void lightBackgroundCrossOpacityValueChanged(int alpha);
    void setCrossColorOnDarkBackground(const QColor &color);
    void setCrossColorOnLightBackground(const QColor &color);
    void widthSliderChanged(int position);
    void opacitySliderChanged(int position);
    void colorSelected(const QColor &color);
    void toolbarPositionChanged(bool checked);
    void toolbarOrientationVertical(bool checked);
    void toolbarOrientationHorizontal(bool checked);
    void dtoolbarOrientationVertical(bool checked);
    void dtoolbarOrientationHorizontal(bool checked);
    void onCommunityUsernameChanged();
    void onCommunityPasswordChanged();
    void onCommunityPersistenceChanged();
    void onLanguageChanged(const QString &name);
    void onStartupTipsClicked(bool checked);
    void automaticSplitModeChanged(bool checked);
    void isActiveShelfcheckBoxChanged(bool checked);
    void setCalibrateApp();
    void adjustScreens(int count = 0);

private:
    void setBrandTexts();
    void wire();
    void wireDisplayPage();
    void wireGridPage();
    void wireBrushPages();
    void init();
    void loadBrushPage(OvBrushPropertiesFrame *page, OvSetting *fine, OvSetting *medium, OvSetting *strong,
                       OvSetting *pressure);
    void fillLanguages();
    void updateCredentialsPersistence();
    void resetPenSettings();
    void resetMarkerSettings();
    void resetGridSettings();
    void selectResetColors(OvBrushPropertiesFrame *page, const QList<QColor> &lightReset,
                           const QList<QColor> &darkReset);
    void setCrossColor(OvSetting *setting, const QColor &color);
    void crossOpacityChanged(bool onDarkBackground, int alpha);
    void setColorRowsEnabled(bool enabled);
    void setNoticesVisible(bool visible);
    void refreshBoardViews();
    void refreshSplitUsers();
    // Gives a grid picker its palette, on the stored cross colour (the first
    // colour when the palette lacks it).
    static void showCrossColors(OvColorPicker *picker, const QList<QColor> &palette, OvSetting *crossColor);
    // The first place of the colour in the list, alpha aside; -1 when none.
    static int indexOfColor(const QList<QColor> &colors, const QColor &color);
    static void showWidth(OvCircleFrame *preview, qreal width);
    // The setting a width slider of the pen or the marker page edits; null for any other.
    OvSetting *widthSettingOf(const QSlider *slider) const;

    bool mNetworkEditorsPlaced = false;
    bool mShelfEditorPlaced = false;
    QMap<QString, QString> mLanguages;
    QPointer<OvPreferencesDialog> mDialog;
    std::unique_ptr<Ui::preferencesDialog> mForm;
    std::unique_ptr<OvBrushPropertiesFrame> mPenProperties;
    std::unique_ptr<OvBrushPropertiesFrame> mMarkerProperties;
    OvColorPicker *mDarkCrossColorPicker = nullptr;
    OvColorPicker *mLightCrossColorPicker = nullptr;
    bool mColorsChanged = false;
    // Children of the dialog, hidden until they are laid over their form
    // fields when the Network (or Active shelf) page is first shown.
    OvLineEdit *mHomePageEditor = nullptr;
    OvLineEdit *mProxyUserEditor = nullptr;
    OvLineEdit *mProxyPasswordEditor = nullptr;
    OvLineEdit *mPortNameEditor = nullptr;
    QPointer<QWidget> mKeyboardPaletteParent;
};
