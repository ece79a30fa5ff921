#pragma once

class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// The form of the site login dialog: an icon and an introduction over the
// user name and password fields, with OK and Cancel.
class Ui_PasswordDialog
{
public:
    QGridLayout *gridLayout = nullptr;
    QHBoxLayout *hboxLayout = nullptr;
    QLabel *iconLabel = nullptr;
    QLabel *introLabel = nullptr;
    QLabel *label = nullptr;
    QLineEdit *userNameLineEdit = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *passwordLineEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *PasswordDialog);
    void retranslateUi(QDialog *PasswordDialog);
};
