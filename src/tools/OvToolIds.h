#pragma once

#include <QString>
#include <QStringList>

// The identifiers of the tools that can be put on a page: each is the prefix
// "olvaneTool://olvane/" followed by the tool's name.
namespace OvToolIds {
inline const QString mask = QStringLiteral("olvaneTool://olvane/mask");
inline const QString ruler = QStringLiteral("olvaneTool://olvane/ruler");
inline const QString compass = QStringLiteral("olvaneTool://olvane/compass");
inline const QString protractor = QStringLiteral("olvaneTool://olvane/protractor");
inline const QString triangle = QStringLiteral("olvaneTool://olvane/triangle");
inline const QString magnifier = QStringLiteral("olvaneTool://olvane/magnifier");
inline const QString cache = QStringLiteral("olvaneTool://olvane/cache");
// A tool of its own, but not one the catalogue offers.
inline const QString aristo = QStringLiteral("olvaneTool://olvane/aristo");

// The catalogue's tools, in its order.
inline const QStringList all = {mask, ruler, compass, protractor, triangle, magnifier, cache};
}
