/*
 * Connects a text box with its tool bar, table menu and three pop-up palettes, and turns their
 * clicks into changes of the text. Most formatting slots take a copy of the item's text cursor,
 * change it, set it back and return the focus to the text. Table operations go through the item,
 * which finds the table at its own cursor. A palette is first shown, and its validation signal
 * then calls the slot that reads its values and hides it. Font choices are also written to the
 * settings, from which new boxes take their font.
 */
#include "scene/OvGraphicsTextItemDelegate.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "palettes/OvResources.h"
#include "scene/OvCellPropertiesPalette.h"
#include "scene/OvCreateHyperLinkPalette.h"
#include "scene/OvCreateTablePalette.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsProxyWidget.h"
#include "scene/OvGraphicsTextItem.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGraphicsView>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <memory>

namespace {

// The tool bar buttons in their declared order.
enum Button {
    // These values index both the table in buildButtons and mButtons, so a new button needs its
    // entry at the same place in each. ButtonCount stays last, as it gives the number of buttons.
    FontButton, BoldButton, ItalicButton, UnderlineButton, ColorButton, DecreaseSizeButton, IncreaseSizeButton,
    BackgroundButton, AlignLeftButton, AlignCenterButton, AlignRightButton, CodeButton, UnorderedListButton,
    OrderedListButton, IndentButton, UnindentButton, LinkButton, TableButton, ButtonCount
};

// Given to the font and color dialogs while the board is dark.
const char darkBoardDialogStyle[] = "background-color: white;";

// The families the font dialog offers beside the customization fonts.
const QStringList offeredFontFamilies = {"Arial", "Arial Black", "Comic Sans MS", "Courier New", "Georgia",
                                         "Impact", "Times New Roman", "Trebuchet MS", "Verdana"};

// Qt numbers its list styles downwards: disc -1, circle -2, square -3, then decimal -4 to upper
// Roman -8. Comparisons therefore look reversed. The undefined style, 0, counts as a bullet here.
bool isBulletStyle(int style)
{
    return style >= QTextListFormat::ListSquare;
}

bool isNumberedStyle(int style)
{
    return style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
}

// The format of the character at pos; a block separator has the format of the block it opens.
QTextCharFormat charFormatAt(QTextDocument *document, int pos)
{
    const QTextBlock next = document->findBlock(pos + 1);
    // When a block begins right after pos, the character at pos is the separator in front of it.
    // Past the end of the text there is no such block, and the search goes on below.
    if (next.isValid() && next.position() == pos + 1)
        return next.charFormat();
    const QTextBlock block = document->findBlock(pos);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(pos))
            return it.fragment().charFormat();
    }
    // Reached when no fragment holds the position, as in an empty paragraph.
    return block.charFormat();
}

// What the character's own format leaves open comes from the document's default font, so that two
// positions can be compared by the font they are shown in.
QFont fontAt(QTextDocument *document, int pos)
{
    return charFormatAt(document, pos).font().resolve(document->defaultFont());
}

} // namespace

// Sets up the palettes first, then the font of the empty box, and places the palettes last, when
// the box has its width.
OvGraphicsTextItemDelegate::OvGraphicsTextItemDelegate(OvGraphicsTextItem *item, QObject *parent)
    : OvGraphicsItemDelegate(item, parent, false, true, true, false)
    , mTextItem(item)
    , mTablePalette(new OvCreateTablePalette)
    , mLinkPalette(new OvCreateHyperLinkPalette)
    , mCellPropertiesPalette(new OvCellPropertiesPalette)
{
    // The palettes are child items of the text item, so they follow it into
    // its scene, move with it and go with it.
    for (QWidget *palette : {static_cast<QWidget *>(mTablePalette), static_cast<QWidget *>(mLinkPalette),
                             static_cast<QWidget *>(mCellPropertiesPalette)}) {
        // The order of the list counts: insertTable hides proxy 0, insertLink 1 and
        // applyCellProperties 2. Each proxy owns the palette given to it and is itself a child of
        // the text item.
        auto *proxy = new OvGraphicsProxyWidget(item);
        proxy->setWidget(palette);
        proxy->hide();
        proxy->setZValue(1.0);
        mPaletteProxies.append(proxy);
    }
    mFontSizeStep = 5;
    item->setData(OvGraphicsItemData::EditableKey, true);

    // Cleared before the font is set, as the format for the text typed next is held by the cursor
    // and has to be set on the empty document.
    item->setPlainText(QString());
    QFont font = defaultFont();
    const int pointSize = OvSettings::settings()->fontPointSize();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    QTextCharFormat format;
    format.setFont(font);
    QTextCursor cursor = item->textCursor();
    cursor.mergeCharFormat(format);
    item->setTextCursor(cursor);
    // The cursor's format covers the text typed next; the item's font is the document's default,
    // which fontAt falls back on.
    item->setFont(font);
    item->adjustSize();
    // After adjustSize, which fits the box to the empty text; this widens it to its placeholder
    // again.
    item->contentsChanged();

    // Half the width of the box, cut to a whole number: a box 301 wide puts the palettes at x 150,
    // level with its top.
    const QPointF place(int(item->boundingRect().width() / 2), 0);
    for (OvGraphicsProxyWidget *proxy : qAsConst(mPaletteProxies))
        proxy->setPos(place);
    connect(mTablePalette, &OvCreateTablePalette::validationRequired, this, &OvGraphicsTextItemDelegate::insertTable);
    connect(mLinkPalette, &OvCreateHyperLinkPalette::validationRequired, this, &OvGraphicsTextItemDelegate::insertLink);
    connect(mCellPropertiesPalette, &OvCellPropertiesPalette::validationRequired, this,
            &OvGraphicsTextItemDelegate::applyCellProperties);
}

