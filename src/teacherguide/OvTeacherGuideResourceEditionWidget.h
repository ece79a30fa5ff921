#pragma once

#include "teacherguide/IDataStorage.h"

#include <QDomDocument>
#include <QVector>
#include <QWidget>

class OvAddItem;
class QTreeWidget;
class QTreeWidgetItem;
struct sTeacherGuideElement;

// The students' resources of the lesson page the board shows, editable:
// media, files and links under their add rows. Reloaded from the page file
// at every page change; the page writer asks it for the resources of the
// page it shows (as the page data "resourcesGuide"), links and files marked
// as the students'.
class OvTeacherGuideResourceEditionWidget : public QWidget, public IDataStorage
{
    Q_OBJECT

public:
    explicit OvTeacherGuideResourceEditionWidget(QWidget *parent = nullptr,
                                                 const char *name = "OvTeacherGuideResourceEditionWidget");
    ~OvTeacherGuideResourceEditionWidget() override;

    QVector<tDataStorageElement *> save(int pageIndex) override;
    int entryCount() const override;
    // New nodes for the presentation; the caller owns them.
    QVector<sTeacherGuideElement *> collectElements();
    void loadElements(QDomDocument document);
    void clearEntries();
    QList<QTreeWidgetItem *> childItems(QTreeWidgetItem *item) const;
    bool isModified() const { return mIsModified; }
    void setIsModified(bool modified);
    bool hasUserDataInTeacherGuide() const;

    QTreeWidget *tree() const { return mTree; }
    OvAddItem *addMediaRow() const { return mAddAMedia; }
    OvAddItem *addFileRow() const { return mAddAFile; }
    OvAddItem *addLinkRow() const { return mAddALink; }

public slots:
    void onAddItemClicked(QTreeWidgetItem *row, int column, QDomElement *element = nullptr);
    void onActiveSceneChanged();
    void onActiveDocumentChanged();

private:
    void addEntry(QTreeWidgetItem *addRow, QDomElement element);
    // An edit of the user's: the board writes the page when it leaves it.
    void onEdited();

    QTreeWidget *mTree;
    OvAddItem *mAddAMedia;
    OvAddItem *mAddAFile;
    OvAddItem *mAddALink;
    bool mIsModified = false;
    bool mIsLoading = false;
};
