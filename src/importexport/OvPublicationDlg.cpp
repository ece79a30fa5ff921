/*
 * Collects a title and a description and lets the user confirm only while both are filled in. A
 * change in either field runs onTextChanged(), which reads both fields afresh and switches the OK
 * button. title() and description() take the text straight from the widgets, so they have to be
 * called while the dialog still exists.
 */
#include "importexport/OvPublicationDlg.h"

#include "palettes/OvLineEdit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

OvPublicationDlg::OvPublicationDlg(QWidget *parent, const char *name)
    : QDialog(parent)
    , mMainLayout(new QVBoxLayout)
    , mTitleLayout(new QHBoxLayout)
    , mTitleLabel(new QLabel(tr("Title:")))
    , mTitle(new OvLineEdit)
    , mDescriptionLabel(new QLabel(tr("Description:")))
    , mDescription(new QTextEdit)
    , mButtons(new QDialogButtonBox(Qt::Horizontal))
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(tr("Publish document on the web"));
    resize(500, 300);
    setLayout(mMainLayout);

    mTitleLayout->addWidget(mTitleLabel, 0);
    mTitleLayout->addWidget(mTitle, 1);
    mMainLayout->addLayout(mTitleLayout);
    mMainLayout->addWidget(mDescriptionLabel, 0);
    mMainLayout->addWidget(mDescription, 1);

    mButtons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton *publish = mButtons->button(QDialogButtonBox::Ok);
    // Only the label changes: the button keeps its accept role, so a click still raises
    // accepted().
    publish->setText(tr("Publish"));
    // Both fields start empty and no textChanged signal has come yet, so the first state is set by
    // hand.
    publish->setEnabled(false);
    mMainLayout->addWidget(mButtons, 0);

    connect(mButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mTitle, &QLineEdit::textChanged, this, &OvPublicationDlg::onTextChanged);
    connect(mDescription, &QTextEdit::textChanged, this, &OvPublicationDlg::onTextChanged);
}

// The widgets go before the layouts that hold them, children of the dialog
// or not.
OvPublicationDlg::~OvPublicationDlg()
{
    // Each deleted object leaves its parent's child list, so the base destructor finds nothing to
    // delete twice.
    delete mButtons;
    delete mDescription;
    delete mDescriptionLabel;
    delete mTitle;
    delete mTitleLabel;
    delete mTitleLayout;
    delete mMainLayout;
}

QString OvPublicationDlg::title() const
{
    return mTitle->text();
}

QString OvPublicationDlg::description() const
{
    return mDescription->toPlainText();
}

void OvPublicationDlg::onTextChanged()
{
    // Blanks are text here: only an empty field holds the button back.
    const bool complete = !mTitle->text().isEmpty() && !mDescription->toPlainText().isEmpty();
    mButtons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}
