#pragma once

#include <QObject>
#include <QPointer>

class OvDocumentProxy;

// Registry of the import and export adaptors and announcer of document updates.
// Not done yet: the adaptors, imports and exports come with the import and export work.
class OvDocumentManager : public QObject
{
    Q_OBJECT

public:
    static OvDocumentManager *instance();

    void emitDocumentUpdated(OvDocumentProxy *document);

signals:
    void documentUpdated(OvDocumentProxy *document);

private:
    explicit OvDocumentManager(QObject *parent);

    static QPointer<OvDocumentManager> sInstance;
};
