#pragma once

class OvDocumentProxy;

// One dragged page: its document (referred to, not owned; it must outlive
// the drag) and its scene index in that document, counted from 0.
class OvMimeDataItem
{
public:
    OvMimeDataItem(OvDocumentProxy *document, int sceneIndex);
    OvMimeDataItem(const OvMimeDataItem &other) = default;
    OvMimeDataItem &operator=(const OvMimeDataItem &other) = default;
    virtual ~OvMimeDataItem() = default;

    OvDocumentProxy *documentProxy() const;
    int sceneIndex() const;

private:
    OvDocumentProxy *m_documentProxy;
    int m_sceneIndex;
};
