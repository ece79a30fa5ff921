#include <QtTest>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportAdaptor.h"
#include "importexport/OvExportFullPDF.h"
#include "importexport/OvExportPDF.h"
#include "importexport/OvPdfPagePrinter.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsPDFItem.h"
#include "palettes/OvMessagesDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace OvImportExportTest;

// The pages of a document printed by both PDF exporters: a page that
// cannot be read keeps its place, blank, and the user is told which.
class tst_OvPdfPagePrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void unreadablePageIsLeftBlank_data();
    void unreadablePageIsLeftBlank();
    void pagesReadForThePrintDoNotPileUp();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

// A black square in the middle of each PDF page, in points from its top left.
static const QRectF blackSquare(256, 346, 100, 100);

void tst_OvPdfPagePrinter::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvPdfPagePrinter::init()
{
    mEnvironment->reset();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

void tst_OvPdfPagePrinter::unreadablePageIsLeftBlank_data()
{
    QTest::addColumn<QString>("exporter");
    QTest::newRow("plain PDF") << "plain";
    QTest::newRow("annotated PDF") << "annotated";
}

void tst_OvPdfPagePrinter::unreadablePageIsLeftBlank()
{
    QFETCH(QString, exporter);
    const QString pdf = mTemp.filePath(exporter + ".pdf");
    const OvPdfFixture::Page page{QSizeF(612, 792), {blackSquare}, 0};
    QVERIFY(OvPdfFixture::write(pdf, {page, page, page}));
    OvDocumentProxy *document = makeDocument(QString(), exporter, 0, false);
    QVERIFY(document);
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(document, {pdf}), 1);
    QCOMPARE(document->pageCount(), 3);
    // The second page's file is a folder now: no page can be read from it.
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    persistence->sceneCache().removeScene(document, 1);
    const QString pageFile = document->persistencePath() + "/page002.svg";
    QVERIFY(QFile::remove(pageFile));
    QVERIFY(QDir().mkpath(pageFile));
    mEnvironment->board.messages.clear();

    std::unique_ptr<OvExportAdaptor> adaptor;
    if (exporter == "plain")
        adaptor = std::make_unique<OvExportPDF>();
    else
        adaptor = std::make_unique<OvExportFullPDF>();
    const QString target = mTemp.filePath(exporter + "-exported.pdf");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page 1 of .* cannot be read: left blank"));
    answerSaveDialog(target, [&] { adaptor->exportDocument(document); });
    // A page lost is no success.
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export finished with warnings."));
    QVERIFY(!mEnvironment->board.messages.contains(QStringLiteral("Export successful.")));

    // The page count stays; the unreadable page is blank at the size of the
    // page before it, the others carry their square.
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
    QCOMPARE(run(tool("pdfinfo"), {"-f", "1", "-l", "3", target}, &out), 0);
    const QString info = QString::fromUtf8(out).simplified();
    QVERIFY2(info.contains("Pages: 3"), qPrintable(info));
    QVERIFY2(info.contains("Page 2 size: 612 x 792 pts"), qPrintable(info));
    for (int printed = 1; printed <= 3; ++printed) {
        const QString prefix = mTemp.filePath(QString("%1-%2").arg(exporter).arg(printed));
        QCOMPARE(run(tool("pdftoppm"), {"-r", "72", "-f", QString::number(printed), "-l", QString::number(printed),
                                        "-png", "-singlefile", target, prefix}),
                 0);
        const QImage image(prefix + ".png");
        const int lightness = QColor(image.pixel(blackSquare.center().toPoint())).lightness();
        QVERIFY2(printed == 2 ? lightness == 255 : lightness < 15, qPrintable(QString::number(printed)));
    }

    // The user is told which page.
    OvMessagesDialog *warnings = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<OvMessagesDialog *>(widget))
            warnings = dialog;
    }
    QVERIFY(warnings);
    QCOMPARE(warnings->windowTitle(), QStringLiteral("Warnings during export"));
    QStringList texts;
    for (const QPlainTextEdit *box : warnings->findChildren<QPlainTextEdit *>())
        texts << box->toPlainText();
    QCOMPARE(texts, QStringList({"Page 2 could not be read: it is left blank."}));
    warnings->dispose();
}

// A long document is printed in one go, with no turn of the event loop: the
// pages the print reads for itself are gone by its end, the cache keeps the
// pages it had and no others, and the renderer of the PDF file the pages
// share stays open from one page to the next.
void tst_OvPdfPagePrinter::pagesReadForThePrintDoNotPileUp()
{
    const QString pdf = mTemp.filePath("long.pdf");
    const OvPdfFixture::Page page{QSizeF(612, 792), {blackSquare}, 0};
    QVERIFY(OvPdfFixture::write(pdf, QList<OvPdfFixture::Page>() << page << page << page << page << page << page));
    OvDocumentProxy *document = makeDocument(QString(), "long", 0, false);
    QVERIFY(document);
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(document, {pdf}), 1);
    QCOMPARE(document->pageCount(), 6);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    for (const OvSceneCacheID &cached : persistence->sceneCache().recencyOrder())
        persistence->sceneCache().removeScene(cached.documentProxy, cached.pageIndex);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(persistence->sceneCache().isEmpty());
    OvPdfPagePrinter printer(OvGraphicsScene::Image, false);
    QList<QPointer<OvGraphicsScene>> printed;
    QList<QPointer<PDFRenderer>> renderers;
    printer.setBeforePage([&](int, OvGraphicsScene *scene, const QRectF &) {
        printed << scene;
        const auto *item = scene ? qgraphicsitem_cast<OvGraphicsPDFItem *>(scene->backgroundObject()) : nullptr;
        renderers << (item ? item->renderer() : nullptr);
        QVERIFY2(renderers.first(), qPrintable(QString("the renderer of page 1 was closed at page %1")
                                                   .arg(renderers.size())));
    });
    QBuffer file;
    // First with none of the pages cached, then with one.
    QPointer<OvGraphicsScene> cachedBefore;
    for (int cachedPage : {-1, 3}) {
        if (cachedPage >= 0)
            cachedBefore = persistence->loadDocumentScene(document, cachedPage);
        printed.clear();
        renderers.clear();
        file.close();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(printer.print(document, &file));
        QCOMPARE(printed.size(), 6);
        for (int index = 0; index < 6; ++index) {
            if (index != cachedPage)
                QVERIFY2(!printed.at(index), qPrintable(QString("page %1 stayed in memory").arg(index + 1)));
        }
        QCOMPARE(persistence->sceneCache().size(), cachedPage >= 0 ? 1 : 0);
    }
    QCOMPARE(printed.at(3), cachedBefore);
    QVERIFY(cachedBefore);
    QVERIFY(persistence->isSceneCached(document, 3));

    const QString target = mTemp.filePath("long-printed.pdf");
    QFile out(target);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file.data()) == file.data().size());
    out.close();
    QByteArray info;
    QCOMPARE(run(tool("pdfinfo"), {target}, &info), 0);
    QVERIFY2(QString::fromUtf8(info).simplified().contains("Pages: 6"), info.constData());
}

QTEST_MAIN(tst_OvPdfPagePrinter)
#include "tst_OvPdfPagePrinter.moc"
