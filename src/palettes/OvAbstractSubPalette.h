#pragma once

#include "palettes/OvActionPalette.h"

#include <QIcon>

class QAbstractButton;

// An action palette that another palette opens next to one of its buttons.
// It stays where its opener puts it, cannot be dragged, and hides as soon as
// it loses the keyboard focus (a click anywhere else).
class OvAbstractSubPalette : public OvActionPalette
{
    Q_OBJECT

public:
    // Takes the keyboard focus when shown.
    OvAbstractSubPalette(QWidget *parent, Qt::Orientation orientation);
    // Leaves the focus policy to the subclass.
    OvAbstractSubPalette(Qt::Orientation orientation, QWidget *parent);

    // The opener's button, on which the opener shows the arrow icon.
    QAbstractButton *parentButton() const { return mParentButton; }
    void setParentButton(QAbstractButton *button);
    QIcon arrowIcon() const { return mArrowIcon; }

    virtual void popUp();
    // The opener's choice for the split user; nothing in the base.
    virtual void applyAction(QAction *action, int user);

protected:
    void setArrowIcon(const QIcon &icon);
    // Asks for a colour with its transparency in a modal dialog over the
    // palette; false when cancelled. A colour without any opacity comes back
    // as the transparent colour.
    bool pickColor(QColor *color);

    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QAbstractButton *mParentButton = nullptr;
    QIcon mArrowIcon;
};
