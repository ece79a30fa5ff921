#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

// The program's shared resources. Not done yet: the cursors; there are the
// fonts of the customization folder, registered at creation.
class OvResources : public QObject
{
    Q_OBJECT

public:
    // Created on first use, as a child of the application object.
    static OvResources *resources();

    // The family names of the registered customization fonts.
    QStringList customFontList() const { return mCustomFontList; }

private:
    explicit OvResources(QObject *parent);

    static QPointer<OvResources> sInstance;
    QStringList mCustomFontList;
};
