#pragma once

#include "importexport/OvImportAdaptor.h"

#include <QList>
#include <QUuid>

class OvGraphicsItem;
class OvGraphicsScene;

// An importer that turns a file into board items, one per page to be made.
class OvPageBasedImportAdaptor : public OvImportAdaptor
{
    Q_OBJECT

public:
    explicit OvPageBasedImportAdaptor(QObject *parent = nullptr);

    // The items of the file in page order, owned by the caller until
    // placeItem takes them. uuid names the copy of the file the document
    // manager stored in mediaFolder(), filePath is that copy (or the file
    // itself when nothing was copied).
    virtual QList<OvGraphicsItem *> importAsItems(const QUuid &uuid, const QString &filePath) = 0;
    // Puts one item on a new page scene and takes it over.
    virtual void placeItem(OvGraphicsScene *scene, OvGraphicsItem *item) = 0;
    // The document folder the file is copied into before its items are
    // made ("objects"), "" when it is not copied.
    virtual const QString &mediaFolder() const = 0;
};
