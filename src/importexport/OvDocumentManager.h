#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class OvDocumentProxy;

// Registry of the import and export adaptors and announcer of document updates.
// Not done yet: the adaptors, imports and exports come with the import and export work.
class OvDocumentManager : public QObject
{
    Q_OBJECT

public:
    static OvDocumentManager *instance();
    ~OvDocumentManager() override;

    void emitDocumentUpdated(OvDocumentProxy *document);

    // The file as a new document of the group, or null when it cannot be
    // imported; without adaptors no file can be imported yet.
    OvDocumentProxy *importFileAsDocument(const QString &fileName, const QString &group);

signals:
    void documentUpdated(OvDocumentProxy *document);

private:
    explicit OvDocumentManager(QObject *parent);

    static QPointer<OvDocumentManager> sInstance;
};
