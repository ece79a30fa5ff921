#include <QtTest>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include "app/OvMimeData.h"
#include "app/OvMimeDataGraphicsItem.h"
#include "app/OvMimeDataItem.h"
#include "app/OvMimeFormats.h"

namespace {

// The payload only refers to documents and never reads them, so distinct
// addresses stand in for them here.
OvDocumentProxy *documentAt(char *address)
{
    return reinterpret_cast<OvDocumentProxy *>(address);
}

} // namespace

class tst_OvMimeData : public QObject
{
    Q_OBJECT

private slots:
    void pagePayload();
    void otherMimeDataIsNotPages();
    void itemPayloadKeepsOrder();
    void destroyedItemsAreSkipped();
    void releasedSceneItemsAreSkipped();
};

void tst_OvMimeData::pagePayload()
{
    char documents[2];
    OvDocumentProxy *doc = documentAt(&documents[0]);
    const QList<OvMimeDataItem> dragged = {{doc, 0}, {doc, 3}, {doc, 7}};
    OvMimeData payload(dragged);

    QVERIFY(payload.hasFormat("application/vnd.ferrolis-olvane-page"));
    QCOMPARE(payload.data("application/vnd.ferrolis-olvane-page"), QByteArray());
    QCOMPARE(payload.formats(), QStringList({"application/vnd.ferrolis-olvane-page"}));

    QMimeData *received = &payload;
    auto *pages = qobject_cast<OvMimeData *>(received);
    QVERIFY(pages);
    const QList<OvMimeDataItem> items = pages->items();
    QCOMPARE(items.size(), 3);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i).documentProxy(), doc);
        QCOMPARE(items.at(i).sceneIndex(), dragged.at(i).sceneIndex());
    }
    QVERIFY(!qobject_cast<OvMimeDataGraphicsItem *>(received));

    OvMimeDataItem copy(items.at(1));
    copy = OvMimeDataItem(documentAt(&documents[1]), 9);
    QCOMPARE(copy.sceneIndex(), 9);
    QCOMPARE(items.at(1).sceneIndex(), 3);
}

void tst_OvMimeData::otherMimeDataIsNotPages()
{
    // What another instance would hand over: the format, but plain data.
    QMimeData foreign;
    foreign.setData("application/vnd.ferrolis-olvane-page", QByteArray());
    QVERIFY(foreign.hasFormat("application/vnd.ferrolis-olvane-page"));
    QVERIFY(!qobject_cast<OvMimeData *>(&foreign));
    QVERIFY(!qobject_cast<OvMimeDataGraphicsItem *>(&foreign));
}

void tst_OvMimeData::itemPayloadKeepsOrder()
{
    QGraphicsScene scene;
    auto *rect = scene.addRect(0, 0, 10, 10);
    auto *text = scene.addText("t");
    auto *other = scene.addEllipse(0, 0, 5, 5);
    OvMimeDataGraphicsItem payload({text, rect, other});
    QVERIFY(payload.formats().isEmpty());
    // What the board's copy action adds before handing the payload over.
    payload.setData(OvMimeFormats::mimeTypeOlvanePageItem, QByteArray());
    QVERIFY(payload.hasFormat("application/vnd.ferrolis-olvane-page-item"));
    QMimeData *received = &payload;
    auto *items = qobject_cast<OvMimeDataGraphicsItem *>(received);
    QVERIFY(items);
    QCOMPARE(items->items(), QList<QGraphicsItem *>({text, rect, other}));
    QVERIFY(!qobject_cast<OvMimeData *>(received));
}

void tst_OvMimeData::destroyedItemsAreSkipped()
{
    QGraphicsScene scene;
    auto *keptRect = scene.addRect(0, 0, 10, 10);
    auto *deletedRect = scene.addRect(0, 0, 20, 20);
    auto *keptText = scene.addText("kept");
    auto *deletedText = scene.addText("deleted");
    OvMimeDataGraphicsItem payload({keptRect, deletedRect, keptText, deletedText});

    delete deletedRect;
    delete deletedText;
    QCOMPARE(payload.items(), QList<QGraphicsItem *>({keptRect, keptText}));

    // A plain item taken out of its page no longer counts as pasteable.
    scene.removeItem(keptRect);
    QCOMPARE(payload.items(), QList<QGraphicsItem *>({keptText}));
    delete keptRect;
}

void tst_OvMimeData::releasedSceneItemsAreSkipped()
{
    auto *scene = new QGraphicsScene;
    auto *rect = scene->addRect(0, 0, 10, 10);
    auto *text = scene->addText("t");
    OvMimeDataGraphicsItem payload({rect, text});
    delete scene;
    QVERIFY(payload.items().isEmpty());
}

QTEST_MAIN(tst_OvMimeData)
#include "tst_OvMimeData.moc"
