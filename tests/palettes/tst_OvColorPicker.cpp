/*
 * Presses mouse buttons on a picker and compares its index, its signal and its painted pixels. The
 * rows of clicks_data() feed clicks(), while the painting test renders into an image, so no window
 * has to be shown.
 */
#include "palettes/OvColorPicker.h"

#include <QImage>
#include <QtTest>

// The frame that steps through a list of colours on left clicks.
class tst_OvColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
    void paintsTheSelectedColourOnly();
};

void tst_OvColorPicker::clicks_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<bool>("signalled");
    QTest::newRow("left click steps") << 3 << 0 << int(Qt::LeftButton) << 1 << true;
    QTest::newRow("left click after the last") << 3 << 2 << int(Qt::LeftButton) << 0 << true;
    // Plain wrapping would give (7 + 1) % 3 = 2. The expected 0 says that an index past the end
    // restarts at the first colour.
    QTest::newRow("index beyond the list") << 3 << 7 << int(Qt::LeftButton) << 0 << true;
    QTest::newRow("right click alone") << 3 << 2 << int(Qt::RightButton) << 2 << false;
    QTest::newRow("middle click alone") << 3 << 1 << int(Qt::MiddleButton) << 1 << false;
    // With no colours there is nothing to step to: the index stays and no signal is sent.
    QTest::newRow("empty list") << 0 << 0 << int(Qt::LeftButton) << 0 << false;
}

void tst_OvColorPicker::clicks()
{
    QFETCH(int, colours);
    QFETCH(int, index);
    QFETCH(int, button);
    QFETCH(int, expectedIndex);
    QFETCH(bool, signalled);
    const QList<QColor> all{Qt::red, Qt::green, Qt::blue};
    OvColorPicker picker;
    picker.resize(40, 40);
    picker.setColors(all.mid(0, colours));
    picker.setSelectedColorIndex(index);
    QSignalSpy selected(&picker, &OvColorPicker::colorSelected);
    // No release follows, so the step has to happen on the press itself.
    QTest::mousePress(&picker, Qt::MouseButton(button));
    QCOMPARE(picker.selectedColorIndex(), expectedIndex);
    // A mismatch ends the test here, so the signal's argument below is read only when there is
    // one.
    QCOMPARE(selected.count(), signalled ? 1 : 0);
    if (signalled)
        QCOMPARE(selected.at(0).at(0).value<QColor>(), all.at(expectedIndex));
}

void tst_OvColorPicker::paintsTheSelectedColourOnly()
{
    OvColorPicker picker;
    picker.resize(40, 30);
    picker.setColors({Qt::red, Qt::blue});
    picker.setSelectedColorIndex(1);
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The empty flags leave out the window background that render() draws by default. A pixel the
    // picker doesn't paint therefore keeps the white of the fill, which the second half of the
    // test relies on.
    picker.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(20, 15), QColor(Qt::blue));

    // An index beyond the list paints nothing.
    picker.setSelectedColorIndex(5);
    image.fill(Qt::white);
    picker.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(20, 15), QColor(Qt::white));
}

QTEST_MAIN(tst_OvColorPicker)
#include "tst_OvColorPicker.moc"
