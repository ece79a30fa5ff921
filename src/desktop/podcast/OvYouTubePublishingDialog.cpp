/*
 * Collects what an upload needs: title, description, keywords, category and account. The
 * constructor fills the category list, connects the fields and then loads the remembered account,
 * its password and the choice to keep it. Every edit passes through updateUIState, which decides
 * whether Upload can be pressed and whether the persistence box is usable. The publisher reads the
 * fields after the dialog is accepted.
 */
#include "desktop/podcast/OvYouTubePublishingDialog.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "desktop/podcast/OvYouTubePublisher.h"

#include <QPushButton>

OvYouTubePublishingDialog::OvYouTubePublishingDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    // The map is sorted by key, so the list follows the keys and not the translated labels. Each
    // key is stored as item data, which lets the default be found in any language.
    const QMap<QString, QString> keys = categories();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        category->addItem(it.value(), it.key());
    category->setCurrentIndex(category->findData(defaultCategory));

    connect(dialogButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(dialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A line edit's signal carries the new text and the description's carries nothing, hence the
    // two overloads; the one with text only forwards.
    const auto lineChanged = QOverload<const QString &>::of(&OvYouTubePublishingDialog::updateUIState);
    for (QLineEdit *field : {title, keywords, email, password})
        connect(field, &QLineEdit::textChanged, this, lineChanged);
    connect(description, &QPlainTextEdit::textChanged, this, QOverload<>::of(&OvYouTubePublishingDialog::updateUIState));
    // clicked comes from the user alone, so the setChecked below does not write the setting back
    // while the dialog is being built.
    connect(youtubeCredentialsPersistence, &QCheckBox::clicked, this,
            &OvYouTubePublishingDialog::updateCredentialPersistenceState);

    QPushButton *upload = dialogButtons->button(QDialogButtonBox::Ok);
    upload->setEnabled(false);
    upload->setText(tr("Upload"));

    OvSettings *settings = OvSettings::settings();
    const QString account = settings->youTubeUserEMail->get().toString();
    email->setText(account);
    password->setText(OvYouTubePublisher::accountPassword(account));
    youtubeCredentialsPersistence->setChecked(settings->youTubeCredentialsPersistence->get().toBool());
    // Needed even after the setText calls: putting empty text into empty fields sends no
    // textChanged, and the box would keep its initial look.
    updatePersistenceCheckBox();
}

QMap<QString, QString> OvYouTubePublishingDialog::categories()
{
    return {
        {QStringLiteral("Animals"), tr("Pets & Animals")},
        {QStringLiteral("Autos"), tr("Autos & Vehicles")},
        {QStringLiteral("Comedy"), tr("Comedy")},
        {QStringLiteral("Education"), tr("Education")},
        {QStringLiteral("Entertainment"), tr("Entertainment")},
        {QStringLiteral("Games"), tr("Gaming")},
        {QStringLiteral("Howto"), tr("Howto & Style")},
        {QStringLiteral("Music"), tr("Music")},
        {QStringLiteral("News"), tr("News & Politics")},
        {QStringLiteral("Nonprofit"), tr("Nonprofits & Activism")},
        {QStringLiteral("People"), tr("People & Blogs")},
        {QStringLiteral("Sports"), tr("Sports")},
        {QStringLiteral("Tech"), tr("Science & Technology")},
        {QStringLiteral("Travel"), tr("Travel & Events")},
    };
}

void OvYouTubePublishingDialog::updateUIState(const QString &)
{
    updateUIState();
}

void OvYouTubePublishingDialog::updateUIState()
{
    // All five texts must be present, and spaces count as text. uploadVideo fills in title and
    // keywords but no description, so that is left to the user.
    const bool filled = !title->text().isEmpty() && !description->toPlainText().isEmpty()
                        && !keywords->text().isEmpty() && !email->text().isEmpty() && !password->text().isEmpty();
    dialogButtons->button(QDialogButtonBox::Ok)->setEnabled(filled);
    updatePersistenceCheckBox();
}

// Written at once: the choice stands even when the upload is cancelled.
void OvYouTubePublishingDialog::updateCredentialPersistenceState()
{
    // Stored as the check state's number, 2 when checked and 0 when not, which toBool turns into
    // true and false when read back.
    OvSettings::settings()->youTubeCredentialsPersistence->set(int(youtubeCredentialsPersistence->checkState()));
}

void OvYouTubePublishingDialog::updatePersistenceCheckBox()
{
    // Either field is enough to enable the box; with both empty there is nothing to keep.
    const bool enabled = !email->text().isEmpty() || !password->text().isEmpty();
    youtubeCredentialsPersistence->setEnabled(enabled);
    youtubeCredentialsPersistence->setStyleSheet(enabled ? QStringLiteral("color:black;")
                                                         : QStringLiteral("color : lightgrey;"));
}
