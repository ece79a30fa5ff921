#include "teacherguide/OvTeacherGuidePresentationWidget.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGDraggableTreeItem.h"
#include "teacherguide/OvTGOpener.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const int urlRole = Qt::UserRole + 1;
// The kinds of the rows of this tree, under Qt::UserRole.
enum RowKind { NoRow = 0, LinkRow = 1, GroupRow = 3, FileRow = 4 };

QFont guideFont(int pointSize)
{
    return QFont(QApplication::font().family(), pointSize);
}

} // namespace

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
    connect(mPencilButton, &QPushButton::clicked, this, [this] {
        if (parentWidget())
            QMetaObject::invokeMethod(parentWidget(), "changeMode");
    });
    mButtonLayout->addWidget(mPencilButton);
    if (OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->get().toBool()) {
        mDocumentTitleLabel = new QLabel(this);
        mDocumentTitleLabel->setObjectName(QStringLiteral("OvTGPresentationDocumentTitle"));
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

    mTree->setDragEnabled(true);
    mTree->setRootIsDecorated(false);
    mTree->setIndentation(0);
    mTree->setDropIndicatorShown(false);
    mTree->header()->close();
    mTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTree->setStyleSheet(QStringLiteral("selection-background-color:transparent; padding-bottom:5px; padding-top:5px; "));
    mTree->setIconSize(QSize(24, 24));
    mLayout->addWidget(mTree);

    connect(mTree, &QTreeWidget::itemClicked, this, &OvTeacherGuidePresentationWidget::onAddItemClicked);
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, this,
            &OvTeacherGuidePresentationWidget::onActiveSceneChanged);
}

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
    mGroupItem = nullptr;
}

void OvTeacherGuidePresentationWidget::onActiveSceneChanged()
{
    clearEntries();
    OvBoardServices *board = OvBoardServices::instance();
    mPageNumberLabel->setText(tr("Page: %0").arg(OvDocumentContainer::pageFromSceneIndex(board->activeSceneIndex())));
    if (mDocumentTitleLabel) {
        const OvDocumentProxy *document = board->selectedDocument();
        mDocumentTitleLabel->setText(document ? document->metaData(QStringLiteral("sessionTitle")).toString()
                                              : QString());
    }
}

void OvTeacherGuidePresentationWidget::ensureGroupItem()
{
    if (mGroupItem)
        return;
    mGroupItem = new QTreeWidgetItem(mTree);
    mGroupItem->setText(0, QStringLiteral("+"));
    mGroupItem->setExpanded(false);
    mGroupItem->setData(0, Qt::UserRole, int(GroupRow));
    mGroupItem->setData(0, Qt::BackgroundRole, QColor(200, 200, 200, 255));
    mGroupItem->setData(0, Qt::FontRole, guideFont(16));
    mGroupItem->setTextAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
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
            const bool students = attributes.value(QStringLiteral("owner")).toInt() != 0;
            task->setStyleSheet(QStringLiteral("QWidget {background: #EEEEEE; border:none; color:%1;}")
                                    .arg(students ? QStringLiteral("green") : QStringLiteral("blue")));
            task->showReadOnlyText(attributes.value(QStringLiteral("task")));
            task->document()->setDefaultFont(guideFont(11));
            mTree->setItemWidget(row, 0, task);
        } else if (name == QLatin1String("link") || name == QLatin1String("file")) {
            ensureGroupItem();
            const bool link = name == QLatin1String("link");
            auto *row = new QTreeWidgetItem(mGroupItem);
            const QString path = attributes.value(QStringLiteral("path"));
            const QString icon = link ? QStringLiteral(":images/teacherGuide/link_24x24.svg")
                : path.isEmpty()      ? QStringLiteral(":images/teacherGuide/document_large_warning.gif")
                                      : QStringLiteral(":images/teacherGuide/document_large.gif");
            row->setIcon(0, QIcon(icon));
            row->setText(0, attributes.value(QStringLiteral("title")));
            row->setData(0, Qt::UserRole, int(link ? LinkRow : FileRow));
            row->setData(0, urlRole, link ? attributes.value(QStringLiteral("url")) : path);
            row->setData(0, Qt::FontRole, guideFont(11));
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
    }
}

void OvTeacherGuidePresentationWidget::onAddItemClicked(QTreeWidgetItem *row, int column)
{
    const int kind = row->data(column, Qt::UserRole).toInt();
    if (column != 0 || kind == NoRow)
        return;
    switch (kind) {
    case LinkRow:
        OvTGOpener::openLink(row->data(0, urlRole).toString());
        break;
    case GroupRow:
        row->setExpanded(!row->isExpanded());
        row->setText(0, row->isExpanded() ? QStringLiteral("-") : QStringLiteral("+"));
        break;
    case FileRow:
        OvTGOpener::openFile(row->data(0, urlRole).toString(), this);
        break;
    default:
        qDebug() << "associateAction no action set " << kind;
        break;
    }
}
