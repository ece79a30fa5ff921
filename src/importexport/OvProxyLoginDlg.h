#pragma once

#include <QDialog>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class OvLineEdit;

// Asks for a proxy user name and password; what is typed stays in the
// dialog.
class OvProxyLoginDlg : public QDialog
{
    Q_OBJECT

public:
    explicit OvProxyLoginDlg(QWidget *parent = nullptr, const char *name = "OvProxyLoginDlg");
    ~OvProxyLoginDlg() override;

private:
    QVBoxLayout *mMainLayout;
    QHBoxLayout *mUserLayout;
    QHBoxLayout *mPasswordLayout;
    QDialogButtonBox *mButtons;
    QLabel *mUserLabel;
    QLabel *mPasswordLabel;
    OvLineEdit *mUser;
    OvLineEdit *mPassword;
};
