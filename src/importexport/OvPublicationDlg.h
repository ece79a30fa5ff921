#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QTextEdit;
class QVBoxLayout;
class OvLineEdit;

// Asks for the title and the description under which a document is
// published on the web. "Publish" is offered only once both hold text.
class OvPublicationDlg : public QDialog
{
    Q_OBJECT

public:
    explicit OvPublicationDlg(QWidget *parent = nullptr, const char *name = "OvPublicationDlg");
    ~OvPublicationDlg() override;

    QString title() const;
    // The description as plain text.
    QString description() const;

private slots:
    void onTextChanged();

private:
    QVBoxLayout *mMainLayout;
    QHBoxLayout *mTitleLayout;
    QLabel *mTitleLabel;
    OvLineEdit *mTitle;
    QLabel *mDescriptionLabel;
    QTextEdit *mDescription;
    QDialogButtonBox *mButtons;
};
