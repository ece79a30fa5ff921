/*
 * Clicks on elements of a small page held in memory while the view is in capture mode, then asks
 * the view to capture what was picked. Each test follows the same path: switch capture mode on,
 * press at the centre of an element, read the content type found, and capture at the same point
 * while a signal spy listens. The frame drawn round the picked element is checked by grabbing the
 * widget and reading one pixel beside the element. Each test and data row gets its own view with a
 * freshly loaded page.
 */
#include "browser/WBWebTrapWebView.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

namespace {

// A page of fixed layout: two paragraphs in a div, one with an id, two
// inputs and a picture; presses on the page are counted by the page.
QString fixturePage()
{
    // The size of 40 by 30 comes back in picturesAreCapturedAsPixmaps() and has to be changed in
    // both places.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    // The picture is encoded into memory and placed in the page as base64, so the page loads
    // without a server or a file.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The margins leave at least 10 white pixels to the left of the elements, which frameColour()
    // needs for its sample. The input's value is written with entities, so the page sees it as a
    // real iframe snippet.
    return QStringLiteral(
               "<html><body style='margin:0; background:#ffffff'"
               " onmousedown='window.presses = (window.presses || 0) + 1'>"
               "<div><p style='height:30px; margin:10px'>first</p><p style='height:30px; margin:10px'>second</p></div>"
               "<div><p id='only' style='height:30px; margin:10px'>third</p></div>"
               "<input id='embed' style='display:block; margin:20px; width:200px'"
               " value='&lt;iframe width=\"560\" height=\"315\" src=\"http://127.0.0.1:9/v\"&gt;&lt;/iframe&gt;'>"
               "<input id='plain' style='display:block; margin:20px; width:200px' value='hello'>"
               "<img id='picture' style='display:block; margin:20px' src='data:image/png;base64,%1'>"
               "</body></html>")
        .arg(QString::fromLatin1(png.toBase64()));
}

} // namespace

// Picking page elements for capture: what a press in capture mode finds,
// the frame it draws and what capturing it hands on.
class tst_WBWebTrapWebView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectorOfThePickedElement_data();
    void selectorOfThePickedElement();
    void frameColourTellsWhatCanBeCaptured_data();
    void frameColourTellsWhatCanBeCaptured();
    void picturesAreCapturedAsPixmaps();
    void pressesInCaptureModeStayOffThePage();

private:
    // Gives page coordinates, which serve as mouse positions in the view as long as the page is
    // not scrolled.
    QPoint centreOf(const QString &selector) const;
    QColor frameColour(const QString &selector);

    std::unique_ptr<WBWebTrapWebView> mView;
};

void tst_WBWebTrapWebView::init()
{
    mView = std::make_unique<WBWebTrapWebView>();
    mView->resize(500, 500);
    mView->show();
    QVERIFY(QTest::qWaitForWindowExposed(mView.get()));
    // The spy is made before setHtml(), or a load that finishes at once would be missed and the
    // wait would run out.
    QSignalSpy loaded(mView.get(), &QWebView::loadFinished);
    mView->setHtml(fixturePage());
    // Loaded from memory the page may be there before setHtml returns.
    QVERIFY(!loaded.isEmpty() || loaded.wait(10000));
}

void tst_WBWebTrapWebView::cleanup()
{
    mView.reset();
}

QPoint tst_WBWebTrapWebView::centreOf(const QString &selector) const
{
    return mView->page()->mainFrame()->findFirstElement(selector).geometry().center();
}

// The colour of the frame's left edge drawn round the element, over white.
QColor tst_WBWebTrapWebView::frameColour(const QString &selector)
{
    const QRect element = mView->page()->mainFrame()->findFirstElement(selector).geometry();
    const QImage shot = mView->grab().toImage();
    // The point lies 4 pixels left of the element at half its height. That is inside its margin,
    // so it is white unless a frame is drawn there.
    return shot.pixelColor(element.left() - 4, element.center().y());
}

void tst_WBWebTrapWebView::selectorOfThePickedElement_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("selector");
    // The number in the expected text counts the paragraphs before the picked one: the second has
    // one before it and gets 1, the first has none and gets no suffix.
    QTest::newRow("second paragraph of the first div") << "div:first-child p:nth-of-type(2)"
                                                       << "BODY > DIV > P:nth-child(1)";
    QTest::newRow("first paragraph") << "div:first-child p:first-child" << "BODY > DIV > P";
    // An element with an id is named by its tag and id alone, without the path from the body.
    QTest::newRow("paragraph of the second div") << "div:nth-of-type(2) p" << "P#only";
}

