#include "palettes/OvDocumentToolsPalette.h"

#include <QImage>
#include <QLayout>
#include <QtTest>

// The palette over the documents screen: its keyboard button and its look.
class tst_OvDocumentToolsPalette : public QObject
{
    Q_OBJECT

private slots:
    void withoutKeyboardThereIsNoButton();
    void paintsThePanelAndTheDots();
};

void tst_OvDocumentToolsPalette::withoutKeyboardThereIsNoButton()
{
    QWidget documents;
    documents.resize(800, 600);
    OvDocumentToolsPalette palette(&documents);
    QCOMPARE(palette.objectName(), QStringLiteral("DocumentToolsPalette"));
    QCOMPARE(palette.orientation(), Qt::Vertical);
    QVERIFY(palette.isEmpty());
    QVERIFY(palette.buttons().isEmpty());
    QCOMPARE(palette.buttonSize(), QSize(50, 50));

    // Shown, given its margins and hidden again, as documents mode does.
    documents.show();
    palette.show();
    palette.updateMargins();
    palette.hide();
    // Room for the dots above; the negative right and bottom margins leave
    // the style's own there.
    QCOMPARE(palette.layout()->contentsMargins().left(), 8);
    QCOMPARE(palette.layout()->contentsMargins().top(), 28);
}

void tst_OvDocumentToolsPalette::paintsThePanelAndTheDots()
{
    OvDocumentToolsPalette palette(nullptr);
    palette.resize(60, 100);
    QImage image(60, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    palette.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());

    // The rounded panel (8, 8, 44, 84) and nothing outside it.
    QCOMPARE(image.pixelColor(30, 60), paletteColor);
    QCOMPARE(image.pixelColor(9, 90), paletteColor);
    QCOMPARE(image.pixelColor(6, 60).alpha(), 0);
    QCOMPARE(image.pixelColor(53, 60).alpha(), 0);
    QCOMPARE(image.pixelColor(30, 93).alpha(), 0);
    // A row of light dots across the middle, 18 pixels from the top.
    int light = 0;
    for (int x = 16; x < 44; ++x)
        light += qGray(image.pixel(x, 18)) > 200 ? 1 : 0;
    QVERIFY2(light >= 4, qPrintable(QString::number(light)));
    QCOMPARE(image.pixelColor(30, 40), paletteColor);
}

QTEST_MAIN(tst_OvDocumentToolsPalette)
#include "tst_OvDocumentToolsPalette.moc"
