#include "BoardFixture.h"

#include "app/OvSettings.h"
#include "board/OvPageReadAhead.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

namespace {

// Every file of the document folder, by its path, with its contents' hash.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            contents.insert(file.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return contents;
}

} // namespace

// The board reads the page a turn is likely to go to next once it has shown
// the page turned to, and writes nothing while doing so.
class tst_OvPageReadAhead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theNextPageIsReadAfterThePaint_data();
    void theNextPageIsReadAfterThePaint();
    void aHeldButtonPutsTheReadingOff();
    void aPageThatCannotBeReadIsLeftToTheTurn();

private:
    // A document of that many pages, none of them cached but the one shown.
    OvDocumentProxy *showUncachedDocument(int pages, int shown);
    // The event loop's turns until the board waits for input again.
    static void settle();
    QList<int> cachedPages(OvDocumentProxy *document) const;

    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvPageReadAhead::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvPageReadAhead::init()
{
    mBoard = std::make_unique<BoardFixture>();
    mBoard->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
}

void tst_OvPageReadAhead::cleanup()
{
    mBoard.reset();
}

OvDocumentProxy *tst_OvPageReadAhead::showUncachedDocument(int pages, int shown)
{
    OvDocumentProxy *document = mBoard->showNewDocument(pages);
    mBoard->board.activateDocumentScene(document, shown, false, false);
    settle();
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(document);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return document;
}

void tst_OvPageReadAhead::settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<int> tst_OvPageReadAhead::cachedPages(OvDocumentProxy *document) const
{
    QList<int> pages;
    for (int index = 0; index < document->pageCount(); ++index) {
        if (OvPersistenceManager::instance()->isSceneCached(document, index))
            pages << index;
    }
    return pages;
}

void tst_OvPageReadAhead::theNextPageIsReadAfterThePaint_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("forward");
    // The pages cached once the board has settled: the one left, the one
    // shown, and the one read ahead in the direction of the turn.
    QTest::addColumn<QList<int>>("cached");

    QTest::newRow("forward") << 1 << true << QList<int>{1, 2, 3};
    QTest::newRow("back") << 3 << false << QList<int>{1, 2, 3};
    QTest::newRow("forward to the last page") << 3 << true << QList<int>{3, 4};
    QTest::newRow("back to the first page") << 1 << false << QList<int>{0, 1};
}

void tst_OvPageReadAhead::theNextPageIsReadAfterThePaint()
{
    QFETCH(int, from);
    QFETCH(bool, forward);
    QFETCH(QList<int>, cached);

    OvDocumentProxy *document = showUncachedDocument(5, from);
    const QMap<QString, QByteArray> before = folderContents(document->persistencePath());
    int paints = 0;
    connect(mBoard->board.controlView(), &OvBoardView::painted, this, [&] {
        // Nothing is read before the page turned to is on the screen.
        if (paints++ == 0)
            QCOMPARE(cachedPages(document), forward ? (QList<int>{from, from + 1}) : (QList<int>{from - 1, from}));
    });
    if (forward)
        mBoard->board.nextScene();
    else
        mBoard->board.previousScene();
    settle();

    QVERIFY(paints > 0);
    QCOMPARE(cachedPages(document), cached);
    QCOMPARE(folderContents(document->persistencePath()), before);
}

void tst_OvPageReadAhead::aHeldButtonPutsTheReadingOff()
{
    OvDocumentProxy *document = showUncachedDocument(3, 0);
    // The button is held over a window of its own, which does nothing with it.
    QWindow other;
    other.resize(50, 50);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    const QPoint inside(10, 10);
    QTest::mousePress(&other, Qt::LeftButton, Qt::NoModifier, inside);
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::LeftButton);
    mBoard->board.nextScene();
    mBoard->board.controlView()->viewport()->update();
    settle();
    QCOMPARE(cachedPages(document), (QList<int>{0, 1}));

    QTest::mouseRelease(&other, Qt::LeftButton, Qt::NoModifier, inside);
    mBoard->board.controlView()->viewport()->update();
    settle();
    QCOMPARE(cachedPages(document), (QList<int>{0, 1, 2}));
}

void tst_OvPageReadAhead::aPageThatCannotBeReadIsLeftToTheTurn()
{
    // A missing first page is one the turn makes again as a title page: the
    // reading ahead leaves that to it.
    OvDocumentProxy *document = showUncachedDocument(3, 2);
    QVERIFY(QFile::remove(BoardFixture::pagePath(document, 0)));
    const QMap<QString, QByteArray> before = folderContents(document->persistencePath());
    mBoard->board.previousScene();
    settle();

    QCOMPARE(cachedPages(document), (QList<int>{1, 2}));
    QCOMPARE(document->pageCount(), 3);
    QCOMPARE(folderContents(document->persistencePath()), before);
}

QTEST_MAIN(tst_OvPageReadAhead)
#include "tst_OvPageReadAhead.moc"
