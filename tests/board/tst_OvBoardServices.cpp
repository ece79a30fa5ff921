#include "OvTestBoardServices.h"

#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"

#include <QUndoStack>
#include <QtTest>

#include <memory>

// The one way the lower levels reach the board and the application.
class tst_OvBoardServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standInsAnswerAsAProgramWithoutBoard();
    void installedServicesAnswerUntilDeleted();
    void pageChangesGoToTheInstalledStack();
};

void tst_OvBoardServices::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardServices::standInsAnswerAsAProgramWithoutBoard()
{
    OvBoardServices *standIns = OvBoardServices::instance();
    QVERIFY(standIns);
    QCOMPARE(standIns->activeScene(), nullptr);
    QCOMPARE(standIns->selectedDocument(), nullptr);
    QCOMPARE(standIns->controlView(), nullptr);
    QCOMPARE(standIns->controlContainer(), nullptr);
    QCOMPARE(standIns->systemScaleFactor(), 1.0);
    QCOMPARE(standIns->currentZoom(), 1.0);
    QVERIFY(!standIns->penColorOnLightBackground(0).isValid());
    QCOMPARE(standIns->groupButton(), nullptr);
    QCOMPARE(standIns->undoStack(), nullptr);
    QCOMPARE(standIns->splitMode(), 0);
    QVERIFY(!standIns->isPresentationMode());
    QCOMPARE(standIns->controlViewScroll(), QPoint());
    // A warning that no window can show is reported as not shown.
    QVERIFY(!standIns->warning("title", "text"));
}

void tst_OvBoardServices::installedServicesAnswerUntilDeleted()
{
    OvBoardServices *standIns = OvBoardServices::instance();
    auto board = std::make_unique<OvTestBoardServices>();
    board->split = 2;
    OvBoardServices::install(board.get());
    QCOMPARE(OvBoardServices::instance(), board.get());
    QCOMPARE(OvBoardServices::instance()->splitMode(), 2);

    // Deleted while installed, they leave no dangling services behind.
    board.reset();
    QCOMPARE(OvBoardServices::instance(), standIns);

    OvTestBoardServices other;
    OvBoardServices::install(&other);
    OvBoardServices::install(nullptr);
    QCOMPARE(OvBoardServices::instance(), standIns);
}

void tst_OvBoardServices::pageChangesGoToTheInstalledStack()
{
    {
        // Without services a page records no undo step and does not fail.
        OvGraphicsScene page(nullptr);
        QVERIFY(page.addPixmap(QPixmap(4, 4), nullptr));
    }
    QUndoStack stack;
    OvTestBoardServices board;
    board.stack = &stack;
    OvBoardServices::install(&board);
    OvGraphicsScene page(nullptr);
    QVERIFY(page.addPixmap(QPixmap(4, 4), nullptr));
    QCOMPARE(stack.count(), 1);
    // A page that records no undo leaves the stack alone.
    OvGraphicsScene quiet(nullptr, false);
    QVERIFY(quiet.addPixmap(QPixmap(4, 4), nullptr));
    QCOMPARE(stack.count(), 1);
}

QTEST_MAIN(tst_OvBoardServices)
#include "tst_OvBoardServices.moc"
