/*
 * Edits the teacher's notes of the page shown: a title, a comment, and actions, files and links
 * listed under three "add" rows of a tree. When the active scene changes, the page's stored XML is
 * read and loadElements fills the fields. Clicks and loading both create entries through
 * onAddItemClicked. save turns the contents back into records for the page's file. Changes of text
 * or rows end in setIsModified, where mIsLoading keeps those made by loading from marking the
 * scene as modified.
 */
#include "teacherguide/OvTeacherGuideEditionWidget.h"

#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGEntries.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDebug>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Title and comment are read and written under this one name, so loadElements and save have to
// keep sharing it.
const QString valueAttribute = QStringLiteral("value");

// A link or file of the page guide: not one of the students' resources.
bool isTeachers(const QDomElement &element)
{
    // An element without the attribute counts as the teacher's. Any value other than "false" makes
    // loadElements skip the link or file.
    return element.attribute(QStringLiteral("student"), QStringLiteral("false")) == QLatin1String("false");
}

} // namespace

OvTeacherGuideEditionWidget::OvTeacherGuideEditionWidget(QWidget *parent, const char *name)
    : QWidget(parent)
    , mLayout(new QVBoxLayout(this))
    , mPageNumberLabel(new QLabel(this))
    , mPageTitle(new OvTGAdaptableText(nullptr, this))
    , mComment(new OvTGAdaptableText(nullptr, this))
    , mSeparator(new QFrame(this))
    , mTree(new QTreeWidget(this))
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromLatin1(name));
    mPageNumberLabel->setObjectName(QStringLiteral("OvTGPageNumberLabel"));
    mPageNumberLabel->setAlignment(Qt::AlignRight);
    mLayout->addWidget(mPageNumberLabel);
    // The label exists only with this setting, so code that uses it has to test the pointer first,
    // as onActiveSceneChanged does.
    if (OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->get().toBool()) {
        mDocumentTitleLabel = new QLabel(this);
        mDocumentTitleLabel->setObjectName(QStringLiteral("OvTGPresentationDocumentTitle"));
        // The session title as typed, never read as markup.
        mDocumentTitleLabel->setTextFormat(Qt::PlainText);
        mLayout->addWidget(mDocumentTitleLabel);
    }
    mPageTitle->setObjectName(QStringLiteral("OvTGEditionPageTitle"));
    mPageTitle->setPlaceholder(tr("Type title here ..."));
    mPageTitle->setTabChangesFocus(true);
    mLayout->addWidget(mPageTitle);
    mComment->setObjectName(QStringLiteral("OvTGEditionComment"));
    mComment->setPlaceholder(tr("Type comment here ..."));
    mComment->setTabChangesFocus(true);
    mLayout->addWidget(mComment);
    mSeparator->setObjectName(QStringLiteral("OvTGSeparator"));
    mSeparator->setFixedHeight(3);
    mLayout->addWidget(mSeparator);

    OvTGEntries::prepareTree(mTree);
    mLayout->addWidget(mTree);

    connect(mTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *row, int column) { onAddItemClicked(row, column); });
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvTeacherGuideEditionWidget::onActiveSceneChanged);
    // Connected after the placeholders are set, so preparing the fields does not count as a change
    // to the notes.
    connect(mPageTitle, &QTextEdit::textChanged, this, [this] { setIsModified(); });
    connect(mComment, &QTextEdit::textChanged, this, [this] { setIsModified(); });

    // Created before the model's signals are connected below; otherwise inserting these three
    // fixed rows would already mark the page as modified.
    mAddAnAction = new OvAddItem(tr("Add an action"), eOvTGAddItemType_Action, mTree);
    mAddAFile = new OvAddItem(tr("Add a file"), eOvTGAddItemType_File, mTree);
    mAddALink = new OvAddItem(tr("Add a link"), eOvTGAddItemType_Url, mTree);

    // Entries added, moved or closed change the notes as well.
    connect(mTree->model(), &QAbstractItemModel::rowsInserted, this, [this] { setIsModified(); });
    connect(mTree->model(), &QAbstractItemModel::rowsRemoved, this, [this] { setIsModified(); });

    // Without this setting the widget is not registered as a source of page data under
    // "teacherGuide".
    if (OvSettings::settings()->dockPaletteTeacherGuideActivateLessonPages->get().toBool())
        OvSvgSubsetAdaptor::addElementToPersist(QStringLiteral("teacherGuide"), this);
}

OvTeacherGuideEditionWidget::~OvTeacherGuideEditionWidget()
{
    // The adaptor was given a bare pointer to this widget, so it must be taken back before the
    // widget is gone.
    OvSvgSubsetAdaptor::removeElementToPersist(QStringLiteral("teacherGuide"), this);
}