OvGraphicsTextItemDelegate::~OvGraphicsTextItemDelegate()
{
    // The menu is created without a parent, so it has to be deleted here. The palettes go with
    // their proxies.
    delete mTableMenu;
}

// Asked before a slot opens a dialog or changes a table, since the dialogs take the first view as
// their parent and views().first() needs a list that is not empty.
bool OvGraphicsTextItemDelegate::hasSceneWithView() const
{
    // The qualified call reaches the toolkit's scene(), which the item's own scene() with another
    // return type hides.
    const QGraphicsScene *scene = mTextItem->QGraphicsTextItem::scene();
    return scene && !scene->views().isEmpty();
}

QFont OvGraphicsTextItemDelegate::defaultFont()
{
    OvSettings *settings = OvSettings::settings();
    QFont font(settings->fontFamily());
    if (settings->isBoldFont())
        font.setWeight(QFont::Bold);
    font.setItalic(settings->isItalicFont());
    const int pointSize = settings->fontPointSize();
    // QFont accepts only point sizes above zero, so without a usable setting the font keeps its
    // own size.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

// Steps within one family and wraps at its end. The remainder keeps the sign of the dividend: disc
// -1 gives -2 % 4 = -2, circle, and square -3 gives -4 % 4 = 0, which stands for disc. Among the
// numbered styles upper Roman -8 gives -9 % 9 = 0, which stands for decimal.
int OvGraphicsTextItemDelegate::nextListStyle(int style)
{
    if (style >= QTextListFormat::ListSquare) {
        const int next = (style - 1) % 4;
        return next == 0 ? int(QTextListFormat::ListDisc) : next;
    }
    if (style >= QTextListFormat::ListUpperRoman) {
        const int next = (style - 1) % 9;
        return next == 0 ? int(QTextListFormat::ListDecimal) : next;
    }
    return QTextListFormat::ListStyleUndefined;
}

// The reverse of nextListStyle. Disc -1 gives 0 and wraps to square. Decimal -4 gives -3 % 9 = -3,
// the value of the square bullet, so that result is the sign to wrap to upper Roman -8.
int OvGraphicsTextItemDelegate::previousListStyle(int style)
{
    if (style >= QTextListFormat::ListSquare) {
        const int previous = (style + 1) % 4;
        return previous == 0 ? int(QTextListFormat::ListSquare) : previous;
    }
    if (style >= QTextListFormat::ListUpperRoman) {
        const int previous = (style + 1) % 9;
        return previous == QTextListFormat::ListSquare ? int(QTextListFormat::ListUpperRoman) : previous;
    }
    return QTextListFormat::ListStyleUndefined;
}

QString OvGraphicsTextItemDelegate::linkAddress(const QString &address)
{
    // "https://x" or "mailto:x" keep their scheme; "x.org" or "x.org:8080" get one.
    static const QRegularExpression scheme(QStringLiteral("^([a-z][a-z0-9+.-]*://|mailto:)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The pattern asks for "://" after a scheme, so that the colon before a port is not taken for
    // one. Only mailto is accepted without the slashes.
    if (scheme.match(address).hasMatch())
        return address;
    return QStringLiteral("http://") + address;
}

void OvGraphicsTextItemDelegate::buildButtons()
{
    // First, because the tool bar fetched next has to exist before buttons can be put on it.
    OvGraphicsItemDelegate::buildButtons();
    OvGraphicsToolBarItem *toolBar = toolBarItem();

    struct ButtonSpec
    {
        const char *picture;
        void (OvGraphicsTextItemDelegate::*slot)();
    };
    // In the order of the Button values. The loop below appends in this order, which is what makes
    // mButtons.at(BoldButton) the bold button.
    static const ButtonSpec specs[ButtonCount] = {
        {":/images/textEditor/font.svg", &OvGraphicsTextItemDelegate::pickFont},
        {":/images/textEditor/bold.svg", &OvGraphicsTextItemDelegate::setFontBold},
        {":/images/textEditor/italic.svg", &OvGraphicsTextItemDelegate::setFontItalic},
        {":/images/textEditor/underline.svg", &OvGraphicsTextItemDelegate::setFontUnderline},
        {":/images/color.svg", &OvGraphicsTextItemDelegate::pickColor},
        {":/images/textEditor/decrease-font-size.svg", &OvGraphicsTextItemDelegate::decreaseSize},
        {":/images/textEditor/increase-font-size.svg", &OvGraphicsTextItemDelegate::increaseSize},
        {":/images/textEditor/bucket.svg", &OvGraphicsTextItemDelegate::pickBackgroundColor},
        {":/images/textEditor/align-left.svg", &OvGraphicsTextItemDelegate::setAlignmentToLeft},
        {":/images/textEditor/align-center.svg", &OvGraphicsTextItemDelegate::setAlignmentToCenter},
        {":/images/textEditor/align-right.svg", &OvGraphicsTextItemDelegate::setAlignmentToRight},
        {":/images/textEditor/code.svg", &OvGraphicsTextItemDelegate::alternHtmlMode},
        {":/images/textEditor/unordered-list.svg", &OvGraphicsTextItemDelegate::insertUnorderedList},
        {":/images/textEditor/ordered-list.svg", &OvGraphicsTextItemDelegate::insertOrderedList},
        {":/images/textEditor/indent.svg", &OvGraphicsTextItemDelegate::addIndent},
        {":/images/textEditor/unindent.svg", &OvGraphicsTextItemDelegate::removeIndent},
        {":/images/textEditor/link.svg", &OvGraphicsTextItemDelegate::addLink},
        {":/images/textEditor/table.svg", &OvGraphicsTextItemDelegate::showMenuTable},
    };
    for (const ButtonSpec &spec : specs) {
        auto *button = new DelegateButton(QString::fromLatin1(spec.picture), mTextItem, toolBar, Qt::TitleBarArea);
        connect(button, &DelegateButton::clicked, this, spec.slot);
        mButtons.append(button);
    }

    buildTableMenu();

    // Looks buttons up by name, because the bar shows them in another order than the enum: color
    // is second on the bar but fifth in the enum. The null entries stand between the groups.
    auto b = [this](Button button) -> QGraphicsItem * { return mButtons.at(button); };
    QGraphicsItem *const bar = nullptr;
    toolBar->setItemsOnToolBar({b(FontButton), b(ColorButton), b(BoldButton), b(ItalicButton), b(UnderlineButton),
                                bar, b(DecreaseSizeButton), b(IncreaseSizeButton), bar, b(AlignLeftButton),
                                b(AlignCenterButton), b(AlignRightButton), bar, b(UnorderedListButton),
                                b(OrderedListButton), bar, b(IndentButton), b(UnindentButton), bar, b(LinkButton),
                                b(TableButton), b(BackgroundButton), b(CodeButton)});
    // positionHandles depends on these settings: it places the bar only if it is visible on the
    // board, and above the box rather than over its top edge if it is shifting.
    toolBar->setShifting(true);
    toolBar->setVisibleOnBoard(true);
}

void OvGraphicsTextItemDelegate::buildTableMenu()
{
    // Has no parent and is deleted in the destructor. The submenus are made by addMenu and belong
    // to this menu.
    mTableMenu = new QMenu;
    mTableMenu->setStyleSheet(QStringLiteral("color: #EBEBEB"));
    // A null icon gives an entry with text only, as for the last one.
    auto add = [this](QMenu *menu, const QString &text, const char *icon, void (OvGraphicsTextItemDelegate::*slot)()) {
        QAction *action = icon ? menu->addAction(QIcon(QString::fromLatin1(icon)), text) : menu->addAction(text);
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, slot);
    };
    // Has to stay the first entry of the menu if it is to be the one showMenuTable lines up with
    // the tool bar button.
    add(mTableMenu, tr("Insert table"), ":/images/textEditor/add-table.png", &OvGraphicsTextItemDelegate::setTableSize);
    QMenu *columns = mTableMenu->addMenu(tr("Column"));
    add(columns, tr("Insert column after"), ":/images/textEditor/insert-column-left.png",
        &OvGraphicsTextItemDelegate::insertColumnOnRight);
    add(columns, tr("Insert column before"), ":/images/textEditor/insert-column-right.png",
        &OvGraphicsTextItemDelegate::insertColumnOnLeft);
    add(columns, tr("Delete column"), ":/images/textEditor/delete-column.png", &OvGraphicsTextItemDelegate::deleteColumn);
    QMenu *rows = mTableMenu->addMenu(tr("Row"));
    add(rows, tr("Insert row after"), ":/images/textEditor/insert-row-top.png",
        &OvGraphicsTextItemDelegate::insertRowOnBottom);
    add(rows, tr("Insert row before"), ":/images/textEditor/insert-row-bottom.png",
        &OvGraphicsTextItemDelegate::insertRowOnTop);
    add(rows, tr("Delete row"), ":/images/textEditor/delete-row.png", &OvGraphicsTextItemDelegate::deleteRow);
    add(mTableMenu, tr("Cell properties"), ":/images/textEditor/cell-properties.png",
        &OvGraphicsTextItemDelegate::setCellProperties);
    add(mTableMenu, tr("Evenly distribute the columns"), nullptr, &OvGraphicsTextItemDelegate::distributeColumn);
    // Shown once so that they have their sizes when first run.
    for (QMenu *menu : {mTableMenu, columns, rows}) {
        menu->show();
        menu->hide();
    }
}

QList<DelegateButton *> OvGraphicsTextItemDelegate::formatButtons() const
{
    QList<DelegateButton *> buttons = mButtons;
    // The list is empty until buildButtons has run, and removing by index would then be out of
    // range.
    if (buttons.isEmpty())
        return buttons;
    // Removed from the highest index down, 11, 6 and 5, because each removal shifts the buttons
    // behind it. These three stay usable in the source view: one leads out of it, the others
    // change the size of its text.
    buttons.removeAt(CodeButton);
    buttons.removeAt(IncreaseSizeButton);
    buttons.removeAt(DecreaseSizeButton);
    return buttons;
}

void OvGraphicsTextItemDelegate::setFormatButtonsEnabled(bool enabled)
{
    for (DelegateButton *button : formatButtons())
        button->setEnabled(enabled);
}

void OvGraphicsTextItemDelegate::contentsChanged()
{
    positionHandles();
    mTextItem->contentsChanged();
}

// Switches both the text interaction and the tool bar, and keeps the state in the item's data,
// where decorateMenu finds it.
void OvGraphicsTextItemDelegate::setEditable(bool editable)
{
    if (editable) {
        mTextItem->setTextInteractionFlags(Qt::TextEditorInteraction);
    } else {
        // A fresh cursor drops the selection, which would otherwise stay highlighted in a box that
        // no longer takes input.
        mTextItem->setTextCursor(QTextCursor(mTextItem->document()));
        mTextItem->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    mTextItem->setData(OvGraphicsItemData::EditableKey, editable);
    // The tool bar may not be built yet when this is called.
    if (toolBarItem())
        toolBarItem()->setEnabled(editable);
}

void OvGraphicsTextItemDelegate::decorateMenu(QMenu *menu)
{
    OvGraphicsItemDelegate::decorateMenu(menu);
    mEditableAction = menu->addAction(tr("Editable"), this, &OvGraphicsTextItemDelegate::setEditable);
    mEditableAction->setCheckable(true);
    // Connected to triggered, which only the user's click emits. Setting the mark here therefore
    // does not call setEditable.
    mEditableAction->setChecked(mTextItem->data(OvGraphicsItemData::EditableKey).toBool());
}

void OvGraphicsTextItemDelegate::remove(bool canUndo)
{
    // Hidden before the item is removed, so that no palette is open if the item comes back.
    for (OvGraphicsProxyWidget *proxy : qAsConst(mPaletteProxies))
        proxy->hide();
    OvGraphicsItemDelegate::remove(canUndo);
}

QVariant OvGraphicsTextItemDelegate::itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    // This change is announced before it takes effect, so isSelected() still gives the old state:
    // true means that the box is about to lose its selection. Its text selection is dropped along
    // with it.
    if (change == QGraphicsItem::ItemSelectedChange && mTextItem->isSelected()) {
        QTextCursor cursor = mTextItem->textCursor();
        if (cursor.hasSelection()) {
            cursor.clearSelection();
            mTextItem->setTextCursor(cursor);
        }
    }
    return OvGraphicsItemDelegate::itemChange(change, value);
}

// Places the tool bar and decides whether it shows. It is called again when the text changes, as
// the width of the box may have changed with it.
void OvGraphicsTextItemDelegate::positionHandles()
{
    OvGraphicsItemDelegate::positionHandles();
    OvGraphicsToolBarItem *toolBar = toolBarItem();
    if (!toolBar)
        return;
    const OvGraphicsGroupContainerItem *group = OvGraphicsGroupContainerItem::containerOf(mTextItem);
    // A member of a group need not be selected itself, so it goes on to the test at the end.
    if (!mTextItem->isSelected() && !group) {
        toolBar->hide();
        return;
    }
    if (toolBar->isVisibleOnBoard()) {
        const OvBoardServices *board = OvBoardServices::instance();
        const qreal scale = board->systemScaleFactor() * board->currentZoom();
        // As wide as the item on screen at every zoom.
        const qreal s = 1 / scale;
        toolBar->setScale(s);
        // The bar is scaled down by s, so its own width has to be larger by the same factor. At
        // zoom 2 and system scale 1, s is 0.5: a box 300 wide gets a bar 600 wide, drawn at half
        // size. The buttons keep their size on screen.
        toolBar->setRect(0, 0, mTextItem->boundingRect().width() / s, toolBar->rect().height());
        toolBar->arrangeItems();
        toolBar->refresh();
        // The bar's height is in its own units and its position in those of its parent, hence the
        // factor: a bar 40 high at s 0.5 sits at y -20, with its lower edge on the top of the box.
        toolBar->setPos(toolBar->isShifting() ? QPointF(0, -toolBar->boundingRect().height() * s) : QPointF(0, 0));
    }
    // Hidden first, so that it stays hidden unless the condition below holds.
    toolBar->hide();
    // Inside a group only the selected group's current member shows it.
    if (toolBar->parentItem() && (!group || (group->currentItem() == mTextItem && group->isSelected())))
        toolBar->show();
}

// Applies a partial format to the selection or, without one, to the word at the cursor, and then
// puts the user's selection back. Only properties set in the format change, so callers set just
// the one they mean.
void OvGraphicsTextItemDelegate::mergeIntoSelectionOrWord(const QTextCharFormat &format)
{
    QTextCursor cursor = mTextItem->textCursor();
    // The anchor lies behind the position when the user selected backwards. The selection restored
    // below runs forwards in either case.
    const int start = qMin(cursor.anchor(), cursor.position());
    const int end = qMax(cursor.anchor(), cursor.position());
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        cursor.mergeCharFormat(format);
        cursor.clearSelection();
    } else {
        cursor.mergeCharFormat(format);
    }
    // Formatting moves no text, so the old positions still hold. Without a selection both are
    // equal, and this only puts the cursor back where it was inside the word.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // A click on the tool bar may have taken the focus, and typing should go on in the text.
    mTextItem->setFocus(Qt::OtherFocusReason);
    mTextItem->setTextCursor(cursor);
}

void OvGraphicsTextItemDelegate::setFontBold()
{
    // Only the weight changes: the rest of a mixed selection keeps its format.
    const QTextCharFormat current = mTextItem->textCursor().charFormat();
    QTextCharFormat format;
    // The format at the cursor decides for the whole selection: if it is bold there, all of it
    // becomes normal, otherwise all of it becomes bold. A weight such as demi-bold counts as not
    // bold.
    format.setFontWeight(current.fontWeight() == QFont::Bold ? QFont::Normal : QFont::Bold);
    mergeIntoSelectionOrWord(format);
}

void OvGraphicsTextItemDelegate::setFontItalic()
{
    QTextCharFormat format;
    // As with bold, one reading at the cursor decides the new state for a mixed selection.
    format.setFontItalic(!mTextItem->textCursor().charFormat().fontItalic());
    mergeIntoSelectionOrWord(format);
}

void OvGraphicsTextItemDelegate::setFontUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!mTextItem->textCursor().charFormat().fontUnderline());
    mergeIntoSelectionOrWord(format);
}

