/*
 * Shows and edits the guide of a document's title page: four text fields kept in the document's
 * metadata, two dates, and file entries read from page 0. A scene change loads everything; an edit
 * goes straight into the metadata or the document's file list and marks the page's scene as
 * modified, so that the board writes it. Edition mode holds the real entries, and presentation
 * mode rebuilds its own tree from them at each switch. Two pieces of state guard the data:
 * mIsLoading tells loading from typing, and mLoadedDocument names the document the texts came
 * from.
 */
#include "teacherguide/OvTeacherGuidePageZeroWidget.h"

#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "documents/sTeacherGuideFile.h"
#include "palettes/OvLineEdit.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/eOvTGAddItemType.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGEntries.h"
#include "teacherguide/OvTGFileWidget.h"
#include "teacherguide/OvTGOpener.h"
#include "teacherguide/OvTGPresentationRows.h"
#include "teacherguide/OvTeacherGuideObjects.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QApplication>
#include <QDebug>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString OvTeacherGuidePageZeroWidget::sessionTitleItemName = QStringLiteral("OvTGZeroPageSessionTitle");

namespace {

const QString valueAttribute = QStringLiteral("value");
const QString indexingParametersFile = QStringLiteral("/teacherGuide/indexingParameters.xml");
const QString editionStyle = QStringLiteral("QTextEdit { background: white; border-radius: 10px; border: 2px;}");
const QString presentationStyle = QStringLiteral("QTextEdit { background: transparent; border: none;}");
const QString titleLabelStyle = QStringLiteral("QLabel {font-size:16px; font-weight:bold;}");

// How many file entries the title page showed when it last scrolled to
// them; shared by every title page, as the scroll area's range follows.
int sScrolledFileCount = 0;

// Empty when no document is selected; OvTeacherGuideObjects::remove() then refuses any path.
QString documentFolder()
{
    const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    return document ? document->persistencePath() : QString();
}

int displayedPageNumber()
{
    return OvDocumentContainer::pageFromSceneIndex(OvBoardServices::instance()->activeSceneIndex());
}

QString fieldValue(const OvDocumentProxy *document, const QString &key)
{
    return document->metaData(key).toString();
}

} // namespace