void OvTeacherGuideEditionWidget::onAddItemClicked(QTreeWidgetItem *row, int column, QDomElement *element)
{
    setIsModified();
    const int kind = row->data(column, Qt::UserRole).toInt();
    if (kind == eOvTGAddItemType_None)
        return;
    // With an element the entry is filled from its attributes; without one a null pointer is
    // passed and the entry starts blank. The map is local, so the pointer is valid only during the
    // call to add.
    const QMap<QString, QString> attributes = element ? OvTGEntries::attributesOf(*element) : QMap<QString, QString>();
    OvTGEntries::add(row, kind, element ? &attributes : nullptr, [this] { setIsModified(); });
}

void OvTeacherGuideEditionWidget::addEntry(QTreeWidgetItem *addRow, const QDomElement &element)
{
    // onAddItemClicked wants a non-const pointer. Copying a QDomElement copies only a handle, so
    // both refer to the same XML node.
    QDomElement copy = element;
    onAddItemClicked(addRow, 0, &copy);
}

// Replaces everything shown with the notes in the document. The loading flag is raised before
// anything is touched, because filling fields and adding rows fires the same signals as typing.
// Those signals still set mIsModified, which is why it is reset at the end. Tags not listed here
// are ignored.
void OvTeacherGuideEditionWidget::loadElements(QDomDocument document)
{
    mIsLoading = true;
    clearEntries();
    const QDomElement root = document.documentElement();
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        if (tag == QLatin1String("title"))
            mPageTitle->loadText(element.attribute(valueAttribute));
        else if (tag == QLatin1String("comment"))
            mComment->loadText(element.attribute(valueAttribute));
        else if (tag == QLatin1String("action"))
            addEntry(mAddAnAction, element);
        else if (tag == QLatin1String("link") && isTeachers(element))
            addEntry(mAddALink, element);
        else if (tag == QLatin1String("file") && isTeachers(element))
            addEntry(mAddAFile, element);
    }
    // Counts top-level elements: 0 for an empty document, which then skips the step below, and 1
    // for a normal one.
    int elements = 0;
    for (QDomElement element = document.firstChildElement(); !element.isNull(); element = element.nextSiblingElement())
        ++elements;
    // Runs after the child elements, so a title found in the attributes replaces one read above,
    // while actions are added to those already listed.
    if (elements == 1 && root.tagName() == QLatin1String("teacherBar"))
        loadLegacyAttributes(root);
    mIsLoading = false;
    mIsModified = false;
}

// Reads notes kept as attributes of the teacherBar element itself, picked by a case-sensitive part
// of their name. A name containing "Teacher" with the value "Read aloud" gives an action with
// owner 0 and that task; one containing "Student" gives owner 1. Empty values are skipped, and
// "title" is tested before the other two.
void OvTeacherGuideEditionWidget::loadLegacyAttributes(const QDomElement &teacherBar)
{
    const QDomNamedNodeMap attributes = teacherBar.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        const QString value = attribute.value();
        qCDebug(lcTeacherGuide) << name << value;
        if (value.isEmpty())
            continue;
        if (name.contains(QLatin1String("title"))) {
            mPageTitle->loadText(value);
        } else if (name.contains(QLatin1String("Teacher")) || name.contains(QLatin1String("Student"))) {
            // Needed only to create the element, so that these notes take the same way through
            // addEntry as a stored "action" tag.
            QDomDocument scratch;
            QDomElement action = scratch.createElement(QStringLiteral("action"));
            action.setAttribute(QStringLiteral("owner"), name.contains(QLatin1String("Teacher")) ? 0 : 1);
            action.setAttribute(QStringLiteral("task"), value);
            addEntry(mAddAnAction, action);
        }
    }
}

// Returns newly allocated records that the widget does not keep; an empty list means there is
// nothing to write. Fields come first, then actions, links and files, with each group gathered
// from its own add row.
QVector<tDataStorageElement *> OvTeacherGuideEditionWidget::save(int pageIndex)
{
    QVector<tDataStorageElement *> records;
    // Only the page shown, and never the title page (scene 0 is an ordinary
    // page while the title page is off).
    if (pageIndex != OvBoardServices::instance()->activeSceneIndex()
        || OvDocumentContainer::pageFromSceneIndex(pageIndex) == 0)
        return records;
    for (const auto &field : {qMakePair(QStringLiteral("title"), mPageTitle),
                              qMakePair(QStringLiteral("comment"), mComment)}) {
        const QString text = field.second->enteredText();
        // An empty field gives no record. On the next load clearEntries has already put its
        // placeholder back, so the missing tag reads as an empty field.
        if (text.isEmpty())
            continue;
        auto *record = new tDataStorageElement(field.first, tDataStorageElement::EmptyElement);
        record->attributes.insert(valueAttribute, text);
        records << record;
    }
    saveEntries(mAddAnAction, records);
    saveEntries(mAddALink, records);
    saveEntries(mAddAFile, records);
    return records;
}

int OvTeacherGuideEditionWidget::entryCount() const
{
    // The 2 stands for title and comment, counted even when empty: three actions and one link give
    // 6.
    return 2 + mAddAnAction->childCount() + mAddALink->childCount() + mAddAFile->childCount();
}

