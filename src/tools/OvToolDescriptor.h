#pragma once

#include <QString>

// One tool of the tools catalogue.
// Only the identifier for now; icon, label and version come with the full catalogue.
class OvToolDescriptor
{
public:
    QString id;
};
