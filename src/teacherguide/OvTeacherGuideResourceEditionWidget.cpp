/*
 * Edits the students' media, files and links of the active page and exchanges them with the page's
 * XML. A scene change reads the page's node and rebuilds the rows under three fixed add rows. A
 * user's change runs through the tree model's signals or an entry's callback to onEdited, which
 * marks the scene as modified, and save later turns the rows into records. mIsLoading separates
 * the two paths: while it is set, rows may come and go without counting as edits. Loading discards
 * the rows shown, saved or not.
 */
#include "teacherguide/OvTeacherGuideResourceEditionWidget.h"

#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvTGEntries.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString persistName = QStringLiteral("resourcesGuide");
const QString studentAttribute = QStringLiteral("student");

// A link or file of the students' resources, not of the page guide.
bool isStudents(const QDomElement &element)
{
    // Without the attribute the entry counts as the page guide's, and the match is exact: "True"
    // or "1" would not pass.
    return element.attribute(studentAttribute, QStringLiteral("false")) == QLatin1String("true");
}

} // namespace

OvTeacherGuideResourceEditionWidget::OvTeacherGuideResourceEditionWidget(QWidget *parent, const char *name)
    : QWidget(parent)
    , mTree(new QTreeWidget(this))
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(this);
    OvTGEntries::prepareTree(mTree);
    layout->addWidget(mTree);

    // These fixed rows are added before the model's signals are connected below, so building them
    // is not taken for an edit.
    mAddAMedia = new OvAddItem(tr("Add a media"), eOvTGAddItemType_Media, mTree);
    mAddAFile = new OvAddItem(tr("Add a file"), eOvTGAddItemType_File, mTree);
    mAddALink = new OvAddItem(tr("Add a link"), eOvTGAddItemType_Url, mTree);

    connect(mTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *row, int column) { onAddItemClicked(row, column); });
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvTeacherGuideResourceEditionWidget::onActiveSceneChanged);
    // Entries added, moved or closed change the resources as well.
    connect(mTree->model(), &QAbstractItemModel::rowsInserted, this, &OvTeacherGuideResourceEditionWidget::onEdited);
    connect(mTree->model(), &QAbstractItemModel::rowsRemoved, this, &OvTeacherGuideResourceEditionWidget::onEdited);

    OvSvgSubsetAdaptor::addElementToPersist(persistName, this);
}

OvTeacherGuideResourceEditionWidget::~OvTeacherGuideResourceEditionWidget()
{
    // A page written after this is gone must not ask it.
    OvSvgSubsetAdaptor::removeElementToPersist(persistName, this);
}

void OvTeacherGuideResourceEditionWidget::onAddItemClicked(QTreeWidgetItem *row, int column, QDomElement *element)
{
    mIsModified = true;
    const int kind = row->data(column, Qt::UserRole).toInt();
    if (kind == eOvTGAddItemType_None)
        return;
    const QMap<QString, QString> attributes = element ? OvTGEntries::attributesOf(*element) : QMap<QString, QString>();
    OvTGEntries::add(row, kind, element ? &attributes : nullptr, [this] { onEdited(); });
}

int OvTeacherGuideResourceEditionWidget::entryCount() const
{
    return mAddAMedia->childCount() + mAddAFile->childCount() + mAddALink->childCount();
}

void OvTeacherGuideResourceEditionWidget::addEntry(QTreeWidgetItem *addRow, QDomElement element)
{
    // The kind is read from column 0. Copying a QDomElement copies a handle, so the address passed
    // still leads to the page's own node.
    onAddItemClicked(addRow, 0, &element);
}

