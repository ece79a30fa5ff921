#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;
class OvLineEdit;

// The library's new-folder box under its lists: a name of at least two
// characters, none of them one a folder name cannot hold, and none of the
// names of the folder shown. The field is pink and Accept disabled while
// the name is not one.
class OvFeaturesNewFolderDialog : public QWidget
{
    Q_OBJECT

public:
    explicit OvFeaturesNewFolderDialog(QWidget *parent = nullptr);

    // Acceptable to the field and not taken.
    bool isValid(const QString &text) const;
    OvLineEdit *nameField() const { return mLineEdit; }
    QPushButton *acceptButton() const { return mAcceptButton; }

public slots:
    void accept();
    void reject();
    void setFileNameList(const QStringList &names);
    void reactOnTextChanged(const QString &text);

signals:
    void createNewFolder(const QString &name);
    void closeDialog();

private:
    // Empty, pink and Accept disabled.
    void clear();

    QStringList mFileNames;
    OvLineEdit *mLineEdit;
    QPushButton *mAcceptButton;
    QPushButton *mCancelButton;
};
