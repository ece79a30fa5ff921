#pragma once

#include <QMap>
#include <QString>

// One element event of the page data a page-data provider stores in a page
// file: the start of an element (kind 0), the end of the innermost open one
// (kind 1) or an element without content (kind 2). Attributes are written in
// ascending order of their names.
struct tDataStorageElement
{
    enum Kind { StartElement = 0, EndElement = 1, EmptyElement = 2 };

    tDataStorageElement() = default;
    tDataStorageElement(const QString &elementName, int elementKind)
        : name(elementName)
        , type(elementKind)
    {
    }

    QString name;
    QMap<QString, QString> attributes;
    int type = StartElement;
};
