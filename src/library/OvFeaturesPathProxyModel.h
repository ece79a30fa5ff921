#pragma once

#include <QSortFilterProxyModel>
#include <QString>

// The path bar's folders: every folder from the root down to the folder
// shown, in the library's order (a folder always before its content).
class OvFeaturesPathProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit OvFeaturesPathProxyModel(QObject *parent = nullptr);

    // The virtual path of the folder shown; the proxy is invalidated by the
    // caller.
    void setPath(const QString &path) { mPath = path; }
    QString path() const { return mPath; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString mPath;
};
