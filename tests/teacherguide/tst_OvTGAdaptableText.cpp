/*
 * Checks the text field used by the guide's entries: which text counts as entered, what an
 * insertion leaves in it, when the length limit acts, how the height follows the text, and that
 * stored text is shown as mere characters. Most tests drive a field that stands alone; only the
 * height test puts one into a tree. Stored text that names a picture is tried with an OpenedPipe
 * as the picture, which notices if anything opens it for reading.
 */
#include "OpenedPipe.h"

#include "teacherguide/OvTGAdaptableText.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

namespace {

// Reaches the protected insertion, as a paste or a drop does.
class Field : public OvTGAdaptableText
{
public:
    using OvTGAdaptableText::OvTGAdaptableText;
    using OvTGAdaptableText::insertFromMimeData;
};

} // namespace

// Each test builds its own field, so nothing carries over from one to the next.
class tst_OvTGAdaptableText : public QObject
{
    Q_OBJECT

private slots:
    void placeholderIsNeverEnteredText_data();
    void placeholderIsNeverEnteredText();
    void focusLeavesAndEntersThePlaceholder();
    void lengthLimitCutsAtTheNextKeyRelease();
    void insertsPlainTextOnly_data();
    void insertsPlainTextOnly();
    void heightFollowsTheText();
    void storedTextReadsBackAsTyped_data();
    void storedTextReadsBackAsTyped();
    void storedTextIsDrawnInTheFieldsColour();
};

void tst_OvTGAdaptableText::placeholderIsNeverEnteredText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entered");
    QTest::newRow("nothing typed") << QString() << QString();
    // The comparison with the placeholder is exact, including the spaces the field appends to it.
    // With them the text counts as nothing entered; the same words without them, as in the next
    // row, are the user's own.
    QTest::newRow("the placeholder itself") << "Type task here ...     " << QString();
    QTest::newRow("the placeholder without its spaces") << "Type task here ..." << "Type task here ...";
    QTest::newRow("a task") << "Read page 4" << "Read page 4";
}

void tst_OvTGAdaptableText::placeholderIsNeverEnteredText()
{
    QFETCH(QString, typed);
    QFETCH(QString, entered);
    OvTGAdaptableText field;
    field.setPlaceholder("Type task here ...");
    QCOMPARE(field.toPlainText(), QString("Type task here ...     "));
    QCOMPARE(field.enteredText(), QString());
    // A null string leaves the field as setPlaceholder() made it, which differs from setting an
    // empty text.
    if (!typed.isNull())
        field.setPlainText(typed);
    QCOMPARE(field.enteredText(), entered);
}

void tst_OvTGAdaptableText::focusLeavesAndEntersThePlaceholder()
{
    OvTGAdaptableText field;
    field.setPlaceholder("Type title here...");
    // True plays the arrival of the focus, which empties the field and turns the colour black;
    // false plays its loss, which brings the placeholder back in light grey because nothing was
    // typed.
    field.updatePlaceholderOnFocus(true);
    QCOMPARE(field.toPlainText(), QString());
    QCOMPARE(field.textColor(), QColor(Qt::black));
    field.updatePlaceholderOnFocus(false);
    QCOMPARE(field.toPlainText(), field.placeholder());
    QCOMPARE(field.textColor(), QColor(Qt::lightGray));
    // With a text in the field, losing the focus must not put the placeholder over it.
    field.loadText("Kept");
    field.updatePlaceholderOnFocus(false);
    QCOMPARE(field.enteredText(), QString("Kept"));
    field.clearToPlaceholder();
    QCOMPARE(field.enteredText(), QString());
    field.showReadOnlyText("Shown");
    QVERIFY(field.isReadOnly());
    // Loading a text to edit also lifts the read-only state that showReadOnlyText() set.
    field.loadText("Edited");
    QVERIFY(!field.isReadOnly());
}

void tst_OvTGAdaptableText::lengthLimitCutsAtTheNextKeyRelease()
{
    Field field;
    field.setLengthLimit(1000);
    QMimeData paste;
    paste.setText(QString(1500, QLatin1Char('a')));
    // The insertion itself ignores the limit: all 1500 characters stay until a key is released,
    // which cuts the text to its first 1000.
    field.insertFromMimeData(&paste);
    QCOMPARE(field.toPlainText().size(), 1500);
    QTest::keyRelease(&field, Qt::Key_A);
    QCOMPARE(field.toPlainText().size(), 1000);
    // The cursor ends up behind the last character kept.
    QCOMPARE(field.textCursor().position(), 1000);

    // Without a limit set, the same paste survives the key release whole.
    Field unlimited;
    unlimited.insertFromMimeData(&paste);
    QTest::keyRelease(&unlimited, Qt::Key_A);
    QCOMPARE(unlimited.toPlainText().size(), 1500);
}