OvTeacherGuidePageZeroWidget::OvTeacherGuidePageZeroWidget(QWidget *parent, const char *name)
    : QWidget(parent)
    , mPageLabel(new QLabel(tr("Title page"), this))
    , mScrollArea(new QScrollArea(this))
    , mContent(new QWidget(mScrollArea))
    , mPencilButton(new QPushButton(mContent))
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromLatin1(name));

    auto *layout = new QVBoxLayout(this);
    mPageLabel->setObjectName(QStringLiteral("OvTGPageNumberLabel"));
    mPageLabel->setAlignment(Qt::AlignRight);
    layout->addWidget(mPageLabel);
    mScrollArea->setFocusPolicy(Qt::NoFocus);
    mScrollArea->setWidgetResizable(true);
    mScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mContent->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(mScrollArea);

    auto *content = new QVBoxLayout(mContent);
    auto *titleRow = new QHBoxLayout;
    mPencilButton->setIcon(QIcon(QStringLiteral(":images/teacherGuide/pencil.svg")));
    mPencilButton->setMaximumWidth(32);
    mPencilButton->installEventFilter(this);
    // The lambda drops the checked flag that clicked carries, so switchToMode() runs with its
    // default mode.
    connect(mPencilButton, &QPushButton::clicked, this, [this] { switchToMode(); });
    titleRow->addWidget(mPencilButton);
    mSessionTitle = addField(titleRow, tr("Type session title here ..."), "OvTGSessionTitle");
    mSessionTitle->setLengthLimit(1000);
    content->addLayout(titleRow);

    addSeparator(content);
    addTitleLabel(content, tr("Author(s)"), "OvTGZeroPageEditionModeTitle");
    mAuthors = addField(content, tr("Type authors here ..."), "OvTGZeroPageInputText");
    mCreationDateLabel = new QLabel(mContent);
    mCreationDateLabel->setObjectName(QStringLiteral("OvTGZeroPageDateLabel"));
    content->addWidget(mCreationDateLabel);
    mUpdateDateLabel = new QLabel(mContent);
    mUpdateDateLabel->setObjectName(QStringLiteral("OvTGZeroPageDateLabel"));
    content->addWidget(mUpdateDateLabel);

    addSeparator(content);
    addTitleLabel(content, tr("Objective(s)"), "OvTGZeroPageEditionModeTitle");
    mObjectives = addField(content, tr("Type objectives here..."), "OvTGZeroPageInputText");

    addSeparator(content);
    addTitleLabel(content, tr("Resource indexing"), "OvTGZeroPageEditionModeTitle");
    addTitleLabel(content, tr("Keywords:"), "OvTGZeroPageItemLabel");
    mKeywords = addField(content, tr("Type keywords here ..."), "OvTGAdaptableText");

    addSeparator(content);
    mFileTree = new QTreeWidget(mContent);
    mFileTree->setStyleSheet(QStringLiteral("selection-background-color:transparent; padding-bottom:5px; padding-top:5px;"));
    mFileTree->setRootIsDecorated(false);
    mFileTree->setIndentation(0);
    mFileTree->setDropIndicatorShown(false);
    mFileTree->header()->close();
    // The tree never scrolls by itself: fitFileTree() fixes its height to its rows, and the
    // surrounding scroll area moves the whole page.
    mFileTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mFileTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mFileTree->setColumnCount(2);
    mFileTree->header()->setStretchLastSection(false);
    // Column 0 takes the free width for the entry's widget; column 1 stays 18 pixels wide for the
    // close icon.
    mFileTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    mFileTree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    mFileTree->header()->setDefaultSectionSize(18);
    mFileTree->setSelectionMode(QAbstractItemView::NoSelection);
    mFileTree->setExpandsOnDoubleClick(false);
    content->addWidget(mFileTree);
    connect(mScrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &OvTeacherGuidePageZeroWidget::onScrollAreaRangeChanged);
    // A click passes no element, and that is how onAddItemClicked() tells a new entry of the user
    // from one being loaded.
    connect(mFileTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *row, int column) { onAddItemClicked(row, column); });
    mAddAFile = new OvAddItem(tr("Add a file"), eOvTGAddItemType_File, mFileTree);

    mPresentationFileTree = new QTreeWidget(mContent);
    mPresentationFileTree->setDragEnabled(false);
    mPresentationFileTree->setRootIsDecorated(false);
    mPresentationFileTree->setIndentation(0);
    mPresentationFileTree->setDropIndicatorShown(false);
    mPresentationFileTree->header()->close();
    mPresentationFileTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mPresentationFileTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mPresentationFileTree->setStyleSheet(
        QStringLiteral("selection-background-color:transparent; padding-bottom:5px; padding-top:5px; "));
    mPresentationFileTree->setIconSize(QSize(24, 24));
    mPresentationFileTree->setExpandsOnDoubleClick(false);
    content->addWidget(mPresentationFileTree);
    // Both trees share one handler; mMode decides there how the row is read.
    connect(mPresentationFileTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *row, int column) { onAddItemClicked(row, column); });
    content->addStretch();
    mScrollArea->setWidget(mContent);

    OvBoardServices *board = OvBoardServices::instance();
    connect(board, &OvBoardServices::activeSceneChanged, this, &OvTeacherGuidePageZeroWidget::onActiveSceneChanged);
    fillComboBoxes();
    // The setting is read once, here: changing it later does not affect a widget that already
    // exists. Without it the entries are still reloaded at scene changes.
    if (OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->get().toBool())
        connect(board, &OvBoardServices::documentSet, this, &OvTeacherGuidePageZeroWidget::onActiveDocumentChanged);
    for (OvTGAdaptableText *field : {mSessionTitle, mAuthors, mObjectives, mKeywords}) {
        // Moving the cursor is enough to set the flag, also when a load replaces the text. The
        // flag is therefore cleared at the end of a load, not at its start.
        connect(field, &QTextEdit::cursorPositionChanged, this, [this] { setIsModified(); });
        connect(field, &QTextEdit::textChanged, this, &OvTeacherGuidePageZeroWidget::onFieldEdited);
    }
    // Comes last because it styles the fields and measures the file tree, which must all exist by
    // now.
    switchToMode(tOvTGZeroPageMode_Edition);
}

