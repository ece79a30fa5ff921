/*
 * Checks the geometry, visibility and focus behaviour of an address line made of a left widget, an
 * inner line edit and a clear button. The geometry test works on a line that is not shown and asks
 * for the layout itself, while the tests of visibility and focus need a real window on the screen.
 * The view is attached only halfway through the focus test, so the same line is seen both without
 * an address to fall back on and with one.
 */
#include "app/OvSettings.h"
#include "browser/WBClearButton.h"
#include "browser/WBUrlLineEdit.h"
#include "browser/WBWebView.h"
#include "palettes/OvLineEdit.h"

#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QtTest>

// The address line of a tab: its three parts side by side, the clear button
// that follows the text, and the address that comes back to an emptied line.
class tst_WBUrlLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void partsSideBySide_data();
    void partsSideBySide();
    void clearButtonFollowsTheText();
    void emptiedLineTakesTheViewsAddressBack();
    void readOnlyLineIsStyledReadOnly();
};

void tst_WBUrlLineEdit::initTestCase()
{
    // Test mode comes first, so that the settings are initialised with the redirected standard
    // paths.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_WBUrlLineEdit::partsSideBySide_data()
{
    QTest::addColumn<int>("contentsWidth");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lineRight");
    // The text ends where a square button as wide as the line is high begins: 300 - 24 = 276, and
    // in the next row 500 - 30 = 470.
    QTest::newRow("24 high, 300 wide") << 300 << 24 << 276;
    QTest::newRow("30 high, 500 wide") << 500 << 30 << 470;
}

void tst_WBUrlLineEdit::partsSideBySide()
{
    QFETCH(int, contentsWidth);
    QFETCH(int, height);
    QFETCH(int, lineRight);

    WBUrlLineEdit line;
    QCOMPARE(line.lineEdit()->objectName(), QStringLiteral("ovWebBrowserLineEdit"));
    QVERIFY(qobject_cast<OvLineEdit *>(line.lineEdit()));
    // The line-edit contents lie inside the frame the style draws round them.
    const int frame = line.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &line);
    // The style's frame is added on both sides, so the contents come out at the row's width
    // whatever style the test runs under.
    line.resize(contentsWidth + 2 * frame, height);
    // A hidden widget gets its resize event only when it is shown, so the layout is asked for
    // directly.
    line.updateGeometries();

    QCOMPARE(line.lineEdit()->geometry().left(), 32);
    QCOMPARE(line.lineEdit()->geometry().left() + line.lineEdit()->width(), lineRight);
    // The button is measured from the outer width, not from the contents, and keeps 2 pixels free
    // at the right edge.
    QCOMPARE(line.clearButton()->geometry(), QRect(line.width() - height - 2, 0, height, height));
    // The left part keeps its 32 by 32 size and its offset of -4 in both rows, so it does not
    // follow the height.
    QCOMPARE(line.leftWidget()->geometry(), QRect(0, -4, 32, 32));
}

void tst_WBUrlLineEdit::clearButtonFollowsTheText()
{
    WBUrlLineEdit line;
    line.resize(300, 24);
    line.show();
    // A child counts as visible only while its window is shown, so without this the checks on the
    // button would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&line));
    QVERIFY(!line.clearButton()->isVisible());
    QCOMPARE(line.clearButton()->toolTip(), QStringLiteral("Clear"));

    // The keys go to the outer widget, which must pass them on to the inner line edit.
    QTest::keyClicks(&line, "abc");
    QCOMPARE(line.lineEdit()->text(), QStringLiteral("abc"));
    QVERIFY(line.clearButton()->isVisible());

    QTest::mouseClick(line.clearButton(), Qt::LeftButton);
    QCOMPARE(line.lineEdit()->text(), QString());
    QVERIFY(!line.clearButton()->isVisible());

    // Hidden and shown again while empty: still no button.
    line.hide();
    // Showing the parent also shows the children that were not hidden explicitly, so the button
    // has to stay hidden on its own account while the line edit returns.
    line.show();
    QVERIFY(line.lineEdit()->isVisible());
    QVERIFY(!line.clearButton()->isVisible());
    line.lineEdit()->setText("x");
    line.hide();
    line.show();
    QVERIFY(line.clearButton()->isVisible());
}

void tst_WBUrlLineEdit::emptiedLineTakesTheViewsAddressBack()
{
    QWidget window;
    auto *line = new WBUrlLineEdit(&window);
    // A second widget that can take the focus, so that the address line can lose it.
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    line->resize(300, 24);
    window.show();
    // Widgets gain the focus only in an active window; being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Without a view the line stays empty.
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(line->lineEdit()->text(), QString());

    WBWebView view;
    line->setWebView(&view);
    // The address holds an encoded letter, so its readable form and its encoded form differ and
    // the checks below can tell them apart.
    const QUrl address(QStringLiteral("http://127.0.0.1:9/a%20b?q=%C3%A9"));
    view.loadUrl(address);
    QCOMPARE(line->lineEdit()->text(), address.toString());
    // With the cursor at the start, a long address shows its beginning.
    QCOMPARE(line->lineEdit()->cursorPosition(), 0);

    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    // Clearing the text does not restore the address by itself; that happens when the line loses
    // the focus.
    line->lineEdit()->clear();
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // The text that returns is the encoded form, with %C3%A9, unlike the readable form shown when
    // loading began.
    QCOMPARE(line->lineEdit()->text(), QString::fromUtf8(address.toEncoded()));
}

void tst_WBUrlLineEdit::readOnlyLineIsStyledReadOnly()
{
    WBUrlLineEdit line;
    QStyleOptionFrame option;
    line.initStyleOption(&option);
    QVERIFY(option.state & QStyle::State_Sunken);
    QVERIFY(!(option.state & QStyle::State_ReadOnly));
    QCOMPARE(option.rect, line.contentsRect());
    // The flag is set on the inner line edit, and the option filled for the outer widget has to
    // reflect it.
    line.lineEdit()->setReadOnly(true);
    line.initStyleOption(&option);
    QVERIFY(option.state & QStyle::State_ReadOnly);
}

QTEST_MAIN(tst_WBUrlLineEdit)
#include "tst_WBUrlLineEdit.moc"
