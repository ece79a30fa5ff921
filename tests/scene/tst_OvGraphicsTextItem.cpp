/*
 * Exercises the text item of a scene through its public calls and through synthetic mouse, key and
 * clipboard events. QtTest builds a fresh temporary folder, document, scene and item before each
 * test or data row, so a test may leave the item in whatever state it likes. State outside those
 * objects lives in the shared test environment, which is reset first, and tests that put stack
 * objects or flags into its board mind when these are taken back. Picture tests compare three
 * places: the HTML text, the files under the document folder and the resources held by the
 * QTextDocument. Table tests work through the text cursor, which must stand in a cell before an
 * operation is called.
 */
#include "OvInkTestSupport.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "scene/OvGraphicsTextItemUndoCommand.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUndoStack>
#include <QtTest>

using Widths = QVector<qreal>;
// Lets a list of widths serve as a column type in the data table of columnOperations().
Q_DECLARE_METATYPE(Widths)

static int placeholderPixels(const QImage &image)
{
    // Counts exact matches only. Antialiased glyph edges blend with the background and are left
    // out, so the result says whether grey text is there, not how much of it.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == QColor(127, 127, 127))
                ++count;
        }
    }
    return count;
}

static QVector<qreal> tableWidths(QTextTable *table)
{
    // Columns with a fixed or variable width are skipped, so the list is shorter than the table
    // when a column has no percentage. Callers compare the size first to notice that.
    QVector<qreal> widths;
    for (const QTextLength &length : table->format().columnWidthConstraints()) {
        if (length.type() == QTextLength::PercentageLength)
            widths.append(length.rawValue());
    }
    return widths;
}

// QtTest finds its tests among the private slots: initTestCase() runs once, init() and cleanup()
// run around each test and each data row, and a slot ending in _data fills the table for its
// namesake.
class tst_OvGraphicsTextItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typeAndData();
    void placeholderOnlyInControlView();
    void sizeNeverBelowOneLine();
    void insertTable();
    void columnOperations_data();
    void columnOperations();
    void rowOperations();
    void textUndoLevels();
    void undoAfterItemDeleted();
    void widgetPasteRewrite();
    void widgetPasteThroughClipboard();
    void otherPasteIsPlainText();
    void copyLeavesSourceView();
    void copyHasItsOwnAction_data();
    void copyHasItsOwnAction();
    void insertImage();
    void multiClicks();
    void aPressShowsTheKeyboardWhenWanted_data();
    void aPressShowsTheKeyboardWhenWanted();
    void playToolBypassesEditing();
    void presentationSkipsDelegate();
    void alignment_data();
    void alignment();
    void backgroundColor();
    void copiedPicturesStayInTheDocument();
    void picturesNeverComeFromTheWorkingFolder_data();
    void picturesNeverComeFromTheWorkingFolder();

private:
    // The helpers stand outside the slots section, otherwise QtTest would take them for tests.
    void press(const QPointF &pos);
    void placeCursorInCell(int row, int column);

    // Made once for the whole run and reset by init(), unlike the members below, which are new for
    // each test.
    OvTestEnvironment *mEnvironment = nullptr;
    // Root folder of the document; pictures that a test brings in are expected in its "images"
    // subfolder.
    QTemporaryDir *mFolder = nullptr;
    OvDocumentProxy *mDocument = nullptr;
    OvGraphicsScene *mScene = nullptr;
    OvGraphicsTextItem *mItem = nullptr;
};

void tst_OvGraphicsTextItem::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsTextItem::init()
{
    // The reset comes before the new objects are built, so they start from a clean board, tool and
    // undo stack rather than from what the previous test left.
    mEnvironment->reset();
    mFolder = new QTemporaryDir;
    mDocument = new OvDocumentProxy(mFolder->path());
    mScene = new OvGraphicsScene(mDocument, false);
    mItem = new OvGraphicsTextItem;
    mScene->addItem(mItem, true);
}

void tst_OvGraphicsTextItem::cleanup()
{
    // The document goes before the folder it was opened on, so the folder still exists while the
    // document is torn down.
    delete mDocument;
    delete mFolder;
    mItem = nullptr;
}

void tst_OvGraphicsTextItem::placeCursorInCell(int row, int column)
{
    // Walks the text blocks until one lies inside a table, because a new cursor starts at position
    // 0, which may be ordinary text. The first table found wins, and the given row and column must
    // exist in it.
    QTextCursor cursor(mItem->document());
    QTextTable *table = nullptr;
    for (QTextBlock block = mItem->document()->begin(); block.isValid() && !table; block = block.next()) {
        cursor.setPosition(block.position());
        table = cursor.currentTable();
    }
    QVERIFY(table);
    // The item gets its cursor back explicitly: textCursor() returns a copy, and the table
    // operations go by the item's own cursor.
    mItem->setTextCursor(table->cellAt(row, column).firstCursorPosition());
}

