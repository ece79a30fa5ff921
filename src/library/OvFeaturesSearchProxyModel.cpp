#include "library/OvFeaturesSearchProxyModel.h"

#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"

#include <QRegularExpression>

OvFeaturesSearchProxyModel::OvFeaturesSearchProxyModel(QAbstractItemModel *library, QObject *parent)
    : QSortFilterProxyModel(parent)
    , mLibrary(library)
{ }

void OvFeaturesSearchProxyModel::setPattern(const QString &wildcard)
{
    setFilterRegularExpression(QRegularExpression(QRegularExpression::wildcardToRegularExpression(wildcard),
                                                  QRegularExpression::CaseInsensitiveOption));
    // Attached now, the results map the library as it is, with all that
    // was added, removed or renamed before.
    if (sourceModel() != mLibrary)
        setSourceModel(mLibrary);
}

bool OvFeaturesSearchProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    OvFeature spare;
    const OvFeature &element = OvFeaturesModel::elementOf(sourceModel()->index(sourceRow, 0, sourceParent), spare);
    // Content only: folders, bookmarks, links and packages of other kinds
    // are never found.
    using T = OvFeatureElementType;
    return element.isOfType({T::Interactive, T::InternalTool, T::Item, T::Audio, T::Video, T::Image})
        && filterRegularExpression().match(element.name()).hasMatch();
}
