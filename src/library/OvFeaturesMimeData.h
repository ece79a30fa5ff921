#pragma once

#include "library/OvFeature.h"

#include <QList>
#include <QMimeData>

// The drag payload of library elements: their full paths as URLs, the
// elements themselves and their kinds under "Pelorin/featureTypes". The
// board takes its URLs as coming from the library.
class OvFeaturesMimeData : public QMimeData
{
    Q_OBJECT

public:
    static const QString typesFormat;

    OvFeaturesMimeData() = default;

    QStringList formats() const override { return QMimeData::formats(); }
    QList<OvFeature> features() const { return mFeatures; }
    void setFeatures(const QList<OvFeature> &features) { mFeatures = features; }

private:
    QList<OvFeature> mFeatures;
};
