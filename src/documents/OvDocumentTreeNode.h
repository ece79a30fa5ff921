#pragma once

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>

class OvDocumentProxy;

// One folder or document of the documents tree. A node owns its children and
// its document's proxy.
class OvDocumentTreeNode
{
public:
    enum Type { Folder = 0, Document = 1 };

    OvDocumentTreeNode(Type type, const QString &name, const QString &displayName = QString(),
                       OvDocumentProxy *proxy = nullptr);
    ~OvDocumentTreeNode();

    OvDocumentTreeNode(const OvDocumentTreeNode &) = delete;
    OvDocumentTreeNode &operator=(const OvDocumentTreeNode &) = delete;

    Type nodeType() const { return mType; }
    QString nodeName() const { return mName; }
    QString displayName() const { return mDisplayName; }
    void setName(const QString &name);

    OvDocumentTreeNode *parentNode() const { return mParent; }
    QList<OvDocumentTreeNode *> children() const { return mChildren; }
    OvDocumentProxy *proxyData() const { return mProxy; }
    // The node no longer owns its document, which its caller deletes.
    OvDocumentProxy *takeProxy();

    bool isRoot() const { return !mParent; }
    bool isTopLevel() const { return mParent && mParent->isRoot(); }

    void addChild(OvDocumentTreeNode *child);
    void insertChild(int index, OvDocumentTreeNode *child);
    void moveChild(OvDocumentTreeNode *child, int index, OvDocumentTreeNode *newParent);
    void removeChild(int index);

    bool isAncestorOf(const OvDocumentTreeNode *node) const;
    OvDocumentTreeNode *nextSibling() const;
    OvDocumentTreeNode *previousSibling() const;
    // Node names of the ancestors below the top level, joined by "/", starting
    // with the top-level folder; empty for a top-level folder.
    QString dirPathInHierarchy() const;

    // A parentless copy without children; a document gets a copy of its proxy.
    OvDocumentTreeNode *clone() const;

private:
    Type mType;
    QString mName;
    QString mDisplayName;
    OvDocumentTreeNode *mParent = nullptr;
    QList<OvDocumentTreeNode *> mChildren;
    QPointer<OvDocumentProxy> mProxy;
};

Q_DECLARE_METATYPE(OvDocumentTreeNode *)
