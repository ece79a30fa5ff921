/*
 * Asks for a folder name and hands it on by signal, creating nothing itself. Each edit runs
 * through reactOnTextChanged(), which lets isValid() decide on the colour and the Accept button.
 * Both ways out empty the field, so the box starts afresh when shown again.
 */
#include "library/OvFeaturesNewFolderDialog.h"

#include "palettes/OvLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Two characters or more, none a slash, colon, question mark, asterisk,
// bar, angle bracket or quotation mark.
const QString namePattern = QStringLiteral("[^\\/\\:\\?\\*\\|\\<\\>\\\"]{2,}");
const QString validStyle = QStringLiteral("background:white;");
const QString invalidStyle = QStringLiteral("background:#FFB3C8;");

} // namespace

OvFeaturesNewFolderDialog::OvFeaturesNewFolderDialog(QWidget *parent)
    : QWidget(parent)
    , mLineEdit(new OvLineEdit(this))
    , mAcceptButton(new QPushButton(tr("Accept"), this))
    , mCancelButton(new QPushButton(tr("Cancel"), this))
{
    setStyleSheet(QStringLiteral("background:white;"));
    setFocusProxy(mLineEdit);
    // The validator keeps forbidden characters from being typed; a single character is let through
    // as the beginning of a name.
    mLineEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(namePattern), mLineEdit));
    auto *label = new QLabel(tr("Enter a new folder name"), this);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QVBoxLayout;
    fields->addWidget(label);
    fields->addWidget(mLineEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mAcceptButton);
    buttons->addWidget(mCancelButton);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(mAcceptButton, &QPushButton::clicked, this, &OvFeaturesNewFolderDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &OvFeaturesNewFolderDialog::reject);
    connect(mLineEdit, &QLineEdit::textEdited, this, &OvFeaturesNewFolderDialog::reactOnTextChanged);
    // Return gets past the validator with a taken name or one beginning with a dot, so the
    // button's state is asked as well.
    connect(mLineEdit, &QLineEdit::returnPressed, this, [this] {
        if (mAcceptButton->isEnabled())
            accept();
    });
    reactOnTextChanged(QString());
}

bool OvFeaturesNewFolderDialog::isValid(const QString &text) const
{
    const QString trimmed = text.trimmed();
    // A folder whose name begins with a dot is hidden: the library would not
    // list it again after the next start.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('.')))
        return false;
    // validate() takes its arguments by non-const reference, hence the copy and the position.
    QString candidate = text;
    int position = 0;
    return mLineEdit->validator()->validate(candidate, position) == QValidator::Acceptable
        && !mFileNames.contains(trimmed);
}

void OvFeaturesNewFolderDialog::reactOnTextChanged(const QString &text)
{
    const bool valid = isValid(text);
    mAcceptButton->setEnabled(valid);
    mLineEdit->setStyleSheet(valid ? validStyle : invalidStyle);
}

void OvFeaturesNewFolderDialog::accept()
{
    // Read before clear() empties the field.
    const QString name = mLineEdit->text().trimmed();
    clear();
    emit createNewFolder(name);
}

void OvFeaturesNewFolderDialog::reject()
{
    clear();
    emit closeDialog();
}

void OvFeaturesNewFolderDialog::setFileNameList(const QStringList &names)
{
    mFileNames = names;
}

void OvFeaturesNewFolderDialog::clear()
{
    mLineEdit->clear();
    // textEdited is sent for the user's typing only, not for clear(), so the state is brought up
    // to date by hand.
    reactOnTextChanged(QString());
}
