/*
 * Creates, gathers and prunes the entries under an add row of a guide tree. A new entry gets its
 * row first, because the widget needs the item, is then filled from the attributes if there are
 * any, and is placed in the tree. The edit callback is connected last, so filling an entry does
 * not count as an edit. Gathering goes the other way: it walks the rows and asks each widget that
 * can save for its element.
 */
#include "teacherguide/OvTGEntries.h"

#include "board/OvBoardServices.h"
#include "palettes/OvLineEdit.h"
#include "storage/OvPageGuideElements.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "teacherguide/OvTGActionWidget.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/OvTGFileWidget.h"
#include "teacherguide/OvTGMediaWidget.h"
#include "teacherguide/OvTGUrlWidget.h"
#include "teacherguide/eOvTGAddItemType.h"
#include "teacherguide/iOvTGSaveData.h"

#include <QDebug>
#include <QDomElement>
#include <QHeaderView>

bool OvTGEntries::hasRoom(int entries)
{
    // A count equal to the maximum is refused already, since the new entry would be one too many.
    if (entries < OvPageGuideElements::maximumEntries)
        return true;
    OvBoardServices::instance()->showMessage(
        tr("The guide of this page is full: a page keeps %1 entries at most.").arg(OvPageGuideElements::maximumEntries));
    return false;
}

QWidget *OvTGEntries::add(QTreeWidgetItem *addRow, int kind, const QMap<QString, QString> *attributes,
                          const std::function<void()> &edited)
{
    // What a page held when it was read fits into it; a new entry only
    // while the guides of the page shown have room for it.
    if (!attributes && !hasRoom(OvSvgSubsetAdaptor::pageDataEntryCount()))
        return nullptr;
    // Made before the kind is known to be valid, which is why the default branch below has to
    // delete it again.
    QTreeWidgetItem *row = OvTGEntryRow::create(addRow);
    QWidget *placed = nullptr;
    switch (kind) {
    case eOvTGAddItemType_Action: {
        auto *action = new OvTGActionWidget(row);
        if (attributes)
            action->loadElement(*attributes);
        OvTGEntryRow::place(row, action);
        // The entry is the connection's context object, so the callback is no longer called once
        // the entry is deleted.
        QObject::connect(action, &OvTGActionWidget::hasChanged, action, edited);
        placed = action;
        break;
    }
    case eOvTGAddItemType_Media: {
        auto *media = new OvTGMediaWidget(row, nullptr, "OvTGMediaWidget");
        if (attributes)
            media->loadElement(*attributes);
        OvTGEntryRow::place(row, media);
        QObject::connect(media, &OvTGMediaWidget::changed, media, edited);
        placed = media;
        break;
    }
    case eOvTGAddItemType_Url: {
        auto *link = new OvTGUrlWidget(row, nullptr, "OvTGUrlWidget");
        if (attributes)
            link->loadElement(*attributes);
        OvTGEntryRow::place(row, link);
        // textEdited comes from the user's typing only; a setText() from code does not call back.
        QObject::connect(link->titleEdit(), &QLineEdit::textEdited, link, edited);
        QObject::connect(link->urlEdit(), &QLineEdit::textEdited, link, edited);
        placed = link;
        break;
    }
    case eOvTGAddItemType_File: {
        auto *file = new OvTGFileWidget(row, nullptr, "OvTGFileWidget");
        if (attributes)
            file->loadElement(*attributes);
        OvTGEntryRow::place(row, file);
        QObject::connect(file, &OvTGFileWidget::changed, file, edited);
        placed = file;
        break;
    }
    default:
        // Deleting the item also takes it out of the add row's children.
        delete row;
        qCritical() << "onAddItemClicked no action set";
        return nullptr;
    }
    addRow->setExpanded(true);
    OvTGEntryRow::relayout(addRow->treeWidget());
    return placed;
}

QVector<sTeacherGuideElement *> OvTGEntries::collect(QTreeWidgetItem *addRow)
{
    QVector<sTeacherGuideElement *> elements;
    QTreeWidget *tree = addRow->treeWidget();
    // An add row that is in no tree has no widgets to ask and gives an empty list.
    for (int i = 0; tree && i < addRow->childCount(); ++i) {
        // The cast gives null for a row without a widget and for a widget that does not save; both
        // are passed over.
        if (auto *entry = dynamic_cast<iOvTGSaveData *>(tree->itemWidget(addRow->child(i), 0))) {
            // An entry may have nothing to save, like a media entry still waiting for its drop,
            // and then returns null.
            if (sTeacherGuideElement *element = entry->saveData())
                elements << element;
        }
    }
    return elements;
}

void OvTGEntries::dropBlankFiles(QTreeWidgetItem *fileAddRow)
{
    QTreeWidget *tree = fileAddRow->treeWidget();
    // The index moves on only when a row stays. After row 1 of three is removed, the former row 2
    // has become row 1 and is looked at next.
    for (int i = 0; tree && i < fileAddRow->childCount();) {
        auto *file = qobject_cast<OvTGFileWidget *>(tree->itemWidget(fileAddRow->child(i), 0));
        // A title of spaces counts as blank, but an entry with a stored file stays even without a
        // title.
        if (file && file->titleEdit()->text().trimmed().isEmpty() && file->path().isEmpty())
            OvTGEntryRow::remove(fileAddRow->child(i));
        else
            ++i;
    }
}

QMap<QString, QString> OvTGEntries::attributesOf(const QDomElement &element)
{
    QMap<QString, QString> attributes;
    const QDomNamedNodeMap all = element.attributes();
    for (int i = 0; i < all.count(); ++i) {
        const QDomAttr attribute = all.item(i).toAttr();
        attributes.insert(attribute.name(), attribute.value());
    }
    return attributes;
}

void OvTGEntries::prepareTree(QTreeWidget *tree)
{
    tree->setStyleSheet(QStringLiteral("selection-background-color:transparent; padding-bottom:5px; padding-top:5px;"));
    tree->setRootIsDecorated(false);
    tree->setIndentation(0);
    tree->setDropIndicatorShown(false);
    tree->header()->close();
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setColumnCount(2);
    // Otherwise the last section would take up the spare width. With it off, a view 300 wide gives
    // 40 to the buttons and the other 260 to the entries.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // This size applies to the fixed second section; the stretched first one ignores it.
    tree->header()->setDefaultSectionSize(40);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setExpandsOnDoubleClick(false);
}
