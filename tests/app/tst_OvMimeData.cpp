/*
 * Checks two payloads for drag and copy: one carries pairs of a document and a scene index, the
 * other uuids of items with their scenes. The tests read a payload back through a QMimeData
 * pointer and qobject_cast, as a receiver would, because the format names merely mark it and hold
 * no data. One test deletes a scene while a payload still refers to it.
 */
#include <QtTest>

#include <QGraphicsScene>
#include <QUuid>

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
    // Whether an item still lives is the board's to find out, on its page
    // (tst_OvBoardControllerClipboard).
    void releasedSceneItemsAreSkipped();
};

void tst_OvMimeData::pagePayload()
{
    char documents[2];
    OvDocumentProxy *doc = documentAt(&documents[0]);
    const QList<OvMimeDataItem> dragged = {{doc, 0}, {doc, 3}, {doc, 7}};
    OvMimeData payload(dragged);

    QVERIFY(payload.hasFormat("application/vnd.ferrolis-olvane-page"));
    // data() also gives an empty array for a format that is absent, so this says something only
    // together with hasFormat() above.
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
    // The copy moves on to 9 while the list entry must keep 3; state shared between the two would
    // make both 9.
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
    // The cast goes by class, not by format name, so a receiver that finds the format must still
    // expect a null result here.
    QVERIFY(!qobject_cast<OvMimeData *>(&foreign));
    QVERIFY(!qobject_cast<OvMimeDataGraphicsItem *>(&foreign));
}

void tst_OvMimeData::itemPayloadKeepsOrder()
{
    QGraphicsScene scene;
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    const QUuid third = QUuid::createUuid();
    // Listed as second, first, third, so that an order rebuilt from the creation of the uuids
    // would show up below.
    OvMimeDataGraphicsItem payload({{second, &scene}, {first, &scene}, {third, &scene}});
    QVERIFY(payload.formats().isEmpty());
    // What the board's copy action adds before handing the payload over.
    payload.setData(OvMimeFormats::mimeTypeOlvanePageItem, QByteArray());
    QVERIFY(payload.hasFormat("application/vnd.ferrolis-olvane-page-item"));
    QMimeData *received = &payload;
    auto *items = qobject_cast<OvMimeDataGraphicsItem *>(received);
    QVERIFY(items);
    const QList<OvMimeDataGraphicsItem::Entry> entries = items->entries();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).uuid, second);
    QCOMPARE(entries.at(1).uuid, first);
    QCOMPARE(entries.at(2).uuid, third);
    QCOMPARE(entries.at(2).scene.data(), &scene);
    QVERIFY(!qobject_cast<OvMimeData *>(received));
}

void tst_OvMimeData::releasedSceneItemsAreSkipped()
{
    auto *released = new QGraphicsScene;
    QGraphicsScene kept;
    const QUuid gone = QUuid::createUuid();
    const QUuid stays = QUuid::createUuid();
    // The scene to be deleted stands on both sides of the kept one, so entries() must skip at
    // either end: three entries go in, one comes out.
    OvMimeDataGraphicsItem payload({{gone, released}, {stays, &kept}, {gone, released}});
    // Deleted after the payload is built and before entries() is called, so the constructor cannot
    // have filtered these entries out.
    delete released;
    const QList<OvMimeDataGraphicsItem::Entry> entries = payload.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).uuid, stays);
}

QTEST_MAIN(tst_OvMimeData)
#include "tst_OvMimeData.moc"