OvTGAdaptableText *OvTeacherGuidePageZeroWidget::addField(QLayout *layout, const QString &placeholder,
                                                          const char *name)
{
    auto *field = new OvTGAdaptableText(nullptr, mContent, name);
    field->setPlaceholder(placeholder);
    // Tab moves on to the next field instead of being typed into the text.
    field->setTabChangesFocus(true);
    // Text wraps differently at another width, so the field runs its text handling again whenever
    // resizeEvent() emits resized().
    connect(this, &OvTeacherGuidePageZeroWidget::resized, field, &OvTGAdaptableText::onTextChanged);
    layout->addWidget(field);
    return field;
}

QLabel *OvTeacherGuidePageZeroWidget::addTitleLabel(QLayout *layout, const QString &text, const char *name)
{
    auto *label = new QLabel(text, mContent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(titleLabelStyle);
    layout->addWidget(label);
    return label;
}

QFrame *OvTeacherGuidePageZeroWidget::addSeparator(QLayout *layout)
{
    auto *separator = new QFrame(mContent);
    separator->setObjectName(QStringLiteral("OvTGSeparator"));
    separator->setFixedHeight(3);
    layout->addWidget(separator);
    return separator;
}

// Reads the customization file into mBaseLevels: each subjects element gives one list of labels,
// keyed by its baseLevel attribute. With the base level A and two children labelled B and C, the
// list under A is B, C in file order. When the file is missing or cannot be opened, this is logged
// and the map stays as it is.
void OvTeacherGuidePageZeroWidget::fillComboBoxes()
{
    const QString path = OvSettings::applicationCustomizationDirectory() + indexingParametersFile;
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        qCritical() << "OvTeacherGuidePageZeroEditionWidget fillComboBoxes file not found " << path;
        return;
    }
    QDomDocument document;
    document.setContent(&file);
    const QDomElement teacherGuide = document.elementsByTagName(QStringLiteral("teacherGuide")).item(0).toElement();
    if (teacherGuide.isNull())
        return;
    const QDomNodeList subjects = teacherGuide.elementsByTagName(QStringLiteral("subjects"));
    for (int i = 0; i < subjects.count(); ++i) {
        const QDomElement subject = subjects.item(i).toElement();
        QStringList labels;
        for (QDomNode child = subject.firstChild(); !child.isNull(); child = child.nextSibling())
            labels << child.toElement().attribute(QStringLiteral("label"));
        mBaseLevels.insert(subject.attribute(QStringLiteral("baseLevel")), labels);
    }
}

// The dates and the session texts are refreshed only while page 0 is shown, whereas the file
// entries are read again at every scene change. loadMetadata() has to run before
// updateSceneTitle(), which takes the title from the field and not from the document.
void OvTeacherGuidePageZeroWidget::onActiveSceneChanged()
{
    OvBoardServices *board = OvBoardServices::instance();
    OvDocumentProxy *document = board->selectedDocument();
    if (document && displayedPageNumber() == 0) {
        const QLocale locale;
        mCreationDateLabel->setText(tr("Created the:\n") + locale.toString(document->documentDate(), QLocale::ShortFormat));
        mUpdateDateLabel->setText(tr("Updated the:\n") + locale.toString(document->lastUpdate(), QLocale::ShortFormat));
        loadMetadata();
        updateSceneTitle();
    }
    // Index 0 whichever page is shown, since the entries belong to the title page.
    loadFileElements(OvSvgSubsetAdaptor::readTeacherGuideNode(0));
    // Gives the keyboard back to the board after the fields were refilled.
    if (QGraphicsView *view = board->controlView())
        view->setFocus();
}

void OvTeacherGuidePageZeroWidget::loadMetadata()
{
    // Remembered so that persistData() can tell whether the texts in the fields belong to the
    // document selected at that time.
    mLoadedDocument = OvBoardServices::instance()->selectedDocument();
    if (!mLoadedDocument)
        return;
    // Each loaded text emits textChanged. Without the guard, the first field would make
    // onFieldEdited() write all four back while the other three still hold the previous document's
    // texts.
    mIsLoading = true;
    const QPair<OvTGAdaptableText *, QString> fields[] = {{mSessionTitle, OvDocumentProxy::sessionTitleKey},
                                                          {mAuthors, OvDocumentProxy::sessionAuthorsKey},
                                                          {mObjectives, OvDocumentProxy::sessionObjectivesKey},
                                                          {mKeywords, OvDocumentProxy::sessionKeywordsKey}};
    for (const auto &field : fields) {
        const QString value = fieldValue(mLoadedDocument, field.second);
        if (value.isEmpty())
            field.first->clearToPlaceholder();
        else
            field.first->loadText(value);
    }
    mIsLoading = false;
    mIsModified = false;
}

