#include <QtTest>

#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "importexport/OvSvgSubsetRasterizer.h"
#include "scene/OvItemEnums.h"

using namespace OvImportExportTest;

// Runs on an X screen of 1280 x 1024: the pictures take the primary
// screen's size.
class tst_OvSvgSubsetRasterizer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void picturesTakeTheScreenSize();
    void groundFollowsThePage_data();
    void groundFollowsThePage();
    void targetThatCannotBeReplacedFails();
    void unreadablePageFails();

private:
    // A document of two pages, the first light with a red picture, the
    // second dark.
    OvDocumentProxy *makeLightAndDark();

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
    OvDocumentProxy *mDocument = nullptr;
};

void tst_OvSvgSubsetRasterizer::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 1024));
    mDocument = makeLightAndDark();
    QVERIFY(mDocument);
}

OvDocumentProxy *tst_OvSvgSubsetRasterizer::makeLightAndDark()
{
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Light and dark"), 2, true);
    if (!document)
        return nullptr;
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvGraphicsScene *dark = persistence->loadDocumentScene(document, 1);
    if (!dark)
        return nullptr;
    dark->setBackground(true, OvPageBackground::Plain);
    dark->setModified(true);
    persistence->persistDocumentScene(document, dark, 1);
    return document;
}

void tst_OvSvgSubsetRasterizer::picturesTakeTheScreenSize()
{
    for (int index = 0; index < 2; ++index) {
        const QString path = mTemp.filePath(QStringLiteral("size%1.jpg").arg(index));
        QVERIFY(OvSvgSubsetRasterizer(mDocument, index).renderToFile(path));
        // The outside tool's word on what was written.
        QByteArray out;
        QCOMPARE(run(tool(QStringLiteral("file")), {QStringLiteral("-b"), path}, &out), 0);
        QVERIFY2(out.startsWith("JPEG image data") && out.contains(", 1280x1024,"), out.constData());
    }
}

void tst_OvSvgSubsetRasterizer::groundFollowsThePage_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QColor>("corner");
    QTest::newRow("light") << 0 << QColor(Qt::white);
    QTest::newRow("dark") << 1 << QColor(Qt::black);
}

void tst_OvSvgSubsetRasterizer::groundFollowsThePage()
{
    QFETCH(int, pageIndex);
    QFETCH(QColor, corner);
    const QString path = mTemp.filePath(QStringLiteral("ground.jpg"));
    // An older picture at the path is replaced.
    writeBytes(path, "an older picture");
    QVERIFY(OvSvgSubsetRasterizer(mDocument, pageIndex).renderToFile(path));
    const QImage picture(path);
    QVERIFY(!picture.isNull());
    const QColor seen = picture.pixelColor(0, 0);
    QVERIFY2(qAbs(seen.red() - corner.red()) < 8 && qAbs(seen.green() - corner.green()) < 8
                 && qAbs(seen.blue() - corner.blue()) < 8,
             qPrintable(seen.name()));
    if (pageIndex == 0) {
        // The red picture lies at the page's centre, the picture's centre.
        const QColor centre = picture.pixelColor(640 + 10, 512 + 10);
        QVERIFY2(centre.red() > 200 && centre.green() < 60 && centre.blue() < 60, qPrintable(centre.name()));
    }
}

void tst_OvSvgSubsetRasterizer::targetThatCannotBeReplacedFails()
{
    // Something at the path that cannot be removed (permission bits would
    // not stop a test run by root): a folder with a file in it.
    const QString path = mTemp.filePath(QStringLiteral("taken.jpg"));
    writeBytes(path + QStringLiteral("/inside"), "kept");
    QVERIFY(!OvSvgSubsetRasterizer(mDocument, 0).renderToFile(path));
    QCOMPARE(readBytes(path + QStringLiteral("/inside")), QByteArray("kept"));
}

void tst_OvSvgSubsetRasterizer::unreadablePageFails()
{
    const QString path = mTemp.filePath(QStringLiteral("missing.jpg"));
    QVERIFY(!OvSvgSubsetRasterizer(mDocument, 7).renderToFile(path));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(tst_OvSvgSubsetRasterizer)
#include "tst_OvSvgSubsetRasterizer.moc"
