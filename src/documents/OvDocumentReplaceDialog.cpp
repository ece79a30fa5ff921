/*
 * Asks for a document name and shows, as it is typed, whether it is refused, would replace a
 * document or would make a new one. The constructor and setFileNameAndList load a name and the
 * names already taken, then call reactOnTextChanged, which sets the accept button's state and text
 * and the field's colour. After the dialog closes lineEditText gives the answer: the typed name if
 * accepted, an empty text if rejected.
 */
#include "documents/OvDocumentReplaceDialog.h"

#include "palettes/OvLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// What a document name may not hold: it names folders on every platform.
const QString documentNamePattern = QStringLiteral("[^\\/\\:\\?\\*\\|\\<\\>\\\"]{1,}");
const QString whiteField = QStringLiteral("background:white;");
const QString pinkField = QStringLiteral("background:#FFB3C8;");

} // namespace

OvDocumentReplaceDialog::OvDocumentReplaceDialog(const QString &incomingName, const QStringList &existingNames,
                                                 QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , mExistingNames(existingNames)
    , mIncomingName(incomingName)
    , mAcceptText(tr("Accept"))
    , mReplaceText(tr("Replace"))
    , mCancelText(tr("Cancel"))
{
    setStyleSheet(whiteField);

    mLabel = new QLabel(labelTextWithName(incomingName), this);
    mLineEdit = new OvLineEdit(this);
    mLineEdit->setText(incomingName);
    mValidator = new QRegExpValidator(QRegExp(documentNamePattern, Qt::CaseSensitive, QRegExp::RegExp), this);
    mLineEdit->setValidator(mValidator);
    mAcceptButton = new QPushButton(mAcceptText, this);
    mAcceptButton->setEnabled(false);
    mCancelButton = new QPushButton(mCancelText, this);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QVBoxLayout;
    fields->addWidget(mLabel);
    fields->addWidget(mLineEdit);
    layout->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mAcceptButton);
    buttons->addWidget(mCancelButton);
    layout->addLayout(buttons);

    connect(mAcceptButton, &QPushButton::clicked, this, &OvDocumentReplaceDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &OvDocumentReplaceDialog::reject);
    // textEdited is sent for typing but not for setText(), so code that sets the text has to call
    // reactOnTextChanged itself.
    connect(mLineEdit, &QLineEdit::textEdited, this, &OvDocumentReplaceDialog::reactOnTextChanged);

    reactOnTextChanged(incomingName);
}

void OvDocumentReplaceDialog::setFileNameAndList(const QString &name, const QStringList &names)
{
    mExistingNames = names;
    mIncomingName = name;
    mLabel->setText(labelTextWithName(name));
    mLineEdit->setText(name);
    mLineEdit->selectAll();
    reactOnTextChanged(name);
}

void OvDocumentReplaceDialog::setRegExp(const QRegExp &regExp)
{
    // The text already in the field is not judged here, but at the next edit or
    // setFileNameAndList().
    mValidator->setRegExp(regExp);
}

QString OvDocumentReplaceDialog::labelTextWithName(const QString &name) const
{
    return tr("The name %1 is already used.\nKeeping this name will replace the document.\nProviding a new name will "
              "create a new document.")
        .arg(name);
}

QString OvDocumentReplaceDialog::lineEditText() const
{
    return mLineEdit->text();
}

void OvDocumentReplaceDialog::reactOnTextChanged(const QString &text)
{
    Q_UNUSED(text);
    // The field's own text is judged: the validator may have refused a key.
    QString current = mLineEdit->text();
    int position = 0;
    const bool acceptable =
        mValidator->validate(current, position) == QValidator::Acceptable && !current.trimmed().isEmpty();
    if (!acceptable) {
        mAcceptButton->setEnabled(false);
        mLineEdit->setStyleSheet(pinkField);
        return;
    }
    // With "Maths" in the list, both "Maths" and "Maths " count as taken and the button reads
    // Replace; "maths" is free, because case counts.
    const bool taken = mExistingNames.contains(current.trimmed(), Qt::CaseSensitive);
    mAcceptButton->setEnabled(true);
    mAcceptButton->setText(taken ? mReplaceText : mAcceptText);
    mLineEdit->setStyleSheet(taken ? pinkField : whiteField);
}

void OvDocumentReplaceDialog::accept()
{
    QDialog::accept();
}

void OvDocumentReplaceDialog::reject()
{
    // Cleared before the signal, so that whoever handles closeDialog or the dialog's result reads
    // an empty name. clear() sends no textEdited, so the field is not judged again.
    mLineEdit->clear();
    emit closeDialog();
    QDialog::reject();
}
