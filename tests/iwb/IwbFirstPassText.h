#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "iwb/OvIwbContentReader.h"

namespace OvIwbTest {

// An entry of the extended section and what it holds, with the null values
// apart from the empty ones.
inline QString described(const OvIwbContentReader::ExtendedEntry &entry)
{
    const auto value = [](const QString &text) { return text.isNull() ? QStringLiteral("(null)") : '"' + text + '"'; };
    QString text = QStringLiteral("%1{%2} ref=%3 background=%4 editable=%5 [")
                       .arg(value(entry.localName), value(entry.namespaceUri), value(entry.ref),
                            value(entry.background), value(entry.editable));
    for (const OvIwbContentReader::ExtendedEntry &child : entry.children)
        text += described(child) + ' ';
    return text + ']';
}

// All a first pass over a content file found, to compare with another's:
// its entries, and every id they name with the entries found by it in the
// order they are found.
inline QStringList described(const OvIwbContentReader::FirstPass &pass)
{
    QStringList text{
        QStringLiteral("read %1 pages %2 failure %3").arg(pass.read).arg(pass.packagePages).arg(pass.failure)};
    QStringList refs;
    const std::function<void(const OvIwbContentReader::ExtendedEntry &)> collect =
        [&](const OvIwbContentReader::ExtendedEntry &entry) {
            if (!entry.ref.isNull())
                refs << entry.ref;
            for (const OvIwbContentReader::ExtendedEntry &child : entry.children)
                collect(child);
        };
    for (size_t entry = 0; entry < pass.extendedEntries.size(); ++entry) {
        const OvIwbContentReader::ExtendedEntry found = pass.extendedEntries[entry];
        text << described(found);
        collect(found);
    }
    refs.removeDuplicates();
    refs.sort();
    for (const QString &ref : qAsConst(refs)) {
        QString found = ref + '>';
        pass.extendedEntries.forEachNaming(ref, [&](int entry) { found += QString::number(entry) + ' '; });
        text << found;
    }
    return text;
}

} // namespace OvIwbTest
