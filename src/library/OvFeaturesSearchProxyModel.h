#pragma once

#include <QSortFilterProxyModel>

// The library's search results: the content (packages, tools, items,
// sounds, videos and pictures) anywhere in the library whose file name the
// search pattern matches; folders, bookmarks and links are never found.
class OvFeaturesSearchProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit OvFeaturesSearchProxyModel(QObject *parent = nullptr);

    // A wildcard pattern that must match the whole name, in any letter case.
    void setPattern(const QString &wildcard);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool mSearching = false;
};
