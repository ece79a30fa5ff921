#pragma once

#include <QColor>
#include <QObject>

// The tool state of one split user (0 to 3). Not done yet: colours and the
// active ruler.
class OvDrawingController : public QObject
{
    Q_OBJECT

public:
    // The user's controller, created on first use; users outside 0 to 3 get null.
    static OvDrawingController *drawingController(int user);
    static void destroyDrawingControllers();

    // -1 until a tool is chosen.
    int stylusTool() const { return mStylusTool; }
    void setStylusTool(int tool) { mStylusTool = tool; }
    // Pen, marker and line draw ink.
    bool isDrawingTool() const;
    // The user's marker width with the marker, else the user's pen width.
    qreal currentToolWidth(int user) const;
    // True while the user draws over the desktop.
    bool isInDesktopMode() const { return mIsInDesktopMode; }
    void setInDesktopMode(bool inDesktopMode) { mIsInDesktopMode = inDesktopMode; }

    // The colour of the same place in the other background's list of the
    // tool ('p' pen, 'm' marker), or the inverse colour when neither list
    // holds it.
    static QColor inferOpposite(const QColor &color, char tool);

private:
    OvDrawingController() = default;

    int mStylusTool = -1;
    bool mIsInDesktopMode = false;
};
