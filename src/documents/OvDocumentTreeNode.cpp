/*
 * Builds and reshapes the tree of folders and documents through raw parent pointers and ordered
 * child lists. Inserting a node sets its parent, and deleting a node deletes its whole subtree
 * with the document proxies in it, so a proxy that must outlive its node is taken out first.
 * Sibling and path lookups follow the same parent links.
 */
#include "documents/OvDocumentTreeNode.h"

#include "documents/OvDocumentProxy.h"

OvDocumentTreeNode::OvDocumentTreeNode(Type type, const QString &name, const QString &displayName,
                                       OvDocumentProxy *proxy)
    : mType(type)
    , mName(name)
    , mDisplayName(displayName.isEmpty() ? name : displayName)
    , mProxy(proxy)
{
}

OvDocumentTreeNode::~OvDocumentTreeNode()
{
    qDeleteAll(mChildren);
    delete mProxy.data();
}

void OvDocumentTreeNode::setName(const QString &name)
{
    mName = name;
    mDisplayName = name;
}

void OvDocumentTreeNode::addChild(OvDocumentTreeNode *child)
{
    if (!child)
        return;
    child->mParent = this;
    mChildren.append(child);
}

void OvDocumentTreeNode::insertChild(int index, OvDocumentTreeNode *child)
{
    if (!child)
        return;
    child->mParent = this;
    mChildren.insert(index, child);
}

void OvDocumentTreeNode::moveChild(OvDocumentTreeNode *child, int index, OvDocumentTreeNode *newParent)
{
    const int from = mChildren.indexOf(child);
    if (from < 0 || !newParent)
        return;
    // The index counts places before the child leaves its old one. In A, B, C, D, moving B to 3
    // gives A, B, C, B, D, then place 1 is removed and B ends at 2. Moving C to 0 shifts its old
    // place from 2 to 3.
    newParent->insertChild(index, child);
    // Inserting into this same node may have shifted the old position.
    mChildren.removeAt(newParent == this && index <= from ? from + 1 : from);
}

OvDocumentProxy *OvDocumentTreeNode::takeProxy()
{
    OvDocumentProxy *proxy = mProxy;
    // Cleared so that the destructor has no proxy left to delete.
    mProxy = nullptr;
    return proxy;
}

void OvDocumentTreeNode::removeChild(int index)
{
    if (index < 0 || index >= mChildren.size())
        return;
    // Taken out of the list first, since a node's destructor does not unlink it from its parent.
    delete mChildren.takeAt(index);
}

bool OvDocumentTreeNode::isAncestorOf(const OvDocumentTreeNode *node) const
{
    for (const OvDocumentTreeNode *n = node ? node->mParent : nullptr; n; n = n->mParent) {
        if (n == this)
            return true;
    }
    return false;
}

OvDocumentTreeNode *OvDocumentTreeNode::nextSibling() const
{
    if (!mParent)
        return nullptr;
    const int row = mParent->mChildren.indexOf(const_cast<OvDocumentTreeNode *>(this));
    return mParent->mChildren.value(row + 1, nullptr);
}

OvDocumentTreeNode *OvDocumentTreeNode::previousSibling() const
{
    if (!mParent)
        return nullptr;
    const int row = mParent->mChildren.indexOf(const_cast<OvDocumentTreeNode *>(this));
    return row > 0 ? mParent->mChildren.at(row - 1) : nullptr;
}

QString OvDocumentTreeNode::dirPathInHierarchy() const
{
    QStringList parts;
    // For root/A/B/C, node C gives "A/B": the walk stops at A, whose parent is the root.
    for (const OvDocumentTreeNode *n = this; n->mParent && !n->isTopLevel(); n = n->mParent)
        parts.prepend(n->mParent->mName);
    return parts.join(QLatin1Char('/'));
}

OvDocumentTreeNode *OvDocumentTreeNode::clone() const
{
    OvDocumentProxy *proxy = (mType == Document && mProxy) ? new OvDocumentProxy(*mProxy) : nullptr;
    return new OvDocumentTreeNode(mType, mName, mDisplayName, proxy);
}
