#pragma once

#include <QVector>

struct tDataStorageElement;

// A page-data provider: it gives the page file the records of its data for
// one page, which the page writer puts inside the page's "teacherGuide"
// element. The records are newly made for each call and handed over: the
// caller deletes them.
class IDataStorage
{
public:
    virtual ~IDataStorage() = default;
    virtual QVector<tDataStorageElement *> save(int pageIndex) = 0;
    // How many records its data for the page shown may give: a page keeps a
    // bounded number of them.
    virtual int entryCount() const = 0;
};
