#pragma once

#include <QMap>
#include <QStringList>
#include <QVector>
#include <QWidget>

class OvAddItem;
class OvDocumentProxy;
class OvTGAdaptableText;
class OvTGFileWidget;
class QDomDocument;
class QDomElement;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
struct sTeacherGuideElement;

enum tOvTGZeroPageMode { tOvTGZeroPageMode_Edition = 0, tOvTGZeroPageMode_Presentation = 1 };

// The document's title page in the guide dock: the session's title,
// authors, objectives and keywords (kept in the document's metadata), its
// dates, and the files attached to the session (copied into the document
// and listed with page 0). Edited, or presented read-only with the files
// folded under a "+" row; the presented title is also written on the
// board's title page.
class OvTeacherGuidePageZeroWidget : public QWidget
{
    Q_OBJECT

public:
    static const QString sessionTitleItemName;

    explicit OvTeacherGuidePageZeroWidget(QWidget *parent = nullptr,
                                          const char *name = "OvTeacherGuidePageZeroEditionWidget");

    bool isModified() const { return mIsModified; }
    bool hasUserDataInTeacherGuide() const;
    // New nodes of the fields for the container; the caller owns them.
    QVector<sTeacherGuideElement *> collectElements() const;

    void loadMetadata();
    // Writes the session title on the board's page as its named text item.
    void updateSceneTitle();
    void loadFileElements(const QDomDocument &pageZero);
    // 0: the file entries of the edition; 1: the rows of the presentation.
    void clearEntries(int which);
    void ensureGroupItem();

    tOvTGZeroPageMode mode() const { return mMode; }
    bool filesChanged() const { return mFilesChanged; }
    QMap<QString, QStringList> baseLevels() const { return mBaseLevels; }
    QVector<OvTGFileWidget *> fileEntries() const;

    OvTGAdaptableText *sessionTitle() const { return mSessionTitle; }
    OvTGAdaptableText *authors() const { return mAuthors; }
    OvTGAdaptableText *objectives() const { return mObjectives; }
    OvTGAdaptableText *keywords() const { return mKeywords; }
    QLabel *creationDateLabel() const { return mCreationDateLabel; }
    QLabel *updateDateLabel() const { return mUpdateDateLabel; }
    QLabel *pageLabel() const { return mPageLabel; }
    QPushButton *pencilButton() const { return mPencilButton; }
    QTreeWidget *fileTree() const { return mFileTree; }
    OvAddItem *addFileRow() const { return mAddAFile; }
    QTreeWidget *presentationFileTree() const { return mPresentationFileTree; }
    QTreeWidgetItem *groupItem() const { return mGroupItem; }
    QScrollArea *scrollArea() const { return mScrollArea; }

signals:
    void resized();

public slots:
    void onActiveSceneChanged();
    void switchToMode(tOvTGZeroPageMode mode = tOvTGZeroPageMode_Edition);
    // Writes the four texts into the document's metadata.
    void persistData();
    void onAddItemClicked(QTreeWidgetItem *row, int column, QDomElement *element = nullptr);
    // Lists the file entries as the document's title-page files.
    void setFilesChanged();
    void onActiveDocumentChanged();
    void onScrollAreaRangeChanged(int minimum, int maximum);
    void setIsModified(bool modified = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OvTGAdaptableText *addField(QLayout *layout, const QString &placeholder, const char *name);
    QLabel *addTitleLabel(QLayout *layout, const QString &text, const char *name);
    QFrame *addSeparator(QLayout *layout);
    void fillComboBoxes();
    void rebuildFileList();
    void fitFileTree();
    void fitPresentationFileTree();
    // A text of the user's: into the metadata at once, and the title page
    // marked for the board's next save, so that leaving the page keeps it.
    void onFieldEdited();
    void markPageModified();

    bool mIsModified = false;
    tOvTGZeroPageMode mMode = tOvTGZeroPageMode_Edition;
    OvDocumentProxy *mLoadedDocument = nullptr;
    bool mFilesChanged = false;
    // While the page's own texts and files load, nothing is an edit.
    bool mIsLoading = false;
    QMap<QString, QStringList> mBaseLevels;

    QLabel *mPageLabel;
    QScrollArea *mScrollArea;
    QWidget *mContent;
    QPushButton *mPencilButton;
    OvTGAdaptableText *mSessionTitle;
    OvTGAdaptableText *mAuthors;
    QLabel *mCreationDateLabel;
    QLabel *mUpdateDateLabel;
    OvTGAdaptableText *mObjectives;
    OvTGAdaptableText *mKeywords;
    QTreeWidget *mFileTree;
    OvAddItem *mAddAFile;
    QTreeWidget *mPresentationFileTree;
    QTreeWidgetItem *mGroupItem = nullptr;
};