void tst_OvGraphicsTextItem::typeAndData()
{
    // 65543 is QGraphicsItem::UserType (65536) plus 7. The next line asks again through the base
    // class, as code holding a plain item pointer would.
    QCOMPARE(mItem->type(), 65543);
    QCOMPARE(static_cast<OvGraphicsItem *>(mItem)->type(), 65543);
    QCOMPARE(mItem->data(OvGraphicsItemData::LayerTypeKey).toInt(), -1000);
    QCOMPARE(mItem->data(OvGraphicsItemData::ZLayerScopeKey).toInt(), 2);
    QCOMPARE(mItem->data(OvGraphicsItemData::EditableKey).toBool(), true);
    // The identifier is kept twice, as a member and as text in the item data, and both must agree.
    QCOMPARE(mItem->data(OvGraphicsItemData::UuidKey).toString(), mItem->uuid().toString());
    QVERIFY(qobject_cast<OvGraphicsTextItemDelegate *>(mItem->delegate()));
    QCOMPARE(OvGraphicsItem::delegateOf(mItem), mItem->delegate());
    // 19 is 1 + 2 + 16: selectable by mouse, selectable by keyboard and editable, which Qt calls
    // TextEditorInteraction.
    QCOMPARE(int(mItem->textInteractionFlags()), 19);
    QCOMPARE(mItem->delegate()->isRotatable(), true);
    QCOMPARE(mItem->delegate()->isFlippable(), false);
    QCOMPARE(mItem->placeholder(), QString("<Type Text Here>"));
}

