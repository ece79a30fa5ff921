#pragma once

#include <QString>
#include <QStringList>

#include "iwb/OvIwbContentReader.h"

namespace OvIwbTest {

// An entry of the extended section and what it holds, with the null values
// apart from the empty ones.
inline QString described(const OvIwbContentReader::ExtendedEntry &entry)
{
    const auto value = [](const QString &text) { return text.isNull() ? QStringLiteral("(null)") : '"' + text + '"'; };
    QString text = QStringLiteral("%1{%2} ref=%3 background=%4 editable=%5 [")
                       .arg(entry.localName, entry.namespaceUri, value(entry.ref), value(entry.background),
                            value(entry.editable));
    for (const OvIwbContentReader::ExtendedEntry &child : entry.children)
        text += described(child) + ' ';
    return text + ']';
}

// All a first pass over a content file found, to compare with another's.
inline QStringList described(const OvIwbContentReader::FirstPass &pass)
{
    QStringList text{
        QStringLiteral("read %1 pages %2 failure %3").arg(pass.read).arg(pass.packagePages).arg(pass.failure)};
    for (const OvIwbContentReader::ExtendedEntry &entry : pass.extendedEntries)
        text << described(entry);
    QStringList index;
    for (auto it = pass.entriesByReference.cbegin(); it != pass.entriesByReference.cend(); ++it)
        index << QStringLiteral("%1>%2").arg(it.key()).arg(it.value());
    index.sort();
    return text << index;
}

} // namespace OvIwbTest
