#pragma once

#include <QWidget>

class QLineEdit;
class QStyleOptionFrame;
class WBClearButton;

// A widget that looks and behaves like one line edit but holds three parts
// side by side: a left widget (an icon area), the inner line that does the
// editing, and a clear button shown while there is text.
class WBExLineEdit : public QWidget
{
    Q_OBJECT

public:
    explicit WBExLineEdit(QWidget *parent = nullptr);
    ~WBExLineEdit() override;

    QLineEdit *lineEdit() const { return mLineEdit; }
    WBClearButton *clearButton() const { return mClearButton; }
    // Deletes the previous left widget.
    void setLeftWidget(QWidget *widget);
    QWidget *leftWidget() const { return mLeftWidget; }

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery property) const override;
    void setVisible(bool visible) override;

    void updateGeometries();
    void initStyleOption(QStyleOptionFrame *option) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

    QWidget *mLeftWidget = nullptr;
    QLineEdit *mLineEdit;
    WBClearButton *mClearButton;
};