void tst_OvGraphicsTextItem::placeholderOnlyInControlView()
{
    // Large bold strokes have a solid interior, which gives placeholderPixels() pixels of the pure
    // grey. A small font might consist of blended edges alone.
    QFont big = mItem->font();
    big.setPointSize(36);
    big.setBold(true);
    mItem->setFont(big);
    mItem->resize(600, 200);

    // The board's own views: the interactive control view and the display
    // view, frameless as the board makes them.
    QGraphicsView control;
    QGraphicsView display;
    // Registering the views tells the item which of them is the control view; the scene itself is
    // the same for both.
    mEnvironment->board.control = &control;
    mEnvironment->board.display = &display;
    for (QGraphicsView *view : {&control, &display}) {
        view->setFrameStyle(QFrame::NoFrame);
        view->setScene(mScene);
        // All views look at the same area, so a missing placeholder means it was not painted and
        // not that it lay out of sight.
        view->setSceneRect(mItem->sceneBoundingRect());
        view->resize(700, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    // A plain view of the page is no control view either.
    QGraphicsView other(mScene);
    other.setSceneRect(mItem->sceneBoundingRect());
    other.resize(700, 300);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    QVERIFY2(placeholderPixels(control.viewport()->grab().toImage()) > 0, "no grey placeholder on the control view");
    QCOMPARE(placeholderPixels(display.viewport()->grab().toImage()), 0);
    QCOMPARE(placeholderPixels(other.viewport()->grab().toImage()), 0);

    // Rendering the scene into an image involves no view at all, as happens for exports or
    // thumbnails. The placeholder must stay out of such pictures too.
    QImage picture(700, 300, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    mScene->render(&painter, QRectF(), mItem->sceneBoundingRect());
    painter.end();
    QCOMPARE(placeholderPixels(picture), 0);

    // Selection hides the placeholder even though the text is still empty. The item is deselected
    // again before it gets its "x", so the last check depends on the text alone.
    mItem->setSelected(true);
    QCOMPARE(placeholderPixels(control.viewport()->grab().toImage()), 0);
    mItem->setSelected(false);
    mItem->setPlainText("x");
    QCOMPARE(placeholderPixels(control.viewport()->grab().toImage()), 0);
    for (QGraphicsView *view : {&control, &display})
        view->setScene(nullptr);
    // The views live on this function's stack, so the board must not keep their addresses after it
    // returns.
    mEnvironment->board.control = nullptr;
    mEnvironment->board.display = nullptr;
}

void tst_OvGraphicsTextItem::sizeNeverBelowOneLine()
{
    // The lower limit depends on the content. An empty item must still have room for its
    // placeholder, while an item with text may shrink further.
    const QFontMetricsF metrics(mItem->font());
    mItem->resize(1, 1);
    QVERIFY(mItem->size().width() >= metrics.horizontalAdvance(mItem->placeholder()));
    // One line of text plus the document margin above and below it.
    QVERIFY(mItem->size().height() >= metrics.height() + 2 * mItem->document()->documentMargin());
    QCOMPARE(mItem->boundingRect(), QRectF(QPointF(0, 0), mItem->size()));

    mItem->setPlainText("ab");
    mItem->resize(1, 1);
    // With "ab" the placeholder no longer counts and the width may fall below it, but not below
    // the height of one line.
    QVERIFY(mItem->size().width() < metrics.horizontalAdvance(mItem->placeholder()));
    QVERIFY(mItem->size().width() >= metrics.height());
}

void tst_OvGraphicsTextItem::insertTable()
{
    // Three columns share 100 %, so each gets 33.33; currentColumnWidth() reports the column of
    // the cursor, which rounds to 33.
    mItem->insertTable(2, 3);
    placeCursorInCell(0, 0);
    QTextTable *table = mItem->textCursor().currentTable();
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    const QVector<qreal> widths = tableWidths(table);
    QCOMPARE(widths.size(), 3);
    for (qreal width : widths)
        QVERIFY(qAbs(width - 100.0 / 3) < 1e-9);
    QCOMPARE(qRound(mItem->currentColumnWidth()), 33);
}

void tst_OvGraphicsTextItem::columnOperations_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Widths>("expected");
    // The fixtures carry explicit percentages so that the expected results can be worked out from
    // them.
    const QString two = "<table width=\"100%\"><tr><td width=\"50%\">a</td><td width=\"50%\">b</td></tr></table>";
    const QString three = "<table width=\"100%\"><tr><td width=\"25%\">a</td><td width=\"25%\">b</td>"
                          "<td width=\"50%\">c</td></tr></table>";
    const QString bare = "<table><tr><td>a</td><td>b</td></tr></table>";
    const QString one = "<table width=\"100%\"><tr><td width=\"100%\">a</td></tr></table>";
    const qreal third = 100.0 / 3;
    // The table starts full at 100 %, so a third column has to take its share from the other two:
    // 50/50 becomes 33.33 three times.
    QTest::newRow("insert after the first of 50/50") << two << 0 << "insertAfter" << Widths{third, third, third};
    QTest::newRow("insert before the second of 50/50") << two << 1 << "insertBefore" << Widths{third, third, third};
    // The remaining 25 and 50 are scaled by 100/75 to 33.33 and 66.67, which keeps their ratio of
    // 1 to 2 and fills the table again.
    QTest::newRow("delete the first of 25/25/50") << three << 0 << "delete" << Widths{third, 2 * third};
    // The other column takes what is left: 100 - 80 = 20.
    QTest::newRow("80 on the first of 50/50") << two << 0 << "width80" << Widths{80, 20};
    QTest::newRow("distribute 25/25/50") << three << 2 << "distribute" << Widths{third, third, third};
    // A pasted table without width constraints gets one share per column first.
    QTest::newRow("insert into a table without widths") << bare << 0 << "insertAfter" << Widths{third, third, third};
    // No other column can take up the remaining 20, so the widths add up to 80 only.
    QTest::newRow("80 on a single 100 % column") << one << 0 << "width80" << Widths{80};
    // An empty list stands for "no table left" in columnOperations().
    QTest::newRow("delete the only column") << one << 0 << "delete" << Widths();
}

void tst_OvGraphicsTextItem::columnOperations()
{
    QFETCH(QString, html);
    QFETCH(int, column);
    QFETCH(QString, operation);
    QFETCH(Widths, expected);
    mItem->setHtml(html);
    // The cursor picks the column; none of the operations takes a column number.
    placeCursorInCell(0, column);
    if (operation == "insertAfter")
        mItem->insertColumn(true);
    else if (operation == "insertBefore")
        mItem->insertColumn(false);
    else if (operation == "delete")
        mItem->deleteColumn();
    else if (operation == "width80")
        mItem->setColumnWidth(80);
    else if (operation == "distribute")
        mItem->distributeColumns();

    // The table is searched for anew instead of using placeCursorInCell(), because that helper
    // fails without a table, and here a missing table can be the right outcome.
    QTextTable *table = nullptr;
    QTextCursor cursor(mItem->document());
    for (QTextBlock block = mItem->document()->begin(); block.isValid() && !table; block = block.next()) {
        cursor.setPosition(block.position());
        table = cursor.currentTable();
    }
    if (expected.isEmpty()) {
        QVERIFY2(!table, "deleting the last column leaves no table");
        return;
    }
    QVERIFY(table);
    QCOMPARE(table->columns(), expected.size());
    QCOMPARE(table->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    const QVector<qreal> widths = tableWidths(table);
    // Equal sizes also prove that every column carries a percentage, since tableWidths() leaves
    // out the others.
    QCOMPARE(widths.size(), expected.size());
    for (int i = 0; i < widths.size(); ++i)
        QVERIFY2(qAbs(widths.at(i) - expected.at(i)) < 0.01,
                 qPrintable(QString("column %1: %2 instead of %3").arg(i).arg(widths.at(i)).arg(expected.at(i))));
}

void tst_OvGraphicsTextItem::rowOperations()
{
    // Rows go 2, 3, 4 and back to 3: one added after the last row, one before the first, then one
    // removed. The cursor must still be in the table after each step, as its table is read from
    // there.
    mItem->insertTable(2, 2);
    placeCursorInCell(1, 0);
    mItem->insertRow(true);
    QTextTable *table = mItem->textCursor().currentTable();
    QCOMPARE(table->rows(), 3);
    placeCursorInCell(0, 1);
    mItem->insertRow(false);
    QCOMPARE(mItem->textCursor().currentTable()->rows(), 4);
    mItem->deleteRow();
    QCOMPARE(mItem->textCursor().currentTable()->rows(), 3);

    // Outside a table nothing happens.
    mItem->setPlainText("plain");
    mItem->insertRow(true);
    mItem->insertColumn(true);
    mItem->deleteColumn();
    mItem->setColumnWidth(10);
    QCOMPARE(mItem->toPlainText(), QString("plain"));
    // -1 tells the caller that the cursor is in no table; a real percentage is never negative.
    QCOMPARE(mItem->currentColumnWidth(), qreal(-1));
}

void tst_OvGraphicsTextItem::textUndoLevels()
{
    QUndoStack stack;
    // The item only announces that a text change can be undone; the receiver builds the command.
    // Passing the stack as context object ends the connection when the stack goes, before the
    // captured reference becomes invalid.
    connect(mItem, &OvGraphicsTextItem::textUndoCommandAdded, &stack,
            [&stack](OvGraphicsTextItem *item) { stack.push(new OvGraphicsTextItemUndoCommand(item)); });
    QTextCursor cursor = mItem->textCursor();
    cursor.insertText("first");
    // QUndoStack::push() calls redo() at once, while the text is already in the document. The next
    // check therefore also shows that this first redo does not insert "first" a second time.
    QCOMPARE(stack.count(), 1);
    QCOMPARE(mItem->toPlainText(), QString("first"));
    QCOMPARE(static_cast<const OvAbstractUndoCommand *>(stack.command(0))->getType(), 4);
    stack.undo();
    QCOMPARE(mItem->toPlainText(), QString());
    stack.redo();
    QCOMPARE(mItem->toPlainText(), QString("first"));
}

void tst_OvGraphicsTextItem::undoAfterItemDeleted()
{
    // This item belongs to no scene, so the test owns it and can delete it while its command is
    // still on the stack.
    auto *item = new OvGraphicsTextItem;
    QUndoStack stack;
    connect(item, &OvGraphicsTextItem::textUndoCommandAdded, &stack,
            [&stack](OvGraphicsTextItem *textItem) { stack.push(new OvGraphicsTextItemUndoCommand(textItem)); });
    item->textCursor().insertText("gone");
    QCOMPARE(stack.count(), 1);
    delete item;
    // There is nothing to compare afterwards: the test passes if both calls return although the
    // command's item is gone.
    stack.undo();
    stack.redo();
}

// A fixture as the rich-text widget copies it, with one real picture and
// one file that is no picture.
static QString widgetHtml(const QString &picture, const QString &secret)
{
    // Each element covers one rewriting case: alignment with a width, alignment alone, a style
    // without alignment, a background to drop and two image sources. Both paths go in with one
    // arg() call, which replaces them in a single pass, so a percent sign in the first path cannot
    // be taken for a marker.
    return QString("<html><body><table style=\"x\"><tr>"
                   "<td style=\"width: 50%; text-align: center;\">cell</td></tr></table>"
                   "<p style=\"text-align: right;\">para</p><p style=\"color: red;\">plain</p>"
                   "<span style=\"background-color: #ff0000; color: blue\">span</span>"
                   "<ol style=\"text-align: left;\"><li style=\"text-align: center;\">item</li></ol>"
                   "<img src=\"%1\"><img src=\"%2\"></body></html>")
        .arg(picture, secret);
}

void tst_OvGraphicsTextItem::widgetPasteRewrite()
{
    // The source folder is separate from the document folder, so a file found in the latter must
    // have been copied there.
    QTemporaryDir source;
    const QString picture = source.filePath("picture.png");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    const QString secret = source.filePath("secret.txt");
    QFile secretFile(secret);
    QVERIFY(secretFile.open(QIODevice::WriteOnly));
    secretFile.write("do not copy me\n");
    secretFile.close();

    QString html = widgetHtml(picture, secret);
    QTextDocument document;
    // The HTML is rewritten in place, pictures are copied below the given folder and their data is
    // registered with the document; the checks below look at all three.
    OvGraphicsTextItem::rewritePastedWidgetHtml(&document, html, mFolder->path());

    QVERIFY2(html.contains("<table width=\"100%\" border=\"1\" style="), qPrintable(html));
    // Alignment and width move from the style into attributes, alignment first. The pieces are
    // joined with two blanks between them, and the comparison is exact.
    QVERIFY2(html.contains("<td align=\"center\"  width=\"50%\" style="), qPrintable(html));
    QVERIFY2(html.contains("<p align=\"right\" style="), qPrintable(html));
    // A paragraph without text-align passes through unchanged.
    QVERIFY2(html.contains("<p style=\"color: red;\">"), qPrintable(html));
    QVERIFY2(html.contains("<ol align=\"left\" style="), qPrintable(html));
    QVERIFY2(html.contains("<li align=\"center\" style="), qPrintable(html));
    // The background declaration and its semicolon become as many blanks.
    QVERIFY2(html.contains(QString("<span style=\"") + QString(26, ' ') + " color: blue\">"), qPrintable(html));

    const QStringList copied = QDir(mFolder->filePath("images")).entryList(QDir::Files);
    QCOMPARE(copied.size(), 1);
    // The copy gets a new name, a UUID in braces of which 36 characters are digits and dashes, so
    // pictures with equal names do not collide.
    QVERIFY2(QRegularExpression("^\\{[0-9a-f-]{36}\\}\\.png$").match(copied.first()).hasMatch(),
             qPrintable(copied.first()));
    QVERIFY(html.contains("src=\"images/" + copied.first() + "\""));
    QVERIFY(!html.contains(picture));
    // The file that is no picture is neither copied nor renamed.
    QVERIFY(html.contains("src=\"" + secret + "\""));
    QCOMPARE(QImage(mFolder->filePath("images/" + copied.first())).size(), QSize(4, 3));
    // What reached the document is a picture, as an outside tool sees it.
    const QString file = QStandardPaths::findExecutable("file");
    QVERIFY2(!file.isEmpty(), "the tool \"file\" is needed (package file)");
    QProcess probe;
    probe.start(file, {"--brief", "--mime-type", mFolder->filePath("images/" + copied.first())});
    QVERIFY(probe.waitForFinished());
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QString("image/png"));
    // The resource is stored under the same relative address the HTML now uses, so layout finds
    // the picture by that name.
    QVERIFY(!document.resource(QTextDocument::ImageResource, QUrl("images/" + copied.first())).isNull());
}

void tst_OvGraphicsTextItem::widgetPasteThroughClipboard()
{
    QTemporaryDir source;
    const QString picture = source.filePath("p.png");
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(picture));
    auto *data = new QMimeData;
    data->setHtml("<table><tr><td>A</td><td>B</td></tr></table><p><b>bold</b><img src=\"" + picture + "\"></p>");
    // This extra format is what separates this paste from the one in otherPasteIsPlainText(): with
    // it, tables, bold text and pictures survive.
    data->setData("text/copySource", "file:///x/Revez Urariri.wgt/index.html");
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);

    mItem->setFocus();
    // The key event goes to the scene, which hands it to its focus item; without focus the paste
    // would not reach the text.
    mScene->setFocusItem(mItem);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(mScene, &paste);

    const QString html = mItem->toHtml();
    QVERIFY2(html.contains("<table"), qPrintable(html));
    // The number toHtml() writes for bold depends on the Qt version, so either one passes.
    QVERIFY2(html.contains("font-weight:600") || html.contains("font-weight:700"), qPrintable(html));
    QCOMPARE(QDir(mFolder->filePath("images")).entryList(QDir::Files).size(), 1);
    // Pasting also replaces the clipboard content, after which the source marker is gone.
    QVERIFY(!QApplication::clipboard()->mimeData()->hasFormat("text/copySource"));
}

