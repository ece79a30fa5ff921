/*
 * Defines the format name under which a drag carries its elements' kinds.
 */
#include "library/OvFeaturesMimeData.h"

const QString OvFeaturesMimeData::typesFormat = QStringLiteral("Pelorin/featureTypes");
