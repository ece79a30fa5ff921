#pragma once

#include <QTextEdit>

class QTreeWidgetItem;

// The teacher guide's multi-line text field: as high as its text, with a
// grey placeholder while it is empty, an optional length limit, and only
// plain text taken from pastes and drops.
class OvTGAdaptableText : public QTextEdit
{
    Q_OBJECT

public:
    explicit OvTGAdaptableText(QTreeWidgetItem *item = nullptr, QWidget *parent = nullptr,
                               const char *name = "OvTGAdaptableText");

    // Shows the text (followed by five spaces) while the field is empty.
    void setPlaceholder(const QString &text);
    QString placeholder() const { return mPlaceholder; }
    // What the user entered: empty while the placeholder shows.
    QString enteredText() const;
    // The text as it was typed: markup in it is text like any other.
    void loadText(const QString &text);
    void showReadOnlyText(const QString &text);
    void clearToPlaceholder();
    // 0: no limit.
    void setLengthLimit(int limit) { mLengthLimit = limit; }
    int lengthLimit() const { return mLengthLimit; }
    void updatePlaceholderOnFocus(bool focusIn);
    void moveCursorToEnd();

public slots:
    // Makes the field as high as its text, and the tree row with it.
    void onTextChanged();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void showPlaceholder();
    void showText(const QString &text);

    QTreeWidgetItem *mItem;
    bool mIsPlaceholderSet = false;
    QString mPlaceholder;
    bool mIsUpdatingHeight = false;
    int mLengthLimit = 0;
};
