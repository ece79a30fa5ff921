/*
 * Builds the keys of the keyboard, places them in five rows and turns their presses into input.
 * The constructor makes the keys, gives the character keys the records of the start layout and
 * then calls init, which hides the palette, applies the key size and connects the signals. A
 * character key's press goes through the shared state, which answers with code units for the
 * injector, while a control key's code goes to the injector directly. A change of the size setting
 * ends in layoutKeys, as does a resize of the palette.
 */
#include "keyboard/OvKeyboardPalette.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "keyboard/OvAltButton.h"
#include "keyboard/OvCapsLockButton.h"
#include "keyboard/OvCntrlButton.h"
#include "keyboard/OvKeyButton.h"
#include "keyboard/OvKeyboardButtonImages.h"
#include "keyboard/OvKeyboardLocale.h"
#include "keyboard/OvLocaleButton.h"
#include "keyboard/OvShiftButton.h"
#include "keyboard/platform/OvKeyInjector.h"
#include "mainwindow/OvMainWindow.h"

#include <QAction>
#include <QPushButton>

namespace {

// Key units across the palette and rows down it.
constexpr int unitsWide = 15;
constexpr int rowCount = 5;

QAction *keyboardAction()
{
    // Null without a main window, which both callers test for.
    return OvApplication::mainWindow ? OvApplication::mainWindow->actionVirtualKeyboard : nullptr;
}

} // namespace