void tst_WBWebTrapWebView::selectorOfThePickedElement()
{
    QFETCH(QString, element);
    QFETCH(QString, selector);
    // Capture mode has to be on before the press, since the press is what picks the element.
    mView->setIsTrapping(true);
    QTest::mouseClick(mView.get(), Qt::LeftButton, Qt::NoModifier, centreOf(element));
    QCOMPARE(mView->currentContentType(), int(WBWebTrapWebView::ElementContent));
    QCOMPARE(mView->currentContent(), selector);

    // Capturing it names the element of the page.
    QSignalSpy captured(mView.get(), &WBWebTrapWebView::webElementCaptured);
    mView->trapElementAtPos(centreOf(element));
    QCOMPARE(captured.count(), 1);
    // The second argument of the signal carries the same selector that the press found.
    QCOMPARE(captured.at(0).at(1).toString(), selector);
}

void tst_WBWebTrapWebView::frameColourTellsWhatCanBeCaptured_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("green");
    QTest::newRow("input holding an embed snippet") << "#embed" << int(WBWebTrapWebView::EmbedCodeContent) << true;
    QTest::newRow("ordinary input") << "#plain" << int(WBWebTrapWebView::NoContent) << false;
}

void tst_WBWebTrapWebView::frameColourTellsWhatCanBeCaptured()
{
    QFETCH(QString, element);
    QFETCH(int, type);
    QFETCH(bool, green);
    // Taken before capture mode is on, this shows that any colour seen later comes from the frame
    // and not from the page.
    QCOMPARE(frameColour(element), QColor(Qt::white));

    mView->setIsTrapping(true);
    QTest::mouseClick(mView.get(), Qt::LeftButton, Qt::NoModifier, centreOf(element));
    QCOMPARE(mView->currentContentType(), type);
    const QColor frame = frameColour(element);
    if (green) {
        // Ranges are tested instead of one exact shade. White fails both this test and the one for
        // red, because it has 255 in each channel and the weaker one must stay below 180.
        QVERIFY2(frame.green() > 200 && frame.red() < 180, qPrintable(frame.name()));
        QSignalSpy code(mView.get(), &WBWebTrapWebView::embedCodeCaptured);
        mView->trapElementAtPos(centreOf(element));
        QCOMPARE(code.count(), 1);
        // The snippet arrives with its entities resolved, beginning with a real "<".
        QVERIFY(code.at(0).at(0).toString().startsWith("<iframe width=\"560\""));
    } else {
        QVERIFY2(frame.red() > 200 && frame.green() < 180, qPrintable(frame.name()));
    }

    // Out of capture mode the frame is gone at the next paint.
    mView->setIsTrapping(false);
    // The grab paints the view anew, so the frame must be missing from that very picture.
    QCOMPARE(frameColour(element), QColor(Qt::white));
}

void tst_WBWebTrapWebView::picturesAreCapturedAsPixmaps()
{
    mView->setIsTrapping(true);
    QTest::mouseClick(mView.get(), Qt::LeftButton, Qt::NoModifier, centreOf("#picture"));
    QCOMPARE(mView->currentContentType(), int(WBWebTrapWebView::PictureContent));
    QSignalSpy captured(mView.get(), &WBWebTrapWebView::pixmapCaptured);
    mView->trapElementAtPos(centreOf("#picture"));
    QCOMPARE(captured.count(), 1);
    // The pixmap has the size of the picture itself, without the frame or the margin round it.
    QCOMPARE(captured.at(0).at(0).value<QPixmap>().size(), QSize(40, 30));
    QCOMPARE(captured.at(0).at(1).toBool(), false);
}

void tst_WBWebTrapWebView::pressesInCaptureModeStayOffThePage()
{
    // The page sets window.presses at the first press it receives, so until then the script falls
    // back to 0.
    const auto presses = [this]() {
        return mView->page()->mainFrame()->evaluateJavaScript("window.presses || 0").toInt();
    };
    mView->setIsTrapping(true);
    QTest::mouseClick(mView.get(), Qt::LeftButton, Qt::NoModifier, centreOf("#only"));
    QCOMPARE(presses(), 0);
    mView->setIsTrapping(false);
    // The same click with capture mode off is counted, which proves that the 0 above was not
    // merely a click that missed the page.
    QTest::mouseClick(mView.get(), Qt::LeftButton, Qt::NoModifier, centreOf("#only"));
    QCOMPARE(presses(), 1);
}

QTEST_MAIN(tst_WBWebTrapWebView)
#include "tst_WBWebTrapWebView.moc"
