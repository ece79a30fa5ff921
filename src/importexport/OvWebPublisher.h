#pragma once

#include "importexport/OvExportAdaptor.h"

// The exporter that publishes a document on the community web site through
// an OvDocumentPublisher of its own for each document published.
class OvWebPublisher : public OvExportAdaptor
{
    Q_OBJECT

public:
    explicit OvWebPublisher(QObject *parent = nullptr);
    ~OvWebPublisher() override;

    QString displayName() const override;
    void exportDocument(OvDocumentProxy *document) override;
    bool appliesTo(const QModelIndex &index) const override;
};
