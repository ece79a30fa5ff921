#include "../support/OvFixtureServer.h"

#include "app/OvSettings.h"
#include "pdf/OvWebPluginPDFWidget.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

// The browser's PDF view over a three-page US Letter document served by the
// fixture server: the title before and after the hand-over, page turning by
// keys within the document, zoom steps, where the page lies, and what a
// repaint of a small exposed part draws.
class tst_OvWebPluginPDFWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesZoomAndPlace();
    void partialRepaintDrawsExposedSlice();
    void damagedFile();

private:
    // A widget over the served file, once the file was handed over.
    std::unique_ptr<OvWebPluginPDFWidget> loadedWidget(const QString &name);

    QTemporaryDir mFolder;
    std::unique_ptr<OvFixtureServer> mServer;
};

void tst_OvWebPluginPDFWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    QVERIFY(mFolder.isValid());
    QPdfWriter writer(mFolder.filePath("letter.pdf"));
    writer.setTitle("Three pages");
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    // A black block at (400, 600) to (500, 650) points on page 1.
    painter.fillRect(QRectF(400, 600, 100, 50), Qt::black);
    writer.newPage();
    writer.newPage();
    painter.end();
    QFile damaged(mFolder.filePath("damaged.pdf"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("%PDF-1.4\nnot a document");
    damaged.close();

    OvFixtureServer::Options options;
    options.staticDir = mFolder.path();
    mServer = std::make_unique<OvFixtureServer>(options);
    QVERIFY2(mServer->start(), qPrintable(mServer->errorString()));
}

std::unique_ptr<OvWebPluginPDFWidget> tst_OvWebPluginPDFWidget::loadedWidget(const QString &name)
{
    auto widget = std::make_unique<OvWebPluginPDFWidget>(mServer->url("/static/" + name));
    [&] { QCOMPARE(widget->title(), QStringLiteral("Loading...")); }();
    widget->resize(1000, 1600);
    return widget;
}

void tst_OvWebPluginPDFWidget::pagesZoomAndPlace()
{
    auto widget = loadedWidget("letter.pdf");
    // Before the hand-over the page cannot turn.
    QVERIFY(!widget->nextPage());
    QTRY_COMPARE_WITH_TIMEOUT(widget->title(), QStringLiteral("Three pages"), 10000);

    QTest::keyClick(widget.get(), Qt::Key_Left);
    QCOMPARE(widget->pageNumber(), 1);
    QTest::keyClick(widget.get(), Qt::Key_Right);
    QTest::keyClick(widget.get(), Qt::Key_Right);
    QCOMPARE(widget->pageNumber(), 3);
    QTest::keyClick(widget.get(), Qt::Key_Right);
    QCOMPARE(widget->pageNumber(), 3);
    QTest::keyClick(widget.get(), Qt::Key_Left);
    QCOMPARE(widget->pageNumber(), 2);

    QCOMPARE(widget->scale(), 1.5);
    QCOMPARE(widget->pageRect(), QRectF(-112, 0, 1224, 1584));
    widget->zoomIn();
    widget->zoomIn();
    QVERIFY(qAbs(widget->scale() - 2.98215) < 1e-9);
    widget->zoomOut();
    QVERIFY(qAbs(widget->scale() - 2.115) < 1e-9);
}

void tst_OvWebPluginPDFWidget::partialRepaintDrawsExposedSlice()
{
    auto widget = loadedWidget("letter.pdf");
    QTRY_COMPARE_WITH_TIMEOUT(widget->title(), QStringLiteral("Three pages"), 10000);
    // The block lies at x 688 to 888, y 1200 to 1300 of the widget; only a
    // small part around its middle is exposed.
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    const QRect exposed(760, 1230, 40, 40);
    widget->render(&image, exposed.topLeft(), QRegion(exposed), QWidget::DrawChildren);
    QCOMPARE(QColor(image.pixel(exposed.topLeft() + QPoint(20, 20))), QColor(Qt::black));

    // Exposed beside the block: paper, not the block.
    image.fill(Qt::red);
    const QRect paper(600, 1230, 40, 40);
    widget->render(&image, paper.topLeft(), QRegion(paper), QWidget::DrawChildren);
    QCOMPARE(QColor(image.pixel(paper.topLeft() + QPoint(20, 20))), QColor(Qt::white));
}

void tst_OvWebPluginPDFWidget::damagedFile()
{
    auto widget = loadedWidget("damaged.pdf");
    QTRY_VERIFY_WITH_TIMEOUT(widget->title() != QStringLiteral("Loading..."), 10000);
    QCOMPARE(widget->title(), QString());
    QTest::ignoreMessage(QtWarningMsg, "OvWebPluginPDFWidget::paintEvent: Invalid renderer");
    QImage image(widget->size(), QImage::Format_RGB32);
    widget->render(&image);
    QVERIFY(!widget->nextPage());
    QTest::keyClick(widget.get(), Qt::Key_Right);
    QCOMPARE(widget->pageNumber(), 1);
}

QTEST_MAIN(tst_OvWebPluginPDFWidget)
#include "tst_OvWebPluginPDFWidget.moc"
