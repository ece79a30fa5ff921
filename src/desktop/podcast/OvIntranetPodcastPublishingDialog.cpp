/*
 * Ties the form's fields to its Ok button, relabelled "Publish". Each edit ends in updateUIState,
 * which looks at all three fields again. Nothing is trimmed, so a single blank counts as filled.
 */
#include "desktop/podcast/OvIntranetPodcastPublishingDialog.h"

#include <QPushButton>

OvIntranetPodcastPublishingDialog::OvIntranetPodcastPublishingDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    connect(dialogButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(dialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(title, &QLineEdit::textChanged, this, QOverload<const QString &>::of(&OvIntranetPodcastPublishingDialog::updateUIState));
    connect(author, &QLineEdit::textChanged, this, QOverload<const QString &>::of(&OvIntranetPodcastPublishingDialog::updateUIState));
    connect(description, &QPlainTextEdit::textChanged, this, QOverload<>::of(&OvIntranetPodcastPublishingDialog::updateUIState));
    QPushButton *publish = dialogButtons->button(QDialogButtonBox::Ok);
    // The connections do not run updateUIState by themselves, so the button's first state is set
    // here.
    publish->setEnabled(false);
    publish->setText(tr("Publish"));
}

// The line edits send their text along and the plain text edit does not; this overload drops the
// argument.
void OvIntranetPodcastPublishingDialog::updateUIState(const QString &)
{
    updateUIState();
}

void OvIntranetPodcastPublishingDialog::updateUIState()
{
    dialogButtons->button(QDialogButtonBox::Ok)
        ->setEnabled(!title->text().isEmpty() && !description->toPlainText().isEmpty() && !author->text().isEmpty());
}
