#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "tools/OvToolDescriptor.h"

// The catalogue of the tools that can be put on a page: for each its
// identifier, icon, translated label and version. The library lists it, the
// favourite tools palette looks tools up in it, and the board turns a dropped
// identifier back into a tool. The aristo has no entry.
class OvToolsManager : public QObject
{
    Q_OBJECT

public:
    static OvToolsManager *manager();
    static void destroy();

    // The tools in catalogue order: mask first, cache last.
    QList<OvToolDescriptor> allTools() const;
    QStringList allToolIDs() const;
    // The tool whose identifier equals id exactly; an empty one otherwise.
    OvToolDescriptor toolByID(const QString &id) const;
    // The icon's resource path; empty for an identifier not in the catalogue.
    QString iconFromToolId(const QString &id) const;

    OvToolDescriptor ruler;
    OvToolDescriptor protractor;
    OvToolDescriptor compass;
    OvToolDescriptor mask;
    OvToolDescriptor triangle;
    OvToolDescriptor magnifier;
    OvToolDescriptor cache;
    // Stays empty: the aristo is not offered by the catalogue.
    OvToolDescriptor aristo;

private:
    explicit OvToolsManager(QObject *parent);

    void addTool(OvToolDescriptor &tool, const QString &id, const QString &iconPath, const QString &label);

    QList<OvToolDescriptor> tools;

    static QPointer<OvToolsManager> sInstance;
};
