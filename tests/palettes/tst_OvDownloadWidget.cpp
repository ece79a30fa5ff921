#include "browser/OvDownloadManager.h"
#include "palettes/OvDownloadProgressDelegate.h"
#include "palettes/OvDownloadWidget.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QtTest>

namespace {

sDownloadFileDesc request(const QString &name, int totalSize = 0)
{
    sDownloadFileDesc desc;
    desc.name = name;
    desc.sourceUrl = QStringLiteral("http://127.0.0.1/") + name;
    desc.totalSize = totalSize;
    return desc;
}

QList<int> ids(const QList<sDownloadFileDesc> &downloads)
{
    QList<int> result;
    for (const sDownloadFileDesc &desc : downloads)
        result << desc.id;
    return result;
}

// Clicks the centre of the cell of a top-level row, as a user does.
void clickCell(QTreeWidget *tree, int row, int column)
{
    const QRect cell = tree->visualRect(tree->model()->index(row, column));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

} // namespace

// The list of the download queue: its rows, their progress and cancelling one
// download or all of them.
class tst_OvDownloadWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsFollowTheQueue();
    void progressReachesOnlyProgressRows();
    void cancelIconCancelsThatDownloadOnly();
    void cancelButtonCancelsEverything();
    void progressOfLargeDownloadsIsDrawnInThousandths_data();
    void progressOfLargeDownloadsIsDrawnInThousandths();

private:
    OvDownloadManager *manager() const { return OvDownloadManager::downloadManager(); }
    // Two running and one waiting: a.png and b.png run, c.png waits.
    void queueThree();
    std::unique_ptr<OvDownloadWidget> mWidget;
};

void tst_OvDownloadWidget::init()
{
    mWidget = std::make_unique<OvDownloadWidget>(nullptr, "OvDownloadWidget");
    mWidget->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWidget.get()));
}

void tst_OvDownloadWidget::cleanup()
{
    mWidget.reset();
    OvDownloadManager::destroy();
}

void tst_OvDownloadWidget::queueThree()
{
    QTest::ignoreMessage(QtDebugMsg, "Actual downloads size:  1");
    manager()->addFileToDownload(request(QStringLiteral("a.png")));
    QTest::ignoreMessage(QtDebugMsg, "Actual downloads size:  2");
    manager()->addFileToDownload(request(QStringLiteral("b.png")));
    QTest::ignoreMessage(QtDebugMsg, "Actual downloads size:  2");
    manager()->addFileToDownload(request(QStringLiteral("c.png")));
}

void tst_OvDownloadWidget::rowsFollowTheQueue()
{
    QCOMPARE(mWidget->objectName(), QStringLiteral("OvDownloadWidget"));
    QCOMPARE(mWidget->windowTitle(), QStringLiteral("Downloading files"));
    QTreeWidget *tree = mWidget->tree();
    QVERIFY(tree->header()->isHidden());
    QCOMPARE(tree->columnCount(), 2);

    QTest::ignoreMessage(QtDebugMsg, "Actual downloads size:  1");
    manager()->addFileToDownload(request(QStringLiteral("first.png"), 4000));
    QTest::ignoreMessage(QtDebugMsg, "Actual downloads size:  2");
    manager()->addFileToDownload(request(QStringLiteral("second.mp3")));
    QTest::ignoreMessage(QtDebugMsg, "Actual downloads size:  2");
    manager()->addFileToDownload(request(QStringLiteral("third.pdf")));

    // Two running downloads with their progress rows, then the waiting one.
    QCOMPARE(tree->topLevelItemCount(), 5);
    const QStringList names{"first.png", "", "second.mp3", "", "third.pdf"};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(tree->topLevelItem(row)->text(0), names.at(row));
    QCOMPARE(tree->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);
    QCOMPARE(tree->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 2);
    QCOMPARE(tree->topLevelItem(4)->data(0, Qt::UserRole).toInt(), 3);
    QVERIFY(!tree->topLevelItem(0)->icon(1).isNull());
    QVERIFY(tree->topLevelItem(4)->icon(1).isNull());
    QCOMPARE(tree->topLevelItem(1)->data(0, Qt::UserRole + 1).toLongLong(), 4000);
    QCOMPARE(tree->topLevelItem(1)->data(0, Qt::UserRole + 2).toInt(), 1);
    QCOMPARE(tree->topLevelItem(3)->data(0, Qt::UserRole + 2).toInt(), 2);
    QVERIFY(qobject_cast<OvDownloadProgressDelegate *>(tree->itemDelegateForRow(1)));
    QVERIFY(qobject_cast<OvDownloadProgressDelegate *>(tree->itemDelegateForRow(3)));
    QVERIFY(!tree->itemDelegateForRow(4));

    // The first ends: the waiting one runs and the list is filled again.
    QTest::ignoreMessage(QtDebugMsg, "Actual downloads size:  2");
    manager()->onDownloadProgress(1, -1, -1);
    QCOMPARE(tree->topLevelItemCount(), 4);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("second.mp3"));
    QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("third.pdf"));
    QVERIFY(qobject_cast<OvDownloadProgressDelegate *>(tree->itemDelegateForRow(3)));
}