QVector<tDataStorageElement *> OvTeacherGuideResourceEditionWidget::save(int pageIndex)
{
    // The rows belong to the active scene alone: with scene 2 active, save(3) returns an empty
    // list, or scene 3 would receive the resources of scene 2.
    QVector<tDataStorageElement *> records;
    // Only the page shown, and never the title page (scene 0 is an ordinary
    // page while the title page is off).
    if (pageIndex != OvBoardServices::instance()->activeSceneIndex()
        || OvDocumentContainer::pageFromSceneIndex(pageIndex) == 0)
        return records;
    for (OvAddItem *addRow : {mAddAMedia, mAddALink, mAddAFile}) {
        for (sTeacherGuideElement *element : OvTGEntries::collect(addRow)) {
            auto *record = new tDataStorageElement(element->name, tDataStorageElement::EmptyElement);
            record->attributes = element->attributes;
            // loadElements takes every media but only the links and files with this mark, so a
            // link saved without it would be missing from the tree at the next load.
            if (addRow != mAddAMedia)
                record->attributes.insert(studentAttribute, QStringLiteral("true"));
            records << record;
            delete element;
        }
    }
    return records;
}

void OvTeacherGuideResourceEditionWidget::loadElements(QDomDocument document)
{
    mIsLoading = true;
    clearEntries();
    const QDomElement root = document.documentElement();
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("media"))
            addEntry(mAddAMedia, element);
        else if (tag == QLatin1String("link") && isStudents(element))
            addEntry(mAddALink, element);
        else if (tag == QLatin1String("file") && isStudents(element))
            addEntry(mAddAFile, element);
    }
    mIsLoading = false;
    // onAddItemClicked has set this for each entry loaded, so it is reset last.
    mIsModified = false;
}

void OvTeacherGuideResourceEditionWidget::clearEntries()
{
    // Restored at the end rather than set to false: loadElements calls this with the flag already
    // true and still needs it for the entries it adds next.
    const bool loading = mIsLoading;
    mIsLoading = true;
    for (OvAddItem *addRow : {mAddAMedia, mAddAFile, mAddALink}) {
        // Child 0 is asked for again each time, as the rows move up; the loop ends only if remove
        // takes the row out at once.
        while (addRow->childCount() > 0)
            OvTGEntryRow::remove(addRow->child(0));
    }
    mIsLoading = loading;
}

QList<QTreeWidgetItem *> OvTeacherGuideResourceEditionWidget::childItems(QTreeWidgetItem *item) const
{
    QList<QTreeWidgetItem *> children;
    for (int i = 0; i < item->childCount(); ++i)
        children << item->child(i);
    return children;
}

void OvTeacherGuideResourceEditionWidget::onActiveSceneChanged()
{
    // A negative index reads nothing and leaves the rows as they are.
    const int index = OvBoardServices::instance()->activeSceneIndex();
    // On the title page the previous page's resources stay.
    if (index >= 0 && OvDocumentContainer::pageFromSceneIndex(index) != 0)
        loadElements(OvSvgSubsetAdaptor::readTeacherGuideNode(index));
}

void OvTeacherGuideResourceEditionWidget::onActiveDocumentChanged()
{
    onActiveSceneChanged();
}

QVector<sTeacherGuideElement *> OvTeacherGuideResourceEditionWidget::collectElements()
{
    // Done outside mIsLoading: a blank row removed here goes through onEdited and counts as a
    // change.
    OvTGEntries::dropBlankFiles(mAddAFile);
    QVector<sTeacherGuideElement *> elements;
    for (OvAddItem *addRow : {mAddAMedia, mAddALink, mAddAFile})
        elements += OvTGEntries::collect(addRow);
    return elements;
}

bool OvTeacherGuideResourceEditionWidget::hasUserDataInTeacherGuide() const
{
    // Counts rows and not their content, so an entry still blank is enough for true.
    return mAddAMedia->childCount() > 0 || mAddAFile->childCount() > 0 || mAddALink->childCount() > 0;
}

void OvTeacherGuideResourceEditionWidget::setIsModified(bool modified)
{
    mIsModified = modified;
}

void OvTeacherGuideResourceEditionWidget::onEdited()
{
    if (mIsLoading)
        return;
    mIsModified = true;
    // Resources added on a page with no other change must reach its file:
    // the board writes a page when it leaves it only while its scene is
    // modified.
    if (OvGraphicsScene *scene = OvBoardServices::instance()->activeScene())
        scene->setModified(true);
}
