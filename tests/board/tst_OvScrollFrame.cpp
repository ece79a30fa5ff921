#include "BoardFixture.h"

#include "app/OvSettings.h"
#include "board/OvScrollFrame.h"

#include <QGraphicsRectItem>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Two pictures of the board alike but for the rounding of antialiased edges,
// which the two ways of drawing may place a step apart.
bool sameUpToRounding(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 4 || qAbs(qGreen(p) - qGreen(q)) > 4 || qAbs(qBlue(p) - qBlue(q)) > 4)
                return false;
        }
    }
    return true;
}

} // namespace

// The picture the board keeps while the hand scrolls it: what it shows is
// what the board shows when it draws itself in full.
class tst_OvScrollFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scrollingShowsWhatAFullPaintShows_data();
    void scrollingShowsWhatAFullPaintShows();
    void aZoomDuringTheScrollIsDrawnInFull();
    void aPageShownDuringTheScrollIsFollowed();

private:
    // The board view as the screen shows it now.
    QImage shown() const;
    OvBoardView *view() const { return mBoard->board.controlView(); }
    OvScrollFrame *frame() const { return view()->findChild<OvScrollFrame *>(); }
    void addMark(const QPointF &at, const QColor &colour);

    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvScrollFrame::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvScrollFrame::init()
{
    mBoard = std::make_unique<BoardFixture>();
    mBoard->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
    mBoard->showNewDocument(1);
    // Marks spread over the page and beyond what the view shows.
    for (int i = 0; i < 60; ++i)
        addMark(QPointF((i * 97) % 1600 - 800, (i * 61) % 1000 - 500), QColor::fromHsv(i * 6 % 360, 200, 200));
    QCoreApplication::processEvents();
}

void tst_OvScrollFrame::cleanup()
{
    mBoard.reset();
}

QImage tst_OvScrollFrame::shown() const
{
    QCoreApplication::processEvents();
    return view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void tst_OvScrollFrame::addMark(const QPointF &at, const QColor &colour)
{
    auto *mark = new QGraphicsRectItem(0, 0, 60, 25);
    mark->setPos(at);
    mark->setBrush(colour);
    mark->setPen(QPen(Qt::black, 1.5));
    mark->setRotation(int(at.x()) % 30);
    mark->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    mBoard->board.activeScene()->addItem(mark, true);
}

void tst_OvScrollFrame::scrollingShowsWhatAFullPaintShows_data()
{
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<int>("steps");
    QTest::newRow("right") << QPoint(7, 0) << 12;
    QTest::newRow("up and left") << QPoint(-5, -9) << 10;
    QTest::newRow("a long stroke down") << QPoint(0, 40) << 8;
}

void tst_OvScrollFrame::scrollingShowsWhatAFullPaintShows()
{
    QFETCH(QPoint, step);
    QFETCH(int, steps);
    for (int i = 0; i < steps; ++i) {
        mBoard->board.handScroll(step.x(), step.y());
        QVERIFY(frame()->isActive());
        shown();
        // Something new on the page while the hand moves shows at once.
        if (i == steps / 2)
            addMark(view()->mapToScene(view()->viewport()->rect().center()), Qt::darkGreen);
    }
    const QImage whileScrolling = shown();
    QVERIFY(frame()->isActive());
    QTRY_VERIFY(!frame()->isActive());
    QVERIFY2(sameUpToRounding(whileScrolling, shown()), "the kept picture differs from the page");
}

void tst_OvScrollFrame::aZoomDuringTheScrollIsDrawnInFull()
{
    mBoard->board.handScroll(10, 10);
    shown();
    mBoard->board.zoomIn(QPointF(0, 0));
    const QImage zoomed = shown();
    QTRY_VERIFY(!frame()->isActive());
    QVERIFY2(sameUpToRounding(zoomed, shown()), "the zoomed picture differs from the page");
}

void tst_OvScrollFrame::aPageShownDuringTheScrollIsFollowed()
{
    mBoard->board.handScroll(6, 0);
    shown();
    mBoard->board.addScene();
    for (int i = 0; i < 4; ++i) {
        mBoard->board.handScroll(6, 0);
        shown();
    }
    // Ink on the page now shown, while the hand still moves.
    addMark(view()->mapToScene(view()->viewport()->rect().center()), Qt::darkRed);
    mBoard->board.handScroll(6, 0);
    const QImage whileScrolling = shown();
    QVERIFY(frame()->isActive());
    QTRY_VERIFY(!frame()->isActive());
    QVERIFY2(sameUpToRounding(whileScrolling, shown()), "the page shown later is not followed");
}

QTEST_MAIN(tst_OvScrollFrame)
#include "tst_OvScrollFrame.moc"
