#pragma once

#include <QObject>

class OvDocumentDatastoreAPI;
class OvGraphicsWidgetItem;

// "pelorin.datastore": the widget's stores; only the document store exists.
class OvDatastoreAPI : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *document READ document)

public:
    explicit OvDatastoreAPI(OvGraphicsWidgetItem *widget);

    QObject *document() const;

private:
    OvDocumentDatastoreAPI *mDocumentDatastore = nullptr;
};
