#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "scene/OvResizableGraphicsItem.h"

#include <QColor>
#include <QGraphicsTextItem>
#include <QTime>

#include <optional>

class QTextDocument;
class QTextDocumentFragment;
class QTextTable;

// The rich-text box of a board page: typed into, formatted through its
// delegate's tool bar, resized by its frame. Every undo level of its text
// document becomes one step on the application undo stack.
class OvGraphicsTextItem : public QGraphicsTextItem,
                           public OvItem,
                           public OvResizableGraphicsItem,
                           public OvGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::TextItemType };

    explicit OvGraphicsTextItem(QGraphicsItem *parent = nullptr);
    ~OvGraphicsTextItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    void setUuid(const QUuid &uuid) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

    void resize(qreal width, qreal height) override;
    using OvResizableGraphicsItem::resize;
    QSizeF size() const override;

    // The box is never narrower than one line of the font, nor than the
    // placeholder while the item is empty.
    void setTextWidth(qreal width);
    // The box is never lower than one line of the font and the margins.
    void setTextHeight(qreal height);
    qreal textHeight() const { return mTextHeight; }

    // Marks the page modified and keeps an empty box as wide as its placeholder.
    void contentsChanged();
    // True: editable with links clickable; false: links only, and the source view is left.
    void activateTextEditor(bool active);
    bool isTextEditorActive() const { return mTextEditorActive; }

    bool isHtmlMode() const { return mHtmlMode; }
    void setHtmlMode(bool htmlMode) { mHtmlMode = htmlMode; }
    QColor colorOnDarkBackground() const { return mColorOnDarkBackground; }
    void setColorOnDarkBackground(const QColor &color) { mColorOnDarkBackground = color; }
    QColor colorOnLightBackground() const { return mColorOnLightBackground; }
    void setColorOnLightBackground(const QColor &color) { mColorOnLightBackground = color; }
    QColor backgroundColor() const { return mBackgroundColor; }
    // Fills the selected table cells, the cell under the cursor, or the whole box.
    void setBackgroundColor(const QColor &color);
    QString placeholder() const { return mPlaceholder; }

    void setAlignmentToLeft();
    void setAlignmentToCenter();
    void setAlignmentToRight();

    // Copies the picture into the document's "images" folder and shows it at the cursor.
    void insertImage(const QString &path);

    // Table operations at the text cursor; all but insertTable do nothing outside a table.
    void insertTable(int rows, int columns);
    void insertColumn(bool after);
    void insertRow(bool after);
    void deleteColumn();
    void deleteRow();
    void distributeColumns();
    void setColumnWidth(qreal percent);
    // The width constraint of the cursor's column in percent; negative outside a table.
    qreal currentColumnWidth() const;

    // The folder of the document this item's page belongs to; empty without one.
    QString documentFolder() const;
    // Where the pictures of the text are looked up: the page's document
    // folder, else the folder given here (a page being read is no scene yet).
    QString resourceFolder() const;
    void setResourceFolder(const QString &folder) { mResourceFolder = folder; }

    // The rewriting of HTML pasted from the rich-text web widget, in its order.
    static void rewriteTables(QString &html);
    static void removeSpanBackgrounds(QString &html);
    // Copy mode registers the pictures named relative to documentFolder;
    // paste mode copies picture files into its "images" folder and renames them.
    static void importImages(QTextDocument *document, QString &html, bool copyMode, const QString &documentFolder);
    static void rewriteParagraphAlignment(QString &html);
    static void rewriteListAlignment(QString &html);
    static void styleToAttribute(const QString &tag, const QString &style, const QString &attribute, QString &html);
    // All five steps.
    static void rewritePastedWidgetHtml(QTextDocument *document, QString &html, const QString &documentFolder);

signals:
    void textUndoCommandAdded(OvGraphicsTextItem *item);

public slots:
    // An activated link opens in the built-in browser.
    void loadUrl(const QString &url);
    void undoCommandAdded();
    void documentSizeChanged(const QSizeF &size);
    // A press on an empty spot of the board ends editing and the source view.
    void changeHTMLMode();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    qreal lineHeight() const;
    void alignBlocks(Qt::Alignment alignment);
    // What a paste inserts for the clipboard's data: the rich-text widget's
    // HTML rewritten, any other HTML as its plain text; none without HTML.
    std::optional<QString> pastedHtml();
    // Puts that on the clipboard for the toolkit's paste. When another
    // program keeps the clipboard, inserts it itself and returns false: the
    // toolkit must then not paste.
    bool prepareClipboardForPaste();
    void insertPasted(const QTextDocumentFragment &fragment);
    // The clipboard's data with its HTML as plain text, at the text cursor.
    void insertClipboardAsPlainText();
    // The table at the text cursor with one percentage constraint per column.
    QTextTable *currentTable(QVector<qreal> *widths, int *column) const;
    void writeColumnWidths(QTextTable *table, const QVector<qreal> &widths);

    qreal mTextHeight = 0;
    int mMultiClickCount = 0;
    QTime mLastMousePressTime;
    QString mPlaceholder;
    bool mHtmlMode = false;
    QColor mColorOnDarkBackground;
    QColor mColorOnLightBackground;
    QColor mBackgroundColor = Qt::transparent;
    bool mTextEditorActive = true;
    QString mResourceFolder;
};
