/*
 * Plain value pairing a document pointer with a page index, both handed back unchecked.
 */
#include "OvMimeDataItem.h"

OvMimeDataItem::OvMimeDataItem(OvDocumentProxy *document, int sceneIndex)
    : m_documentProxy(document)
    , m_sceneIndex(sceneIndex)
{
}

OvDocumentProxy *OvMimeDataItem::documentProxy() const
{
    return m_documentProxy;
}

int OvMimeDataItem::sceneIndex() const
{
    return m_sceneIndex;
}