void OvTeacherGuideEditionWidget::saveEntries(QTreeWidgetItem *addRow, QVector<tDataStorageElement *> &records) const
{
    // collect hands over elements made for this call. Their name and attributes are copied into
    // the record, so each one can be deleted at the end of its turn.
    for (sTeacherGuideElement *node : OvTGEntries::collect(addRow)) {
        auto *record = new tDataStorageElement(node->name, tDataStorageElement::EmptyElement);
        record->attributes = node->attributes;
        records << record;
        delete node;
    }
}

void OvTeacherGuideEditionWidget::onActiveSceneChanged()
{
    OvBoardServices *board = OvBoardServices::instance();
    const int page = OvDocumentContainer::pageFromSceneIndex(board->activeSceneIndex());
    // Page 0 is the title page and a negative index means no scene. In both cases the fields keep
    // what they showed.
    if (page > 0 && board->activeSceneIndex() >= 0) {
        clearEntries();
        loadElements(OvSvgSubsetAdaptor::readTeacherGuideNode(board->activeSceneIndex()));
        mPageNumberLabel->setText(tr("Page: %0").arg(page));
        if (mDocumentTitleLabel) {
            const OvDocumentProxy *document = board->selectedDocument();
            mDocumentTitleLabel->setText(document ? document->metaData(QStringLiteral("sessionTitle")).toString()
                                                  : QString());
        }
    }
    // Done on every scene change, even when nothing was loaded, so that the keyboard goes to the
    // board and not to a notes field.
    if (board->controlView())
        board->controlView()->setFocus();
}

// Reloads the notes only; the page number and session title are set in onActiveSceneChanged.
void OvTeacherGuideEditionWidget::onActiveDocumentChanged()
{
    const int index = OvBoardServices::instance()->activeSceneIndex();
    if (OvDocumentContainer::pageFromSceneIndex(index) != 0)
        loadElements(OvSvgSubsetAdaptor::readTeacherGuideNode(index));
}

void OvTeacherGuideEditionWidget::clearEntries()
{
    // loadElements calls this in the middle of a load, so the earlier value is restored at the
    // end. Setting it to false would make the rest of that load mark the scene as modified.
    const bool loading = mIsLoading;
    mIsLoading = true;
    mPageTitle->clearToPlaceholder();
    mComment->clearToPlaceholder();
    for (QTreeWidgetItem *addRow : {static_cast<QTreeWidgetItem *>(mAddAnAction), static_cast<QTreeWidgetItem *>(mAddAFile),
                                    static_cast<QTreeWidgetItem *>(mAddALink)}) {
        // Takes the first child until none is left, which relies on remove detaching the row at
        // once; if it were delayed, the loop would not end.
        while (addRow->childCount() > 0)
            OvTGEntryRow::remove(addRow->child(0));
    }
    mIsLoading = loading;
}

// Gives two nodes even when both texts are empty, unlike save, and names the first "pageTitle"
// where save writes "title". The caller owns them.
QVector<sTeacherGuideElement *> OvTeacherGuideEditionWidget::titleAndCommentNodes() const
{
    auto *title = new sTeacherGuideElement{QStringLiteral("pageTitle"), {{valueAttribute, mPageTitle->enteredText()}}};
    auto *comment = new sTeacherGuideElement{QStringLiteral("comment"), {{valueAttribute, mComment->enteredText()}}};
    return {title, comment};
}

// Lists title, comment, actions, links and files in that order and passes ownership of all nodes
// to the caller. It can change the tree first, so it is not a plain read.
QVector<sTeacherGuideElement *> OvTeacherGuideEditionWidget::collectElements()
{
    // Blank file entries (no title, no file) are dropped.
    OvTGEntries::dropBlankFiles(mAddAFile);
    QVector<sTeacherGuideElement *> nodes = titleAndCommentNodes();
    for (QTreeWidgetItem *addRow : {mAddAnAction, mAddALink, mAddAFile})
        nodes += OvTGEntries::collect(addRow);
    return nodes;
}

// An entry counts as soon as its row exists, even if nothing has been typed into it.
bool OvTeacherGuideEditionWidget::hasUserDataInTeacherGuide() const
{
    return !mPageTitle->enteredText().isEmpty() || !mComment->enteredText().isEmpty() || mAddAnAction->childCount() > 0
        || mAddAFile->childCount() > 0 || mAddALink->childCount() > 0;
}

// mIsModified follows the argument even during a load, but the scene is marked only for changes
// outside one. Passing false resets this widget's flag and leaves the scene's as it is, since the
// scene may have other unsaved changes.
void OvTeacherGuideEditionWidget::setIsModified(bool modified)
{
    mIsModified = modified;
    // Notes typed on a page with no other change must reach its file: the
    // board writes a page when it leaves it only while its scene is modified.
    if (modified && !mIsLoading) {
        if (OvGraphicsScene *scene = OvBoardServices::instance()->activeScene())
            scene->setModified(true);
    }
}

void OvTeacherGuideEditionWidget::teacherGuideChanged()
{
    setIsModified();
}