void tst_OvGraphicsTextItem::otherPasteIsPlainText()
{
    auto *data = new QMimeData;
    // Only HTML is offered, with no separate plain text, so the "x" must come out of the markup.
    data->setHtml("<b>x</b>");
    QApplication::clipboard()->setMimeData(data);
    mItem->setFocus();
    mScene->setFocusItem(mItem);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(mScene, &paste);
    QCOMPARE(mItem->toPlainText(), QString("x"));
    QTextCursor cursor(mItem->document());
    // charFormat() describes the character before the cursor, so position 1 gives the format of
    // the "x".
    cursor.setPosition(1);
    QVERIFY(cursor.charFormat().fontWeight() != QFont::Bold);
}

void tst_OvGraphicsTextItem::copyLeavesSourceView()
{
    mItem->setHtml("<p><b>strong</b> words</p>");
    mItem->setBackgroundColor(Qt::yellow);
    auto *delegate = qobject_cast<OvGraphicsTextItemDelegate *>(mItem->delegate());
    // Switches the item to showing its HTML source. Copying in that state must first return to the
    // rendered view, or the copy would hold the tags as text.
    delegate->alternHtmlMode();
    QVERIFY(mItem->isHtmlMode());
    // The copy is in no scene, so the smart pointer is its only owner.
    std::unique_ptr<OvGraphicsTextItem> copy(static_cast<OvGraphicsTextItem *>(mItem->deepCopy()));
    QVERIFY(!mItem->isHtmlMode());
    QCOMPARE(copy->toPlainText(), QString("strong words"));
    // Content, colour and flags are carried over, but the identifier is new, so the two items can
    // be told apart.
    QVERIFY(copy->uuid() != mItem->uuid());
    QCOMPARE(copy->backgroundColor(), QColor(Qt::yellow));
    QVERIFY(copy->flags() & QGraphicsItem::ItemIsMovable);
    QCOMPARE(copy->data(OvGraphicsItemData::EditableKey).toBool(), true);
}

