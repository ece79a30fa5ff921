#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QSize>
#include <QWidget>

// The grey of every palette's panel, also used by the item frames.
inline const QColor paletteColor(127, 127, 127);
// Pixels kept between the palettes and the edges of the board.
constexpr int paletteMargin = 10;

// The edge a palette was pushed against to be minimised.
enum eMinimizedLocation {
    eMinimizedLocation_None = 0,
    eMinimizedLocation_Left = 1,
    eMinimizedLocation_Right = 3
};
Q_DECLARE_METATYPE(eMinimizedLocation)

// Base of every floating palette: a small rounded grey panel laid over its
// parent (or, without a parent, a frameless tool window on top) that the user
// drags with the left button. It keeps itself inside the parent, sticks to its
// default side until it is placed by hand, can report being pushed against
// the left or right edge, and lends its width and x to associated palettes.
class OvFloatingPalette : public QWidget
{
    Q_OBJECT

public:
    explicit OvFloatingPalette(Qt::Corner position = Qt::TopLeftCorner, QWidget *parent = nullptr);

    void setGrip(bool grip);
    bool grip() const { return mGrip; }
    void setBackgroundBrush(const QBrush &brush);
    QBrush backgroundBrush() const { return mBackgroundBrush; }
    // A palette placed by hand (or by its owner) keeps its x; placing it also
    // ends its associations.
    void setCustomPosition(bool customPosition);
    bool customPosition() const { return mCustomPosition; }
    void setMinimizePermission(bool permission);
    eMinimizedLocation minimizedLocation() const { return mMinimizedLocation; }

    // The list is not owned; a palette may be added more than once.
    void addAssociatedPalette(OvFloatingPalette *palette);
    void removeAssociatedPalette(OvFloatingPalette *palette);
    void removeAllAssociatedPalettes();

    // Moves to the point clamped inside the parent; without a custom position
    // x is the default side.
    void moveInsideParent(const QPoint &position);
    void savePosition();
    void restorePosition();
    // From a press of the left button on the palette until its release,
    // while the palette follows the mouse.
    bool isMoving() const { return mIsMoving; }
    QSize preferredSize() const;

    // Fits the palette to its preferred size (the widest of its associated
    // palettes); up keeps the bottom edge of a growing palette, !up that of a
    // shrinking one; center puts it in the middle, a fifth from the top.
    virtual void adjustSizeAndPosition(bool up = true, bool center = false);
    virtual int radius() const;
    virtual int border() const;
    // Width at the parent's right edge that the palette leaves free.
    virtual int parentRightOffset() const;

signals:
    void mouseEntered();
    void minimizeStart(eMinimizedLocation location);
    void maximizeStart();
    void maximized();
    void moving();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The panel that paintEvent fills; subclasses painting a grip fill it first.
    QRect panelRect() const;

private:
    void checkMinimize(const QPoint &position);

    QBrush mBackgroundBrush;
    bool mGrip = true;
    bool mCustomPosition = false;
    bool mIsMoving = false;
    QList<OvFloatingPalette *> mAssociatedPalettes;
    QPoint mDragPosition;
    bool mCanBeMinimized = false;
    eMinimizedLocation mMinimizedLocation = eMinimizedLocation_None;
    Qt::Corner mDefaultPosition;
    QPoint mSavedPosition;
};
