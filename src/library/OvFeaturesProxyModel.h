#pragma once

#include <QSortFilterProxyModel>
#include <QString>

// The content of one library folder: the elements whose virtual directory
// is the folder's virtual path in any letter case, folders first, then by
// sort key. Filter and order follow the library as the scan fills it.
class OvFeaturesProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit OvFeaturesProxyModel(QObject *parent = nullptr);

    // Shows the folder at that virtual path.
    void setFolder(const QString &virtualPath);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString mFolder;
};
