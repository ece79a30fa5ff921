#pragma once

#include <QVector>
#include <QWidget>

class OvTGAdaptableText;
class OvTGDraggableTreeItem;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class QVBoxLayout;
struct sTeacherGuideElement;

// The notes of the lesson page the board shows, read-only: the title, the
// comment, the actions in the colour of their owner, and the links and
// files folded under a "+" row, which open when clicked. The pencil button
// goes back to the edition.
class OvTeacherGuidePresentationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvTeacherGuidePresentationWidget(QWidget *parent = nullptr,
                                              const char *name = "OvTeacherGuidePresentationName");

    // Shows the nodes, which stay the caller's.
    void showElements(const QVector<sTeacherGuideElement *> &elements);
    void clearEntries();
    void ensureGroupItem();
    // Drops the pencil button's hover events: it shows no hover state.
    bool eventFilter(QObject *watched, QEvent *event) override;

    OvTGAdaptableText *pageTitle() const { return mPageTitle; }
    OvTGAdaptableText *comment() const { return mComment; }
    QLabel *pageNumberLabel() const { return mPageNumberLabel; }
    QPushButton *pencilButton() const { return mPencilButton; }
    OvTGDraggableTreeItem *tree() const { return mTree; }
    QTreeWidgetItem *groupItem() const { return mGroupItem; }

public slots:
    void onAddItemClicked(QTreeWidgetItem *row, int column);
    void onActiveSceneChanged();

private:
    OvTGAdaptableText *mPageTitle;
    OvTGAdaptableText *mComment;
    QVBoxLayout *mLayout;
    QHBoxLayout *mButtonLayout;
    QLabel *mDocumentTitleLabel = nullptr;
    QLabel *mPageNumberLabel;
    QFrame *mSeparator;
    QPushButton *mPencilButton;
    OvTGDraggableTreeItem *mTree;
    QTreeWidgetItem *mGroupItem = nullptr;
};
