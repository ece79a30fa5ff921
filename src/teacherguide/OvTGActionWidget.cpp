/*
 * Edits one task with a combo box for its owner and a text field for its words. Saved attributes
 * fill both controls, saving writes them into a new element, and a change of either one is passed
 * on as hasChanged(). Moving the entry replaces this widget by a copy with the same values, as the
 * row's widgets do not survive being taken out of the tree.
 */
#include "teacherguide/OvTGActionWidget.h"

#include "app/OvFileSystemUtils.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

const QString ownerAttribute = QStringLiteral("owner");
const QString taskAttribute = QStringLiteral("task");

} // namespace

OvTGActionWidget::OvTGActionWidget(QTreeWidgetItem *item, QWidget *parent, const char *name)
    : QWidget(parent)
    , mLayout(new QVBoxLayout(this))
    , mOwner(new QComboBox(this))
    , mTask(new OvTGAdaptableText(item, this))
    , mItem(item)
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromLatin1(name));
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":style.qss")));

    mOwner->setObjectName(QStringLiteral("DockPaletteWidgetComboBox"));
    mOwner->setMinimumHeight(22);
    mOwner->addItems({tr("Teacher"), tr("Student")});
    mOwner->setCurrentIndex(0);

    // Set before the signals are connected below, so that building the widget announces no change.
    mTask->setPlaceholder(tr("Type task here ..."));
    mTask->setAcceptRichText(true);
    mTask->setObjectName(QStringLiteral("ActionWidgetTaskTextEdit"));

    mLayout->addWidget(mOwner);
    mLayout->addWidget(mTask);
    connect(mOwner, qOverload<int>(&QComboBox::currentIndexChanged), this, &OvTGActionWidget::onChange);
    connect(mTask, &QTextEdit::textChanged, this, &OvTGActionWidget::onChange);
}

void OvTGActionWidget::loadElement(const QMap<QString, QString> &attributes)
{
    // A missing or unreadable owner is the teacher.
    const int owner = attributes.value(ownerAttribute).toInt();
    // A number other than 1 selects the teacher as well: "7" does not reach the combo box as an
    // index it lacks.
    mOwner->setCurrentIndex(owner == 1 ? 1 : 0);
    mTask->loadText(attributes.value(taskAttribute));
}

sTeacherGuideElement *OvTGActionWidget::saveData()
{
    auto *element = new sTeacherGuideElement;
    element->name = QStringLiteral("action");
    element->attributes.insert(ownerAttribute, QString::number(mOwner->currentIndex()));
    // While the placeholder shows, enteredText() is empty, so the hint is not saved as a task.
    element->attributes.insert(taskAttribute, mTask->enteredText());
    return element;
}

OvTGActionWidget *OvTGActionWidget::makeCopy()
{
    auto *copy = new OvTGActionWidget(mItem);
    copy->mOwner->setCurrentIndex(mOwner->currentIndex());
    // An untouched task gives an empty text here; the copy's placeholder comes back when the field
    // is shown.
    copy->mTask->setPlainText(mTask->enteredText());
    return copy;
}

void OvTGActionWidget::onUpButton()
{
    OvTGEntryRow::move(mItem, makeCopy(), true);
}

void OvTGActionWidget::onDownButton()
{
    OvTGEntryRow::move(mItem, makeCopy(), false);
}

void OvTGActionWidget::onClose()
{
    OvTGEntryRow::remove(mItem);
}

void OvTGActionWidget::onChange()
{
    emit hasChanged();
}
