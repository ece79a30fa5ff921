#pragma once

#include <QLineEdit>

// A one-line text field of the palettes. Not done yet: the restyling on
// focus in and out.
class OvLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit OvLineEdit(QWidget *parent = nullptr);
};
