/*
 * Sends a thumbnail widget hand-made drag, drop and mouse events and checks what it accepts, how
 * many labels it holds and which colour it shows. Pictures filled with one colour let a single
 * pixel tell the old picture from a dropped one. Each test builds its own widget, and the mime
 * data has to outlive the events, which only point to it.
 */
#include "palettes/OvDraggableThumbnail.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QtTest>

namespace {

QPixmap picture(const QColor &color)
{
    // Large enough for the tests to read pixel 5,5, and small enough to leave a bare margin in a
    // 300 by 200 widget.
    QPixmap pixmap(40, 30);
    pixmap.fill(color);
    return pixmap;
}

// The thumbnail's own drag payload: the picture, then the grab offset.
QMimeData *payload(const QPixmap &pixmap)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << pixmap << QPoint(3, 4);
    // Without a parent the object belongs to the caller, which has to delete it.
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(OvDraggableThumbnail::mimeFormat), data);
    return mime;
}

QList<QLabel *> labels(const OvDraggableThumbnail &thumbnail)
{
    // Labels nested deeper are left out, so the count is one after a refused drop and two after an
    // accepted one.
    return thumbnail.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// The picture box of the library's properties page: dragging its picture out
// and dropping one in.
class tst_OvDraggableThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void frameShowsThePicture();
    void foreignContentIsRefused();
    void pictureFromElsewhereIsCopiedIn();
    void pressOutsideThePictureStartsNoDrag();
};

void tst_OvDraggableThumbnail::frameShowsThePicture()
{
    OvDraggableThumbnail thumbnail(nullptr, picture(Qt::red));
    QCOMPARE(thumbnail.objectName(), QStringLiteral("DockPaletteWidgetBox"));
    QCOMPARE(thumbnail.frameStyle(), 0x36);
    QVERIFY(thumbnail.acceptDrops());
    QCOMPARE(thumbnail.label()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(thumbnail.label()->testAttribute(Qt::WA_DeleteOnClose));
}

void tst_OvDraggableThumbnail::foreignContentIsRefused()
{
    OvDraggableThumbnail thumbnail(nullptr, picture(Qt::red));
    QMimeData text;
    text.setText(QStringLiteral("not a picture"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&thumbnail, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&thumbnail, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(labels(thumbnail).size(), 1);
}

void tst_OvDraggableThumbnail::pictureFromElsewhereIsCopiedIn()
{
    OvDraggableThumbnail thumbnail(nullptr, picture(Qt::red));
    std::unique_ptr<QMimeData> mime(payload(picture(Qt::blue)));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&thumbnail, &enter);
    QVERIFY(enter.isAccepted());
    // Both actions were offered; a move would tell the source to give up its own picture.
    QCOMPARE(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&thumbnail, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(labels(thumbnail).size(), 2);
    QCOMPARE(thumbnail.label()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::blue));
}

void tst_OvDraggableThumbnail::pressOutsideThePictureStartsNoDrag()
{
    OvDraggableThumbnail thumbnail(nullptr, picture(Qt::red));
    thumbnail.resize(300, 200);
    thumbnail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&thumbnail));
    // The press has to land on the bare margin, so the point is first shown to hit no child.
    QVERIFY(!thumbnail.childAt(QPoint(2, 2)));
    // A drag would run its own loop; nothing may be waiting for it to end.
    bool returned = false;
    QTimer::singleShot(0, [&returned] { returned = true; });
    QTest::mousePress(&thumbnail, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // A queued zero timer fires only when an event loop turns, so a flag that is still false shows
    // that the press entered none.
    QVERIFY(!returned);
    QCOMPARE(labels(thumbnail).size(), 1);
    QCOMPARE(thumbnail.label()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::red));
}

QTEST_MAIN(tst_OvDraggableThumbnail)
#include "tst_OvDraggableThumbnail.moc"
