/*
 * Keeps a text edit as high as its document and shows the placeholder as real text in that
 * document. Code that wants the user's input therefore asks enteredText() and not toPlainText(),
 * and the focus events swap the placeholder out and in. A change of the document's size leads to
 * onTextChanged(), which fixes the height and has the owning tree lay out its row again.
 */
#include "teacherguide/OvTGAdaptableText.h"

#include "app/OvTextDocument.h"
#include "app/OvTextFunctions.h"
#include "teacherguide/OvTGEntryRow.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItem>
#include <QUrl>

OvTGAdaptableText::OvTGAdaptableText(QTreeWidgetItem *item, QWidget *parent, const char *name)
    : QTextEdit(parent)
    , mItem(item)
{
    setObjectName(QString::fromLatin1(name));
    // The document's size also changes without an edit, as when a narrower field wraps its text
    // into more lines.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &OvTGAdaptableText::onTextChanged);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void OvTGAdaptableText::setPlaceholder(const QString &text)
{
    mIsPlaceholderSet = true;
    // Thanks to the added spaces, a user who types the same words without them is not taken for
    // the placeholder in enteredText().
    mPlaceholder = text + QStringLiteral("     ");
    setPlainText(mPlaceholder);
}

QString OvTGAdaptableText::enteredText() const
{
    const QString text = toPlainText();
    if (mIsPlaceholderSet && text == mPlaceholder)
        return QString();
    return text;
}

void OvTGAdaptableText::loadText(const QString &text)
{
    showText(text);
    setReadOnly(false);
    onTextChanged();
}

void OvTGAdaptableText::showReadOnlyText(const QString &text)
{
    showText(text);
    setReadOnly(true);
    onTextChanged();
}

void OvTGAdaptableText::showText(const QString &text)
{
    // The fields store what was typed: read as markup, a stored text would
    // come back changed and its pictures would be opened wherever they point.
    // Stored text is drawn in the field's own colour, not in the grey the
    // placeholder left in the cursor's format.
    QTextCharFormat format = currentCharFormat();
    format.clearForeground();
    setCurrentCharFormat(format);
    setPlainText(text);
}

void OvTGAdaptableText::clearToPlaceholder()
{
    if (!mIsPlaceholderSet || mPlaceholder.isEmpty()) {
        setTextColor(Qt::black);
        clear();
    } else {
        showPlaceholder();
    }
    onTextChanged();
}

void OvTGAdaptableText::showPlaceholder()
{
    // The colour comes first, because setPlainText() writes the new text in the cursor's current
    // format.
    setTextColor(Qt::lightGray);
    setPlainText(mPlaceholder);
}

void OvTGAdaptableText::updatePlaceholderOnFocus(bool focusIn)
{
    if (focusIn) {
        // Without a placeholder mPlaceholder is empty, so an empty field matches too and just goes
        // back to black.
        if (toPlainText() == mPlaceholder) {
            setTextColor(Qt::black);
            setPlainText(QString());
            moveCursorToEnd();
        }
    } else if (toPlainText().isEmpty()) {
        showPlaceholder();
    }
}

void OvTGAdaptableText::moveCursorToEnd()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
}

void OvTGAdaptableText::onTextChanged()
{
    const qreal height = document()->size().height();
    // While this is set, showEvent() measures the field and does not bring the placeholder back.
    mIsUpdatingHeight = true;
    const QMargins margins = contentsMargins();
    // The fraction is dropped after adding: a document 37.6 high with margins of 1 and 1 gives 39.
    setFixedHeight(int(height + margins.top() + margins.bottom()));
    updateGeometry();
    if (mItem) {
        // Disabling and enabling the row makes the tree lay it out again at
        // the new height; the field keeps the focus it had.
        const bool focused = hasFocus();
        mItem->setDisabled(true);
        mItem->setExpanded(true);
        mItem->setDisabled(false);
        if (focused)
            setFocus();
        OvTGEntryRow::relayout(mItem->treeWidget());
    }
    mIsUpdatingHeight = false;
}

void OvTGAdaptableText::keyReleaseEvent(QKeyEvent *event)
{
    QTextEdit::keyReleaseEvent(event);
    // Runs after the key has been handled, so the surplus is cut off again: with a limit of 3,
    // "abcd" becomes "abc".
    if (mLengthLimit > 0 && toPlainText().size() > mLengthLimit) {
        setPlainText(toPlainText().left(mLengthLimit));
        // setPlainText() put the cursor at the start; it goes back behind the last character kept,
        // where the user was typing.
        QTextCursor cursor = textCursor();
        cursor.setPosition(mLengthLimit);
        setTextCursor(cursor);
    }
}

void OvTGAdaptableText::showEvent(QShowEvent *event)
{
    QTextEdit::showEvent(event);
    // An empty field gets its placeholder on being shown, unless the user is in it or it is
    // read-only. This also serves copied entries, whose text was set to nothing.
    if (!mIsUpdatingHeight && !hasFocus() && mIsPlaceholderSet && toPlainText().isEmpty() && !isReadOnly())
        showPlaceholder();
    else
        onTextChanged();
}

void OvTGAdaptableText::focusInEvent(QFocusEvent *event)
{
    updatePlaceholderOnFocus(true);
    QTextEdit::focusInEvent(event);
}

void OvTGAdaptableText::focusOutEvent(QFocusEvent *event)
{
    updatePlaceholderOnFocus(false);
    QTextEdit::focusOutEvent(event);
}

void OvTGAdaptableText::insertFromMimeData(const QMimeData *source)
{
    QString text;
    // Only the text is wanted: the HTML's pictures are loaded from nowhere.
    OvTextDocument scratch(nullptr);
    // Later sources replace earlier ones: plain text that differs from the HTML's text wins over
    // it, and an address wins over both.
    if (source->hasHtml()) {
        scratch.setHtml(htmlBodyOf(source->html()));
        text = scratch.toPlainText();
    }
    if (source->hasText() && source->text() != scratch.toPlainText())
        text = source->text();
    if (source->hasUrls()) {
        const QList<QUrl> urls = source->urls();
        for (const QUrl &url : urls)
            text = url.toString();
    }
    // The base class gets nothing but this text, so no formatting comes in even where the field
    // accepts rich text.
    QMimeData plain;
    plain.setText(text);
    QTextEdit::insertFromMimeData(&plain);
}
