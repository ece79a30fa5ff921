/*
 * Checks a store of nested entries against a plain model built beside it. Each data row is a list
 * of entries; the test adds them one by one to the section and, in step with that, puts their ids
 * in a QMultiHash under the position of their outermost entry. After close() it reads the entries
 * back, then asks both for every id and many near misses and compares the answers.
 */
#include <QtTest>

#include "IwbFirstPassText.h"
#include "iwb/OvIwbExtendedSection.h"

#include <functional>

namespace {

using Entry = OvIwbExtendedSection::Entry;
using Entries = std::vector<Entry>;
using OvIwbTest::described;

Entry element(const QString &ref, const QString &background = QString(), const QString &editable = QString())
{
    return Entry{QStringLiteral("element"), QStringLiteral("http://www.imsglobal.org/xsd/iwb_v1p0"), ref, background,
                 editable, {}};
}

Entry group(const QString &ref, Entries children)
{
    Entry entry = element(ref);
    entry.localName = QStringLiteral("group");
    entry.children = std::move(children);
    return entry;
}

// Each way the id may be written, which only the same text matches.
QStringList spellings(const QString &id)
{
    QString bare = id;
    if (bare.startsWith('{') && bare.endsWith('}'))
        bare = bare.mid(1, bare.size() - 2);
    // For "{ab}" these are "{ab}", "{AB}", "{ab}", "ab", "{ab}", "AB", "{ab} " and "{ab". Some may
    // be ids of other entries, so the test looks up what each should find instead of expecting
    // nothing.
    return {id, id.toUpper(), id.toLower(), bare, '{' + bare + '}', bare.toUpper(), id + ' ', id.left(id.size() - 1)};
}

} // namespace

// The entries of an extended section come back as they were added, and are
// found by exactly the texts their elements name, in the order an index of
// the texts themselves gives them: the last entry first.
class tst_OvIwbExtendedSection : public QObject
{
    Q_OBJECT
private slots:
    void entriesComeBackAndAreFoundAsTheirTexts_data();
    void entriesComeBackAndAreFoundAsTheirTexts();
};

void tst_OvIwbExtendedSection::entriesComeBackAndAreFoundAsTheirTexts_data()
{
    QTest::addColumn<Entries>("entries");
    const QString uuid = QStringLiteral("{28faa407-9cb6-4d54-85bc-7cad1da22640}");
    const QString other = QStringLiteral("{fe902c90-1c1a-4c39-87ab-41afa713620d}");

    QTest::newRow("a stroke's group and its background")
        << Entries{element(QStringLiteral("{bg0}"), QStringLiteral("true")),
                   group(QString(), {element(other + uuid), element(other + other), element(uuid)})};
    // With its braces the uuid has 38 characters, so mid(1, 36) is the same uuid without them.
    QTest::newRow("one uuid in every form and case")
        << Entries{element(uuid), element(uuid.toUpper()), element(uuid.mid(1, 36)), element(uuid.mid(1, 36).toUpper()),
                   element(QStringLiteral("{28faa407-9cb6-4D54-85bc-7cad1da22640}")),
                   element(QStringLiteral("(28faa407-9cb6-4d54-85bc-7cad1da22640)")),
                   element(QStringLiteral("{00000000-0000-0000-0000-000000000000}"))};
    // The fifth entry has two blanks in place of the second uuid's braces, so it is 76 characters
    // long like a proper pair. The first and the last are the same text, which must give 7, then
    // 0.
    QTest::newRow("two uuids in every form and case")
        << Entries{element(other + uuid), element(other + uuid.toUpper()), element(other.toUpper() + uuid),
                   element(other.mid(1, 36) + uuid), element(other + uuid.mid(1, 36) + "  "),
                   element(other + QStringLiteral("{00000000-0000-0000-0000-000000000000}")), element(uuid + other),
                   element(other + uuid)};
    // For uuid the hash takes in 0, 1, 1, 2, 2 and gives back 2, 2, 1, 1, 0: an entry comes once
    // for each time it names the id, at any depth.
    QTest::newRow("the same id many times, also in one entry")
        << Entries{element(uuid), group(QString(), {element(uuid), element(uuid), element(other)}),
                   group(uuid, {group(QString(), {element(uuid)})}), element(other)};
    QTest::newRow("texts that are no uuid")
        << Entries{element(QStringLiteral("a")), element(QStringLiteral("")), element(QString()),
                   element(QStringLiteral("A")), element(QStringLiteral("a")), group(QStringLiteral(""), {})};
    QTest::newRow("names and values of every kind")
        << Entries{Entry{QStringLiteral("other"), QString(), uuid, QStringLiteral(""), QStringLiteral("false"), {}},
                   Entry{QStringLiteral("element"), QStringLiteral(""), other, QStringLiteral("false"),
                         QStringLiteral(""), {element(QStringLiteral("element"), QStringLiteral("element"))}}};
    QTest::newRow("none") << Entries{};
}

void tst_OvIwbExtendedSection::entriesComeBackAndAreFoundAsTheirTexts()
{
    QFETCH(Entries, entries);
    OvIwbExtendedSection section;
    // What the section stands for: the entries as they are, and a hash of
    // their texts.
    QMultiHash<QString, int> index;
    // A null and an empty QString compare equal, so both must find just the entries whose ref is
    // empty but not null.
    QStringList ids{QString(), QStringLiteral("")};
    // A std::function, because the lambda calls itself for the children; top stays the position of
    // the outermost entry, which is what a lookup reports.
    const std::function<void(const Entry &, int)> indexed = [&](const Entry &entry, int top) {
        if (!entry.ref.isNull()) {
            index.insert(entry.ref, top);
            ids << spellings(entry.ref);
        }
        for (const Entry &child : entry.children)
            indexed(child, top);
    };
    for (size_t entry = 0; entry < entries.size(); ++entry) {
        section.add(entries[entry]);
        indexed(entries[entry], int(entry));
    }
    section.close();

    QCOMPARE(section.size(), entries.size());
    for (size_t entry = 0; entry < entries.size(); ++entry)
        QCOMPARE(described(section[entry]), described(entries[entry]));
    for (const QString &id : qAsConst(ids)) {
        QList<int> found;
        section.forEachNaming(id, [&found](int entry) { found << entry; });
        // Lists are compared, so order and repeats count too.
        QVERIFY2(found == index.values(id), qPrintable(id));
    }
}

Q_DECLARE_METATYPE(Entries)

QTEST_GUILESS_MAIN(tst_OvIwbExtendedSection)
#include "tst_OvIwbExtendedSection.moc"