// Copies the session title to the active scene as a text item known by sessionTitleItemName. With
// no title entered the scene is left alone, including a title it already shows.
void OvTeacherGuidePageZeroWidget::updateSceneTitle()
{
    const QString title = mSessionTitle->enteredText();
    if (title.isEmpty())
        return;
    if (OvGraphicsScene *scene = OvBoardServices::instance()->activeScene())
        scene->findOrAddNamedText(title, sessionTitleItemName);
}

// The entry widgets in row order, skipping rows without one. They stay owned by the tree, so the
// pointers must not be kept beyond a removal or clearEntries().
QVector<OvTGFileWidget *> OvTeacherGuidePageZeroWidget::fileEntries() const
{
    QVector<OvTGFileWidget *> entries;
    for (int i = 0; i < mAddAFile->childCount(); ++i) {
        if (auto *entry = qobject_cast<OvTGFileWidget *>(mFileTree->itemWidget(mAddAFile->child(i), 0)))
            entries << entry;
    }
    return entries;
}

// Replaces the file entries by those of the given page node. Other child elements are skipped
// here, as the texts come from the metadata. A null document has no children and simply leaves the
// list empty.
void OvTeacherGuidePageZeroWidget::loadFileElements(const QDomDocument &pageZero)
{
    mIsLoading = true;
    // onAddItemClicked() builds entry rows only in edition mode, so the mode must be set before
    // the loop.
    mMode = tOvTGZeroPageMode_Edition;
    clearEntries(0);
    const QDomElement root = pageZero.documentElement();
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("file"))
            onAddItemClicked(mAddAFile, 0, &element);
    }
    // The document's list follows the page at once: page 0 written before
    // anything else changed keeps its files.
    rebuildFileList();
    mIsLoading = false;
    // Cleared only now, because adding the entries above has set the modified flag.
    mFilesChanged = false;
    mIsModified = false;
}

// Zero empties the edition tree but keeps its add row; any other value empties the presentation
// tree.
void OvTeacherGuidePageZeroWidget::clearEntries(int which)
{
    if (which == 0) {
        while (mAddAFile->childCount() > 0)
            delete mAddAFile->takeChild(0);
        fitFileTree();
    } else {
        // clear() deletes the group row too. The pointer is reset with it, or ensureGroupItem()
        // would hand out a deleted row.
        mPresentationFileTree->clear();
        mGroupItem = nullptr;
    }
}

// Reloads the file entries only, and only when page 0 is shown; the texts wait for the next scene
// change.
void OvTeacherGuidePageZeroWidget::onActiveDocumentChanged()
{
    OvBoardServices *board = OvBoardServices::instance();
    if (OvDocumentContainer::pageFromSceneIndex(board->activeSceneIndex()) == 0)
        loadFileElements(OvSvgSubsetAdaptor::readTeacherGuideNode(board->activeSceneIndex()));
}

