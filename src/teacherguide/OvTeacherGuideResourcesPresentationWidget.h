#pragma once

#include <QVector>
#include <QWidget>

class OvTGDraggableTreeItem;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
struct sTeacherGuideElement;

// The students' resources of the lesson page the board shows, read-only
// and folded under a "+" row: a link opens in the web mode, a file with the
// desktop's own program, a media shows its player below it and can be
// dragged out as its file. The pencil button goes back to the edition.
class OvTeacherGuideResourcesPresentationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvTeacherGuideResourcesPresentationWidget(QWidget *parent = nullptr);

    // Shows the nodes, which stay the caller's.
    void showElements(const QVector<sTeacherGuideElement *> &elements);
    void clearEntries();
    void ensureGroupItem();
    // Drops the pencil button's hover events: it shows no hover state.
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *pageNumberLabel() const { return mPageNumberLabel; }
    QPushButton *pencilButton() const { return mPencilButton; }
    OvTGDraggableTreeItem *tree() const { return mTree; }
    QTreeWidgetItem *groupItem() const { return mGroupItem; }

public slots:
    void onActiveSceneChanged();
    void onAddItemClicked(QTreeWidgetItem *row, int column);

private:
    void addMedia(const QMap<QString, QString> &attributes);

    QLabel *mPageNumberLabel;
    QPushButton *mPencilButton;
    OvTGDraggableTreeItem *mTree;
    QTreeWidgetItem *mGroupItem = nullptr;
};
