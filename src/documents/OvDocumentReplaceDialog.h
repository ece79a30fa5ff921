#pragma once

#include <QDialog>
#include <QRegExp>
#include <QStringList>

class QLabel;
class QPushButton;
class QRegExpValidator;
class OvLineEdit;

// Asked while a document is made in a folder that already holds one of the
// same name: keeping the name replaces that document, another name makes a
// new document beside it. The name is compared trimmed.
class OvDocumentReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    OvDocumentReplaceDialog(const QString &incomingName, const QStringList &existingNames,
                            QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setFileNameAndList(const QString &name, const QStringList &names);
    void setRegExp(const QRegExp &regExp);
    QString labelTextWithName(const QString &name) const;
    QString lineEditText() const;
    QPushButton *acceptButton() const { return mAcceptButton; }
    OvLineEdit *lineEdit() const { return mLineEdit; }

public slots:
    void reactOnTextChanged(const QString &text);
    void accept() override;
    void reject() override;

signals:
    void createNewFolder(const QString &name);
    void closeDialog();

private:
    QStringList mExistingNames;
    QString mIncomingName;
    const QString mAcceptText;
    const QString mReplaceText;
    const QString mCancelText;
    QLabel *mLabel = nullptr;
    OvLineEdit *mLineEdit = nullptr;
    QRegExpValidator *mValidator = nullptr;
    QPushButton *mAcceptButton = nullptr;
    QPushButton *mCancelButton = nullptr;
};