OvKeyboardPalette::OvKeyboardPalette(QWidget *parent)
    : OvActionPalette(Qt::TopRightCorner, parent, Qt::Vertical)
    , mInjector(OvKeyInjector::createForDisplay())
{
    // The close button only reports: the keyboard action hides the palette.
    setCustomCloseProcessing(true);
    setCustomPosition(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // A click that gave the palette or its close button the focus would take it from the field
    // being typed into.
    setFocusPolicy(Qt::NoFocus);
    setClosable(true);
    mCloseButton->setFocusPolicy(Qt::NoFocus);
    setGrip(false);

    // The key size still has its default here, so these are the pictures for 16 by 16; they stay
    // in use if the setting holds no valid size.
    mButtonImages = std::make_unique<OvKeyboardButtonImages>(QString::number(mKeyHeight), mKeyWidth, mKeyHeight);
    for (OvKeyButton *&key : mKeyButtons)
        key = new OvKeyButton(this);
    // The layout key's menu lists the layouts.
    mLayouts = OvPlatformUtils::getKeyboardLayouts(mLayoutCount);
    createCtrlButtons();

    mCurrentLocale = OvSettings::settings()->boardStartupKeyboardLocale->get().toInt();
    // The setting can hold an index the list does not have; the first layout then takes its place,
    // because currentLocaleName uses the index unchecked.
    if (mCurrentLocale < 0 || mCurrentLocale >= mLayoutCount)
        mCurrentLocale = 0;
    if (mLayouts)
        setInput(mLayouts[mCurrentLocale]);

    setContentsMargins(margin, margin, margin, margin);
    // Comes last because it sizes the palette and places the keys: all of them must exist and the
    // margins must be set. Called from a constructor, it runs this class's init even for a derived
    // class.
    init();
}

OvKeyboardPalette::~OvKeyboardPalette() = default;

void OvKeyboardPalette::init()
{
    mKeyboardShown = false;
    hide();
    OvSetting *size = OvSettings::settings()->boardKeyboardPaletteKeyBtnSize;
    setKeyButtonSize(size->get().toString());

    connect(size, &OvSetting::changed, this, &OvKeyboardPalette::keyboardPaletteButtonSizeChanged);
    // The signal passes the action's checked state on as showKeyboard's argument. It comes from a
    // click or trigger(), not from setChecked().
    if (QAction *action = keyboardAction())
        connect(action, &QAction::triggered, this, &OvKeyboardPalette::showKeyboard);
    connect(this, &OvActionPalette::closed, this, &OvKeyboardPalette::hideKeyboard);

    // Clicking a key leaves the focus where it was. Only the palette's own
    // window takes the flag, never a window it was given to.
    if (isWindow())
        OvPlatformUtils::setWindowNonActivableFlag(this, true);
}

// Must fill every slot of the array, since layoutKeys places all nine keys without a null check.
void OvKeyboardPalette::createCtrlButtons()
{
    mControlButtons[Backspace] = new OvCntrlButton(this, OvKeyInjector::Backspace, QStringLiteral("backspace"));
    mControlButtons[Tab] = new OvCntrlButton(this, OvKeyInjector::Tab, QStringLiteral("tab"));
    mControlButtons[CapsLock] = new OvCapsLockButton(this, QStringLiteral("capslock"));
    mControlButtons[Enter] = new OvCntrlButton(this, tr("Enter"), OvKeyInjector::Enter);
    mControlButtons[LeftShift] = new OvShiftButton(this, QStringLiteral("shift"));
    mControlButtons[RightShift] = new OvShiftButton(this, QStringLiteral("shift"));
    mControlButtons[Alt] = new OvAltButton(this);
    mControlButtons[Space] = new OvCntrlButton(this, QString(), OvKeyInjector::Space);
    mControlButtons[Layout] = new OvLocaleButton(this);
}

// Checks the whole text before it changes a member, so a bad one such as "24x" leaves the old size
// in force.
void OvKeyboardPalette::setKeyButtonSize(const QString &size)
{
    const QStringList parts = size.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return;
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.at(0).trimmed().toInt(&widthOk);
    const int height = parts.at(1).trimmed().toInt(&heightOk);
    if (!widthOk || !heightOk)
        return;
    // A size typed into the settings file by hand must still give keys one
    // can see and a keyboard that fits a screen.
    mKeyWidth = qBound(minimumKeySize, width, maximumKeySize);
    mKeyHeight = qBound(minimumKeySize, height, maximumKeySize);
    // Built from the bounded numbers, so it names the size in use: "300x5" reads back as "200x8".
    mKeyButtonSize = QString::number(mKeyWidth) + QLatin1Char('x') + QString::number(mKeyHeight);
    // The pictures of a size lie in the folder named after its height.
    mButtonImages =
        std::make_unique<OvKeyboardButtonImages>(QString::number(mKeyHeight), mKeyWidth, mKeyHeight);
    adjustSizeAndCenter(true);
    // A hidden widget gets its resize event only when it is shown, and an unchanged size brings
    // none, so the keys are placed here at once.
    layoutKeys();
    update();
}

void OvKeyboardPalette::keyboardPaletteButtonSizeChanged(const QVariant &size)
{
    setKeyButtonSize(size.toString());
}

void OvKeyboardPalette::setLocale(int index)
{
    if (mLayouts && index >= 0 && index < mLayoutCount) {
        mCurrentLocale = index;
        setInput(mLayouts[index]);
        update();
        OvSettings::settings()->boardStartupKeyboardLocale->set(index);
    }
    emit localeChanged(index);
}

// Emits nothing, so a palette that follows another's localeChanged through this slot sends no echo
// back.
void OvKeyboardPalette::syncLocale(int index)
{
    if (!mLayouts || index < 0 || index >= mLayoutCount)
        return;
    mCurrentLocale = index;
    setInput(mLayouts[index]);
}

QString OvKeyboardPalette::currentLocaleName() const
{
    return mLayouts ? mLayouts[mCurrentLocale]->localeName() : QString();
}

void OvKeyboardPalette::setInput(const OvKeyboardLocale *layout)
{
    if (!layout) {
        hide();
        return;
    }
    // Key i takes table entry i, so the tables and the places in layoutKeys must keep the same
    // numbering.
    for (int i = 0; i < OvKeyboardLocale::keyCount; ++i)
        mKeyButtons.at(i)->setKeyDefinition(layout->keyAt(i));
    update();
}

OvKeyboardLocale *const *OvKeyboardPalette::layouts(int &count) const
{
    count = mLayoutCount;
    return mLayouts;
}

QSize OvKeyboardPalette::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Keys of 16 by 16 with margins of 22 give 44 + 15 * 16 = 284 by 44 + 5 * 16 = 124.
    return QSize(margins.left() + unitsWide * mKeyWidth + margins.right(),
                 margins.top() + rowCount * mKeyHeight + margins.bottom());
}

void OvKeyboardPalette::adjustSizeAndCenter(bool up)
{
    Q_UNUSED(up);
    const QSize hint = sizeHint();
    if (hint != size()) {
        // Grows or shrinks about the horizontal centre; the bottom edge stays.
        const int dx = (hint.width() - width()) / 2;
        const int dy = hint.height() - height();
        // Going from 284 by 124 to 344 by 144 moves the palette 30 left and 20 up; when it
        // shrinks, both steps are negative and it moves right and down.
        move(x() - dx, y() - dy);
        resize(hint);
    }
    moveInsideParent(pos());
}