void tst_OvGraphicsTextItem::copyHasItsOwnAction_data()
{
    // The enum value travels as an int, a type the data table knows without registration.
    QTest::addColumn<int>("linkType");
    QTest::newRow("go to a page") << int(OvGraphicsItemAction::MoveToPage);
    QTest::newRow("open a web page") << int(OvGraphicsItemAction::LinkToWebPage);
}

void tst_OvGraphicsTextItem::copyHasItsOwnAction()
{
    QFETCH(int, linkType);
    OvGraphicsItemAction *action = nullptr;
    if (linkType == OvGraphicsItemAction::MoveToPage)
        action = new OvGraphicsItemMoveToPageAction(2, 5);
    else
        action = new OvGraphicsItemLinkToWebPageAction("http://example.org");
    mItem->delegate()->setAction(action);
    std::unique_ptr<OvGraphicsTextItem> copy(static_cast<OvGraphicsTextItem *>(mItem->deepCopy()));
    OvGraphicsItemAction *copied = copy->delegate()->action();
    QVERIFY(copied);
    // The two delegates must not share one action object, yet both actions must save to the same
    // content.
    QVERIFY(copied != action);
    QCOMPARE(copied->save(), action->save());
}

void tst_OvGraphicsTextItem::insertImage()
{
    QTemporaryDir source;
    // The upper-case suffix is deliberate: the copy in the document folder must end in lower-case
    // ".png".
    const QString picture = source.filePath("drop.PNG");
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(picture, "PNG"));
    // The call names no folder, yet the file lands in the document's folder, so the item has to
    // reach it through its scene.
    mItem->insertImage(picture);
    const QStringList copied = QDir(mFolder->filePath("images")).entryList(QDir::Files);
    QCOMPARE(copied.size(), 1);
    QVERIFY(copied.first().endsWith(".png"));
    QVERIFY(mItem->toHtml().contains("images/" + copied.first()));
}

