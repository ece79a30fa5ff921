#include "delegates/DelegateButton.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

namespace {

// A button whose clock the test holds.
class HeldButton : public DelegateButton
{
public:
    HeldButton()
        : DelegateButton(QStringLiteral(":/images/close.svg"), nullptr)
    {
    }
    qint64 now = 1000;

protected:
    qint64 currentTime() const override { return now; }
};

QImage rendered(DelegateButton *button)
{
    QImage image(26, 26, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    option.rect = button->boundingRect().toRect();
    button->paint(&painter, &option);
    return image;
}

// A press of the left button on the button's centre, through its page.
void press(QGraphicsScene *scene)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setScenePos(QPointF(13, 13));
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(scene, &event);
}

// The left button let go of there, through the page.
void release(QGraphicsScene *scene)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseRelease);
    event.setScenePos(QPointF(13, 13));
    event.setButton(Qt::LeftButton);
    QCoreApplication::sendEvent(scene, &event);
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

} // namespace

class tst_DelegateButton : public QObject
{
    Q_OBJECT

private slots:
    void isAControl()
    {
        HeldButton button;
        QCOMPARE(button.type(), QGraphicsItem::UserType + 4);
        QCOMPARE(button.data(0).toInt(), 2000);
        QCOMPARE(button.acceptedMouseButtons(), Qt::LeftButton);
        QCOMPARE(button.cacheMode(), QGraphicsItem::NoCache);
        QCOMPARE(button.boundingRect().size(), QSizeF(26, 26));
    }

    void clickOrLongClick_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("longClick");
        QTest::newRow("quick") << 0 << false << false;
        QTest::newRow("1199 ms") << 1199 << false << false;
        QTest::newRow("1200 ms") << 1200 << false << true;
        QTest::newRow("five seconds") << 5000 << false << true;
        // A touch's release is always a click.
        QTest::newRow("five seconds, forced") << 5000 << true << false;
    }
    void clickOrLongClick()
    {
        QFETCH(int, held);
        QFETCH(bool, forced);
        QFETCH(bool, longClick);
        QGraphicsScene scene;
        auto *button = new HeldButton;
        scene.addItem(button);
        QSignalSpy clicked(button, &DelegateButton::clicked);
        QSignalSpy longClicked(button, &DelegateButton::longClicked);

        press(&scene);
        QVERIFY(button->isPressed());
        button->now += held;
        if (forced) {
            button->release(true);
        } else {
            release(&scene);
        }
        QVERIFY(!button->isPressed());
        QCOMPARE(clicked.count(), longClick ? 0 : 1);
        QCOMPARE(longClicked.count(), longClick ? 1 : 0);
        if (!clicked.isEmpty())
            QCOMPARE(clicked.first().value(0).toBool(), false);
    }

    // The board view ends the press itself (a mouse's or a touch's) and
    // then hands the release on to the page, whose item that took the press
    // is the button: still one click, so a menu it opens does not open
    // again once closed.
    void releaseThroughTheViewAndThePageIsOneClick_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::newRow("mouse") << false;
        QTest::newRow("touch") << true;
    }
    void releaseThroughTheViewAndThePageIsOneClick()
    {
        QFETCH(bool, touch);
        QGraphicsScene scene;
        auto *button = new HeldButton;
        scene.addItem(button);
        QSignalSpy clicked(button, &DelegateButton::clicked);
        press(&scene);
        button->release(touch);
        release(&scene);
        QCOMPARE(clicked.count(), 1);
    }

    // A button that offers no long click (play, menu, close) clicks however
    // long the press lasted as the program saw it: a busy program handles
    // a quick click's release late.
    void withoutALongClickEveryPressClicks()
    {
        QGraphicsScene scene;
        auto *button = new HeldButton;
        scene.addItem(button);
        QSignalSpy clicked(button, &DelegateButton::clicked);
        press(&scene);
        button->now += 5000;
        release(&scene);
        QCOMPARE(clicked.count(), 1);
    }

    // Held with the indicator on, the button draws an arc from twelve
    // o'clock clockwise: half a circle at 600 ms, the whole from 1200 on.
    void progressArc_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("rightHalf");
        QTest::addColumn<bool>("leftHalf");
        QTest::newRow("600 ms") << 600 << true << false;
        QTest::newRow("1200 ms") << 1200 << true << true;
        QTest::newRow("two seconds") << 2000 << true << true;
    }
    void progressArc()
    {
        QFETCH(int, held);
        QFETCH(bool, rightHalf);
        QFETCH(bool, leftHalf);
        QGraphicsScene scene;
        auto *button = new HeldButton;
        scene.addItem(button);
        button->setShowProgressIndicator(true);
        const QImage before = rendered(button);

        press(&scene);
        button->now += held;
        // The arc appears after 300 ms and grows every 37 ms.
        QTRY_VERIFY_WITH_TIMEOUT(rendered(button) != before, 2000);
        const QImage arc = rendered(button);
        // On the arc's circle (radius 10 about the centre): right and left.
        QCOMPARE(isWhite(arc.pixel(23, 13)), rightHalf);
        QCOMPARE(isWhite(arc.pixel(3, 13)), leftHalf);
        QVERIFY(isWhite(arc.pixel(13, 3)));

        button->release(false);
        QCOMPARE(rendered(button), before);
    }

    // Released before 300 ms, the arc never starts.
    void quickClickDrawsNoArc()
    {
        QGraphicsScene scene;
        auto *button = new HeldButton;
        scene.addItem(button);
        button->setShowProgressIndicator(true);
        const QImage before = rendered(button);
        press(&scene);
        button->release(false);
        QTest::qWait(400);
        button->startShowProgress();
        QCOMPARE(rendered(button), before);
    }
};

QTEST_MAIN(tst_DelegateButton)
#include "tst_DelegateButton.moc"