void OvTeacherGuidePageZeroWidget::switchToMode(tOvTGZeroPageMode mode)
{
    mMode = mode;
    // Showing the texts another way is no edit.
    const bool loading = mIsLoading;
    // The former value is put back at the end instead of false, so a switch in the middle of a
    // load does not lift the load's guard.
    mIsLoading = true;
    const QString family = QApplication::font().family();
    if (mode == tOvTGZeroPageMode_Edition) {
        mPencilButton->hide();
        mSessionTitle->setReadOnly(false);
        mSessionTitle->updatePlaceholderOnFocus(true);
        mSessionTitle->setStyleSheet(editionStyle);
        mSessionTitle->document()->setDefaultFont(QFont(family, 11));
        for (OvTGAdaptableText *field : {mAuthors, mObjectives, mKeywords}) {
            field->setReadOnly(false);
            field->updatePlaceholderOnFocus(false);
            field->setStyleSheet(editionStyle);
        }
        mFileTree->show();
        mPresentationFileTree->hide();
        fitFileTree();
    } else {
        mPencilButton->show();
        // enteredText() leaves the placeholder out, so a field nobody filled in is presented empty
        // and not with its typing hint.
        mSessionTitle->showReadOnlyText(mSessionTitle->enteredText());
        mSessionTitle->setStyleSheet(presentationStyle);
        updateSceneTitle();
        QFont titleFont(family, 14, 1, false);
        mSessionTitle->document()->setDefaultFont(titleFont);
        for (OvTGAdaptableText *field : {mAuthors, mObjectives, mKeywords}) {
            field->setStyleSheet(presentationStyle);
            field->setTextColor(Qt::black);
            field->showReadOnlyText(field->enteredText());
        }
        mFileTree->hide();
        // Blank entries must go before the rows are collected, and the old presentation rows
        // before new ones are added, or a second switch would list each file twice.
        OvTGEntries::dropBlankFiles(mAddAFile);
        clearEntries(1);
        for (OvTGFileWidget *entry : fileEntries()) {
            // Made with the first file, so a page without files gets no group row at all.
            ensureGroupItem();
            OvTGPresentationRows::addFileRow(mGroupItem, entry->titleEdit()->text(), entry->path());
        }
        mPresentationFileTree->show();
        fitPresentationFileTree();
    }
    mIsLoading = loading;
    update();
}

void OvTeacherGuidePageZeroWidget::ensureGroupItem()
{
    if (!mGroupItem)
        mGroupItem = OvTGPresentationRows::createGroupRow(mPresentationFileTree);
}

// To be called after every change of the rows, as the height is fixed and the tree has no scroll
// bars. The frame counts at the top and at the bottom: rows of 80 pixels and a frame of 1 give 82.
void OvTeacherGuidePageZeroWidget::fitFileTree()
{
    mFileTree->setFixedHeight(treeWidgetItemHeight(mFileTree, mAddAFile) + 2 * mFileTree->frameWidth());
}

void OvTeacherGuidePageZeroWidget::fitPresentationFileTree()
{
    mPresentationFileTree->setFixedHeight(treeWidgetItemHeight(mPresentationFileTree, mGroupItem)
                                          + 2 * mPresentationFileTree->frameWidth());
}

