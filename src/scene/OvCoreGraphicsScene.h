#pragma once

#include <QGraphicsScene>
#include <QSet>

#include <memory>

// A graphics scene that owns the items it is given, destroys them with
// itself, and remembers whether its page changed since it was last written.
class OvCoreGraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit OvCoreGraphicsScene(QObject *parent = nullptr);
    ~OvCoreGraphicsScene() override;

    virtual void setItemsMovable(bool enable);
    virtual void addItem(QGraphicsItem *item, bool takeOwnership);
    virtual void removeItem(QGraphicsItem *item, bool forceDelete);
    // Gives up ownership after clearing the item's source; the item itself lives on.
    virtual bool deleteItem(QGraphicsItem *item);

    void removeItemFromDeletion(QGraphicsItem *item);
    void addItemToDeletion(QGraphicsItem *item);

    bool isModified() const { return mModified; }
    void setModified(bool modified) { mModified = modified; }

private:
    void ownItem(QGraphicsItem *item);

    QSet<QGraphicsItem *> mItemsToDelete;
    // Hears of owned items that are objects being deleted by someone else,
    // so that the scene never deletes or looks at them again; it goes first
    // when the scene does.
    std::unique_ptr<QObject> mItemWatcher;
    bool mModified = true;
};
