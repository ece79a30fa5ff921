// Text on a page scene: formatted and HTML text, the named text of a title
// page, and the undo steps of text editing.

#include "app/OvLogging.h"
#include "scene/OvGraphicsScene.h"

#include "app/OvSettings.h"
#include "app/OvTextFunctions.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemUndoCommand.h"

#include <QDebug>
#include <QFontMetrics>
#include <QTextCursor>
#include <QUndoStack>

// Creates the item, sizes it to its text and leaves it selected and focused on the page. An empty
// family falls back to the one in the settings, and a point size of zero or less to the settings'
// pixel size.
OvGraphicsTextItem *OvGraphicsScene::addFormattedText(const QString &text, const QPointF &pos, int pointSize,
                                                      const QString &fontFamily, bool bold, bool italic)
{
    auto *item = new OvGraphicsTextItem;
    item->setPlainText(text);

    OvSettings *settings = OvSettings::settings();
    QFont font = item->font();
    font.setFamily(fontFamily.isEmpty() ? settings->fontFamily() : fontFamily);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    else
        font.setPixelSize(settings->fontPixelSize());
    font.setBold(bold);
    font.setItalic(italic);
    item->setFont(font);

    const QRect textRect = QFontMetrics(font).boundingRect(text);
    // The width gets 50 to spare and is at least 200: a text 120 wide gives 200, one 300 wide
    // gives 350.
    item->setTextWidth(qMax(textRect.width() + 50, 200));
    item->setTextHeight(textRect.height());

    addItem(item, true);
    item->setPos(pos);
    item->show();
    // The adding is recorded before the signal is connected, so that no editing step can reach the
    // stack ahead of the step that added the item.
    pushAddUndoStep(nullptr, item);
    connect(item, &OvGraphicsTextItem::textUndoCommandAdded, this, &OvGraphicsScene::textUndoCommandAdded);
    item->setSelected(true);
    item->setFocus(Qt::OtherFocusReason);
    setDocumentUpdated();
    return item;
}

// Font and size are left to the HTML and the item's defaults here, and the item is focused but not
// selected.
OvGraphicsTextItem *OvGraphicsScene::addHtmlText(const QString &html, const QPointF &pos)
{
    QString body = htmlBodyOf(html);
    if (body.isEmpty()) {
        qCDebug(lcScene) << "Cleaning the string leads to an empty string";
        // Input that htmlBodyOf reduces to nothing is used whole, so that the given string is not
        // lost.
        body = html;
    }
    auto *item = new OvGraphicsTextItem;
    item->setPlainText(QString());
    // Set before the HTML, so that the folder is known when the content is loaded; without a
    // document it is empty.
    item->setResourceFolder(mDocument ? mDocument->persistencePath() : QString());
    item->setHtml(limitTableNesting(body));

    addItem(item, true);
    item->show();
    pushAddUndoStep(nullptr, item);
    connect(item, &OvGraphicsTextItem::textUndoCommandAdded, this, &OvGraphicsScene::textUndoCommandAdded);
    item->setFocus(Qt::OtherFocusReason);
    item->setPos(pos);
    setDocumentUpdated();
    return item;
}

void OvGraphicsScene::textUndoCommandAdded(OvGraphicsTextItem *textItem)
{
    if (QUndoStack *stack = recordingUndoStack())
        stack->push(new OvGraphicsTextItemUndoCommand(textItem));
}

// Returns the text item that carries objectName and shows text, creating it if needed. A match by
// name or by content counts, and the first one in mFastAccessItems wins, so a text that already
// reads the same takes the name instead of being doubled.
OvGraphicsTextItem *OvGraphicsScene::findOrAddNamedText(const QString &text, const QString &objectName)
{
    static const Qt::TextInteractionFlags selectableOnly = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

    OvGraphicsTextItem *found = nullptr;
    for (QGraphicsItem *item : qAsConst(mFastAccessItems)) {
        auto *textItem = item->type() == OvGraphicsItemType::TextItemType ? dynamic_cast<OvGraphicsTextItem *>(item)
                                                                          : nullptr;
        if (textItem && (textItem->objectName() == objectName || textItem->toPlainText() == text)) {
            found = textItem;
            break;
        }
    }

    if (found) {
        if (found->objectName() != objectName)
            found->setObjectName(objectName);
        found->setTextInteractionFlags(selectableOnly);
        // Returning here spares an unchanged text the loss of its formatting, which setPlainText
        // would cause.
        if (found->toPlainText() == text)
            return found;
        // The new text keeps the colour and font the old one was shown in.
        const QColor colour = found->textCursor().charFormat().foreground().color();
        const QFont font = found->font();
        found->setPlainText(text);
        found->clearFocus();
        found->setFont(font);
        QTextCursor cursor = found->textCursor();
        QTextCharFormat format;
        format.setForeground(colour);
        cursor.mergeCharFormat(format);
        found->setTextCursor(cursor);
        found->contentsChanged();
    } else {
        // Being above zero, 72 is taken as a point size. The call also leaves the item focused,
        // which the clearFocus at the end takes back.
        found = addFormattedText(text, QPointF(0, 0), 72, OvSettings::settings()->fontFamily(), true, false);
        found->setObjectName(objectName);
        found->setData(OvGraphicsItemData::EditableKey, false);
        found->adjustSize();
        found->setTextInteractionFlags(selectableOnly);
        found->setPlainText(text);
    }
    found->clearFocus();
    return found;
}
