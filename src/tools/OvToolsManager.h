#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "tools/OvToolDescriptor.h"

// The catalogue of the tools that can be put on a page.
// Holds the identifiers only; icons, labels and look-ups by id come later.
class OvToolsManager : public QObject
{
    Q_OBJECT

public:
    static OvToolsManager *manager();
    static void destroy();

    QList<OvToolDescriptor> allTools() const;
    QStringList allToolIds() const;

private:
    explicit OvToolsManager(QObject *parent);

    QList<OvToolDescriptor> tools;

    static QPointer<OvToolsManager> sInstance;
};
