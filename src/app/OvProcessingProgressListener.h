#pragma once

#include <QString>

// Receives the steps of a long operation (packing a document, for example).
class OvProcessingProgressListener
{
public:
    virtual ~OvProcessingProgressListener() = default;

    virtual void reportProgress(const QString &name, int current, int total) = 0;
};