void tst_OvGraphicsTextItem::press(const QPointF &pos)
{
    // Sends one press and release straight to the item, without a view or hit testing, so the
    // position must be given in both item and scene coordinates. No double-click event is ever
    // sent; repeated calls in quick succession are what the item has to count.
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setPos(pos);
    event.setScenePos(mItem->mapToScene(pos));
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    mScene->sendEvent(mItem, &event);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setPos(pos);
    release.setScenePos(mItem->mapToScene(pos));
    release.setButton(Qt::LeftButton);
    mScene->sendEvent(mItem, &release);
}

void tst_OvGraphicsTextItem::multiClicks()
{
    mItem->setPlainText("one two three");
    mItem->resize(400, 50);
    mItem->activateTextEditor(false);
    // 13 is 1 + 4 + 8: selectable by mouse plus links by mouse and keyboard, but not editable. The
    // first press below raises it to 31, all five flags together.
    QCOMPARE(int(mItem->textInteractionFlags()), 13);
    // Aims just behind the "t" of "two", at half the height of the first line. The width of 400
    // set above leaves room for the text on one line.
    const QPointF onTwo(mItem->document()->documentLayout()->blockBoundingRect(mItem->document()->begin()).left() +
                            QFontMetricsF(mItem->font()).horizontalAdvance("one t") + mItem->document()->documentMargin(),
                        QFontMetricsF(mItem->font()).height() / 2 + mItem->document()->documentMargin());
    press(onTwo);
    QVERIFY(mItem->isTextEditorActive());
    QCOMPARE(int(mItem->textInteractionFlags()), 31);
    QVERIFY(mItem->isSelected());
    QVERIFY(!mItem->textCursor().hasSelection());
    press(onTwo);
    // The second press selects the word under it and the third the whole text of the line.
    QCOMPARE(mItem->textCursor().selectedText(), QString("two"));
    press(onTwo);
    QCOMPARE(mItem->textCursor().selectedText(), QString("one two three"));
    // A fourth quick press is a single click again.
    press(onTwo);
    QVERIFY(!mItem->textCursor().hasSelection());
}