void tst_OvTGAdaptableText::insertsPlainTextOnly_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("HTML with the same text")
        << "<html><head><title>T</title></head><body><b>Bold</b> words</body></html>" << "Bold words"
        << QList<QUrl>() << "Bold words";
    QTest::newRow("HTML alone") << "<body><i>Only</i> HTML</body>" << QString() << QList<QUrl>() << "Only HTML";
    // Where both are offered, the plain text wins over the HTML; the HTML is reduced to its
    // characters only when it comes alone.
    QTest::newRow("HTML and another text") << "<body>One</body>" << "Two" << QList<QUrl>() << "Two";
    QTest::newRow("two URLs: the last wins")
        << QString() << QString() << QList<QUrl>{QUrl("http://a.example/"), QUrl("http://b.example/")}
        << "http://b.example/";
    QTest::newRow("nothing") << QString() << QString() << QList<QUrl>() << QString();
}

void tst_OvTGAdaptableText::insertsPlainTextOnly()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, inserted);
    Field field;
    QMimeData data;
    // A format is set only when the row has something for it, since even an empty text would be
    // offered as a format.
    if (!html.isEmpty())
        data.setHtml(html);
    if (!text.isEmpty())
        data.setText(text);
    if (!urls.isEmpty())
        data.setUrls(urls);
    field.insertFromMimeData(&data);
    QCOMPARE(field.toPlainText(), inserted);
    QVERIFY(!field.toHtml().contains("<b>") && !field.toHtml().contains("font-weight:600"));
}

void tst_OvTGAdaptableText::heightFollowsTheText()
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto *row = new QTreeWidgetItem(&tree);
    auto *field = new OvTGAdaptableText(row);
    // The field sits in a shown tree, so that its height is worked out for a real column width.
    tree.setItemWidget(row, 0, field);
    tree.resize(300, 400);
    tree.show();
    field->loadText("one line");
    const int one = field->height();
    field->loadText("one line\nand a second\nand a third");
    const int three = field->height();
    // The second text has two lines more than the first; asking for more than one line of growth
    // leaves room for margins and rounding.
    QVERIFY2(three > one + field->fontMetrics().height(), qPrintable(QString("%1 %2").arg(one).arg(three)));
    // Equal limits mean a fixed height, which the tree's layout can neither squeeze nor stretch.
    QCOMPARE(field->minimumHeight(), field->maximumHeight());
    QVERIFY(field->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
    QVERIFY(row->isExpanded());
    QVERIFY(!row->isDisabled());
}

void tst_OvTGAdaptableText::storedTextReadsBackAsTyped_data()
{
    QTest::addColumn<QString>("text");
    // PIPE stands for a named pipe: opened as a picture, it would hold the field.
    QTest::newRow("bold") << "<b>Test</b> x";
    QTest::newRow("a picture by URL") << "<b>x</b><img src=\"file://PIPE\">";
    QTest::newRow("a picture by path") << "<img src=PIPE><p>and a paragraph</p>";
    // Entities must come back as typed: "&lt;" stays four characters and does not turn into "<".
    QTest::newRow("entities") << "&lt;b&gt; &amp; <br/>";
}

void tst_OvTGAdaptableText::storedTextReadsBackAsTyped()
{
    QFETCH(QString, text);
    QTemporaryDir folder;
    const QString pipePath = folder.filePath("picture.png");
    // Declared after the folder and so destroyed before it: the watcher has stopped and the pipe
    // is gone when the folder is removed.
    const OpenedPipe pipe(pipePath);
    QVERIFY(pipe.isMade());
    // The folder's path is known only now, so the data rows carry a mark in its place.
    text.replace("PIPE", pipePath);

    OvTGAdaptableText field;
    field.setPlaceholder("Type title here ...");
    field.resize(300, 100);
    field.show();
    field.loadText(text);
    QCOMPARE(field.enteredText(), text);
    field.showReadOnlyText(text);
    QCOMPARE(field.toPlainText(), text);
    QVERIFY(field.isReadOnly());
    // Paints the field, so that a picture fetched only for drawing would be noticed too.
    field.grab();
    // Nothing but characters: no picture, no bold.
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of characters with one format, so this walk meets every format in
        // the text.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QVERIFY(!it.fragment().charFormat().isImageFormat());
            QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Normal));
        }
    }
    // Checked last, after both ways of showing the text and the painting had their chance to open
    // the pipe.
    QVERIFY(!pipe.wasOpened());
}

void tst_OvTGAdaptableText::storedTextIsDrawnInTheFieldsColour()
{
    OvTGAdaptableText field;
    field.setPlaceholder("Type title here ...");
    // Starts from the grey placeholder, whose colour could otherwise cling to the text loaded
    // next.
    field.clearToPlaceholder();
    QCOMPARE(field.textColor(), QColor(Qt::lightGray));
    field.loadText("Rivers of Europe");
    QTextCursor cursor(field.document());
    cursor.movePosition(QTextCursor::End);
    // At the end of the text, charFormat() is the format of the last character. Without a
    // foreground brush of its own, that character is drawn in the field's palette colour.
    QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    field.clearToPlaceholder();
    field.showReadOnlyText("Shown");
    cursor = QTextCursor(field.document());
    cursor.movePosition(QTextCursor::End);
    QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

QTEST_MAIN(tst_OvTGAdaptableText)
#include "tst_OvTGAdaptableText.moc"
