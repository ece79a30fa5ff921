/*
 * Builds the login form in a two-column grid: the icon and introduction on top, a label and a
 * field in each of the next two rows, the buttons at the bottom. setupUi runs once and creates
 * what retranslateUi writes to. The buttons end the dialog through its own accept and reject, and
 * the caller reads the two line edits, which the dialog owns, while it still exists.
 */
#include "browser/Ui_PasswordDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

void Ui_PasswordDialog::setupUi(QDialog *PasswordDialog)
{
    if (PasswordDialog->objectName().isEmpty())
        PasswordDialog->setObjectName(QStringLiteral("PasswordDialog"));
    PasswordDialog->resize(399, 148);

    gridLayout = new QGridLayout(PasswordDialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    iconLabel = new QLabel(PasswordDialog);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    hboxLayout->addWidget(iconLabel);
    introLabel = new QLabel(PasswordDialog);
    introLabel->setObjectName(QStringLiteral("introLabel"));
    // A new policy starts without the height-for-width flag, so the label's own flag is carried
    // over before the policy is replaced.
    QSizePolicy introPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    introPolicy.setHorizontalStretch(0);
    introPolicy.setVerticalStretch(0);
    introPolicy.setHeightForWidth(introLabel->sizePolicy().hasHeightForWidth());
    introLabel->setSizePolicy(introPolicy);
    hboxLayout->addWidget(introLabel);
    // Spans both columns, so a long introduction doesn't widen the label column alone.
    gridLayout->addLayout(hboxLayout, 0, 0, 1, 2);

    label = new QLabel(PasswordDialog);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 1, 0, 1, 1);
    userNameLineEdit = new QLineEdit(PasswordDialog);
    userNameLineEdit->setObjectName(QStringLiteral("userNameLineEdit"));
    gridLayout->addWidget(userNameLineEdit, 1, 1, 1, 1);

    lblPassword = new QLabel(PasswordDialog);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    gridLayout->addWidget(lblPassword, 2, 0, 1, 1);
    passwordLineEdit = new QLineEdit(PasswordDialog);
    passwordLineEdit->setObjectName(QStringLiteral("passwordLineEdit"));
    // Masks the characters on screen only; text() still returns what was typed.
    passwordLineEdit->setEchoMode(QLineEdit::Password);
    gridLayout->addWidget(passwordLineEdit, 2, 1, 1, 1);

    buttonBox = new QDialogButtonBox(PasswordDialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    gridLayout->addWidget(buttonBox, 3, 0, 1, 2);

    retranslateUi(PasswordDialog);
    // OK and Cancel both close the dialog; the result code, Accepted or Rejected, tells the caller
    // which it was.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, PasswordDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, PasswordDialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(PasswordDialog);
}

void Ui_PasswordDialog::retranslateUi(QDialog *PasswordDialog)
{
    PasswordDialog->setWindowTitle(QCoreApplication::translate("PasswordDialog", "Authentication Required"));
    // These two are untranslated placeholders for the caller to replace after setupUi. A later
    // retranslateUi brings them back, so the caller's icon and introduction must then be set
    // again.
    iconLabel->setText(QStringLiteral("DUMMY ICON"));
    introLabel->setText(QStringLiteral("INTRO TEXT DUMMY"));
    label->setText(QCoreApplication::translate("PasswordDialog", "Username:"));
    lblPassword->setText(QCoreApplication::translate("PasswordDialog", "Password:"));
}