void tst_OvGraphicsTextItem::aPressShowsTheKeyboardWhenWanted_data()
{
    QTest::addColumn<bool>("autoShow");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("triggered");
    // Three conditions must hold together: the setting is on, the keyboard is hidden and the item
    // is editable. Each further row breaks exactly one of them.
    QTest::newRow("wanted") << true << false << true << true;
    QTest::newRow("shown already") << true << true << true << false;
    QTest::newRow("not wanted") << false << false << true << false;
    QTest::newRow("not editable") << true << false << false << false;
}

void tst_OvGraphicsTextItem::aPressShowsTheKeyboardWhenWanted()
{
    QFETCH(bool, autoShow);
    QFETCH(bool, shown);
    QFETCH(bool, editable);
    QFETCH(bool, triggered);
    OvSettings::settings()->appAutoShowKeyboard->set(autoShow);
    QAction keyboard;
    keyboard.setCheckable(true);
    QSignalSpy triggers(&keyboard, &QAction::triggered);
    mEnvironment->board.keyboardAction = &keyboard;
    mEnvironment->board.keyboardActive = shown;
    mItem->setPlainText("typed on the board");
    mItem->resize(400, 50);
    mItem->setData(OvGraphicsItemData::EditableKey, editable);
    press(QPointF(10, 10));
    // Switched off before the comparison, because a failing QCOMPARE leaves the function at once
    // and the setting would stay on for later tests.
    OvSettings::settings()->appAutoShowKeyboard->set(false);
    QCOMPARE(triggers.size(), triggered ? 1 : 0);
}

void tst_OvGraphicsTextItem::playToolBypassesEditing()
{
    mItem->setPlainText("one two");
    mItem->resize(400, 50);
    mItem->activateTextEditor(false);
    OvTestEnvironment::setTool(0, OvStylusTool::Play);
    // With another tool two quick presses would open the editor and select a word, as
    // multiClicks() shows. Here they must leave editor, selection and focus alone.
    press(QPointF(10, 10));
    press(QPointF(10, 10));
    QVERIFY(!mItem->isTextEditorActive());
    QVERIFY(!mItem->isSelected());
    QVERIFY(!mItem->textCursor().hasSelection());
    QVERIFY(!mItem->hasFocus());

    // The press starts the undo step of the move that follows it.
    mItem->setPos(30, 40);
    press(QPointF(10, 10));
    mItem->setPos(120, 90);
    mItem->delegate()->commitUndoStep();
    QCOMPARE(mEnvironment->stack.count(), 1);
    mEnvironment->stack.undo();
    QCOMPARE(mItem->pos(), QPointF(30, 40));
}

void tst_OvGraphicsTextItem::presentationSkipsDelegate()
{
    mItem->setPlainText("one two");
    mItem->resize(400, 50);
    // The application in presentation mode.
    mEnvironment->board.presentation = true;
    press(QPointF(10, 10));
    press(QPointF(10, 10));
    // Reset ahead of the checks, since a failing one returns immediately.
    mEnvironment->board.presentation = false;
    QVERIFY(!mItem->isSelected());
    QVERIFY(!mItem->delegate()->toolBarItem()->isVisible());
    // Clicks still count on an editable item.
    QCOMPARE(mItem->textCursor().selectedText(), QString("one"));
}

void tst_OvGraphicsTextItem::alignment_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("expected");
    // The numbers are Qt::Alignment values: left is 1, right is 2, and centre is 132, which is
    // horizontal centre (4) plus vertical centre (128).
    QTest::newRow("left") << 0 << 1;
    QTest::newRow("centre") << 1 << 132;
    QTest::newRow("right") << 2 << 2;
}

void tst_OvGraphicsTextItem::alignment()
{
    QFETCH(int, which);
    QFETCH(int, expected);
    mItem->setPlainText("text");
    if (which == 0)
        mItem->setAlignmentToLeft();
    else if (which == 1)
        mItem->setAlignmentToCenter();
    else
        mItem->setAlignmentToRight();
    QCOMPARE(int(mItem->document()->begin().blockFormat().alignment()), expected);
}

void tst_OvGraphicsTextItem::backgroundColor()
{
    mItem->setPlainText("box");
    // Outside a table the colour belongs to the item as a whole; with the cursor in a cell it goes
    // to that cell.
    mItem->setBackgroundColor(Qt::cyan);
    QCOMPARE(mItem->backgroundColor(), QColor(Qt::cyan));

    mItem->setPlainText(QString());
    // Returns the item's own colour to transparent, so the check after colouring a cell can tell
    // whether the cell's red leaked into the item.
    mItem->setBackgroundColor(Qt::transparent);
    mItem->insertTable(2, 2);
    placeCursorInCell(1, 1);
    mItem->setBackgroundColor(Qt::red);
    QTextTable *table = mItem->textCursor().currentTable();
    QCOMPARE(table->cellAt(1, 1).format().background().color(), QColor(Qt::red));
    QCOMPARE(table->cellAt(0, 0).format().background().style(), Qt::NoBrush);
    QCOMPARE(mItem->backgroundColor(), QColor(Qt::transparent));

    QTextCursor cells = table->cellAt(0, 0).firstCursorPosition();
    // KeepAnchor stretches a selection from cell (0, 0) to (0, 1). Both cells must turn blue,
    // while (1, 1), outside the selection, keeps its red.
    cells.setPosition(table->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    mItem->setTextCursor(cells);
    mItem->setBackgroundColor(Qt::blue);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(Qt::blue));
    QCOMPARE(table->cellAt(0, 1).format().background().color(), QColor(Qt::blue));
    QCOMPARE(table->cellAt(1, 1).format().background().color(), QColor(Qt::red));
}

