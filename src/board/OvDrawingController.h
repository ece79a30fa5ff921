#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class OvAbstractDrawRuler;

// The tool state of one split user (0 to 3): the tool, the drawing tool used
// before the last change, and which of the settings a width or colour choice
// of the user goes to. One instance per user, made on first request and kept
// until the program ends; the board view asks it which tool a press starts,
// the scene which width a stroke takes, and the palettes, the toolbar groups
// and the tool actions set it.
// Not done yet: the sub-palettes of the user's drawing palette,
// the tool buttons of the presentation palette, and what the palettes show
// or hide with the extra tools beside their actions.
class OvDrawingController : public QObject
{
    Q_OBJECT

public:
    // The user's controller, made on first request together with those of
    // the users before it; a user below 0 gets user 0's, one above 3 the
    // last one's.
    static OvDrawingController *drawingController(int user);
    // Deletes every controller, the last made first.
    static void destroyDrawingControllers();

    int user() const { return mUser; }
    // -1 until a tool is chosen.
    int stylusTool() const { return mStylusTool; }
    // The pen, marker or line that was the tool before the last change to
    // another tool; -1 until there was one.
    int latestDrawingTool() const { return mLatestDrawingTool; }
    // Pen, marker and line draw ink.
    bool isDrawingTool() const { return isDrawingTool(mStylusTool); }
    static bool isDrawingTool(int tool);
    // The user's marker width with the marker, else the user's pen width.
    qreal currentToolWidth(int user) const;
    // The stored width or colour index of the pen (and line) or the
    // marker; -1 for every other tool.
    int currentToolWidthIndex() const;
    int currentToolColorIndex() const;
    // The colour the tool draws with on a dark or a light page: the pen's
    // or the marker's stored one, else white on dark and black on light.
    QColor toolColor(bool onDarkBackground) const;
    QColor toolColor() const;

    // One colour of the pen's or the marker's palette for dark or light pages.
    void setPenColor(bool onDarkBackground, const QColor &color, int index, int user);
    void setMarkerColor(bool onDarkBackground, const QColor &color, int index, int user);
    // The transparency of every marker colour.
    void setMarkerAlpha(qreal alpha);

    // The ruler-type tool (ruler, set-square, aristo) under the user's
    // pointer, which the ink is drawn along; null when none. The tool sets
    // it on hover and lets it go when the pointer leaves, when it is hidden
    // or leaves its page; a deleted tool clears itself.
    OvAbstractDrawRuler *activeRuler() const;
    void setActiveRuler(OvAbstractDrawRuler *ruler);
    // Clears the ruler in every user's controller that holds it.
    static void releaseActiveRuler(const OvAbstractDrawRuler *ruler);

    // True while the user draws over the desktop.
    bool isInDesktopMode() const { return mIsInDesktopMode; }
    void setInDesktopMode(bool inDesktopMode) { mIsInDesktopMode = inDesktopMode; }

    // The user's own tool actions, as the user's stylus palette holds them:
    // pen, eraser, marker, selector, hand, zoom in, zoom out, pointer, line,
    // text and capture. Choosing one of them chooses its tool, and a tool
    // chosen elsewhere is checked among them. The palette hands them over
    // each time it is built.
    void connectStylusPalette(const QList<QAction *> &toolActions);
    // Shows or hides the selector, hand, zoom, text and capture actions.
    void setExtraToolsVisible(bool visible);

    // The colour of the same place in the other background's list of the
    // tool ('p' pen, 'm' marker), or the inverse colour when neither list
    // holds it.
    static QColor inferOpposite(const QColor &color, char tool);

public slots:
    // Nothing for a user who is not on the board (beyond the split mode).
    void setStylusTool(int tool);
    void setLineWidthIndex(int index, int splitNumber = 0);
    void setEraserWidthIndex(int index, int splitNumber = 0);
    // An index outside the palette of the tool changes nothing.
    void setColorIndex(int index, int splitNumber = 0);

    // Each chooses its tool when checked; unchecked does nothing.
    void penToolSelected(bool checked);
    void eraserToolSelected(bool checked);
    void markerToolSelected(bool checked);
    void selectorToolSelected(bool checked);
    void playToolSelected(bool checked);
    void handToolSelected(bool checked);
    void zoomInToolSelected(bool checked);
    void zoomOutToolSelected(bool checked);
    void pointerToolSelected(bool checked);
    void lineToolSelected(bool checked);
    void textToolSelected(bool checked);
    void richTextToolSelected(bool checked);
    void captureToolSelected(bool checked);

    // The colours of every user changed with the page's background.
    void colorPaletteChangedBackground();

signals:
    void stylusToolChanged(int tool, int splitNumber = 0);
    // Every choice of a tool, also of the one the user has; the shape
    // factory ends the shapes still in creation then.
    void stylusToolSet(int tool, int splitNumber);
    // The colours of a user's palette changed; 4 means every user at once.
    void colorPaletteChanged(int splitNumber = 0);
    void lineWidthIndexChanged(int index, int splitNumber = 0);
    void eraserWidthIndexChanged(int index, int splitNumber = 0);
    void colorIndexChanged(int index, int splitNumber = 0);

private:
    explicit OvDrawingController(int user, QObject *parent = nullptr);

    void selectTool(bool checked, int tool);
    // The user's own action of the tool; null for tools without one or
    // before the stylus palette handed its actions over.
    QAction *toolAction(int tool) const;
    bool isColorIndexInRange(int index) const;

    const int mUser;
    int mStylusTool = -1;
    int mLatestDrawingTool = -1;
    bool mIsInDesktopMode = false;
    QPointer<OvAbstractDrawRuler> mActiveRuler;
    QList<QPointer<QAction>> mToolActions;
};
