/*
 * Shows the guide notes of one lesson page read-only, in two text fields and a tree. A change of
 * scene empties the fields and the tree and renews the page number; the notes come back only when
 * showElements is given the page's nodes, so that call has to follow the scene change.
 * showElements sends a node by its name to a field, to a row of its own or to a child of the
 * shared group row. The tree owns that group row and mGroupItem merely points to it, so the two
 * are cleared together.
 */
#include "teacherguide/OvTeacherGuidePresentationWidget.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGDraggableTreeItem.h"
#include "teacherguide/OvTGPresentationRows.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

OvTeacherGuidePresentationWidget::OvTeacherGuidePresentationWidget(QWidget *parent, const char *name)
    : QWidget(parent)
    , mPageTitle(new OvTGAdaptableText(nullptr, this))
    , mComment(new OvTGAdaptableText(nullptr, this))
    , mLayout(new QVBoxLayout)
    , mButtonLayout(new QHBoxLayout)
    , mPageNumberLabel(new QLabel(this))
    , mSeparator(new QFrame(this))
    , mPencilButton(new QPushButton(this))
    , mTree(new OvTGDraggableTreeItem(this))
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromLatin1(name));
    setLayout(mLayout);
    mPageNumberLabel->setObjectName(QStringLiteral("OvTGPageNumberLabel"));
    mPageNumberLabel->setAlignment(Qt::AlignRight);
    mLayout->addWidget(mPageNumberLabel);

    mPencilButton->setIcon(QIcon(QStringLiteral(":images/teacherGuide/pencil.svg")));
    mPencilButton->setMaximumWidth(32);
    mPencilButton->installEventFilter(this);
    // The parent is looked up at the click, as a layout or stack may have adopted the widget since
    // construction. Its changeMode is called by name, so it has to be a slot or invokable there.
    connect(mPencilButton, &QPushButton::clicked, this, [this] {
        if (parentWidget())
            QMetaObject::invokeMethod(parentWidget(), "changeMode");
    });
    mButtonLayout->addWidget(mPencilButton);
    // The setting is read once, here: while it is off the label stays null, and a later change of
    // the setting does not add it to this widget.
    if (OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->get().toBool()) {
        mDocumentTitleLabel = new QLabel(this);
        mDocumentTitleLabel->setObjectName(QStringLiteral("OvTGPresentationDocumentTitle"));
        // The session title as typed, never read as markup.
        mDocumentTitleLabel->setTextFormat(Qt::PlainText);
        mButtonLayout->addWidget(mDocumentTitleLabel);
    }
    mLayout->addLayout(mButtonLayout);

    for (const auto &field : {qMakePair(mPageTitle, QStringLiteral("OvTGPresentationPageTitle")),
                              qMakePair(mComment, QStringLiteral("OvTGPresentationComment"))}) {
        field.first->setObjectName(field.second);
        field.first->setReadOnly(true);
        field.first->setStyleSheet(QStringLiteral("background-color:transparent"));
        mLayout->addWidget(field.first);
    }
    mSeparator->setObjectName(QStringLiteral("OvTGSeparator"));
    mSeparator->setFixedHeight(3);
    mLayout->addWidget(mSeparator);

    OvTGPresentationRows::prepareTree(mTree);
    mLayout->addWidget(mTree);

    connect(mTree, &QTreeWidget::itemClicked, this, &OvTeacherGuidePresentationWidget::onAddItemClicked);
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvTeacherGuidePresentationWidget::onActiveSceneChanged);
}

// Returning true swallows the event; other events get false and go on to the button. The watched
// object is not tested, since the pencil button is the one object the constructor installs this
// filter on.
bool OvTeacherGuidePresentationWidget::eventFilter(QObject *, QEvent *event)
{
    // The pencil button shows no hover state.
    return event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave
        || event->type() == QEvent::HoverMove;
}

void OvTeacherGuidePresentationWidget::clearEntries()
{
    mPageTitle->showReadOnlyText(QString());
    mComment->showReadOnlyText(QString());
    mTree->clear();
    // The group row has been deleted with the others by clear(). A pointer left set would make
    // ensureGroupItem skip the creation, and new rows would go under a deleted parent.
    mGroupItem = nullptr;
}

void OvTeacherGuidePresentationWidget::onActiveSceneChanged()
{
    clearEntries();
    OvBoardServices *board = OvBoardServices::instance();
    mPageNumberLabel->setText(tr("Page: %0").arg(OvDocumentContainer::pageFromSceneIndex(board->activeSceneIndex())));
    // Null when the setting was off at construction. With no document selected the label is
    // emptied, so the former document's title does not linger.
    if (mDocumentTitleLabel) {
        const OvDocumentProxy *document = board->selectedDocument();
        mDocumentTitleLabel->setText(document ? document->metaData(QStringLiteral("sessionTitle")).toString()
                                              : QString());
    }
}

void OvTeacherGuidePresentationWidget::ensureGroupItem()
{
    // Made on first need, so a page with neither links nor files gets no "+" row, and one with
    // three links gets a single one.
    if (!mGroupItem)
        mGroupItem = OvTGPresentationRows::createGroupRow(mTree);
}

void OvTeacherGuidePresentationWidget::showElements(const QVector<sTeacherGuideElement *> &elements)
{
    clearEntries();
    for (const sTeacherGuideElement *element : elements) {
        const QString name = element->name;
        const QMap<QString, QString> &attributes = element->attributes;
        if (name == QLatin1String("pageTitle")) {
            mPageTitle->showReadOnlyText(attributes.value(QStringLiteral("value")));
        } else if (name == QLatin1String("comment")) {
            mComment->showReadOnlyText(attributes.value(QStringLiteral("value")));
        } else if (name == QLatin1String("action")) {
            auto *row = new QTreeWidgetItem(mTree);
            row->setFlags(Qt::ItemIsEnabled);
            auto *task = new OvTGAdaptableText(row);
            // A missing or non-numeric owner converts to 0 and gives blue; 1 or another non-zero
            // number gives green.
            const bool students = attributes.value(QStringLiteral("owner")).toInt() != 0;
            task->setStyleSheet(QStringLiteral("QWidget {background: #EEEEEE; border:none; color:%1;}")
                                    .arg(students ? QStringLiteral("green") : QStringLiteral("blue")));
            task->showReadOnlyText(attributes.value(QStringLiteral("task")));
            task->document()->setDefaultFont(OvTGPresentationRows::guideFont(11));
            // The tree takes ownership of the editor here, so clear() deletes it along with its
            // row.
            mTree->setItemWidget(row, 0, task);
        } else if (name == QLatin1String("link")) {
            ensureGroupItem();
            OvTGPresentationRows::addLinkRow(mGroupItem, attributes.value(QStringLiteral("title")),
                                             attributes.value(QStringLiteral("url")));
        } else if (name == QLatin1String("file")) {
            ensureGroupItem();
            OvTGPresentationRows::addFileRow(mGroupItem, attributes.value(QStringLiteral("title")),
                                             attributes.value(QStringLiteral("path")));
        }
    }
}

void OvTeacherGuidePresentationWidget::onAddItemClicked(QTreeWidgetItem *row, int column)
{
    OvTGPresentationRows::activate(row, column, this);
}