void tst_OvGraphicsTextItem::copiedPicturesStayInTheDocument()
{
    QTemporaryDir outside;
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(QDir().mkpath(mFolder->filePath("images")));
    QVERIFY(image.save(mFolder->filePath("images/in.png")));
    QVERIFY(image.save(outside.filePath("out.png")));
    // Builds a relative path that climbs out of the document folder to a picture that does exist,
    // so an empty resource means the path was refused and not that the file was missing.
    const QString escape = QDir(mFolder->path()).relativeFilePath(outside.filePath("out.png"));
    QVERIFY(escape.startsWith(".."));

    QString html = "<img src=\"images/in.png\"><img src=\"" + escape + "\">";
    QTextDocument document;
    OvGraphicsTextItem::importImages(&document, html, true, mFolder->path());
    QCOMPARE(document.resource(QTextDocument::ImageResource, QUrl("images/in.png")).value<QImage>().size(),
             QSize(3, 3));
    QVERIFY(document.resource(QTextDocument::ImageResource, QUrl(escape)).isNull());
}

void tst_OvGraphicsTextItem::picturesNeverComeFromTheWorkingFolder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("way");
    // The toolkit opens a file of the picture's own name, relative to the
    // working folder, whenever the text's document gives it no picture.
    QTest::newRow("data: that is no picture, on the page") << "data:image/png;base64,AAAA" << "page";
    QTest::newRow("data: of text, on the page") << "data:text/plain,hello" << "page";
    QTest::newRow("data:, copied") << "data:image/png;base64,AAAA" << "copy";
    QTest::newRow("data:, pasted") << "data:image/png;base64,AAAA" << "paste";
    QTest::newRow("missing picture of the document, copied") << "images/gone.png" << "copy";
}

void tst_OvGraphicsTextItem::picturesNeverComeFromTheWorkingFolder()
{
    QFETCH(QString, source);
    QFETCH(QString, way);
    // A red picture in the working folder under the name the text gives.
    QTemporaryDir working;
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The sources contain a slash, so the part before it, such as "data:image", has to exist as a
    // folder before the red picture can be saved under that name.
    QVERIFY(QDir(working.path()).mkpath(QFileInfo(source).path()));
    // The format is named explicitly because a name such as "plain,hello" has no suffix to derive
    // it from.
    QVERIFY(red.save(working.filePath(source), "PNG"));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    // Goes back to the old working folder even when a check returns early. Being declared after
    // the temporary folder, it runs before that folder is removed.
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    QString html = "<p>before <img src=\"" + source + "\" width=\"40\" height=\"40\"> after</p>";
    std::unique_ptr<OvGraphicsTextItem> copy;
    QTextDocument *shown = mItem->document();
    if (way == "page") {
        mItem->setResourceFolder(mFolder->path());
        mItem->setHtml(html);
    } else if (way == "copy") {
        mItem->setHtml(html);
        copy.reset(static_cast<OvGraphicsTextItem *>(mItem->deepCopy()));
        shown = copy->document();
    } else {
        const QString pasted = html;
        OvGraphicsTextItem::importImages(mItem->document(), html, false, mFolder->path());
        // importImages() may rewrite its text, so the original was kept for comparison. A source
        // it cannot import must leave the text unchanged and must not even create the "images"
        // folder.
        QCOMPARE(html, pasted);
        QVERIFY(!QFileInfo::exists(mFolder->filePath("images")));
        mItem->setHtml(html);
    }

    QImage drawn(400, 200, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    // Drawing is what makes the layout ask for the picture, so the test has to paint and not just
    // inspect the HTML. The copy is declared outside the branches so that its document is still
    // alive here.
    shown->drawContents(&painter);
    painter.end();
    int redPixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            redPixels += drawn.pixel(x, y) == qRgb(255, 0, 0);
    }
    // The background is white and the text is not red, so a single red pixel would mean the file
    // was opened; the full picture would give up to 40 x 40 = 1600.
    QCOMPARE(redPixels, 0);
}

// Supplies main() with an application object, which the views and the clipboard need. The class is
// declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(tst_OvGraphicsTextItem)
#include "tst_OvGraphicsTextItem.moc"
