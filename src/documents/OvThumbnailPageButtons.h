#pragma once

#include <QPointF>
#include <QPointer>

class QPainter;
class OvDocumentProxy;

// The four buttons a page of the board's page strip shows while the pointer
// is over it (delete, duplicate, move up, move down), drawn along its top
// edge in the page item's coordinates. Each is enabled by the page rules of
// documents mode, judged against the board's document, and acts through the
// board.
class OvThumbnailPageButtons
{
public:
    enum Button { Delete, Duplicate, MoveUp, MoveDown, ButtonCount };

    OvThumbnailPageButtons();

    // The pointer came over the page at the scene index of document (null
    // when the page has none): the buttons that apply are enabled and shown.
    void hoverEnter(OvDocumentProxy *document, int sceneIndex);
    // The buttons hide; what is enabled stays as it was.
    void hoverLeave();
    bool isVisible() const { return mVisible; }
    bool isEnabled(Button button) const { return mEnabled[button]; }

    void paint(QPainter *painter);
    // The enabled button under position, or ButtonCount for none.
    Button buttonAt(const QPointF &position) const;
    // Runs the enabled button under position on the page at the scene index
    // of the board's document, once control is back in the event loop: the
    // strip is rebuilt by what the button does, and with it the item pressed.
    void press(const QPointF &position, int sceneIndex) const;

    static constexpr int buttonSide = 72;
    static constexpr int buttonStep = 77;

private:
    bool mVisible = false;
    bool mEnabled[ButtonCount] = {false, false, false, false};
};
