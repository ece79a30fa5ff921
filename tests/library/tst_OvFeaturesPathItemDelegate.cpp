/*
 * Paints one path-bar item into an image in memory and checks single pixels, once for an element
 * without a place on disk, as the root has none, and once for a folder that has one.
 */
#include "library/OvFeature.h"
#include "library/OvFeaturesModel.h"
#include "library/OvFeaturesPathItemDelegate.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

// The path bar's painting: thumbnails joined by arrows.
class tst_OvFeaturesPathItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void pathBarDrawsArrowsBetweenFolders();
};

void tst_OvFeaturesPathItemDelegate::pathBarDrawsArrowsBetweenFolders()
{
    QImage thumbnail(40, 40, QImage::Format_ARGB32);
    thumbnail.fill(Qt::red);
    // Each call paints on a fresh white canvas, so only the URL differs between the two pictures.
    const auto paint = [&](const QUrl &fullPath) {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0),
                      QVariant::fromValue(OvFeature(QStringLiteral("/root/x"), thumbnail, QStringLiteral("x"), fullPath,
                                                    OvFeatureElementType::Folder)),
                      OvFeaturesModel::FeatureRole);
        QImage canvas(100, 60, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        // Rows 10 to 49 put the centre at 29, so the thumbnail starts at (25, 24).
        option.rect = QRect(20, 10, 50, 40);
        OvFeaturesPathItemDelegate().paint(&painter, option, model.index(0, 0));
        return canvas;
    };
    const QImage root = paint(QUrl());
    const QImage folder = paint(QUrl::fromLocalFile(QStringLiteral("/f")));
    // The thumbnail, 30 pixels high, from (left + 5, centre - 5).
    QCOMPARE(root.pixelColor(26, 26), QColor(Qt::red));
    // At 30 by 30 the thumbnail ends at (54, 53); the next pixel diagonally is white again.
    QCOMPARE(root.pixelColor(54, 53), QColor(Qt::red));
    QCOMPARE(root.pixelColor(55, 54), QColor(Qt::white));
    // The arrow left of the item, from (left - 10, centre - 5); none for the root.
    QCOMPARE(root.pixelColor(13, 30), QColor(Qt::white));
    // The arrow starts at (10, 24), outside the item's own rectangle, which begins at x 20.
    QVERIFY(folder.pixelColor(13, 30) != QColor(Qt::white));
    // An empty text keeps the name from being drawn beside the thumbnail.
    QCOMPARE(OvFeaturesPathItemDelegate().displayText(QStringLiteral("x"), QLocale()), QString());
}

QTEST_MAIN(tst_OvFeaturesPathItemDelegate)
#include "tst_OvFeaturesPathItemDelegate.moc"
