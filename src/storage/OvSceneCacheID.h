#pragma once

#include <QHashFunctions>

class OvDocumentProxy;

// Key of a cached page: the document and the page's scene index.
struct OvSceneCacheID
{
    OvSceneCacheID(OvDocumentProxy *proxy = nullptr, int index = -1)
        : documentProxy(proxy)
        , pageIndex(index)
    {
    }

    bool operator==(const OvSceneCacheID &other) const
    {
        return documentProxy == other.documentProxy && pageIndex == other.pageIndex;
    }
    bool operator!=(const OvSceneCacheID &other) const { return !(*this == other); }

    OvDocumentProxy *documentProxy;
    int pageIndex;
};

// Pages of different documents at one index share a bucket; lookups then
// compare the document.
inline uint qHash(const OvSceneCacheID &id, uint seed = 0)
{
    return ::qHash(id.pageIndex, seed);
}