void OvGraphicsTextItemDelegate::setAlignmentToLeft()
{
    if (hasSceneWithView())
        mTextItem->setAlignmentToLeft();
    mTextItem->setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItemDelegate::setAlignmentToCenter()
{
    if (hasSceneWithView())
        mTextItem->setAlignmentToCenter();
    mTextItem->setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItemDelegate::setAlignmentToRight()
{
    if (hasSceneWithView())
        mTextItem->setAlignmentToRight();
    mTextItem->setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItemDelegate::insertUnorderedList()
{
    insertList(QTextListFormat::ListDisc);
}

void OvGraphicsTextItemDelegate::insertOrderedList()
{
    insertList(QTextListFormat::ListDecimal);
}

// Works as a switch: a list of the same family is taken apart, one of the other family changes its
// style, and plain text becomes a list.
void OvGraphicsTextItemDelegate::insertList(int style)
{
    QTextCursor cursor = mTextItem->textCursor();
    // Joins the steps below into one undo level, so that a single undo takes back the whole change
    // of the list.
    cursor.beginEditBlock();
    if (QTextList *list = cursor.currentList()) {
        const int current = list->format().style();
        // Compares families, not exact styles: the bullet button also ends a list that indenting
        // has turned to circles.
        if ((isBulletStyle(style) && isBulletStyle(current)) || (isNumberedStyle(style) && isNumberedStyle(current))) {
            QTextListFormat none;
            none.setIndent(0);
            none.setStyle(QTextListFormat::ListStyleUndefined);
            // Done before the items are removed, since the list object is gone after the last one.
            // The loop runs backwards because each removal renumbers the items behind it.
            list->setFormat(none);
            // The list goes with its last item.
            for (int i = list->count() - 1; i >= 0; --i)
                list->removeItem(i);
        } else {
            QTextListFormat format = list->format();
            format.setStyle(QTextListFormat::Style(style));
            // Starts a new list at the cursor's paragraph with the old indent and the new style.
            // The other items of the old list keep theirs.
            cursor.createList(format);
        }
    } else {
        QTextBlockFormat block = cursor.blockFormat();
        QTextListFormat format;
        // The paragraph's indent moves into the list: a paragraph at 2 becomes a list at 3 with
        // its own indent at 0. Keeping both would indent the text twice.
        format.setIndent(block.indent() + 1);
        block.setIndent(0);
        cursor.setBlockFormat(block);
        format.setStyle(QTextListFormat::Style(style));
        cursor.createList(format);
    }
    cursor.endEditBlock();
    mTextItem->setTextCursor(cursor);
    mTextItem->setFocus(Qt::OtherFocusReason);
}

// In a list the style changes with the level: a disc list at indent 1 becomes circles at 2 on
// indenting. Outside a list only the paragraph's indent changes.
void OvGraphicsTextItemDelegate::changeIndent(int step)
{
    QTextCursor cursor = mTextItem->textCursor();
    if (QTextList *list = cursor.currentList()) {
        QTextListFormat format = list->format();
        format.setStyle(QTextListFormat::Style(step > 0 ? nextListStyle(format.style())
                                                         : previousListStyle(format.style())));
        // Stops at 0. In a list the style still moves on when the indent cannot get smaller.
        format.setIndent(qMax(0, format.indent() + step));
        // Puts the cursor's paragraph into a list of its own instead of changing the format of the
        // whole list, so that single items can be moved to another level.
        cursor.createList(format);
    } else {
        QTextBlockFormat format = cursor.blockFormat();
        format.setIndent(qMax(0, format.indent() + step));
        cursor.setBlockFormat(format);
    }
    mTextItem->setTextCursor(cursor);
    mTextItem->setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItemDelegate::addIndent()
{
    changeIndent(1);
}

void OvGraphicsTextItemDelegate::removeIndent()
{
    changeIndent(-1);
}

void OvGraphicsTextItemDelegate::decreaseSize()
{
    changeSize(-mFontSizeStep, false);
}

void OvGraphicsTextItemDelegate::increaseSize()
{
    changeSize(mFontSizeStep, false);
}

void OvGraphicsTextItemDelegate::scaleTextSize(qreal factor)
{
    changeSize(factor, true);
}

// Goes through the range in runs of one font and sizes each by itself, so mixed sizes stay mixed:
// adding 5 to text of 10 and 20 points gives 15 and 25. With multiply the value is a factor,
// otherwise points to add.
void OvGraphicsTextItemDelegate::changeSize(qreal value, bool multiply)
{
    if ((multiply && value == 1) || (!multiply && value == 0))
        return;
    if (mTextItem->toPlainText().isEmpty()) {
        mTextItem->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTextDocument *document = mTextItem->document();
    QTextCursor cursor = mTextItem->textCursor();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    int pos = qMin(anchor, position);
    int end = qMax(anchor, position);
    // Without a selection the whole text is sized. The count includes the final block separator,
    // which is left out: "abc" counts 4 and end becomes 3.
    if (!cursor.hasSelection()) {
        pos = 0;
        end = document->characterCount() - 1;
    }

    int lastSize = -1;
    // A cursor of its own, so that the user's selection is not disturbed while the runs are
    // formatted.
    QTextCursor run(document);
    while (pos < end) {
        const QFont font = fontAt(document, pos);
        int n = 1;
        int length = 0;
        // n is how far to go on, length how much to format; they differ only at a cell boundary.
        // For "aab" with a larger b, the font at offset 2 differs, so both are 2. When pos itself
        // is a boundary, n is 1 and length 0, and the loop still moves forward.
        for (;; ++n) {
            if (charFormatAt(document, pos + n - 1).isTableCellFormat()) {
                // A cell boundary ends the run and is left out of it.
                length = n - 1;
                break;
            }
            if (pos + n >= end || fontAt(document, pos + n) != font) {
                length = n;
                break;
            }
        }
        if (length > 0) {
            const int size = font.pointSize();
            // The result is cut to a whole point: 13 times 1.5 gives 19. Small text made smaller
            // stops at 1, as 3 - 5 would give a size that QFont does not accept.
            int newSize = multiply ? int(size * value) : int(size + value);
            if (newSize <= 0)
                newSize = 1;
            QFont sized = font;
            sized.setPointSize(newSize);
            QTextCharFormat format;
            format.setFont(sized);
            run.setPosition(pos);
            run.setPosition(pos + length, QTextCursor::KeepAnchor);
            run.mergeCharFormat(format);
            lastSize = size;
        }
        pos += n;
    }
    // Still -1 if the range held no run to format, which must not get into the settings. A font
    // sized in pixels also reports -1.
    if (lastSize > 0)
        OvSettings::settings()->setFontPointSize(lastSize);

    // Anchor and position are set back separately, which keeps the direction in which the user
    // selected.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    mTextItem->setTextCursor(cursor);
}

// Switches between the formatted text and its HTML source, shown as plain text in the same
// document. Each direction replaces the whole content, so cursors taken before the call no longer
// point to the same text.
void OvGraphicsTextItemDelegate::alternHtmlMode()
{
    if (mTextItem->isHtmlMode()) {
        // The text in the box is the source itself, with any edits the user made, and is now read
        // as HTML.
        mTextItem->setHtml(mTextItem->toPlainText());
        mTextItem->setFont(defaultFont());
    } else {
        const QFont sourceFont(QStringLiteral("Arial"), 12);
        mTextItem->setPlainText(mTextItem->toHtml());
        // Taken after the content was replaced. Setting the format, rather than merging it, leaves
        // the source in one plain font.
        QTextCursor cursor = mTextItem->textCursor();
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setFont(sourceFont);
        cursor.setCharFormat(format);
        cursor.clearSelection();
        mTextItem->setTextCursor(cursor);
        mTextItem->setFont(sourceFont);
    }
    mTextItem->setHtmlMode(!mTextItem->isHtmlMode());
    // Asks for the mode just set: the format buttons are off in the source view, where formatting
    // would be lost on the way back.
    setFormatButtonsEnabled(!mTextItem->isHtmlMode());
}

void OvGraphicsTextItemDelegate::customizeFontDialog(QFontDialog *dialog)
{
    // The native dialog has no child widgets to find, so this has to come before the searches
    // below.
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    if (OvSettings::settings()->isDarkBackground())
        dialog->setStyleSheet(QString::fromLatin1(darkBoardDialogStyle));

    QListView *families = nullptr;
    for (QListView *list : dialog->findChildren<QListView *>()) {
        // The family list is told from the dialog's other lists by its place: it is the leftmost.
        if (!families || list->pos().x() < families->pos().x())
            families = list;
    }
    if (families) {
        // With another kind of model the list stays unfiltered.
        if (auto *model = qobject_cast<QStringListModel *>(families->model())) {
            const QStringList customFonts = OvResources::resources()->customFontList();
            QStringList offered;
            for (const QString &family : model->stringList()) {
                // Customization fonts have to match exactly, while the fixed families may differ
                // in case.
                if (offeredFontFamilies.contains(family, Qt::CaseInsensitive) || customFonts.contains(family))
                    offered.append(family);
            }
            model->setStringList(offered);
        }
    }
    // The box chooses the writing system. A change there would make the dialog fill the family
    // list again, without the filter.
    const QList<QComboBox *> combos = dialog->findChildren<QComboBox *>();
    if (!combos.isEmpty())
        combos.first()->setEnabled(false);
}

void OvGraphicsTextItemDelegate::pickFont()
{
    if (!hasSceneWithView())
        return;
    QGraphicsView *view = mTextItem->QGraphicsTextItem::scene()->views().first();
    QFontDialog dialog(mTextItem->textCursor().charFormat().font(), view);
    customizeFontDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont font = dialog.selectedFont();
    // Stored as the new defaults, which defaultFont reads for later boxes and on leaving the
    // source view. A canceled dialog has returned before this.
    OvSettings *settings = OvSettings::settings();
    settings->setFontFamily(font.family());
    settings->setBoldFont(font.bold());
    settings->setItalicFont(font.italic());
    settings->setFontPointSize(font.pointSize());
    QTextCursor cursor = mTextItem->textCursor();
    QTextCharFormat format;
    format.setFont(font);
    cursor.mergeCharFormat(format);
    // Without a selection the merged format exists only in this copy of the cursor, so it has to
    // be set back for the text typed next to use it.
    mTextItem->setTextCursor(cursor);
    mTextItem->setFont(font);
    mTextItem->setSelected(true);
    // The new font changes how wide the text wants to be, so the width follows it and the height
    // stays.
    mTextItem->resize(mTextItem->document()->idealWidth(), mTextItem->size().height());
    mTextItem->contentsChanged();
}

// Callers have to make sure of a scene with a view first. They also own the dialog: deleting it
// takes it off the view, its parent, so it is not deleted twice.
QColorDialog *OvGraphicsTextItemDelegate::makeColorDialog(const QString &title)
{
    QGraphicsView *view = mTextItem->QGraphicsTextItem::scene()->views().first();
    auto *dialog = new QColorDialog(mTextItem->defaultTextColor(), view);
    dialog->setWindowTitle(title);
    if (OvSettings::settings()->isDarkBackground())
        dialog->setStyleSheet(QString::fromLatin1(darkBoardDialogStyle));
    return dialog;
}

void OvGraphicsTextItemDelegate::pickColor()
{
    if (!hasSceneWithView())
        return;
    std::unique_ptr<QColorDialog> dialog(makeColorDialog(tr("Text Color")));
    if (dialog->exec() != QDialog::Accepted)
        return;
    QTextCursor cursor = mTextItem->textCursor();
    QTextCharFormat format;
    // Only the foreground is set, so the merge keeps fonts and links in the selection.
    format.setForeground(QBrush(dialog->selectedColor()));
    cursor.mergeCharFormat(format);
    mTextItem->setTextCursor(cursor);
    mTextItem->setSelected(true);
    mTextItem->contentsChanged();
    mTextItem->setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItemDelegate::pickBackgroundColor()
{
    if (!hasSceneWithView())
        return;
    std::unique_ptr<QColorDialog> dialog(makeColorDialog(tr("Background Color")));
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The item decides what is filled: table cells or the whole box.
    mTextItem->setBackgroundColor(dialog->selectedColor());
    mTextItem->setSelected(true);
    mTextItem->contentsChanged();
    mTextItem->setFocus(Qt::OtherFocusReason);
}

// At most one palette is open at a time: showing one hides the other two. The widget must be one
// of the three given to the proxies.
void OvGraphicsTextItemDelegate::showOnlyPalette(QWidget *palette)
{
    for (OvGraphicsProxyWidget *proxy : qAsConst(mPaletteProxies))
        proxy->setVisible(proxy->widget() == palette);
    palette->setFocus();
}

void OvGraphicsTextItemDelegate::showMenuTable()
{
    if (!hasSceneWithView())
        return;
    const OvBoardServices *board = OvBoardServices::instance();
    // The control view comes first because the same scene may be shown in several views and the
    // menu should open where the user works.
    QGraphicsView *view = board->controlView() ? board->controlView()
                                               : mTextItem->QGraphicsTextItem::scene()->views().first();
    QPointF point = view->mapFromScene(mTextItem->transform().map(mTextItem->pos()));
    const DelegateButton *tableButton = mButtons.at(TableButton);
    // Moves the point to the right edge of the table button, so that the menu opens beside it.
    point.rx() += tableButton->pos().x() + tableButton->boundingRect().width();
    if (OvSettings::settings()->appToolBarPositionedAtTop->get().toBool())
        point.ry() += board->toolBarHeight();
    // Passing an action makes the menu open with that entry at the point, instead of with its
    // corner.
    mTableMenu->exec(view->mapToGlobal(point.toPoint()), mTableMenu->actions().first());
}

void OvGraphicsTextItemDelegate::setTableSize()
{
    showOnlyPalette(mTablePalette);
}

void OvGraphicsTextItemDelegate::insertTable()
{
    if (!hasSceneWithView())
        return;
    // The item ignores a count below 1, so the palette can close without a table being made.
    mTextItem->insertTable(mTablePalette->lines(), mTablePalette->columns());
    mPaletteProxies.at(0)->hide();
}

// Shared frame of the table slots: no change without a view, and the focus back in the text
// afterwards. It takes a plain function pointer, so the lambdas passed in cannot capture anything
// and get the item as their argument.
void OvGraphicsTextItemDelegate::editTable(void (*operation)(OvGraphicsTextItem *))
{
    if (!hasSceneWithView())
        return;
    operation(mTextItem);
    mTextItem->setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItemDelegate::insertColumnOnRight()
{
    // True means after the cursor's column, so to its right; insertRow reads its argument the same
    // way, as below.
    editTable([](OvGraphicsTextItem *item) { item->insertColumn(true); });
}

void OvGraphicsTextItemDelegate::insertColumnOnLeft()
{
    editTable([](OvGraphicsTextItem *item) { item->insertColumn(false); });
}

void OvGraphicsTextItemDelegate::insertRowOnBottom()
{
    editTable([](OvGraphicsTextItem *item) { item->insertRow(true); });
}

void OvGraphicsTextItemDelegate::insertRowOnTop()
{
    editTable([](OvGraphicsTextItem *item) { item->insertRow(false); });
}

void OvGraphicsTextItemDelegate::deleteColumn()
{
    editTable([](OvGraphicsTextItem *item) { item->deleteColumn(); });
}

void OvGraphicsTextItemDelegate::deleteRow()
{
    editTable([](OvGraphicsTextItem *item) { item->deleteRow(); });
}

void OvGraphicsTextItemDelegate::distributeColumn()
{
    editTable([](OvGraphicsTextItem *item) { item->distributeColumns(); });
}

void OvGraphicsTextItemDelegate::setCellProperties()
{
    // Outside a table the width would be -1, so the palette keeps its last value. Inside one it is
    // rounded to whole percent: 33.3 shows as 33.
    if (mTextItem->textCursor().currentTable())
        mCellPropertiesPalette->setCellWidth(qRound(mTextItem->currentColumnWidth()));
    showOnlyPalette(mCellPropertiesPalette);
}

void OvGraphicsTextItemDelegate::applyCellProperties()
{
    if (!hasSceneWithView())
        return;
    // Acts on the column at the text cursor now, which need not be where it was when the palette
    // opened. Outside a table the item does nothing.
    mTextItem->setColumnWidth(mCellPropertiesPalette->cellWidth());
    mPaletteProxies.at(2)->hide();
    mTextItem->setFocus(Qt::OtherFocusReason);
}

void OvGraphicsTextItemDelegate::addLink()
{
    // A selection becomes the proposed link text, and the address of the last link is cleared.
    mLinkPalette->setText(mTextItem->textCursor().selectedText());
    mLinkPalette->setUrl(QString());
    showOnlyPalette(mLinkPalette);
}

void OvGraphicsTextItemDelegate::insertLink()
{
    const QString text = mLinkPalette->text();
    // A link needs both a text and an address. With either one empty the palette just closes and
    // the text stays as it is.
    if (!text.isEmpty() && !mLinkPalette->url().isEmpty()) {
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorHref(linkAddress(mLinkPalette->url()));
        QTextCursor cursor = mTextItem->textCursor();
        // Where the inserted text begins, also when it replaces a selection.
        const int start = cursor.selectionStart();
        cursor.mergeCharFormat(anchor);
        cursor.insertText(text);
        // The cursor stands behind the inserted text. If "site" replaces a selection from 4 to 9,
        // start is 4 and end is 8, so the range covers exactly the new text.
        const int end = cursor.position();
        QTextCursor link(mTextItem->document());
        link.setPosition(start);
        link.setPosition(end, QTextCursor::KeepAnchor);
        link.mergeCharFormat(anchor);
        // Through the source view and back, so that the layout takes the link.
        alternHtmlMode();
        // The second call returns to the mode before the first. Both replace the content, so
        // cursor and link are out of date from here on.
        alternHtmlMode();
        QTextCursor after(mTextItem->document());
        // A new cursor on the rebuilt text. The position is limited to the last valid one, since
        // the text may have become shorter on the way through HTML.
        after.setPosition(qMin(end, mTextItem->document()->characterCount() - 1));
        mTextItem->setTextCursor(after);
        after.insertHtml(QStringLiteral("&nbsp"));
    }
    // Proxy 1 holds the link palette. It closes whether or not a link was made.
    mPaletteProxies.at(1)->hide();
    mTextItem->setFocus(Qt::OtherFocusReason);
}
