/*
 * Edits one link of the guide in two line fields, title above address. loadElement fills them from
 * stored attributes and saveData writes them back under the same attribute names. Moving the entry
 * does not move this widget: a copy with the same texts is handed to OvTGEntryRow together with
 * the row's item.
 */
#include "teacherguide/OvTGUrlWidget.h"

#include "app/OvFileSystemUtils.h"
#include "palettes/OvLineEdit.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QVBoxLayout>

namespace {

const QString titleAttribute = QStringLiteral("title");
const QString urlAttribute = QStringLiteral("url");

} // namespace

OvTGUrlWidget::OvTGUrlWidget(QTreeWidgetItem *item, QWidget *parent, const char *name)
    : QWidget(parent)
    , mLayout(new QVBoxLayout(this))
    , mTitle(new OvLineEdit(this))
    , mUrl(new OvLineEdit(this))
    , mItem(item)
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromLatin1(name));
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":style.qss")));
    mTitle->setObjectName(QStringLiteral("OvTGLineEdit"));
    mTitle->setPlaceholderText(tr("Insert link title here..."));
    // Emitted on Return or when the field loses focus, so the scheme is added to a finished
    // address and not while it is being typed.
    connect(mUrl, &QLineEdit::editingFinished, this, &OvTGUrlWidget::onUrlEditionFinished);
    mUrl->setObjectName(QStringLiteral("OvTGLineEdit"));
    mUrl->setPlaceholderText(QStringLiteral("http://"));
    mLayout->addWidget(mTitle);
    mLayout->addWidget(mUrl);
}

void OvTGUrlWidget::onUrlEditionFinished()
{
    const QString text = mUrl->text();
    if (text.isEmpty())
        return;
    for (const char *scheme : {"http://", "https://", "ftp://", "sftp://"}) {
        if (text.startsWith(QLatin1String(scheme)))
            return;
    }
    mUrl->setText(QStringLiteral("http://") + text);
    setFocus();
}

void OvTGUrlWidget::loadElement(const QMap<QString, QString> &attributes)
{
    mTitle->setText(attributes.value(titleAttribute));
    mUrl->setText(attributes.value(urlAttribute));
}

// Makes a new element at each call and keeps no pointer to it, so the caller must delete it. Empty
// fields are written too, as empty attributes.
sTeacherGuideElement *OvTGUrlWidget::saveData()
{
    auto *element = new sTeacherGuideElement;
    element->name = QStringLiteral("link");
    element->attributes.insert(titleAttribute, mTitle->text());
    element->attributes.insert(urlAttribute, mUrl->text());
    return element;
}

// The copy has no parent yet and refers to the same tree item. A field added to this widget must
// be copied here as well, or moving the entry loses it.
OvTGUrlWidget *OvTGUrlWidget::makeCopy()
{
    auto *copy = new OvTGUrlWidget(mItem);
    copy->mTitle->setText(mTitle->text());
    copy->mUrl->setText(mUrl->text());
    return copy;
}

void OvTGUrlWidget::onUpButton()
{
    OvTGEntryRow::move(mItem, makeCopy(), true);
}

void OvTGUrlWidget::onDownButton()
{
    OvTGEntryRow::move(mItem, makeCopy(), false);
}

void OvTGUrlWidget::onClose()
{
    OvTGEntryRow::remove(mItem);
}
