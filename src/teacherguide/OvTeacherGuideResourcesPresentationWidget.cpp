/*
 * Lists the students' media, links and files read-only under one group row that folds them
 * together. showElements starts from an empty tree and adds a child for a node of a known name; a
 * media gets a second level, with its player in a row below its title. A scene change only empties
 * the tree and renews the page number, so showElements has to be called after it for the rows to
 * appear. Clicks are handed on to the helper that also builds the link and file rows.
 */
#include "teacherguide/OvTeacherGuideResourcesPresentationWidget.h"

#include "app/OvLogging.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "teacherguide/OvTGDraggableTreeItem.h"
#include "teacherguide/OvTGMediaWidget.h"
#include "teacherguide/OvTGPresentationRows.h"
#include "teacherguide/OvTeacherGuideObjects.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

OvTeacherGuideResourcesPresentationWidget::OvTeacherGuideResourcesPresentationWidget(QWidget *parent)
    : QWidget(parent)
    , mPageNumberLabel(new QLabel(this))
    , mPencilButton(new QPushButton(this))
    , mTree(new OvTGDraggableTreeItem(this, "OvTGDraggableTreeItem"))
{
    setAttribute(Qt::WA_StaticContents);
    auto *layout = new QVBoxLayout(this);
    mPageNumberLabel->setObjectName(QStringLiteral("OvTGPageNumberLabel"));
    mPageNumberLabel->setAlignment(Qt::AlignRight);
    layout->addWidget(mPageNumberLabel);

    auto *buttons = new QHBoxLayout;
    mPencilButton->setIcon(QIcon(QStringLiteral(":images/teacherGuide/pencil.svg")));
    mPencilButton->setMaximumWidth(32);
    mPencilButton->installEventFilter(this);
    // changeMode is found by name at run time: after a rename in the parent this would still
    // compile, and the click would do nothing but log a warning.
    connect(mPencilButton, &QPushButton::clicked, this, [this] {
        if (parentWidget())
            QMetaObject::invokeMethod(parentWidget(), "changeMode");
    });
    buttons->addWidget(mPencilButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("OvTGSeparator"));
    separator->setFixedHeight(3);
    layout->addWidget(separator);

    layout->addWidget(mTree);
    OvTGPresentationRows::prepareTree(mTree);

    connect(mTree, &QTreeWidget::itemClicked, this, &OvTeacherGuideResourcesPresentationWidget::onAddItemClicked);
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvTeacherGuideResourcesPresentationWidget::onActiveSceneChanged);
}

bool OvTeacherGuideResourcesPresentationWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mPencilButton
        && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave
            || event->type() == QEvent::HoverMove))
        return true;
    return QWidget::eventFilter(watched, event);
}

void OvTeacherGuideResourcesPresentationWidget::clearEntries()
{
    mTree->clear();
    // The group row has just been deleted by clear(); left set, the pointer would send the next
    // rows to a freed parent.
    mGroupItem = nullptr;
}

void OvTeacherGuideResourcesPresentationWidget::onActiveSceneChanged()
{
    clearEntries();
    mPageNumberLabel->setText(
        tr("Page: %0").arg(OvDocumentContainer::pageFromSceneIndex(OvBoardServices::instance()->activeSceneIndex())));
}

void OvTeacherGuideResourcesPresentationWidget::ensureGroupItem()
{
    if (!mGroupItem)
        mGroupItem = OvTGPresentationRows::createGroupRow(mTree);
}

void OvTeacherGuideResourcesPresentationWidget::showElements(const QVector<sTeacherGuideElement *> &elements)
{
    clearEntries();
    for (const sTeacherGuideElement *element : elements) {
        const QMap<QString, QString> &attributes = element->attributes;
        const QString title = attributes.value(QStringLiteral("title"));
        if (element->name == QLatin1String("media")) {
            addMedia(attributes);
        } else if (element->name == QLatin1String("link")) {
            ensureGroupItem();
            OvTGPresentationRows::addLinkRow(mGroupItem, title, attributes.value(QStringLiteral("url")));
        } else if (element->name == QLatin1String("file")) {
            ensureGroupItem();
            OvTGPresentationRows::addFileRow(mGroupItem, title, attributes.value(QStringLiteral("path")));
        }
    }
}

void OvTeacherGuideResourcesPresentationWidget::addMedia(const QMap<QString, QString> &attributes)
{
    ensureGroupItem();
    const QString mediaType = attributes.value(QStringLiteral("mediaType"));
    const QString relativePath = attributes.value(QStringLiteral("relativePath"));
    const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    auto *row = new QTreeWidgetItem(mGroupItem);
    // The media type is part of the resource name: "audio" gives audio_24x24.svg, and a type with
    // no such image leaves the row without an icon.
    row->setIcon(0, QIcon(QStringLiteral(":images/teacherGuide/") + mediaType + QStringLiteral("_24x24.svg")));
    row->setText(0, attributes.value(QStringLiteral("title")));
    row->setData(0, Qt::UserRole, int(OvTGPresentationRows::MediaRow));
    // Only a media inside the document's guide folder is handed out.
    const QString file =
        OvTeacherGuideObjects::containedPath(document ? document->persistencePath() : QString(), relativePath);
    // With no usable path the row is still listed, but it carries no URL for a drag.
    if (!file.isEmpty())
        row->setData(0, OvTGDraggableTreeItem::dragUrlRole, QUrl::fromLocalFile(file).toString());
    row->setData(0, Qt::FontRole, OvTGPresentationRows::guideFont(11));
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);

    qCDebug(lcTeacherGuide) << mediaType;
    // The player sits one level below the title, so unfolding the title row shows it; NoRow tells
    // this row from the MediaRow above.
    auto *playerRow = new QTreeWidgetItem(row);
    playerRow->setData(0, Qt::UserRole, int(OvTGPresentationRows::NoRow));
    // The player gets the relative path, not the file resolved above. The test looks for a part of
    // the type, so "flash" and a longer type containing it both give true.
    auto *player = new OvTGMediaWidget(relativePath, row, nullptr, mediaType.contains(QLatin1String("flash")),
                                       "OvTGMediaWidget");
    // Copies the group's state of this moment: under a folded group the player starts folded.
    row->setExpanded(mGroupItem->isExpanded());
    // The row is already in the tree, as setItemWidget needs; the tree then owns the player and
    // deletes it with the row, in clear() for instance.
    mTree->setItemWidget(playerRow, 0, player);
}

void OvTeacherGuideResourcesPresentationWidget::onAddItemClicked(QTreeWidgetItem *row, int column)
{
    OvTGPresentationRows::activate(row, column, this);
}
