/*
 * Shows and edits a text box on a page, its text held in an OvTextDocument that finds pictures
 * through resourceFolder. When the laid-out document changes size, documentSizeChanged calls
 * resize, which keeps the box above its least width and height and centres the delegate's
 * palettes. A press goes to the toolkit under the play tool; otherwise the delegate gets it
 * outside presentation mode, and an editable box then starts editing or selects a word or the
 * whole text. A click on the board ends editing through changeHTMLMode.
 */
#include "scene/OvGraphicsTextItem.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSettings.h"
#include "app/OvTextDocument.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvCellPropertiesPalette.h"
#include "scene/OvCreateHyperLinkPalette.h"
#include "scene/OvCreateTablePalette.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsProxyWidget.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "scene/OvTextTableColumns.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <QTextTable>

// Selectable by mouse and keyboard and editable.
static const Qt::TextInteractionFlags editorInteraction = Qt::TextEditorInteraction;
// Selectable by mouse, links clickable by mouse and keyboard.
static const Qt::TextInteractionFlags browserInteraction = Qt::TextBrowserInteraction;

OvGraphicsTextItem::OvGraphicsTextItem(QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
    , mLastMousePressTime(QTime::currentTime())
    , mPlaceholder(tr("<Type Text Here>"))
{
    // The HTML's pictures come from the page's document only. The toolkit's
    // own document is made first, so that it goes before this one.
    document();
    setDocument(new OvTextDocument([this] { return resourceFolder(); }, this));

    // The delegate stands before the flags are set, since setFlag calls itemChange, which passes
    // the change to it.
    auto *delegate = new OvGraphicsTextItemDelegate(this, nullptr);
    setDelegate(delegate);
    delegate->createControls();
    delegate->frame()->setOperationMode(OvGraphicsDelegateFrame::ResizeItem);
    delegate->setFlippable(false);
    delegate->setRotatable(true);
    delegate->setCanHaveAction(true);

    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setTextInteractionFlags(editorInteraction);
    mTextEditorActive = true;
    setUuid(QUuid::createUuid());

    // The connections come after setDocument because they are made to the document and its layout;
    // made earlier, they would belong to the document that was replaced.
    connect(document(), &QTextDocument::contentsChanged, delegate, &OvGraphicsTextItemDelegate::contentsChanged);
    connect(document(), &QTextDocument::undoCommandAdded, this, &OvGraphicsTextItem::undoCommandAdded);
    connect(this, &QGraphicsTextItem::linkActivated, this, &OvGraphicsTextItem::loadUrl);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &OvGraphicsTextItem::documentSizeChanged);
    connect(OvBoardServices::instance(), &OvBoardServices::clickOnBoard, this, &OvGraphicsTextItem::changeHTMLMode);

    // The first height; every later change of the laid-out document resizes the box.
    mTextHeight = qMax(document()->size().height(), lineHeight() + 2 * document()->documentMargin());
}

OvGraphicsTextItem::~OvGraphicsTextItem()
{
    // The delegate goes while the item is whole, with the tool bar it put on it.
    if (delegate() && delegate()->toolBarItem())
        delegate()->toolBarItem()->setParentItem(nullptr);
    setDelegate(nullptr);
}

void OvGraphicsTextItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

OvGraphicsScene *OvGraphicsTextItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsTextItem::scene());
}

// The rectangle is made from the text width and the stored height, not from the document, so a box
// can be taller than its text.
QRectF OvGraphicsTextItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), size());
}

QPainterPath OvGraphicsTextItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

QSizeF OvGraphicsTextItem::size() const
{
    return QSizeF(textWidth(), mTextHeight);
}

// Measured with the item's own font; sizes given to parts of the text do not count.
qreal OvGraphicsTextItem::lineHeight() const
{
    return QFontMetricsF(font()).height();
}

// With a line height of 20 and a placeholder 110 wide, a request for 50 gives 110 while the box is
// empty and 50 once it has text; a request for 5 then gives 20. The toolkit's method is not
// virtual, so a call through a QGraphicsTextItem pointer goes past these limits.
void OvGraphicsTextItem::setTextWidth(qreal width)
{
    qreal least = qMax(width, lineHeight());
    if (toPlainText().isEmpty())
        least = qMax(least, QFontMetricsF(font()).horizontalAdvance(mPlaceholder));
    QGraphicsTextItem::setTextWidth(least);
}

