/*
 * Holds the tools catalogue behind OvToolsManager::manager() to fixed expectations. One data table
 * gives a row per tool with its place, identifier, label and icon path, and a second gives
 * near-miss identifiers that must find nothing. The last test covers the aristo identifier and the
 * making of a new catalogue after destroy().
 */
#include "tools/OvToolIds.h"
#include "tools/OvToolsManager.h"

#include <QTest>

// The tools catalogue: its seven tools in order, exact look-ups, icons.
class tst_OvToolsManager : public QObject
{
    Q_OBJECT

private slots:
    void catalogueInOrder_data();
    void catalogueInOrder();
    void lookUpIsExact_data();
    void lookUpIsExact();
    void aristoHasNoEntry();
};

void tst_OvToolsManager::catalogueInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    const QStringList names = {"mask", "ruler", "compass", "protractor", "triangle", "magnifier", "cache"};
    const QStringList labels = {"Mask", "Ruler", "Compass", "Protractor", "Triangle", "Magnifier", "Cache"};
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << i << "olvaneTool://olvane/" + names[i] << labels[i]
                                            << ":/images/toolPalette/" + names[i] + "Tool.png";
}

void tst_OvToolsManager::catalogueInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, id);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    const OvToolsManager *catalogue = OvToolsManager::manager();
    const QList<OvToolDescriptor> tools = catalogue->allTools();
    // QCOMPARE leaves the test when it fails, so a shorter list stops here, before at(index) could
    // go out of range.
    QCOMPARE(tools.size(), 7);
    QCOMPARE(catalogue->allToolIDs(), OvToolIds::all);
    const OvToolDescriptor tool = tools.at(index);
    QCOMPARE(tool.id, id);
    QCOMPARE(tool.label, label);
    QCOMPARE(tool.version, QStringLiteral("1.0"));
    QVERIFY(!tool.icon().isNull());
    QCOMPARE(tool.icon().size(), QSize(48, 48));
    QCOMPARE(catalogue->iconFromToolId(id), icon);
    QCOMPARE(catalogue->toolByID(id).label, label);
}

void tst_OvToolsManager::lookUpIsExact_data()
{
    QTest::addColumn<QString>("id");
    // Only the capital R differs from the real identifier, so a look-up that ignores case would
    // fail this row.
    QTest::newRow("upper case") << "olvaneTool://olvane/Ruler";
    QTest::newRow("scheme case") << "OLVANETOOL://olvane/ruler";
    QTest::newRow("trailing slash") << "olvaneTool://olvane/ruler/";
    QTest::newRow("unknown") << "olvaneTool://olvane/pencil";
    QTest::newRow("empty") << "";
}

void tst_OvToolsManager::lookUpIsExact()
{
    QFETCH(QString, id);
    const OvToolDescriptor tool = OvToolsManager::manager()->toolByID(id);
    // isNull() asks more than isEmpty(): a miss must give strings that were never set, not merely
    // empty ones.
    QVERIFY(tool.id.isNull());
    QVERIFY(tool.label.isNull());
    QVERIFY(tool.version.isNull());
    QVERIFY(tool.icon().isNull());
    QCOMPARE(OvToolsManager::manager()->iconFromToolId(id), QString());
}

void tst_OvToolsManager::aristoHasNoEntry()
{
    const OvToolsManager *catalogue = OvToolsManager::manager();
    QVERIFY(catalogue->aristo.id.isEmpty());
    QVERIFY(!catalogue->allToolIDs().contains(OvToolIds::aristo));
    QVERIFY(catalogue->toolByID(OvToolIds::aristo).id.isEmpty());
    // Destroyed and made again on the next use.
    OvToolsManager::destroy();
    // The catalogue pointer from above is not used past destroy(); manager() is asked again.
    QCOMPARE(OvToolsManager::manager()->allTools().size(), 7);
}

QTEST_MAIN(tst_OvToolsManager)
#include "tst_OvToolsManager.moc"
