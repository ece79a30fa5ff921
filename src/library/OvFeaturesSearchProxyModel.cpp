#include "library/OvFeaturesSearchProxyModel.h"

#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"

#include <QRegularExpression>

OvFeaturesSearchProxyModel::OvFeaturesSearchProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Until a search asks for something the search finds nothing.
    setFilterRegularExpression(QRegularExpression(QStringLiteral("(?!)")));
}

void OvFeaturesSearchProxyModel::setPattern(const QString &wildcard)
{
    setFilterRegularExpression(QRegularExpression(QRegularExpression::wildcardToRegularExpression(wildcard),
                                                  QRegularExpression::CaseInsensitiveOption));
}

bool OvFeaturesSearchProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const OvFeature element = OvFeaturesModel::elementOf(sourceModel()->index(sourceRow, 0, sourceParent));
    // Content only: folders, bookmarks, links and packages of other kinds
    // are never found.
    using T = OvFeatureElementType;
    return element.isOfType({T::Interactive, T::InternalTool, T::Item, T::Audio, T::Video, T::Image})
        && filterRegularExpression().match(element.name()).hasMatch();
}
