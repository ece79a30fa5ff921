/*
 * Builds a fixed-size form of two labelled fields over OK and Cancel, and takes it apart by hand.
 * The widgets are created without a parent; they become the dialog's children once their row
 * layouts join the main layout, which setLayout has already installed.
 */
#include "importexport/OvProxyLoginDlg.h"

#include "palettes/OvLineEdit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OvProxyLoginDlg::OvProxyLoginDlg(QWidget *parent, const char *name)
    : QDialog(parent)
    , mMainLayout(new QVBoxLayout)
    , mUserLayout(new QHBoxLayout)
    , mPasswordLayout(new QHBoxLayout)
    , mButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal))
    , mUserLabel(new QLabel(tr("Username:")))
    , mPasswordLabel(new QLabel(tr("Password:")))
    , mUser(new OvLineEdit)
    , mPassword(new OvLineEdit)
{
    setObjectName(QString::fromLatin1(name));
    setFixedSize(400, 150);
    setWindowTitle(tr("Proxy Login"));
    setLayout(mMainLayout);

    mUserLayout->addWidget(mUserLabel);
    mUserLayout->addWidget(mUser, 1);
    mPasswordLayout->addWidget(mPasswordLabel);
    mPasswordLayout->addWidget(mPassword, 1);
    mPassword->setEchoMode(QLineEdit::Password);
    mMainLayout->addLayout(mUserLayout);
    mMainLayout->addLayout(mPasswordLayout);
    mMainLayout->addWidget(mButtons);

    connect(mButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The widgets go before the layouts that hold them.
OvProxyLoginDlg::~OvProxyLoginDlg()
{
    // A deleted widget or layout leaves its parent's list, so the base destructor that runs
    // afterwards does not delete it a second time.
    delete mPassword;
    delete mUser;
    delete mPasswordLabel;
    delete mUserLabel;
    delete mButtons;
    delete mPasswordLayout;
    delete mUserLayout;
    delete mMainLayout;
}