// Serves clicks in both trees and the loading of entries. In edition mode an add row gets a new
// entry, and column 1 of an entry removes it; in presentation mode the group row folds and a file
// row opens its file. Loading passes the page's element and so skips the limit on the number of
// entries.
void OvTeacherGuidePageZeroWidget::onAddItemClicked(QTreeWidgetItem *row, int column, QDomElement *element)
{
    // One role carries two kinds of number: an add item type in the edition tree, a row type of
    // OvTGPresentationRows in the other.
    const int kind = row->data(column, Qt::UserRole).toInt();
    // The title page's files are its guide's entries; what it held when it
    // was read fits into it.
    if (mMode == tOvTGZeroPageMode_Edition && kind != eOvTGAddItemType_None && !element
        && !OvTGEntries::hasRoom(mAddAFile->childCount()))
        return;
    setIsModified();
    if (mMode == tOvTGZeroPageMode_Edition) {
        if (kind != eOvTGAddItemType_None) {
            auto *entryRow = new QTreeWidgetItem(row);
            // Both columns are marked, so that a later click on the entry is not taken for a click
            // on an add row.
            entryRow->setData(column, Qt::UserRole, int(eOvTGAddItemType_None));
            entryRow->setData(1, Qt::UserRole, int(eOvTGAddItemType_None));
            entryRow->setIcon(1, QIcon(QStringLiteral(":images/close.svg")));
            if (kind != eOvTGAddItemType_File) {
                // The row already hangs in the tree; deleting it also takes it out of its parent.
                delete entryRow;
                qCritical() << "onAddItemClicked no action set";
                return;
            }
            auto *entry = new OvTGFileWidget(entryRow, nullptr, "OvTGFileWidget");
            if (element)
                entry->loadElement(OvTGEntries::attributesOf(*element));
            mFileTree->setItemWidget(entryRow, 0, entry);
            // Connected after loadElement(), so that filling in a stored entry does not count as a
            // change. Adding a blank entry does not call setFilesChanged() by itself either; that
            // waits for the entry's changed signal.
            connect(entry, &OvTGFileWidget::changed, this, &OvTeacherGuidePageZeroWidget::setFilesChanged);
            // setExpanded(true) does nothing on a row that is already open, so it is closed first
            // and opens again with the new child.
            if (row->isExpanded())
                row->setExpanded(false);
            row->setExpanded(true);
        } else if (column == 1 && row->parent() == mAddAFile) {
            if (auto *entry = qobject_cast<OvTGFileWidget *>(mFileTree->itemWidget(row, 0))) {
                // Only what the guide stored in the document is removed.
                const QString path = entry->path();
                // The first part of the path decides: teacherGuideObjects/files/x/a.pdf is deleted
                // from the document, while /home/a.pdf has an empty first part and stays on disk.
                // The path has to be read before the row and its widget go.
                if (path.section(QLatin1Char('/'), 0, 0) == QLatin1String("teacherGuideObjects"))
                    OvTeacherGuideObjects::remove(documentFolder(), path);
            }
            delete mAddAFile->takeChild(mAddAFile->indexOfChild(row));
            // After the row is gone, because the document's list is rebuilt from the rows that
            // remain.
            setFilesChanged();
        }
        fitFileTree();
        return;
    }
    switch (kind) {
    case OvTGPresentationRows::GroupRow:
        OvTGPresentationRows::toggleGroupRow(row);
        // Folding changes the height of the rows, and the tree's height is fixed.
        fitPresentationFileTree();
        break;
    case OvTGPresentationRows::FileRow:
        OvTGOpener::openFile(row->data(0, OvTGPresentationRows::targetRole).toString(), this);
        break;
    default:
        qCritical() << "onAddItemClicked no action set";
        break;
    }
}

// Makes the document's file list match the entry rows by clearing it and adding them again in
// order. An entry whose saveData() returns null is left out. The returned element belongs to this
// method, which deletes it once title and path are copied.
void OvTeacherGuidePageZeroWidget::rebuildFileList()
{
    OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    if (!document)
        return;
    document->clearTeacherGuideFiles();
    for (OvTGFileWidget *entry : fileEntries()) {
        if (sTeacherGuideElement *element = entry->saveData()) {
            document->addTeacherGuideFile(new sTeacherGuideFile{element->attributes.value(QStringLiteral("title")),
                                                                element->attributes.value(QStringLiteral("path"))});
            delete element;
        }
    }
}

// The one path for a changed or removed entry. mFilesChanged stays set until the next load, so
// hasUserDataInTeacherGuide() still answers true after the last file was removed.
void OvTeacherGuidePageZeroWidget::setFilesChanged()
{
    rebuildFileList();
    mFilesChanged = true;
    setIsModified();
    markPageModified();
}

// Writes the fields into the metadata of the selected document, and does so when the widget is
// hidden as well as after an edit. Placeholders are stored as empty texts.
void OvTeacherGuidePageZeroWidget::persistData()
{
    OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    if (!document)
        return;
    // The selection can change before the fields are loaded again; writing then would put one
    // document's title and authors into another.
    if (mLoadedDocument != document) {
        qCDebug(lcTeacherGuide) << "this should never happens";
        return;
    }
    document->setMetaData(OvDocumentProxy::sessionTitleKey, mSessionTitle->enteredText());
    document->setMetaData(OvDocumentProxy::sessionAuthorsKey, mAuthors->enteredText());
    document->setMetaData(OvDocumentProxy::sessionObjectivesKey, mObjectives->enteredText());
    document->setMetaData(OvDocumentProxy::sessionKeywordsKey, mKeywords->enteredText());
    // Without rows the list is not touched: when the last entry was removed, setFilesChanged() has
    // already emptied it.
    if (mAddAFile->childCount() > 0) {
        rebuildFileList();
        mFilesChanged = true;
    }
}

