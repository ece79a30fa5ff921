#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QColor;
class QVariant;
class QImage;
class QWidget;
class QRect;

// The built program of one run; a failed check leaves none behind.
struct ProgramRun : QProcess
{
    ~ProgramRun() override
    {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

// Driving the built program on the test's X server, as a user does.
//
// Every wait waits for a state (a window shown and focused, a file written,
// pixels on the screen) up to a deadline meant for a busy machine; the
// factor in the environment variable OV_TEST_TIME_SCALE (1 when unset)
// lengthens every deadline at once.
namespace OvProgramOnScreen {

// The deadline of that many milliseconds, times the factor.
int deadline(int milliseconds);

// Checks done until it holds or the deadline passes; whether it held.
bool waitFor(const std::function<bool()> &done, int milliseconds = 30000);

// The main window of the program started last.
QString mainWindow();

// Waits until the program owning window (the main window when empty) has
// handled everything sent to it before, then until the screen is the same
// before and after another such round trip: what the last input did is on
// the screen. False when the program did not answer by the deadline.
bool settle(const QString &window = QString());

// Waits only until the program owning window (the main window when empty)
// has handled everything sent to it before, not for the screen to rest:
// for steps timed against the program's own clock (a recording running, a
// page loading), whose screen does not rest meanwhile.
bool handled(const QString &window = QString());

// How far a step waits for the program's answer to its input.
enum class Rest {
    // Until the screen rests, as settle() waits.
    Screen,
    // Until the program has handled the input, as handled() waits.
    Events,
};

// Gives window (the main window when empty) the keyboard focus and waits
// until the program has taken it.
bool focus(const QString &window = QString());

// Waits until a shown window of the program other than its main window has
// the keyboard focus (a dialog or message box it opened) and the program
// has handled that; returns the window, empty when none took the focus by
// the deadline.
QString dialog();

// Names the file in the file dialog that took the keyboard, replacing what
// it offered, and chooses it; what the choice starts is left to be waited
// for by what it makes. False when no dialog took the keyboard.
bool chooseFile(const QString &path);

// Presses the keys (xdotool's names, such as "ctrl+d" or "Next") on window
// (the main window when empty), focused first, and settles.
bool key(const QString &keys, const QString &window = QString(), Rest rest = Rest::Screen);

// Presses the keys on an open menu of the program, the last one choosing
// an entry: the menu holds the keyboard whatever window has the focus,
// which is therefore left where it is. Waits for the menu to close, then
// settles the main window; false when no menu was open or it stayed.
bool menuKeys(const QString &keys);

// Types the text on window (the main window when empty), focused first, at
// a typist's pace, and settles.
bool type(const QString &text, const QString &window = QString());

// Runs an outside tool (xdotool, xmllint...) to its end and returns what it
// printed; ok tells whether it ran and succeeded.
QString runTool(const QString &tool, const QStringList &arguments, bool *ok = nullptr);

// The tests use the whole board: unless the test's own user settings say
// otherwise, the program starts with both docks collapsed to their tabs, the
// page strip's at the board's left edge and, with libraryToo, the library's
// at its right edge. Called before the first start, it decides.
void collapseLeftDock(bool libraryToo = true);

// A user setting (such as "App/DrawingPaletteOrientationHorizontal") the
// next start reads, beside the docks collapsed as above.
void presetUserSetting(const QString &key, const QVariant &value);

// Forgets what earlier starts of the program kept in the test's data folder
// (its documents and user settings): the next start is a first one. False
// when there was no data folder to clear.
bool forgetEarlierStarts();

// Starts the built program with the arguments and waits until its main
// window shows, has the keyboard focus and is painted; returns that window's
// id, empty when it did not get so far. A first start collapses the left
// dock. What the program prints goes to the test's own terminal unless
// channels says otherwise.
QString startProgram(QProcess &program, const QStringList &arguments,
                     QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);

// The whole screen as it shows now.
QImage grabScreen();

// Saves a screenshot into the test's own temporary folder.
void saveShot(const QImage &shot, const QString &name);

// The widget's window as the screen shows it, saved as name + ".png" into
// the test's own temporary folder.
QImage grabWidget(QWidget *widget, const QString &name);

// The windows shown on the screen, as xdotool names them, from the lowest
// to the one on top of all others.
QStringList stackedWindows();

// Quits the program as a user does, with its quit key (alt+F4) on its main
// window, pressed again while the program runs on; should the key still not
// end it, the window is asked to close as a window manager asks it, which
// runs the same quit. True when it ended normally and with status 0.
bool quit(QProcess &program, const QString &window = QString());

// The count xmllint finds for the XPath expression in the file; -1 when it
// could not read it.
int xpathCount(const QString &file, const QString &xpath);

// The page files the program stored in the test's data folder, sorted.
QStringList storedPages();

// The bounds of the pixels of shot within a small distance of colour.
QRect colourBounds(const QImage &shot, const QColor &colour);

// The centre of the place in area where shot shows the picture as buttons
// of that icon size do (the palettes' are 50 x 50); a null point when it is
// nowhere.
QPoint findPicture(const QImage &shot, const QString &picture, const QRect &area,
                   const QSize &iconSize = QSize(50, 50));

// The share of shot's pixels (every second one each way) that are nearly colour.
double colourShare(const QImage &shot, const QColor &colour);

// Presses the first mouse button at the first point, moves through the
// others and lets go at the last, at a hand's pace; then lets the program
// paint.
void drag(const QList<QPoint> &path);

// The whole screen as it is now.
QImage screen();
// Opens documents mode with its shortcut and waits for the tree's grey;
// a null image when it did not show.
QImage openDocumentsMode(const QString &window);
// The middle of the tree's selected row: the band of the selection's
// colour on the tree's side of the screen; null when none.
QPoint selectedRow(const QImage &shot);
// The folders of the stored documents whose name is name.
QStringList storedDocuments(const QString &name);
// Clicks the first mouse button at the point once the program has seen the
// pointer arrive; then waits for the program's answer as far as rest says.
void click(const QPoint &point, Rest rest = Rest::Screen);
// Presses the first mouse button at the point, holds it for that long (a
// long press opening a menu) and lets go; then settles.
void longPress(const QPoint &point, int milliseconds);
// The on-screen keyboard of the key size a first start chooses, as big as
// this on the screen.
inline const QSize keyboardSize(479, 189);
// The keyboard's window on the screen, found by the strips of its panel
// above and below the keys (rows of the palettes' grey as wide as the
// keyboard, less the close button over its top left corner) within area; an
// empty rectangle when it is not there.
QRect keyboardOnScreen(const QImage &shot, const QRect &area);
// The centre of a key of the keyboard at origin: a character key by its
// number, or a control key by name (shift, alt, space, layout).
QPoint keyCentre(const QPoint &origin, const QString &name);
// The podcast recording palette through the program's menu (its Podcast
// entry); returns the centre of the palette's record button, null when it
// did not show.
QPoint openPodcastPalette();
// The centre of the recording palette's record button as it shows now
// (recording or not); null when none shows.
QPoint podcastRecordButton();

} // namespace OvProgramOnScreen
