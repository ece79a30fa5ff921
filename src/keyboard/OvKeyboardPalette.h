#pragma once

#include "keyboard/OvKeyboardState.h"
#include "palettes/OvActionPalette.h"

#include <QPoint>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>

class OvKeyButton;
class OvKeyInjector;
class OvKeyboardButton;
class OvKeyboardButtonImages;
class OvKeyboardLocale;
struct OvKeyDefinition;

// The on-screen keyboard: 47 character keys of the chosen layout and nine
// control keys in five rows, with the state all keys share. Its window never
// takes the keyboard focus, so what the keys type reaches the window that had
// the focus: a text item on the board, a field of the program, or any other
// program's window. The main window's keyboard action switches it on and
// off (the board shows and hides it); the palette remembers the layout
// chosen and takes its key size from the settings.
class OvKeyboardPalette : public OvActionPalette
{
    Q_OBJECT

public:
    // The control keys, in the order the keyboard makes them.
    enum ControlKey { Backspace, Tab, CapsLock, Enter, LeftShift, RightShift, Alt, Space, Layout, ControlKeyCount };

    static constexpr int margin = 22;
    // Key sizes outside this range are brought into it.
    static constexpr int minimumKeySize = 8;
    static constexpr int maximumKeySize = 200;

    explicit OvKeyboardPalette(QWidget *parent = nullptr);
    ~OvKeyboardPalette() override;

    // A key size "<width>x<height>" in pixels; any other text is ignored.
    void setKeyButtonSize(const QString &size);
    QString keyButtonSize() const { return mKeyButtonSize; }
    int keyWidth() const { return mKeyWidth; }
    int keyHeight() const { return mKeyHeight; }

    // Chooses layout index of the registry, remembers it for the next
    // start and says so.
    void setLocale(int index);
    int currentLocale() const { return mCurrentLocale; }
    // The chosen layout's locale code; empty without layouts.
    QString currentLocaleName() const;
    // Gives the character keys the records of the layout; without one the
    // keyboard hides.
    void setInput(const OvKeyboardLocale *layout);
    OvKeyboardLocale *const *layouts(int &count) const;

    // Resizes to the size hint about the horizontal centre, keeping the
    // bottom edge, and stays inside the parent.
    virtual void adjustSizeAndCenter(bool up);
    QSize sizeHint() const override;

    // Whether the keyboard is switched on (the keyboard action's state).
    bool isKeyboardShown() const { return mKeyboardShown; }
    // Whether the mouse is using the keyboard: from entering it until it
    // leaves, unless the layout menu or a drag took it out.
    bool isActivated() const { return mIsActive; }

    OvKeyButton *keyButton(int index) const { return mKeyButtons.at(index); }
    OvKeyboardButton *controlButton(ControlKey key) const { return mControlButtons.at(key); }

    // What the keys share and use.
    OvKeyboardState &state() { return mState; }
    const OvKeyboardState &state() const { return mState; }
    const OvKeyboardButtonImages *buttonImages() const { return mButtonImages.get(); }
    void setLocaleMenuOpen(bool open) { mLocaleMenuOpen = open; }
    // A character key's press: types what the press rules give.
    void pressCharacterKey(const OvKeyDefinition *key);
    void sendControlKey(int virtualKey);
    // Where the keys type; the display's own unless replaced (tests record).
    void setKeyInjector(std::unique_ptr<OvKeyInjector> injector);

signals:
    void moved(const QPoint &position);
    void localeChanged(int index);
    // True when the mouse starts using the keyboard, false when it is done:
    // a window under the keyboard lets go of the input meanwhile.
    void keyboardActivated(bool activated);

public slots:
    void syncPosition(const QPoint &position);
    // Chooses a layout without remembering it or saying so.
    void syncLocale(int index);
    void keyboardPaletteButtonSizeChanged(const QVariant &size);
    // Follows the keyboard action: remembers its state and raises the
    // palette; the board shows or hides it.
    void showKeyboard(bool show = false);
    // The close button: switches the keyboard action off while shown.
    void hideKeyboard();

protected:
    void init() override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createCtrlButtons();
    // Places the 56 keys in their rows, centred in the palette.
    void layoutKeys();

    std::unique_ptr<OvKeyboardButtonImages> mButtonImages;
    std::unique_ptr<OvKeyInjector> mInjector;
    OvKeyboardState mState;
    bool mKeyboardShown = false;
    QPoint mPosition;
    int mCurrentLocale = 0;
    int mLayoutCount = 0;
    OvKeyboardLocale *const *mLayouts = nullptr;
    QString mKeyButtonSize;
    int mKeyWidth = 16;
    int mKeyHeight = 16;
    bool mLocaleMenuOpen = false;
    bool mIsActive = false;
    std::array<OvKeyButton *, 47> mKeyButtons{};
    std::array<OvKeyboardButton *, ControlKeyCount> mControlButtons{};
};
