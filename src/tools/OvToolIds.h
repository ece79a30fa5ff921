#pragma once

#include <QString>
#include <QStringList>

// The identifiers of the tools that can be put on a page, in the catalogue's
// order: each is the prefix "olvaneTool://olvane/" followed by the tool's name.
namespace OvToolIds {
inline const QStringList all = {
    QStringLiteral("olvaneTool://olvane/mask"),     QStringLiteral("olvaneTool://olvane/ruler"),
    QStringLiteral("olvaneTool://olvane/compass"),  QStringLiteral("olvaneTool://olvane/protractor"),
    QStringLiteral("olvaneTool://olvane/triangle"), QStringLiteral("olvaneTool://olvane/magnifier"),
    QStringLiteral("olvaneTool://olvane/cache")};
}