// Compares all four fields with the metadata, whichever of them sent the signal. A stored title
// "Algebra" and a typed "Algebra 2" differ and are written. A placeholder over an empty value
// reads as empty on both sides and ends here, so merely entering a field does not mark the page.
void OvTeacherGuidePageZeroWidget::onFieldEdited()
{
    if (mIsLoading || mMode != tOvTGZeroPageMode_Edition || !mLoadedDocument)
        return;
    // A placeholder shown or taken away is no edit.
    const QPair<OvTGAdaptableText *, QString> fields[] = {{mSessionTitle, OvDocumentProxy::sessionTitleKey},
                                                          {mAuthors, OvDocumentProxy::sessionAuthorsKey},
                                                          {mObjectives, OvDocumentProxy::sessionObjectivesKey},
                                                          {mKeywords, OvDocumentProxy::sessionKeywordsKey}};
    bool edited = false;
    for (const auto &field : fields)
        edited = edited || field.first->enteredText() != fieldValue(mLoadedDocument, field.second);
    if (!edited)
        return;
    persistData();
    setIsModified();
    markPageModified();
}

bool OvTeacherGuidePageZeroWidget::hasUserDataInTeacherGuide() const
{
    if (mLoadedDocument != OvBoardServices::instance()->selectedDocument()) {
        qCDebug(lcTeacherGuide) << "this should not happen";
        return false;
    }
    return !mSessionTitle->enteredText().isEmpty() || !mAuthors->enteredText().isEmpty()
        || !mObjectives->enteredText().isEmpty() || !mKeywords->enteredText().isEmpty() || mFilesChanged;
}

// New nodes in a fixed order, which the caller must delete. Each has its text in the one attribute
// "value", and fields left blank are included with an empty one. The two dates are the label
// texts, so they carry the caption and the line break in front of the date.
QVector<sTeacherGuideElement *> OvTeacherGuidePageZeroWidget::collectElements() const
{
    const QPair<QString, QString> values[] = {{QStringLiteral("sessionTitle"), mSessionTitle->enteredText()},
                                              {QStringLiteral("authors"), mAuthors->enteredText()},
                                              {QStringLiteral("creationDate"), mCreationDateLabel->text()},
                                              {QStringLiteral("lastModifiedDate"), mUpdateDateLabel->text()},
                                              {QStringLiteral("goals"), mObjectives->enteredText()},
                                              {QStringLiteral("keywords"), mKeywords->enteredText()}};
    QVector<sTeacherGuideElement *> elements;
    for (const auto &value : values)
        elements << new sTeacherGuideElement{value.first, {{valueAttribute, value.second}}};
    return elements;
}

void OvTeacherGuidePageZeroWidget::setIsModified(bool modified)
{
    mIsModified = modified;
}

// The active scene is the title page's only while page 0 is shown, hence the test; otherwise some
// other page would be marked.
void OvTeacherGuidePageZeroWidget::markPageModified()
{
    // Edits of the title page must reach page 0's file (its files) and the
    // metadata: the board writes both only when it leaves a modified page.
    if (!mIsLoading && displayedPageNumber() == 0) {
        if (OvGraphicsScene *scene = OvBoardServices::instance()->activeScene())
            scene->setModified(true);
    }
}

// The range also changes when a text field grows, so the entry count decides: going from 2 to 3
// files jumps to the bottom, while typing with 3 files leaves the position alone. A removal
// changes the count too and scrolls as well. The signal comes with the new maximum, so a fresh
// entry is within reach.
void OvTeacherGuidePageZeroWidget::onScrollAreaRangeChanged(int, int maximum)
{
    const int entries = mAddAFile->childCount();
    if (entries != sScrolledFileCount) {
        mScrollArea->verticalScrollBar()->setValue(maximum);
        sScrolledFileCount = entries;
    }
}

// Swallows the hover events of the pencil button, so it does not react to the mouse passing over
// it; clicks and all other events go through.
bool OvTeacherGuidePageZeroWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mPencilButton
        && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave
            || event->type() == QEvent::HoverMove))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Saves before the widget disappears, so texts and file entries reach the document even when no
// edit signal has stored them.
void OvTeacherGuidePageZeroWidget::hideEvent(QHideEvent *event)
{
    persistData();
    QWidget::hideEvent(event);
}

void OvTeacherGuidePageZeroWidget::resizeEvent(QResizeEvent *event)
{
    emit resized();
    QWidget::resizeEvent(event);
}
