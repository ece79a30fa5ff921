/*
 * Checks the pens OvStyle draws an item's text with, and the style it is built on. The test paints
 * on a device whose engine stores each text with the pen in force, so colours are compared as
 * values and not as pixels. A data row gives the text, the enabled state, the colour role and the
 * colours expected, in drawing order.
 */
#include "app/OvStyle.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

namespace {

// Records the pen of every text the painter draws.
class TextRecordingEngine : public QPaintEngine
{
public:
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // The pen is copied while the text is being drawn, as it may change before the next one. Both
    // lists grow together, so one index names one drawing.
    void drawTextItem(const QPointF &, const QTextItem &textItem) override
    {
        texts << textItem.text();
        pens << painter()->pen();
    }
    Type type() const override { return User; }

    QStringList texts;
    QList<QPen> pens;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const and still has to hand out a pointer to a non-const
    // engine.
    mutable TextRecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 400;
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this metric as the ratio multiplied by its fixed scale, so a plain 1 would mean
        // a tiny fraction.
        case PdmDevicePixelRatioScaled:
            return 1 * QPaintDevice::devicePixelRatioFScale();
        default:
            return 0;
        }
    }
};

} // namespace

class tst_OvStyle : public QObject
{
    Q_OBJECT

private slots:
    void drawItemText_data();
    void drawItemText();
    void basedOnFusion();
};

void tst_OvStyle::drawItemText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("role");
    QTest::addColumn<QList<QColor>>("colours");

    const QColor pen(200, 101, 51);
    const QColor role(240, 20, 7);
    // An empty text must reach the engine not even once, so no colour is expected.
    QTest::newRow("empty") << QString() << true << int(QPalette::NoRole) << QList<QColor>();
    QTest::newRow("empty, disabled") << QString() << false << int(QPalette::ButtonText) << QList<QColor>();
    QTest::newRow("enabled") << "Board" << true << int(QPalette::NoRole) << (QList<QColor>() << pen);
    // Disabled text is drawn twice: first in the colour with its components halved and rounded
    // down, (200, 101, 51) giving (100, 50, 25), then in the full colour on top.
    QTest::newRow("disabled") << "Board" << false << int(QPalette::NoRole)
                              << (QList<QColor>() << QColor(100, 50, 25) << pen);
    QTest::newRow("role") << "Board" << true << int(QPalette::ButtonText) << (QList<QColor>() << role);
    QTest::newRow("role, disabled") << "Board" << false << int(QPalette::ButtonText)
                                    << (QList<QColor>() << QColor(120, 10, 3) << role);
}

void tst_OvStyle::drawItemText()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(int, role);
    QFETCH(QList<QColor>, colours);

    OvStyle style;
    QPalette palette;
    // Has to equal the role colour in the data rows.
    palette.setColor(QPalette::ButtonText, QColor(240, 20, 7));
    TextRecordingDevice device;
    // The width of 3 differs from a default pen's, so a pen rebuilt from the colour alone would
    // fail the width check.
    const QPen pen(QColor(200, 101, 51), 3);
    {
        QPainter painter(&device);
        painter.setPen(pen);
        style.drawItemText(&painter, QRect(0, 0, 400, 100), Qt::AlignCenter, palette, enabled, text,
                           QPalette::ColorRole(role));
        // The painter's pen is the caller's again.
        QCOMPARE(painter.pen(), pen);
    }

    const TextRecordingEngine &engine = device.engine;
    // Compared first: a failed QCOMPARE leaves the function, which keeps the indexes below in
    // range.
    QCOMPARE(engine.pens.count(), colours.count());
    for (int i = 0; i < colours.count(); ++i) {
        QCOMPARE(engine.texts.at(i), text);
        QCOMPARE(engine.pens.at(i).color(), colours.at(i));
        QCOMPARE(engine.pens.at(i).widthF(), pen.widthF());
        QCOMPARE(engine.pens.at(i).style(), Qt::SolidLine);
    }
}

void tst_OvStyle::basedOnFusion()
{
    OvStyle style;
    QCOMPARE(style.baseStyle()->objectName().toLower(), QStringLiteral("fusion"));
}

QTEST_MAIN(tst_OvStyle)
#include "tst_OvStyle.moc"
