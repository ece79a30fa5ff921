/*
 * Imports the same generated package twice, once as usual and once while OvRefusedThreads::refused
 * is set, and compares the page files and thumbnails of the two documents byte for byte. strokes()
 * writes ids of a fixed pattern, so that documentFiles() can tell them from the uuids made during
 * an import, which it numbers before the comparison. Both imports go through imported(), one after
 * the other, and the flag is on only for the second.
 */
#include <QtTest>

#include <QRegularExpression>

#include "IwbFixture.h"
#include "../OvRefusedThreads.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvImportCFF.h"
#include "storage/OvPersistenceManager.h"

using namespace OvIwbTest;
using OvImportExportTest::writePythonArchive;

namespace {

// Pages of strokes whose polygons change their colour, opacity and
// transform now and then, and leave them out, as the board writes them and
// as other writers may.
QByteArray strokes(const QByteArray &beforePages)
{
    // In these tables nullptr leaves the attribute out, while "" writes it with no value.
    static const char *const fills[] = {"#000000", "#000001", nullptr, "#ff0000", "", "blurple"};
    static const char *const opacities[] = {"1.00", nullptr, "0.5", "0.50", ""};
    static const char *const transforms[] = {"rotate(0) translate(0,0)", "rotate(0) translate(0,1)", nullptr, "",
                                             "rotate(5) translate(3,4)", "translate(10,20)"};
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
                      "xmlns:iwb=\"http://www.imsglobal.org/xsd/iwb_v1p0\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.0\">\n"
                      + beforePages + "<svg:svg viewbox=\"0 0 800 600\"><svg:pageset>\n";
    int n = 0;
    for (int page = 0; page < 3; ++page) {
        text += "<svg:page>\n";
        for (int stroke = 0; stroke < 8; ++stroke) {
            // A page has 16 numbers for its eight strokes, so no two strokes share an id: stroke 3
            // of page 2 begins with 10000023. The high base keeps the number at eight hex digits,
            // as a uuid needs.
            const QByteArray strokeId = QByteArray("{%1-1c1a-4c39-87ab-41afa7136200}")
                                            .replace("%1", QByteArray::number(0x10000000 + page * 16 + stroke, 16));
            // n runs on through all pages, so polygon ids stay unique, and the attributes, which
            // move on every 3, 4 and 7 polygons, also change in the middle of a stroke's five.
            for (int polygon = 0; polygon < 5; ++polygon, ++n) {
                const auto attribute = [](const char *name, const char *value) {
                    return value ? QByteArray(" ") + name + "=\"" + value + "\"" : QByteArray();
                };
                const QByteArray id = strokeId + QByteArray("{%1-9cb6-4d54-85bc-7cad1da22640}")
                                                     .replace("%1", QByteArray::number(0x20000000 + n, 16));
                const int x = 10 + n * 3;
                // For n = 7, the third polygon of the second stroke, fill and opacity are both
                // left out, the transform is "rotate(0) translate(0,1)", the points are 31,20
                // 36,25 33,40, and the title is written since 7 % 4 is 3.
                text += "<svg:polygon" + attribute("fill", fills[(n / 3) % 6])
                        + attribute("fill-opacity", opacities[(n / 4) % 5]) + " id=\"" + id + "\" points=\""
                        + QByteArray::number(x) + ",20 " + QByteArray::number(x + 5) + ",25 "
                        + QByteArray::number(x + 2) + ",40 \"" + attribute("transform", transforms[(n / 7) % 6])
                        // Some whose attributes the reader decodes itself.
                        + (n % 4 == 3 ? " title=\"a &amp; b\"" : "") + "/>\n";
            }
        }
        text += "</svg:page>\n";
    }
    return text + "</svg:pageset></svg:svg>\n</iwb>\n";
}

// The files of a document's folder, with the uuids the import makes up
// numbered in their order instead.
QMap<QString, QByteArray> documentFiles(const OvDocumentProxy &document)
{
    QMap<QString, QByteArray> files;
    const QDir folder(document.persistencePath());
    static const QRegularExpression uuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    // The pages and their thumbnails; the metadata names the package.
    for (const QString &name : folder.entryList({QStringLiteral("page*")}, QDir::Files, QDir::Name)) {
        QByteArray bytes = readBytes(folder.filePath(name));
        if (name.endsWith(QLatin1String(".svg"))) {
            QString text = QString::fromUtf8(bytes);
            // Numbered anew in each file by first appearance: the first such uuid is made-0
            // wherever it recurs, the next made-1. Which places share a uuid is thus still
            // compared within a file, but not across files.
            QStringList made;
            QString masked;
            int last = 0;
            for (auto match = uuid.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                QString shown = found.captured();
                // These parts stand in the stroke and polygon ids of strokes() and must change
                // together with them. Ids that have them stay as they are, so a difference in them
                // between the imports shows.
                if (!shown.contains(QLatin1String("-1c1a-4c39-")) && !shown.contains(QLatin1String("-9cb6-4d54-"))) {
                    if (!made.contains(shown))
                        made << shown;
                    shown = QStringLiteral("made-%1").arg(made.indexOf(shown));
                }
                masked += text.midRef(last, found.capturedStart() - last) + shown;
                last = found.capturedEnd();
            }
            // With no match last is still 0, and this is the whole text.
            bytes = (masked + text.midRef(last)).toUtf8();
        }
        files.insert(name, bytes);
    }
    return files;
}

} // namespace