// The least height is one line with the margin above and below it: a line of 20 and a margin of 4
// give 28. Each call also takes the keyboard focus, and so does each resize.
void OvGraphicsTextItem::setTextHeight(qreal height)
{
    // The bounding rectangle depends on mTextHeight, so the scene is told before it changes.
    prepareGeometryChange();
    mTextHeight = qMax(height, lineHeight() + 2 * document()->documentMargin());
    setFocus(Qt::OtherFocusReason);
}

// Laying out the text at a new width can change the document's size and so lead back here through
// documentSizeChanged; code added here has to bear being entered again.
void OvGraphicsTextItem::resize(qreal requestedWidth, qreal requestedHeight)
{
    // Sizes come from page files too: they are held to what a box on a page
    // can be before any of them is turned into whole pixels.
    const auto side = [](qreal value) {
        // Infinity and not-a-number become 0, which the two setters then raise to their least
        // sizes.
        return std::isfinite(value) ? qBound(-qreal(QWIDGETSIZE_MAX), value, qreal(QWIDGETSIZE_MAX)) : 0.0;
    };
    const qreal width = side(requestedWidth);
    const qreal height = side(requestedHeight);
    setTextWidth(width);
    setTextHeight(height);
    // Without a delegate the new size still holds; there are just no handles or palettes to place.
    if (!delegate())
        return;
    delegate()->positionHandles();
    auto *textDelegate = qobject_cast<OvGraphicsTextItemDelegate *>(delegate());
    if (!textDelegate)
        return;
    // All three palettes share the place centred by the link palette's size.
    const QSize paletteSize = textDelegate->linkPalette()->size();
    // A box of 300 by 200 and a palette of 100 by 50 give the place (100, 75). A palette larger
    // than the box gets a negative place and sticks out evenly on both sides.
    const QPointF place(int((width - paletteSize.width()) / 2), int((height - paletteSize.height()) / 2));
    for (OvGraphicsProxyWidget *proxy : textDelegate->paletteProxies())
        proxy->setPos(place);
}

void OvGraphicsTextItem::documentSizeChanged(const QSizeF &size)
{
    resize(size.width(), size.height());
}

void OvGraphicsTextItem::contentsChanged()
{
    if (OvGraphicsScene *page = scene())
        page->setModified(true);
    // Text that has just become empty needs room for the placeholder, and setting the same width
    // again applies that limit.
    if (toPlainText().isEmpty())
        setTextWidth(textWidth());
}

// While editing, links stay clickable because both sets of flags are joined. Ending the edit
// leaves only the browser flags and also has the delegate leave the HTML mode.
void OvGraphicsTextItem::activateTextEditor(bool active)
{
    mTextEditorActive = active;
    if (active) {
        setTextInteractionFlags(editorInteraction | browserInteraction);
        return;
    }
    setTextInteractionFlags(browserInteraction);
    auto *textDelegate = qobject_cast<OvGraphicsTextItemDelegate *>(delegate());
    if (mHtmlMode && textDelegate)
        textDelegate->alternHtmlMode();
}

// Runs at each click on the board. The test of mHtmlMode is repeated here for a box whose editor
// was already inactive, since activateTextEditor is then not called.
void OvGraphicsTextItem::changeHTMLMode()
{
    if (mTextEditorActive)
        activateTextEditor(false);
    auto *textDelegate = qobject_cast<OvGraphicsTextItemDelegate *>(delegate());
    if (mHtmlMode && textDelegate)
        textDelegate->alternHtmlMode();
}

void OvGraphicsTextItem::loadUrl(const QString &url)
{
    OvBoardServices::instance()->loadUrl(url);
}

void OvGraphicsTextItem::undoCommandAdded()
{
    emit textUndoCommandAdded(this);
}

// The colour goes to the selected cells of a table, else to the cell the cursor is in, and only
// outside a table to the whole box.
void OvGraphicsTextItem::setBackgroundColor(const QColor &color)
{
    QTextCursor cursor = textCursor();
    QTextCharFormat format;
    format.setBackground(QBrush(color));
    QTextTable *table = cursor.currentTable();
    if (table && cursor.hasComplexSelection()) {
        int firstRow, rows, firstColumn, columns;
        // The toolkit fills in the first index and a count for each direction: a first row of 1
        // and a count of 2 cover rows 1 and 2.
        cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        for (int row = firstRow; row < firstRow + rows; ++row) {
            for (int column = firstColumn; column < firstColumn + columns; ++column)
                table->cellAt(row, column).setFormat(format);
        }
    } else if (table) {
        table->cellAt(cursor).setFormat(format);
    } else {
        mBackgroundColor = color;
        update();
    }
}

