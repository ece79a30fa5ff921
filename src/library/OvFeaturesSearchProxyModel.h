#pragma once

#include <QSortFilterProxyModel>

// The library's search results: the content (packages, tools, items,
// sounds, videos and pictures) anywhere in the library whose file name the
// search pattern matches; folders, bookmarks and links are never found.
class OvFeaturesSearchProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    // The library is followed only from the first search on: until then
    // the results are empty, and mapping every element a scan adds would
    // be work nobody sees.
    explicit OvFeaturesSearchProxyModel(QAbstractItemModel *library, QObject *parent = nullptr);

    // A wildcard pattern that must match the whole name, in any letter case.
    void setPattern(const QString &wildcard);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QAbstractItemModel *mLibrary;
};
