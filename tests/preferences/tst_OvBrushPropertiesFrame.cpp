/*
 * Builds a brush page on a plain frame from a light and a dark palette and one selected colour per
 * user, then checks what its pickers hold and what they report when pressed. A press travels from
 * the picker to the receiver's slot, which collects the colour. User 0 is checked apart, because
 * that user's pickers hold a single colour while the others hold the whole palette.
 */
#include "palettes/OvColorPicker.h"
#include "preferences/OvBrushPropertiesFrame.h"

#include <QFrame>
#include <QLabel>
#include <QtTest>

// Takes the colours the page's pickers report.
class ColourReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QColor> received;

public slots:
    void colorSelected(const QColor &color) { received << color; }
};

// The pen or marker page of the preferences: one picker per split user
// and page background.
class tst_OvBrushPropertiesFrame : public QObject
{
    Q_OBJECT

private slots:
    void pickersStartOnEachUsersColour();
    void clicksReportTheNextColourExceptUserZeros();
};

namespace {

// Steps the hue by 30 degrees, so offset 0 gives 0 to 300 and offset 15 gives 15 to 315. No light
// colour equals a dark one, and a mix-up of the two would show.
QList<QColor> palette(int hueOffset)
{
    QList<QColor> colours;
    for (int i = 0; i < 11; ++i)
        colours << QColor::fromHsv((hueOffset + i * 30) % 360, 200, 200);
    return colours;
}

} // namespace

void tst_OvBrushPropertiesFrame::pickersStartOnEachUsersColour()
{
    QFrame frame;
    ColourReceiver receiver;
    const QList<QColor> light = palette(0);
    const QList<QColor> dark = palette(15);
    // User 3's dark colour is none of the palette's.
    const QList<QColor> darkSelected{dark.at(0), dark.at(1), dark.at(5), QColor(1, 2, 3)};
    OvBrushPropertiesFrame page(&frame, light, dark, light.mid(0, 4), darkSelected, &receiver);
    QCOMPARE(frame.objectName(), QStringLiteral("brushProperties"));
    QCOMPARE(page.lightPickers.size(), 4);
    QCOMPARE(page.darkPickers.size(), 4);
    QCOMPARE(page.lightPickers.first(), page.lightBackgroundColorPicker0);
    QCOMPARE(page.lightPickers.first()->colors(), light.mid(0, 1));
    QCOMPARE(page.darkPickers.first()->colors(), dark.mid(0, 1));
    for (int user = 1; user < 4; ++user) {
        QCOMPARE(page.lightPickers.at(user)->colors(), light);
        QCOMPARE(page.lightPickers.at(user)->selectedColorIndex(), user);
        QCOMPARE(page.lightPickers.at(user)->parentWidget(), page.lightBackgroundFrame);
    }
    // User 2 was given the dark colour at place 5, so the index must come from a search in the
    // palette and not from the user number.
    QCOMPARE(page.darkPickers.at(2)->selectedColorIndex(), 5);
    // A selected colour that the palette lacks falls back to the first entry.
    QCOMPARE(page.darkPickers.at(3)->selectedColorIndex(), 0);
    // The frame is not shown in this test, so isVisible() would be false for any child. isHidden()
    // tells whether the label itself was hidden.
    QVERIFY(page.lightBackgroundLabel->isHidden());
    QVERIFY(page.darkBackgroundLabel->isHidden());
    QCOMPARE(page.darkBackgroundFrame->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(page.lightBackgroundFrame->palette().color(QPalette::Window), QColor(Qt::white));
}

void tst_OvBrushPropertiesFrame::clicksReportTheNextColourExceptUserZeros()
{
    QFrame frame;
    ColourReceiver receiver;
    const QList<QColor> light = palette(0);
    const QList<QColor> dark = palette(15);
    OvBrushPropertiesFrame page(&frame, light, dark, light.mid(0, 4), dark.mid(0, 4), &receiver);
    frame.show();
    QTest::mousePress(page.darkPickers.at(2), Qt::LeftButton);
    // User 2 started on entry 2, so one press moves to entry 3 and reports it.
    QCOMPARE(receiver.received, QList<QColor>{dark.at(3)});
    QTest::mousePress(page.darkPickers.at(0), Qt::LeftButton);
    QTest::mousePress(page.lightPickers.at(0), Qt::LeftButton);
    // With one colour there is no next one to report, so the count stays at the 1 left by user 2's
    // press.
    QCOMPARE(receiver.received.size(), 1);
    QCOMPARE(page.darkPickers.at(0)->selectedColorIndex(), 0);
}

QTEST_MAIN(tst_OvBrushPropertiesFrame)
#include "tst_OvBrushPropertiesFrame.moc"
