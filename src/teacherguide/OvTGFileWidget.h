#pragma once

#include "teacherguide/iOvTGSaveData.h"

#include <QWidget>

class OvLineEdit;
class QHBoxLayout;
class QPushButton;
class QTreeWidgetItem;
class QVBoxLayout;

// A file of the guide: a title and a file the teacher picks, copied into
// the document's teacherGuideObjects/files/<uuid>/ at once and saved as a
// "file" element with the copy's path relative to the document folder.
class OvTGFileWidget : public QWidget, public iOvTGSaveData
{
    Q_OBJECT

public:
    explicit OvTGFileWidget(QTreeWidgetItem *item, QWidget *parent = nullptr, const char *name = "OvTGFileWidget");

    void loadElement(const QMap<QString, QString> &attributes);
    sTeacherGuideElement *saveData() override;
    OvTGFileWidget *makeCopy();

    void setPath(const QString &path) { mPath = path; }
    QString path() const { return mPath; }

    OvLineEdit *titleEdit() const { return mTitle; }
    OvLineEdit *fileNameEdit() const { return mFileName; }
    QPushButton *selectButton() const { return mSelectButton; }

signals:
    void changed();

public slots:
    void OnClickBtnSelectFile();
    void onUpButton();
    void onDownButton();
    void onClose();

private:
    // The folder of the board's document; empty without one.
    static QString documentFolder();

    QVBoxLayout *mLayout;
    QHBoxLayout *mFileLayout;
    OvLineEdit *mTitle;
    OvLineEdit *mFileName;
    QPushButton *mSelectButton;
    QString mPath;
    QTreeWidgetItem *mItem;
};