// Where the system gives no thread, a package is unpacked, checked and read
// on the window's thread alone, into the document the threads make.
class tst_OvIwbImportWithoutThreads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        mEnvironment.reset(new OvTestEnvironment);
        OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
        QVERIFY(mTemp.isValid());
    }
    void cleanupTestCase()
    {
        OvPersistenceManager::destroyInstance();
        // No event loop runs here, so deletions posted with deleteLater() are carried out by hand
        // while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void sameDocumentAsWithThreads_data();
    void sameDocumentAsWithThreads();

private:
    // The caller owns the document, which is null when the import gave none. Its cached scenes are
    // dropped here, before the caller can destroy it.
    std::unique_ptr<OvDocumentProxy> imported(const QString &package)
    {
        mEnvironment->reset();
        OvImportCFF importer;
        std::unique_ptr<OvDocumentProxy> document(importer.importAsDocument(QFile(package), QString()));
        if (document)
            OvPersistenceManager::instance()->sceneCache().removeAllScenes(document.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return document;
    }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvIwbImportWithoutThreads::sameDocumentAsWithThreads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("plain content") << strokes(QByteArray());
    QTest::newRow("content only the XML reader reads") << strokes("<!-- written by hand -->\n");
}

void tst_OvIwbImportWithoutThreads::sameDocumentAsWithThreads()
{
    QFETCH(QByteArray, content);
    const QString package = mTemp.filePath(QStringLiteral("%1.iwb").arg(QTest::currentDataTag()));
    writePythonArchive(package, {{OvIwbNames::contentFile, content}});
    const std::unique_ptr<OvDocumentProxy> withThreads = imported(package);
    QVERIFY(withThreads);
    QCOMPARE(withThreads->pageCount(), 3);
    // Of another name, which no document of the repository has yet.
    const QString copy = mTemp.filePath(QStringLiteral("%1 again.iwb").arg(QTest::currentDataTag()));
    QVERIFY(QFile::copy(package, copy));
    // No check may stand between here and the reset of the flag: a failing QVERIFY returns at once
    // and would leave threads refused for the next row.
    OvRefusedThreads::refused = true;
    const std::unique_ptr<OvDocumentProxy> without = imported(copy);
    OvRefusedThreads::refused = false;
    QVERIFY2(without, qPrintable(mEnvironment->board.messages.join(QLatin1Char('\n'))));
    const QMap<QString, QByteArray> expected = documentFiles(*withThreads);
    const QMap<QString, QByteArray> found = documentFiles(*without);
    // Three pages and their thumbnails.
    QCOMPARE(expected.size(), 6);
    // Names are compared first, since value() below gives an empty array for a file that is not
    // there.
    QCOMPARE(found.keys(), expected.keys());
    for (auto file = expected.cbegin(); file != expected.cend(); ++file)
        QVERIFY2(found.value(file.key()) == file.value(), qPrintable(file.key()));
}

QTEST_MAIN(tst_OvIwbImportWithoutThreads)
#include "tst_OvIwbImportWithoutThreads.moc"