void OvGraphicsTextItem::alignBlocks(Qt::Alignment alignment)
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merging changes the alignment alone and leaves other block settings, such as indents, as
    // they were. It reaches each block the selection touches, or the cursor's own block without
    // one.
    cursor.mergeBlockFormat(format);
    setTextCursor(cursor);
    // The focus comes back to the text, so that typing can go on after a button was used.
    setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItem::setAlignmentToLeft()
{
    alignBlocks(Qt::AlignLeft);
}

void OvGraphicsTextItem::setAlignmentToCenter()
{
    alignBlocks(Qt::AlignCenter);
}

void OvGraphicsTextItem::setAlignmentToRight()
{
    alignBlocks(Qt::AlignRight);
}

void OvGraphicsTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (delegate() && delegate()->frame())
        delegate()->frame()->setZValue(0);

    // Transparent stands for no background. The HTML mode is drawn without the colour.
    if (mBackgroundColor != QColor(Qt::transparent) && !mHtmlMode) {
        // A transparent pen keeps the rectangle from getting an outline.
        painter->setPen(Qt::transparent);
        painter->setBrush(mBackgroundColor);
        painter->drawRect(boundingRect());
    }

    // The page's own background decides; off a page the board setting does.
    OvGraphicsScene *page = qobject_cast<OvGraphicsScene *>(QGraphicsTextItem::scene());
    const bool dark = page ? page->isDarkBackground() : OvSettings::settings()->isDarkBackground();
    QColor color = dark ? mColorOnDarkBackground : mColorOnLightBackground;
    // Items made on the board have no colours of their own until the page is read back.
    if (!color.isValid())
        color = dark ? QColor(Qt::white) : QColor(Qt::black);
    // Set at each paint, so the text follows a change of the page's background. Parts of the text
    // with a colour of their own keep it.
    setDefaultTextColor(color);

    QStyleOptionGraphicsItem textOption(*option);
    // The toolkit would draw its dashed rectangle for either of these states.
    textOption.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &textOption, widget);

    // Only the control view shows the placeholder: not the display view, and
    // not a rendering of the page into a picture.
    const QGraphicsView *view = OvBoardServices::instance()->controlView();
    const bool controlView = widget && view && view->viewport() == widget;
    if (controlView && !isSelected() && toPlainText().isEmpty()) {
        painter->setFont(font());
        painter->setPen(QColor(127, 127, 127, 255));
        painter->drawText(boundingRect(), Qt::AlignCenter, mPlaceholder);
    }
}

// The steps build on each other: the play tool ends the matter early, then the delegate has its
// turn, and only an editable box goes on to count clicks and edit.
void OvGraphicsTextItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    const qreal x = event->pos().x();
    int user = 0;
    if (x > 0)
        user = OvBoardServices::instance()->userIndexAt(x, 0.0);
    else if (x < 0)
        qCDebug(lcScene) << "Trzeba dodac plus - OvGraphicsTextItem::mousePressEvent";

    // Under the play tool the toolkit handles the press, so links work, and the focus is dropped
    // again so that no text cursor stays behind.
    if (OvDrawingController::drawingController(user)->stylusTool() == OvStylusTool::Play) {
        QGraphicsTextItem::mousePressEvent(event);
        // An accepted press makes the item the mouse grabber, so the release comes here too.
        event->accept();
        clearFocus();
        if (delegate())
            delegate()->startUndoStep();
        return;
    }

    const bool presentation = OvBoardServices::instance()->isPresentationMode();
    if (delegate() && !presentation) {
        delegate()->mousePressEvent(event);
        // A box inside a container becomes the container's current item; only a box on its own
        // shows its own tool bar.
        if (OvGraphicsGroupContainerItem *group = OvGraphicsGroupContainerItem::containerOf(this))
            group->makeCurrentItem(this);
        else if (OvGraphicsToolBarItem *toolBar = delegate()->toolBarItem())
            toolBar->show();
    }

    // An item without this key counts as not editable, since an unset value converts to false.
    if (!data(OvGraphicsItemData::EditableKey).toBool())
        return;

    // Quick presses count 1, 2, 3 and then start again at 1; a pause of the double-click interval
    // or longer also starts again at 1.
    if (mLastMousePressTime.msecsTo(QTime::currentTime()) < QApplication::doubleClickInterval()) {
        ++mMultiClickCount;
        if (mMultiClickCount > 3)
            mMultiClickCount = 1;
    } else {
        mMultiClickCount = 1;
    }
    mLastMousePressTime = QTime::currentTime();

    if (mMultiClickCount == 1) {
        // The editor is switched on before the toolkit sees the press, so that this same press
        // already places the text cursor.
        activateTextEditor(true);
        QGraphicsTextItem::mousePressEvent(event);
        setFocus(Qt::OtherFocusReason);
    } else if (mMultiClickCount == 2) {
        // The toolkit is not given the second press, so the cursor is still where the first one
        // put it, and that word is selected.
        QTextCursor cursor = textCursor();
        cursor.select(QTextCursor::WordUnderCursor);
        setTextCursor(cursor);
    } else {
        QTextCursor cursor = textCursor();
        cursor.select(QTextCursor::Document);
        setTextCursor(cursor);
    }
    OvBoardServices::instance()->autoShowKeyboard(true);
}

void OvGraphicsTextItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The toolkit extends a text selection only with moves the delegate does not take.
    if (!delegateTakesMouseMove(event))
        QGraphicsTextItem::mouseMoveEvent(event);
}

void OvGraphicsTextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A double or triple click keeps the word or document it selected.
    if (mMultiClickCount != 1) {
        event->accept();
        return;
    }
    // The delegate sees the release before the toolkit does.
    delegateMouseRelease(event);
    QGraphicsTextItem::mouseReleaseEvent(event);
}

QVariant OvGraphicsTextItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The toolkit applies the value returned for a coming change, so it gets the delegate's answer
    // instead of the original value.
    return QGraphicsTextItem::itemChange(change, delegateItemChange(change, value));
}

void OvGraphicsTextItem::keyPressEvent(QKeyEvent *event)
{
    // When the clipboard cannot be prepared the key is swallowed: accepting it keeps it from being
    // passed on, and the text stays unchanged. Other keys go straight to the toolkit.
    if (event->matches(QKeySequence::Paste) && !prepareClipboardForPaste()) {
        event->accept();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
}

// The copy keeps the uuid its own constructor made.
OvItem *OvGraphicsTextItem::deepCopy() const
{
    auto *copy = new OvGraphicsTextItem;
    copyItemParameters(copy);
    return copy;
}

// A target of another class is left alone. The method is const, yet it can take this item out of
// its HTML mode, and it does not switch it back.
void OvGraphicsTextItem::copyItemParameters(OvItem *copy) const
{
    auto *target = dynamic_cast<OvGraphicsTextItem *>(copy);
    if (!target)
        return;
    // The copy is made from the formatted text, not from the source view.
    auto *textDelegate = qobject_cast<OvGraphicsTextItemDelegate *>(delegate());
    if (mHtmlMode && textDelegate)
        textDelegate->alternHtmlMode();
    QString html = toHtml();
    // The pictures are handled before setHtml gives the target its text. The folder is that of
    // this item's page, since the target may not be on one yet.
    importImages(target->document(), html, true, documentFolder());
    target->setHtml(html);
    target->setPos(pos());
    target->setTransform(transform());
    target->setFlag(QGraphicsItem::ItemIsMovable, true);
    target->setFlag(QGraphicsItem::ItemIsSelectable, true);
    target->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
    target->setData(OvGraphicsItemData::LockedKey, data(OvGraphicsItemData::LockedKey));
    target->setData(OvGraphicsItemData::EditableKey, data(OvGraphicsItemData::EditableKey).toBool());
    // Width and height come after setHtml, because laying out the new text resizes the box through
    // documentSizeChanged and would undo them.
    target->setTextWidth(textWidth());
    target->setTextHeight(mTextHeight);
    if (mBackgroundColor != QColor(Qt::transparent))
        target->setBackgroundColor(mBackgroundColor);
    copyItemAction(this, target);
}

// The page's folder goes first, and mResourceFolder serves an item that is on no page, such as a
// fresh copy. The document asks through a function instead of holding a path, so the answer
// changes once the item is put on a page.
QString OvGraphicsTextItem::resourceFolder() const
{
    const QString folder = documentFolder();
    return folder.isEmpty() ? mResourceFolder : folder;
}

// Empty when the item is off a scene, in a scene of another class, or on a page without a
// document. The toolkit's scene is asked because this class's own scene method is not const.
QString OvGraphicsTextItem::documentFolder() const
{
    const auto *page = qobject_cast<OvGraphicsScene *>(QGraphicsTextItem::scene());
    return page && page->document() ? page->document()->persistencePath() : QString();
}
