#include "importexport/OvWebPublisher.h"

#include "documents/OvDocumentProxy.h"
#include "importexport/OvDocumentPublisher.h"
#include "storage/OlvanePelorinTransition.h"

OvWebPublisher::OvWebPublisher(QObject *parent)
    : OvExportAdaptor(parent)
{
}

OvWebPublisher::~OvWebPublisher() = default;

QString OvWebPublisher::displayName() const
{
    return tr("Publish Document on Tremando Web");
}

bool OvWebPublisher::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

void OvWebPublisher::exportDocument(OvDocumentProxy *document)
{
    if (!document)
        return;
    // The published copy carries no references of the older product.
    OlvanePelorinTransition().checkDocumentDirectory(document->persistencePath());
    // It lives on as the adaptor's child until its answer has come.
    auto *publisher = new OvDocumentPublisher(document, this);
    publisher->publish();
}