void OvKeyboardPalette::layoutKeys()
{
    const int w = mKeyWidth;
    const int h = mKeyHeight;
    const int x0 = (width() - unitsWide * w) / 2;
    const int y0 = (height() - rowCount * h) / 2;
    const int shiftWidth = int(2.5 * w);
    // Cut to whole pixels like shiftWidth, so the keys still meet: with w 17 and x0 22 the left
    // Shift is 42 wide and the next key starts at 64.
    const int x1 = int(x0 + 2.5 * w);
    const auto place = [h](QWidget *key, int x, int y, int width) { key->setGeometry(x, y, width, h); };

    for (int i = 0; i <= 12; ++i)
        place(mKeyButtons.at(i), x0 + i * w, y0, w);
    place(mControlButtons[Backspace], x0 + 13 * w, y0, 2 * w);

    const int y1 = y0 + h;
    place(mControlButtons[Tab], x0 + w / 2, y1, 2 * w);
    for (int i = 13; i <= 24; ++i)
        place(mKeyButtons.at(i), x0 + w / 2 + 2 * w + (i - 13) * w, y1, w);

    const int y2 = y0 + 2 * h;
    place(mControlButtons[CapsLock], x0, y2, w);
    for (int i = 25; i <= 36; ++i)
        place(mKeyButtons.at(i), x0 + w + (i - 25) * w, y2, w);
    place(mControlButtons[Enter], x0 + 13 * w, y2, 2 * w);

    const int y3 = y0 + 3 * h;
    place(mControlButtons[LeftShift], x0, y3, shiftWidth);
    for (int i = 37; i <= 46; ++i)
        place(mKeyButtons.at(i), x1 + (i - 37) * w, y3, w);
    place(mControlButtons[RightShift], x1 + 10 * w, y3, shiftWidth);

    const int y4 = y0 + 4 * h;
    place(mControlButtons[Alt], x0 + w, y4, 2 * w);
    place(mControlButtons[Space], x0 + 3 * w, y4, 9 * w);
    place(mControlButtons[Layout], x0 + 12 * w, y4, 2 * w);
}

void OvKeyboardPalette::pressCharacterKey(const OvKeyDefinition *key)
{
    // The state is already updated when the first unit is typed. A dead key gives no unit, and one
    // whose partner composes nothing gives two, the dead symbol first.
    for (char16_t code : mState.press(key))
        mInjector->typeCodeUnit(code);
    // Shift and Alt are off again: every key shows it.
    update();
}

// Goes past mState, so Shift, Alt and a waiting dead key stay for the next character key.
void OvKeyboardPalette::sendControlKey(int virtualKey)
{
    mInjector->tapVirtualKey(virtualKey);
}

// Destroys the injector used so far; the new one must not be null, since both typing methods use
// it unchecked.
void OvKeyboardPalette::setKeyInjector(std::unique_ptr<OvKeyInjector> injector)
{
    mInjector = std::move(injector);
}

void OvKeyboardPalette::syncPosition(const QPoint &position)
{
    mPosition = position;
    move(position);
}

void OvKeyboardPalette::showKeyboard(bool show)
{
    mKeyboardShown = show;
    raise();
}

void OvKeyboardPalette::hideKeyboard()
{
    QAction *action = keyboardAction();
    // Triggering toggles the action, so without the visibility test a close of a hidden keyboard
    // would switch it on. The action's signal then comes back to showKeyboard.
    if (isVisible() && action)
        action->trigger();
}

void OvKeyboardPalette::enterEvent(QEvent *event)
{
    OvActionPalette::enterEvent(event);
    // Still set when the mouse returns from the layout menu or a drag, so the start of use is
    // reported once.
    if (!mIsActive) {
        mIsActive = true;
        emit keyboardActivated(true);
    }
}

void OvKeyboardPalette::leaveEvent(QEvent *event)
{
    OvActionPalette::leaveEvent(event);
    if (mLocaleMenuOpen || !mIsActive || isMoving())
        return;
    mIsActive = false;
    emit keyboardActivated(false);
}

void OvKeyboardPalette::moveEvent(QMoveEvent *event)
{
    OvActionPalette::moveEvent(event);
    emit moved(pos());
}

// The key size stays as it is here; the block of keys is only centred again in the new size.
void OvKeyboardPalette::resizeEvent(QResizeEvent *event)
{
    OvActionPalette::resizeEvent(event);
    layoutKeys();
}
