#pragma once

#include <QLineEdit>

// The text field of the dialogs and palettes. While the user wants it
// (App/AutoShowKeyboard), taking the focus shows the on-screen keyboard and
// losing it hides the keyboard again.
class OvLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit OvLineEdit(QWidget *parent = nullptr);

    // Takes the place of a line edit of a generated form: its parent,
    // alignment, style, geometry and palette (and its place in the parent's
    // layout, the other one being hidden), in black text.
    void replace(QLineEdit *lineEdit);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
