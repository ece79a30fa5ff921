#pragma once

#include "teacherguide/IDataStorage.h"

#include <QDomDocument>
#include <QVector>
#include <QWidget>

class OvAddItem;
class OvTGAdaptableText;
class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct sTeacherGuideElement;

// The editable notes of the lesson page the board shows: a title, a
// comment, and the actions, files and links under their add rows. Reloaded
// from the page file at every page change; the page writer asks it for the
// notes of the page it shows (as the page data "teacherGuide").
class OvTeacherGuideEditionWidget : public QWidget, public IDataStorage
{
    Q_OBJECT

public:
    explicit OvTeacherGuideEditionWidget(QWidget *parent = nullptr,
                                         const char *name = "OvTeacherGuideEditionWidget");
    ~OvTeacherGuideEditionWidget() override;

    QVector<tDataStorageElement *> save(int pageIndex) override;
    // The title and the comment have their places whether typed or not.
    int entryCount() const override;
    void loadElements(QDomDocument document);
    void clearEntries();
    // New nodes for the presentation; the caller owns them.
    QVector<sTeacherGuideElement *> collectElements();
    QVector<sTeacherGuideElement *> titleAndCommentNodes() const;
    bool hasUserDataInTeacherGuide() const;
    bool isModified() const { return mIsModified; }

    OvTGAdaptableText *pageTitle() const { return mPageTitle; }
    OvTGAdaptableText *comment() const { return mComment; }
    QLabel *pageNumberLabel() const { return mPageNumberLabel; }
    QLabel *documentTitleLabel() const { return mDocumentTitleLabel; }
    QTreeWidget *tree() const { return mTree; }
    OvAddItem *addActionRow() const { return mAddAnAction; }
    OvAddItem *addFileRow() const { return mAddAFile; }
    OvAddItem *addLinkRow() const { return mAddALink; }

public slots:
    void onAddItemClicked(QTreeWidgetItem *row, int column, QDomElement *element = nullptr);
    void onActiveSceneChanged();
    void onActiveDocumentChanged();
    void setIsModified(bool modified = true);
    void teacherGuideChanged();

private:
    void addEntry(QTreeWidgetItem *addRow, const QDomElement &element);
    void saveEntries(QTreeWidgetItem *addRow, QVector<tDataStorageElement *> &records) const;
    void loadLegacyAttributes(const QDomElement &teacherBar);

    QVBoxLayout *mLayout;
    QLabel *mDocumentTitleLabel = nullptr;
    QLabel *mPageNumberLabel;
    OvTGAdaptableText *mPageTitle;
    OvTGAdaptableText *mComment;
    QFrame *mSeparator;
    QTreeWidget *mTree;
    OvAddItem *mAddAnAction;
    OvAddItem *mAddAFile;
    OvAddItem *mAddALink;
    bool mIsModified = false;
    // While a page loads, its own texts are no edits.
    bool mIsLoading = false;
};
