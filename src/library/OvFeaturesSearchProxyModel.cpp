#include "library/OvFeaturesSearchProxyModel.h"

#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"

#include <QRegularExpression>

OvFeaturesSearchProxyModel::OvFeaturesSearchProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

void OvFeaturesSearchProxyModel::setPattern(const QString &wildcard)
{
    mSearching = true;
    setFilterRegularExpression(QRegularExpression(QRegularExpression::wildcardToRegularExpression(wildcard),
                                                  QRegularExpression::CaseInsensitiveOption));
}

bool OvFeaturesSearchProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Until a search asks for something the search finds nothing.
    if (!mSearching)
        return false;
    OvFeature spare;
    const OvFeature &element = OvFeaturesModel::elementOf(sourceModel()->index(sourceRow, 0, sourceParent), spare);
    // Content only: folders, bookmarks, links and packages of other kinds
    // are never found.
    using T = OvFeatureElementType;
    return element.isOfType({T::Interactive, T::InternalTool, T::Item, T::Audio, T::Video, T::Image})
        && filterRegularExpression().match(element.name()).hasMatch();
}