void tst_OvDownloadWidget::progressReachesOnlyProgressRows()
{
    QTreeWidget *tree = mWidget->tree();
    queueThree();

    manager()->onDownloadProgress(2, 300, 1000);
    QCOMPARE(tree->topLevelItem(3)->data(0, Qt::UserRole).toLongLong(), 300);
    QCOMPARE(tree->topLevelItem(3)->data(0, Qt::UserRole + 1).toLongLong(), 1000);
    QCOMPARE(tree->topLevelItem(1)->data(0, Qt::UserRole).toLongLong(), 0);
    // The waiting download has no progress row: its report changes nothing,
    // nor does the name row that carries its id.
    mWidget->onDownloadUpdated(3, 50, 100);
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QVERIFY(tree->topLevelItem(row)->data(0, Qt::UserRole).toLongLong() != 50);
        QVERIFY(!tree->topLevelItem(row)->data(0, Qt::UserRole + 1).isValid()
                || tree->topLevelItem(row)->data(0, Qt::UserRole + 1).toLongLong() != 100);
    }
}

void tst_OvDownloadWidget::cancelIconCancelsThatDownloadOnly()
{
    QTreeWidget *tree = mWidget->tree();
    queueThree();

    // A click on the name does nothing; one on the cancel icon of the second
    // running download cancels that one, and the waiting one takes its place.
    clickCell(tree, 2, 0);
    QCOMPARE(ids(manager()->currentDownloads()), (QList<int>{1, 2}));
    clickCell(tree, 3, 1);
    QCOMPARE(ids(manager()->currentDownloads()), (QList<int>{1, 2}));
    clickCell(tree, 2, 1);
    QCOMPARE(ids(manager()->currentDownloads()), (QList<int>{1, 3}));
    QVERIFY(manager()->pendingDownloads().isEmpty());
    // The list changes at the next refill only.
    QCOMPARE(tree->topLevelItemCount(), 5);
}

void tst_OvDownloadWidget::cancelButtonCancelsEverything()
{
    queueThree();
    QSignalSpy cancelled(manager(), &OvDownloadManager::cancelAllDownloads);
    auto *button = mWidget->findChild<QPushButton *>(QStringLiteral("DockPaletteWidgetButton"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(manager()->currentDownloads().isEmpty());
    QVERIFY(manager()->pendingDownloads().isEmpty());
}

void tst_OvDownloadWidget::progressOfLargeDownloadsIsDrawnInThousandths_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    const qint64 gigabyte = 1024LL * 1024 * 1024;
    QTest::newRow("small") << qint64(500) << qint64(1000);
    QTest::newRow("3 GB, half") << 3 * gigabyte / 2 << 3 * gigabyte;
    QTest::newRow("5 GB, half") << 5 * gigabyte / 2 << 5 * gigabyte;
}

void tst_OvDownloadWidget::progressOfLargeDownloadsIsDrawnInThousandths()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), received, Qt::UserRole);
    model.setData(model.index(0, 0), total, Qt::UserRole + 1);
    OvDownloadProgressDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 20);

    QImage image(400, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    // The bar's chunk fills the left half: the quarter and the three quarters
    // marks differ, and the chunk ends near the middle.
    const QColor quarter = image.pixelColor(100, 10);
    const QColor threeQuarters = image.pixelColor(300, 10);
    QVERIFY(quarter != threeQuarters);
    QCOMPARE(image.pixelColor(180, 10), quarter);
    QCOMPARE(image.pixelColor(220, 10), threeQuarters);

    // Column 1 of a progress row is not painted.
    QImage empty(400, 20, QImage::Format_ARGB32);
    empty.fill(Qt::white);
    QPainter other(&empty);
    delegate.paint(&other, option, model.index(0, 1));
    other.end();
    QCOMPARE(empty.pixelColor(100, 10), QColor(Qt::white));
}

QTEST_MAIN(tst_OvDownloadWidget)
#include "tst_OvDownloadWidget.moc"
