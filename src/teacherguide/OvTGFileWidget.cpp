/*
 * Lets the teacher attach a file to the guide under a title. A chosen file is copied into the
 * document, then the previous copy is removed and the entry takes the new path. That path is what
 * gets saved and what removals go by, while the disabled name field only displays. Moving the
 * entry hands the same path to a new widget, so the stored file is left alone; closing the entry
 * deletes it.
 */
#include "teacherguide/OvTGFileWidget.h"

#include "app/OvFileSystemUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvLineEdit.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/OvTeacherGuideObjects.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString titleAttribute = QStringLiteral("title");
const QString pathAttribute = QStringLiteral("path");

} // namespace

OvTGFileWidget::OvTGFileWidget(QTreeWidgetItem *item, QWidget *parent, const char *name)
    : QWidget(parent)
    , mLayout(new QVBoxLayout)
    , mFileLayout(new QHBoxLayout)
    , mTitle(new OvLineEdit(this))
    , mFileName(new OvLineEdit(this))
    , mSelectButton(new QPushButton(QStringLiteral("..."), this))
    , mItem(item)
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromLatin1(name));
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":style.qss")));
    mTitle->setObjectName(QStringLiteral("OvTGLineEdit"));
    mTitle->setPlaceholderText(tr("Insert file title here..."));
    mLayout->addWidget(mTitle);
    mFileName->setEnabled(false);
    mFileName->setObjectName(QStringLiteral("OvTGLineEdit"));
    mSelectButton->setObjectName(QStringLiteral("OvTGPushButton"));
    connect(mSelectButton, &QPushButton::clicked, this, &OvTGFileWidget::OnClickBtnSelectFile);
    mFileLayout->addWidget(mFileName);
    mFileLayout->addWidget(mSelectButton);
    mLayout->addLayout(mFileLayout);
    setLayout(mLayout);
    // textEdited leaves out setText(), so loading a title or filling it from the file name does
    // not announce a change here.
    connect(mTitle, &QLineEdit::textEdited, this, &OvTGFileWidget::changed);
}

QString OvTGFileWidget::documentFolder()
{
    const OvDocumentProxy *document = OvBoardServices::instance()->selectedDocument();
    // Without a selected document the folder is empty, which the callers have to expect.
    return document ? document->persistencePath() : QString();
}

void OvTGFileWidget::OnClickBtnSelectFile()
{
    const QString chosen = QFileDialog::getOpenFileName(OvBoardServices::instance()->mainWindow(),
                                                        tr("Select File"), QString(), QStringLiteral("*.*"));
    if (chosen.isEmpty())
        return;
    const QString folder = documentFolder();
    const QFileInfo file(chosen);
    // Choosing the entry's own stored file again keeps it as it is.
    const QString current = OvTeacherGuideObjects::existingFile(folder, mPath);
    // Canonical paths resolve links and "..", so the stored file is recognised even when it was
    // reached by another route.
    if (!current.isEmpty() && QFileInfo(current).canonicalFilePath() == file.canonicalFilePath())
        return;
    if (file.exists()) {
        // The new copy first: when it fails, the entry keeps its file.
        QString error;
        // An empty result stands for both failures, no document and a failed copy; the warning
        // below tells them apart.
        const QString stored = folder.isEmpty() ? QString() : OvTeacherGuideObjects::storeFile(folder, chosen, &error);
        if (stored.isEmpty()) {
            OvBoardServices::instance()->showMessage(tr("The file %1 could not be added to the document.")
                                                         .arg(file.fileName()));
            qWarning() << "guide file not stored:" << (folder.isEmpty() ? QStringLiteral("no document") : error);
            return;
        }
        // mPath still names the old copy here; setPath() below overwrites it, so the removal has
        // to come first.
        OvTeacherGuideObjects::remove(folder, mPath);
        mFileName->setText(file.fileName());
        setPath(stored);
        // Only a blank title is filled: picking "plan.pdf" then gives the title "plan.pdf", while
        // a typed title stays.
        if (mTitle->text().trimmed().isEmpty())
            mTitle->setText(file.fileName());
    }
    emit changed();
}

void OvTGFileWidget::loadElement(const QMap<QString, QString> &attributes)
{
    mPath = attributes.value(pathAttribute);
    mTitle->setText(attributes.value(titleAttribute));
    // Shows the part after the last slash, "plan.pdf" for "a/b/plan.pdf". Without a slash
    // lastIndexOf() gives -1, and mid(0) keeps the whole text.
    mFileName->setText(mPath.mid(mPath.lastIndexOf(QLatin1Char('/')) + 1));
}

sTeacherGuideElement *OvTGFileWidget::saveData()
{
    auto *element = new sTeacherGuideElement;
    element->name = QStringLiteral("file");
    element->attributes.insert(titleAttribute, mTitle->text());
    element->attributes.insert(pathAttribute, mPath);
    return element;
}

OvTGFileWidget *OvTGFileWidget::makeCopy()
{
    // Made without a parent: the tree takes the copy over when it is placed in the row.
    auto *copy = new OvTGFileWidget(mItem);
    copy->mTitle->setText(mTitle->text());
    copy->mFileName->setText(mFileName->text());
    copy->mPath = mPath;
    return copy;
}

void OvTGFileWidget::onUpButton()
{
    OvTGEntryRow::move(mItem, makeCopy(), true);
}

void OvTGFileWidget::onDownButton()
{
    OvTGEntryRow::move(mItem, makeCopy(), false);
}

void OvTGFileWidget::onClose()
{
    // The file goes first, because removing the row takes this widget, and mPath with it, out of
    // use.
    OvTeacherGuideObjects::remove(documentFolder(), mPath);
    OvTGEntryRow::remove(mItem);
}
