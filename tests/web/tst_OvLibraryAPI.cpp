/*
 * Calls the library's scripting object directly and reads back what the test board recorded in its
 * placed list, in the order of the calls.
 */
#include "OvTestEnvironment.h"

#include "web/OvLibraryAPI.h"

#include <QTest>
#include <QWidget>

#include <memory>

// The library view's scripting object puts content and tools on the board
// through the board's own intake.
class tst_OvLibraryAPI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mEnvironment = std::make_unique<OvTestEnvironment>(); }
    // The arrow calls the environment's own reset and keeps the object for the next test; the dot
    // in cleanupTestCase destroys it.
    void cleanup() { mEnvironment->reset(); }
    void cleanupTestCase() { mEnvironment.reset(); }

    void objectsAndToolsReachTheBoard();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvLibraryAPI::objectsAndToolsReachTheBoard()
{
    QWidget view;
    // The view is the parent and deletes the object when it goes out of scope.
    auto *api = new OvLibraryAPI(&view);
    QCOMPARE(api->parent(), &view);

    api->addObject("http://h/a.png", 40, 30, 5, 6, true);
    api->addObject("http://h/b.png");
    api->addTool("ovtool://ruler", 7, 8);
    api->addTool("ovtool://compass");

    const auto &placed = mEnvironment->board.placed;
    QCOMPARE(placed.size(), 4);
    QCOMPARE(placed.at(0).url, QUrl("http://h/a.png"));
    QCOMPARE(placed.at(0).position, QPointF(5, 6));
    QCOMPARE(placed.at(0).size, QSize(40, 30));
    QVERIFY(placed.at(0).isBackground);
    // An object added without a size arrives as 0 by 0, which QSize counts as valid, unlike the
    // size of a tool below.
    QCOMPARE(placed.at(1).size, QSize(0, 0));
    QVERIFY(!placed.at(1).isBackground);
    QCOMPARE(placed.at(2).url, QUrl("ovtool://ruler"));
    QCOMPARE(placed.at(2).position, QPointF(7, 8));
    // A tool takes its own size.
    QVERIFY(!placed.at(2).size.isValid());
    QCOMPARE(placed.at(3).position, QPointF(0, 0));
}

QTEST_MAIN(tst_OvLibraryAPI)
#include "tst_OvLibraryAPI.moc"
