/*
 * Runs OvThumbnailAdaptor::generateMissingThumbnails on temporary folders of pages, some lacking
 * their thumbnail, and compares the messages the test environment's board gathered with those
 * expected. Each data row gives the page count, the zero-based indexes without a thumbnail and the
 * messages. One environment serves all rows, so it is reset just before the call under test.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "OvStorageTestHelpers.h"
#include "OvTestEnvironment.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "storage/OvThumbnailAdaptor.h"

using namespace OvStorageTest;

namespace {

QByteArray pageFile()
{
    // Both values go in with a single arg() call, so a percent sign in the first could not be
    // taken for a placeholder. Each call makes a new UUID, so no two pages share one.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:ov=\"%1\" version=\"1.1\" ov:version=\"4.7.0\" ov:uuid=\"%2\" "
                          "ov:nominal-size=\"1280x960\">\n</svg>\n")
        .arg(OvDocumentProxy::documentNamespaceUri, QUuid::createUuid().toString(QUuid::WithoutBraces))
        .toUtf8();
}

} // namespace

class tst_OvThumbnailMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void messages_data();
    void messages();

private:
    // The board's status line is where the messages go.
    OvTestEnvironment *mEnvironment = nullptr;
};

void tst_OvThumbnailMessages::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
    // With this setting false, page index 0 belongs to the files numbered 001, which is how
    // messages() names them.
    OvSettings::settings()->setValue(QStringLiteral("DockPalette/TeacherGuideActivatePageZero"), false);
}

void tst_OvThumbnailMessages::cleanupTestCase()
{
    delete mEnvironment;
}

void tst_OvThumbnailMessages::messages_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<QStringList>("expected");

    // No message is expected here, yet messages() still checks that all five thumbnails were made.
    QTest::newRow("5 pages, all missing") << 5 << QList<int>{0, 1, 2, 3, 4} << QStringList();
    // Indexes 2, 5 and 7 are the files page003, page006 and page008; the count goes up once for
    // each.
    QTest::newRow("8 pages, 3 missing")
        << 8 << QList<int>{2, 5, 7}
        << QStringList{"Generating preview thumbnails ...", "1 thumbnails generated ...",
                       "2 thumbnails generated ...", "3 thumbnails generated ..."};
    QTest::newRow("8 pages, none missing") << 8 << QList<int>{} << QStringList();
}

void tst_OvThumbnailMessages::messages()
{
    QFETCH(int, pages);
    QFETCH(QList<int>, missing);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (int i = 0; i < pages; ++i) {
        const QString number = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        QVERIFY(writeAll(folder.filePath("page" + number + ".svg"), pageFile()));
        // These bytes are no image, so a thumbnail that was made again would no longer compare
        // equal to them below.
        if (!missing.contains(i))
            QVERIFY(writeAll(folder.filePath("page" + number + ".thumbnail.jpg"), "kept"));
    }
    OvDocumentProxy document(folder.path());
    document.setPageCount(pages);
    mEnvironment->reset();

    OvThumbnailAdaptor::generateMissingThumbnails(&document);

    QCOMPARE(mEnvironment->board.messages, expected);
    QVERIFY(!mEnvironment->board.spinningWheels.contains(true));
    for (int i = 0; i < pages; ++i) {
        const QString path = folder.filePath(QStringLiteral("page%1.thumbnail.jpg").arg(i + 1, 3, 10, QLatin1Char('0')));
        // A missing or unreadable file gives a null QImage of size 0x0, so this also checks that
        // the file exists. 400x300 keeps the 4:3 shape of the 1280x960 page.
        if (missing.contains(i))
            QCOMPARE(QImage(path).size(), QSize(400, 300));
        else
            QCOMPARE(readAll(path), QByteArray("kept"));
    }
}

QTEST_MAIN(tst_OvThumbnailMessages)
#include "tst_OvThumbnailMessages.moc"
