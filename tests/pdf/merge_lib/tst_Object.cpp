/*
 * Tests how an Object keeps its text and its links to other objects in step. A child is linked
 * with the positions where its number stands in the parent's text; inserting, erasing and
 * renumbering shift these positions, and the tests read the text back to see that the references
 * still fit. Objects are created first and then joined, mainly with link(), which has to run while
 * the text still holds the child's number. Further tests cover cloning, searching, streams kept in
 * the text or in a file, serializing, and the ownership that a Document takes over.
 */
#include "CapturedOutput.h"

#include "pdf/merge_lib/Document.h"
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/Page.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cctype>
#include <functional>
#include <sstream>

using namespace merge_lib;

namespace {

// Positions of the first digit of every "number 0 R" in text.
Object::ReferencePositions referencesTo(const std::string &text, unsigned number)
{
    Object::ReferencePositions positions;
    const std::string reference = std::to_string(number) + " 0 R";
    for (std::size_t p = text.find(reference); p != std::string::npos; p = text.find(reference, p + 1)) {
        // Keeps a number from matching the tail of a longer one. For 5 in "<< /A 15 0 R /B 5 0 R
        // >>" the match at 7 follows a digit and is dropped, and the one at 16 is kept. The cast
        // is needed because isdigit() is undefined for negative values.
        if (p == 0 || !std::isdigit(static_cast<unsigned char>(text[p - 1])))
            positions.push_back(p);
    }
    return positions;
}

// Links parent to child at every reference to the child's number.
void link(Object &parent, Object &child)
{
    // Uses the child's present number, so the link has to be made before that number changes. If
    // the text holds no such reference, the child is still added, with no positions.
    parent.addChild(&child, referencesTo(parent.getObjectContent(), child.getObjectNumber()));
}

std::string exceptionText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &e) {
        return e.what();
    }
    return "no exception";
}

} // namespace

class tst_Object : public QObject
{
    Q_OBJECT

private slots:
    void renumberingRewritesReferencesInPlace_data();
    void renumberingRewritesReferencesInPlace();
    void renumberingATreeDepthFirst();
    void renumberingRefusesAWrongPosition_data();
    void renumberingRefusesAWrongPosition();
    void splicesKeepPositionsInStep();
    void splicesAreBoundsChecked();
    void childrenWithTheSameNumber();
    void getSortedByPositionChildren();
    void duplicateKidThrows();
    void cloningCopiesACycleOnce();
    void cloningKeepsObjectsThatShareANumberApart();
    void findObject();
    void findPatternInObjOrParents();
    void getValueOfKey_data();
    void getValueOfKey();
    void retrieveMaxObjectNumber();
    void streamInContent_data();
    void streamInContent();
    void streamFromTheSourceFile();
    void getHeader();
    void serializeWritesEachObjectOnce();
    void documentOwnsObjectsAndPages();
};

void tst_Object::renumberingRewritesReferencesInPlace_data()
{
    QTest::addColumn<uint>("oldA");
    QTest::addColumn<uint>("newA");
    QTest::addColumn<uint>("newB");
    QTest::addColumn<QByteArray>("expected");
    // How far the reference to B moves: 5 to 123 puts two more digits ahead of it, 12 to 3 takes
    // one away. A longer number for B itself moves nothing, as its first digit stays in place.
    QTest::addColumn<int>("shiftOfB");
    QTest::newRow("5 -> 123, 7 -> 8") << 5u << 123u << 8u << QByteArray("<< /A 123 0 R /B 8 0 R >>") << 2;
    QTest::newRow("12 -> 3 shortens") << 12u << 3u << 7u << QByteArray("<< /A 3 0 R /B 7 0 R >>") << -1;
    QTest::newRow("5 -> 3, 7 -> 12") << 5u << 3u << 12u << QByteArray("<< /A 3 0 R /B 12 0 R >>") << 0;
    QTest::newRow("unchanged") << 5u << 5u << 7u << QByteArray("<< /A 5 0 R /B 7 0 R >>") << 0;
}

void tst_Object::renumberingRewritesReferencesInPlace()
{
    QFETCH(uint, oldA);
    QFETCH(uint, newA);
    QFETCH(uint, newB);
    QFETCH(QByteArray, expected);
    QFETCH(int, shiftOfB);
    Object root(1, 0, "<< /A " + std::to_string(oldA) + " 0 R /B 7 0 R >>");
    Object a(oldA, 0, "(a)");
    Object b(7, 0, "(b)");
    link(root, a);
    link(root, b);
    const std::size_t positionOfB = root.getChildPosition(&b);
    // The children are numbered already; the root's walk then only writes
    // their new numbers into its text.
    a.setObjectNumber(newA);
    b.setObjectNumber(newB);
    unsigned n = 1;
    root.recalculateObjectNumbers(n);
    QCOMPARE(QByteArray::fromStdString(root.getObjectContent()), expected);
    // For a shift of -1 the conversion to unsigned wraps, and the sum wraps back, so 16 correctly
    // becomes 15.
    QCOMPARE(root.getChildPosition(&b), positionOfB + shiftOfB);
    QCOMPARE(a.getOldNumber(), oldA);
}

void tst_Object::renumberingATreeDepthFirst()
{
    // Catalog 1 -> pages 12 -> kids 30 and 9 (/Kids order), each page back
    // to its parent; page 30 -> contents 4, referenced twice.
    Object catalog(1, 0, "<< /Type /Catalog /Pages 12 0 R >>");
    Object pages(12, 0, "<< /Type /Pages /Kids [30 0 R 9 0 R] /Count 2 >>");
    Object first(30, 0, "<< /Type /Page /Parent 12 0 R /Contents [4 0 R 4 0 R] >>");
    Object second(9, 0, "<< /Type /Page /Parent 12 0 R >>");
    Object contents(4, 0, "<< /Length 0 >>");
    link(catalog, pages);
    link(pages, first);
    link(pages, second);
    link(first, pages);
    link(first, contents);
    link(second, pages);

    // n goes in as the first number to give out and comes back as the last one given: five objects
    // from 2 end at 6, not 7.
    unsigned n = 2;
    catalog.recalculateObjectNumbers(n);
    // Pre-order in key order: catalog 2, pages 3, then the kids by number:
    // 9 -> 4, 30 -> 5, and 30's child 4 -> 6.
    QCOMPARE(n, 6u);
    QCOMPARE(catalog.getObjectContent(), std::string("<< /Type /Catalog /Pages 3 0 R >>"));
    QCOMPARE(pages.getObjectContent(), std::string("<< /Type /Pages /Kids [5 0 R 4 0 R] /Count 2 >>"));
    QCOMPARE(first.getObjectContent(), std::string("<< /Type /Page /Parent 3 0 R /Contents [6 0 R 6 0 R] >>"));
    QCOMPARE(second.getObjectContent(), std::string("<< /Type /Page /Parent 3 0 R >>"));
    QCOMPARE(contents.getObjectNumber(), 6u);

    // The marks are cleared: a second save renumbers again.
    n = 10;
    // The catalog takes 10, pages 11, the page that began as 9 takes 12, the one that began as 30
    // takes 13, and contents 14. A mark left over from the first walk would keep an object from
    // being numbered again.
    catalog.recalculateObjectNumbers(n);
    QCOMPARE(pages.getObjectContent(), std::string("<< /Type /Pages /Kids [13 0 R 12 0 R] /Count 2 >>"));
    QCOMPARE(first.getObjectContent(), std::string("<< /Type /Page /Parent 11 0 R /Contents [14 0 R 14 0 R] >>"));
}

void tst_Object::renumberingRefusesAWrongPosition_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("position");
    // The child is number 5 in each row. Position 6 holds a 6, then a 55 of which only the first
    // digit matches; position 7 is the 5 inside 15; and 40 lies past a text of 14 characters.
    QTest::newRow("another number there") << QByteArray("<< /A 6 0 R >>") << 6;
    QTest::newRow("a longer number there") << QByteArray("<< /A 55 0 R >>") << 6;
    QTest::newRow("inside a number") << QByteArray("<< /A 15 0 R >>") << 7;
    QTest::newRow("past the text") << QByteArray("<< /A 5 0 R >>") << 40;
}

void tst_Object::renumberingRefusesAWrongPosition()
{
    QFETCH(QByteArray, content);
    QFETCH(int, position);
    Object root(1, 0, content.toStdString());
    Object child(5, 0, "()");
    root.addChild(&child, {static_cast<std::size_t>(position)});
    unsigned n = 1;
    QCOMPARE(exceptionText([&] { root.recalculateObjectNumbers(n); }), std::string("Wrong reference to object 5 in object 1"));
}

void tst_Object::splicesKeepPositionsInStep()
{
    Object object(1, 0, "<< /A 5 0 R /B 7 0 R >>");
    Object five(5, 0, "()");
    Object seven(7, 0, "()");
    link(object, five);
    link(object, seven);
    // The reference to 5 starts at 6 and the one to 7 at 15. The steps below move the second to
    // 17, back to 15, to 12 and to 15 again, while the first stays at 6.
    const std::size_t p5 = object.getChildPosition(&five);
    const std::size_t p7 = object.getChildPosition(&seven);

    // Text inserted right at a reference goes before it: the reference moves.
    object.insertToContent(p7, "  ");
    QCOMPARE(object.getChildPosition(&seven), p7 + 2);
    QCOMPARE(object.getChildPosition(&five), p5);
    // Erasing up to a reference moves it back onto the erased place.
    object.eraseContent(p7, 2);
    QCOMPARE(object.getChildPosition(&seven), p7);
    // Takes out " /B", characters 11 to 13, which lie between the two references, so only the
    // later one moves.
    object.eraseContent(p5 + 5, 3);
    QCOMPARE(object.getObjectContent(), std::string("<< /A 5 0 R 7 0 R >>"));
    QCOMPARE(object.getChildPosition(&seven), p7 - 3);
    const char bytes[] = "/B ";
    object.insertToContent(p7 - 3, bytes, 3);
    object.appendContent("\n");
    unsigned n = 1;
    // Renumbering refuses a position that does not hold the child's number, so it would throw here
    // if a splice had left one out of step.
    object.recalculateObjectNumbers(n);
    QCOMPARE(object.getObjectContent(), std::string("<< /A 2 0 R /B 3 0 R >>\n"));
}

void tst_Object::splicesAreBoundsChecked()
{
    Object object(3, 0, "<< /A 5 0 R >>");
    Object five(5, 0, "()");
    link(object, five);
    // The text has 14 characters: 10 + 5 reaches one past its end, and 15 is outside even when
    // nothing is to be erased or when text is only inserted.
    QVERIFY_EXCEPTION_THROWN(object.eraseContent(10, 5), Exception);
    QVERIFY_EXCEPTION_THROWN(object.eraseContent(15, 0), Exception);
    QVERIFY_EXCEPTION_THROWN(object.insertToContent(15, "x"), Exception);
    // A linked reference must be unlinked before its text goes.
    QCOMPARE(exceptionText([&] { object.eraseContent(3, 6); }),
             std::string("Erase over a linked reference in object 3"));
    // The second numbers mean different things: here 3 and 9 are bounds around the reference at 6,
    // while for eraseContent() 9 is a length that covers characters 3 to 11.
    object.removeChildrenByBounds(3, 9);
    object.eraseContent(3, 9);
    QCOMPARE(object.getObjectContent(), std::string("<< >>"));
    QVERIFY(object.getChildren().empty());
    // Position 5 is the end of the text and is still allowed, so the insertion appends.
    object.insertToContent(5, "x");
    QCOMPARE(object.getObjectContent(), std::string("<< >>x"));
}

void tst_Object::childrenWithTheSameNumber()
{
    // An overlay object 4 and a base object 4 hung under one parent.
    Object parent(1, 0, "<< /O 4 0 R /B 4 0 R >>");
    Object overlay(4, 0, "(overlay)");
    Object base(4, 0, "(base)");
    // Positions are given by hand, because link() would find both references to 4 for either
    // object.
    parent.addChild(&overlay, {6});
    parent.addChild(&base, {15});
    QCOMPARE(parent.getChildren().size(), std::size_t(2));
    // When a key is taken, the new child goes to another one: the overlay keeps 4 and the base
    // ends up at 5. A key in getChildren() is therefore not always the child's number.
    QCOMPARE(parent.getChildren().at(4).first, &overlay);
    QCOMPARE(parent.getChildren().at(5).first, &base);
    QVERIFY(base.getParents().count(&parent));

    // Each is found as itself, not as whichever holds its number's key.
    QCOMPARE(parent.getChildPosition(&base), std::size_t(15));
    // Removal goes by the object, not by its number, and returns the positions so that the link
    // can be made again.
    QCOMPARE(parent.removeChild(&base), Object::ReferencePositions{15});
    QCOMPARE(parent.getChildren().size(), std::size_t(1));
    QCOMPARE(parent.getChildren().at(4).first, &overlay);
    QVERIFY(parent.removeChild(&base).empty());

    // Renumbering writes both in their places.
    parent.addChild(&base, {15});
    unsigned n = 1;
    parent.recalculateObjectNumbers(n);
    QCOMPARE(parent.getObjectContent(), std::string("<< /O 2 0 R /B 3 0 R >>"));

    // removeFromParents unlinks the child from each parent.
    base.removeFromParents();
    QCOMPARE(parent.getChildren().size(), std::size_t(1));
}

void tst_Object::getSortedByPositionChildren()
{
    const std::string text = "<< /Type /Pages /Kids [9 0 R 4 0 R 7 0 R] /Extra 2 0 R >>";
    Object node(1, 0, text);
    Object nine(9, 0, "<< /Type /Page >>");
    Object four(4, 0, "<< /Type /Page >>");
    Object seven(7, 0, "<< /Type /Page >>");
    Object extra(2, 0, "()");
    for (Object *kid : {&four, &seven, &nine, &extra})
        link(node, *kid);
    const std::size_t kids = text.find("/Kids");
    const std::size_t end = text.find(']');
    // The first result follows the text, the one on the next line follows the numbers. The
    // reference to extra stands behind the closing bracket, so it is left out here and comes last
    // when the whole text is searched.
    QCOMPARE(node.getSortedByPositionChildren(kids, end), (std::vector<Object *>{&nine, &four, &seven}));
    QCOMPARE(node.getChildrenByBounds(kids, end), (std::vector<Object *>{&four, &seven, &nine}));
    QCOMPARE(node.getSortedByPositionChildren(0, text.size()), (std::vector<Object *>{&nine, &four, &seven, &extra}));

    node.removeChildrenByBounds(kids, end);
    QCOMPARE(node.getChildren().size(), std::size_t(1));
}

void tst_Object::duplicateKidThrows()
{
    const std::string text = "<< /Type /Pages /Kids [3 0 R 3 0 R 6 0 R] >>";
    Object node(1, 0, text);
    Object page(3, 0, "<< /Type /Page >>");
    Object other(6, 0, "<< /Type /Page >>");
    link(node, page);
    link(node, other);
    // The same message serves for both faults: a child asked for its position must have exactly
    // one. page has two, and stranger, which is not linked, has none.
    const std::string twice = "Internal error or wrong document (some reference is found twise)";
    QCOMPARE(exceptionText([&] { node.getChildPosition(&page); }), twice);
    QCOMPARE(exceptionText([&] { node.getSortedByPositionChildren(0, text.size()); }), twice);
    Object stranger(8, 0, "()");
    QCOMPARE(exceptionText([&] { node.getChildPosition(&stranger); }), twice);
}

void tst_Object::cloningCopiesACycleOnce()
{
    Object parent(2, 0, "<< /Type /Pages /Kids [3 0 R] >>");
    Object page(3, 0, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>");
    Object contents(5, 0, "<< /Length 3 >>stream\nabcendstream\n");
    contents.setHasStreamInContent();
    link(parent, page);
    link(page, parent);
    link(page, contents);

    std::vector<std::unique_ptr<Object>> copies;
    Object *copy = page.getClone(copies);
    // The copies are ordered by number, 2, 3 and 5, although the clone starts at 3. The returned
    // pointer is the copy of page itself and stays owned by the vector.
    QCOMPARE(copies.size(), std::size_t(3));
    QCOMPARE(copies[0]->getObjectNumber(), 2u);
    QCOMPARE(copies[1].get(), copy);
    QCOMPARE(copies[2]->getObjectNumber(), 5u);
    QVERIFY(copy != &page);
    QCOMPARE(copy->getObjectContent(), page.getObjectContent());

    // Links in the copied graph lead to copies, so the cycle closes on copy and not on page. The
    // reference positions are taken over unchanged, since the text is the same.
    Object *copiedParent = copy->getChildren().at(2).first;
    QCOMPARE(copiedParent, copies[0].get());
    QCOMPARE(copiedParent->getChildren().at(3).first, copy);
    QCOMPARE(copiedParent->getChildren().at(3).second, parent.getChildren().at(3).second);
    std::string data;
    QVERIFY(copies[2]->getStream(data));
    QCOMPARE(data, std::string("abc"));

    // The originals are untouched and a copy renumbers on its own.
    unsigned n = 20;
    copy->recalculateObjectNumbers(n);
    QCOMPARE(copy->getObjectContent(), std::string("<< /Type /Page /Parent 21 0 R /Contents 22 0 R >>"));
    QCOMPARE(copiedParent->getObjectContent(), std::string("<< /Type /Pages /Kids [20 0 R] >>"));
    QCOMPARE(page.getObjectContent(), std::string("<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>"));
    QCOMPARE(page.getObjectNumber(), 3u);
}

void tst_Object::cloningKeepsObjectsThatShareANumberApart()
{
    Object parent(1, 0, "<< /O 4 0 R /B 4 0 R >>");
    Object overlay(4, 0, "(overlay)");
    Object base(4, 0, "(base)");
    parent.addChild(&overlay, {6});
    parent.addChild(&base, {15});
    std::vector<std::unique_ptr<Object>> copies;
    Object *copy = parent.getClone(copies);
    // Three copies and not two: a lookup of copied objects by number would have taken the base for
    // the overlay. The copy also keeps the keys, with the base at 5.
    QCOMPARE(copies.size(), std::size_t(3));
    QCOMPARE(copy->getChildren().size(), std::size_t(2));
    QCOMPARE(copy->getChildren().at(4).first->getObjectContent(), std::string("(overlay)"));
    QCOMPARE(copy->getChildren().at(5).first->getObjectContent(), std::string("(base)"));
}

void tst_Object::findObject()
{
    Object page(3, 0, "<< /Type /Pages /Resources 4 0 R >>");
    Object resources(4, 0, "<< /Font 6 0 R /Parent 3 0 R >>");
    Object font(6, 0, "<< /Type /Font /Page 1 >>");
    link(page, resources);
    link(resources, page);
    link(resources, font);
    Object *found = nullptr;
    std::size_t position = 0;
    // /Pages in the first object is not /Page.
    QVERIFY(page.findObject("/Page", found, position));
    QCOMPARE(found, &font);
    // The position is an offset into the text of the object found, not into that of the object
    // where the search began.
    QCOMPARE(position, font.getObjectContent().find("/Page"));
    QVERIFY(page.findObject("/Font", found, position));
    QCOMPARE(found, &resources);
    QVERIFY(!page.findObject("/Missing", found, position));
    // The marks of the walks are cleared: the same search finds it again.
    QVERIFY(page.findObject("/Type /Font", found, position));
    QCOMPARE(found, &font);
}

void tst_Object::findPatternInObjOrParents()
{
    Object root(1, 0, "<< /Type /Pages /Kids [2 0 R] /Resources << /Font 9 0 R >> /MediaBox [0 0 1 1] >>");
    Object middle(2, 0, "<< /Type /Pages /Parent 1 0 R /Kids [3 0 R] >>");
    Object page(3, 0, "<< /Type /Page /Parent 2 0 R >>");
    link(root, middle);
    link(middle, root);
    link(middle, page);
    link(page, middle);
    // The object's own text is looked at first, then the text of the object behind /Parent, and so
    // on, so /Resources is found two steps up while /Type is found in page itself.
    QCOMPARE(page.findPatternInObjOrParents("/Resources"), &root);
    QCOMPARE(page.findPatternInObjOrParents("/Type"), &page);
    QCOMPARE(page.findPatternInObjOrParents("/CropBox"), nullptr);
    // Without a followable /Parent there is nothing.
    Object orphan(7, 0, "<< /Type /Page /Parent 8 0 R >>");
    // The text names 8 as the parent, but no such child is linked, and a reference in the text
    // alone cannot be followed.
    QCOMPARE(orphan.findPatternInObjOrParents("/Resources"), nullptr);

    // A /Parent chain leading back to its start ends the search.
    Object a(10, 0, "<< /Parent 11 0 R >>");
    Object b(11, 0, "<< /Parent 10 0 R >>");
    link(a, b);
    link(b, a);
    QCOMPARE(a.findPatternInObjOrParents("/MediaBox"), nullptr);
}

void tst_Object::getValueOfKey_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("error");
    // A reference without a linked child, or a value of more words than expected, gives its first
    // word and a message on std::cerr. A key without a value, or a missing key, gives an empty
    // string and no message.
    QTest::newRow("direct") << QByteArray(" /Predictor 12 /Columns 4 ") << QByteArray("/Columns") << QByteArray("4")
                            << QByteArray();
    QTest::newRow("indirect") << QByteArray(" /Columns 7 0 R ") << QByteArray("/Columns") << QByteArray("5")
                              << QByteArray();
    QTest::newRow("indirect, no such child") << QByteArray(" /Columns 8 0 R ") << QByteArray("/Columns")
                                             << QByteArray("8")
                                             << QByteArray("Error::child object with number 8is absent\n");
    QTest::newRow("two words") << QByteArray(" /Columns 4 x ") << QByteArray("/Columns") << QByteArray("4")
                               << QByteArray("Error:undefined word" "x\n");
    QTest::newRow("three words without R") << QByteArray(" /Columns 4 5 6") << QByteArray("/Columns")
                                           << QByteArray("4")
                                           << QByteArray("Error:undefined format of token  4 5 6\n");
    QTest::newRow("no value") << QByteArray(" /Columns /Colors 3") << QByteArray("/Columns") << QByteArray()
                              << QByteArray();
    QTest::newRow("no key") << QByteArray(" /Colors 3") << QByteArray("/Columns") << QByteArray() << QByteArray();
}

void tst_Object::getValueOfKey()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, error);
    // The object serves for its links: "7 0 R" in a row is looked up among them, while the text
    // that is searched is the row's own and not this one.
    Object stream(3, 0, "<< /DecodeParms << /Columns 7 0 R >> >>stream\n");
    Object columns(7, 0, "\n5\n");
    link(stream, columns);
    CapturedOutput errors(std::cerr);
    QCOMPARE(QByteArray::fromStdString(stream.getValueOfKey(parameters.toStdString(), key.toStdString(), 0)), value);
    QCOMPARE(QByteArray::fromStdString(errors.text()), error);
}

void tst_Object::retrieveMaxObjectNumber()
{
    Object a(3, 0, "<< /B 40 0 R >>");
    Object b(40, 0, "<< /C 7 0 R /A 3 0 R >>");
    Object c(7, 0, "()");
    link(a, b);
    link(b, c);
    link(b, a);
    // The value passed in is a lower bound that the walk can only raise: 0 becomes 40, while 100
    // stays as it is, because c is number 7.
    unsigned max = 0;
    a.retrieveMaxObjectNumber(max);
    QCOMPARE(max, 40u);
    max = 100;
    c.retrieveMaxObjectNumber(max);
    QCOMPARE(max, 100u);
    max = 0;
    a.retrieveMaxObjectNumber(max);
    QCOMPARE(max, 40u);
}

void tst_Object::streamInContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("data");
    // The line ending after the stream keyword is skipped, but one before endstream belongs to the
    // data, so abc keeps its line feed.
    QTest::newRow("CR LF") << QByteArray("<< /Length 3 >>stream\r\nabc\nendstream\n") << true << QByteArray("abc\n");
    QTest::newRow("LF") << QByteArray("<< >>stream\nq Q endstream") << true << QByteArray("q Q ");
    QTest::newRow("CR only") << QByteArray("<< >>stream\rxyzendstream") << true << QByteArray("xyz");
    // Both carriage returns and the first line feed are skipped together, which leaves the second
    // line feed as the data.
    QTest::newRow("CR CR LF") << QByteArray("<< >>stream\r\r\n\nendstream") << true << QByteArray("\n");
    QTest::newRow("no endstream") << QByteArray("<< >>stream\nabc") << false << QByteArray();
    QTest::newRow("no stream keyword") << QByteArray("<< /Length 0 >>") << false << QByteArray();
}

void tst_Object::streamInContent()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QFETCH(QByteArray, data);
    Object object(5, 0, content.toStdString());
    std::string out;
    // Until the flag is set the object counts as having no stream, even in the rows whose text
    // holds a complete one.
    QVERIFY(!object.getStream(out));
    object.setHasStreamInContent();
    QVERIFY(object.hasStream());
    QCOMPARE(object.getStream(out), found);
    QCOMPARE(QByteArray::fromStdString(out), data);
}

void tst_Object::streamFromTheSourceFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("base.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text ahead of the data takes 8 + 15 + 8 = 31 bytes, and "hello" covers 31 to 35. The end
    // bound is exclusive, hence the bounds 31 and 36 below.
    file.write("4 0 obj\n<< /Length 5 >>stream\r\nhello\nendstream\nendobj\n");
    file.close();
    const std::string path = QFile::encodeName(file.fileName()).toStdString();
    Object object(4, 0, "<< /Length 5 >>stream\r\n", path, Object::StreamBounds(31, 36), true);
    std::string out;
    QVERIFY(object.getStream(out));
    QCOMPARE(out, std::string("hello"));

    // The start is good and the end is not. Such a stream is refused as a whole instead of being
    // cut to what the file holds.
    Object beyond(4, 0, "<< >>stream\n", path, Object::StreamBounds(31, 4000), true);
    QCOMPARE(exceptionText([&] { beyond.getStream(out); }),
             "Stream of object 4 lies outside the file " + path);
    Object backwards(4, 0, "<< >>stream\n", path, Object::StreamBounds(36, 31), true);
    QVERIFY_EXCEPTION_THROWN(backwards.getStream(out), Exception);
    Object missing(4, 0, "<< >>stream\n", path + ".gone", Object::StreamBounds(0, 1), true);
    QCOMPARE(exceptionText([&] { missing.getStream(out); }), "File " + path + ".gone is absent");
}

void tst_Object::getHeader()
{
    std::string header;
    Object stream(1, 0, "<< /Length 3 /Filter /FlateDecode >>stream\r\n", "", Object::StreamBounds(0, 3), true);
    stream.getHeader(header);
    QCOMPARE(header, std::string("<< /Length 3 /Filter /FlateDecode >>"));
    // Here "stream" is just a word inside a string. The object has no stream, so its whole text is
    // the header, and it replaces what the first call left in the variable.
    Object plain(2, 0, "<< /Note (no stream here) >>");
    plain.getHeader(header);
    QCOMPARE(header, plain.getObjectContent());
}

void tst_Object::serializeWritesEachObjectOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("base.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The four x move the data away from the start of the file, so a read that ignored the start
    // bound would show. Bytes 4 to 9 are "BT ET" and its line feed.
    file.write("xxxxBT ET\n");
    file.close();
    const std::string path = QFile::encodeName(file.fileName()).toStdString();

    Object page(2, 0, "<< /Type /Page /Parent 3 0 R /Contents 4 0 R >>\n");
    Object parent(3, 0, "<< /Type /Pages /Kids [2 0 R] >>\n");
    Object contents(4, 7, "<< /Length 6 >>\nstream\n", path, Object::StreamBounds(4, 10), true);
    Object inContent(5, 0, "<< >>\nstream\nabc\nendstream\n");
    inContent.setHasStreamInContent();
    link(page, parent);
    link(page, contents);
    link(parent, page);
    // The text of contents has no reference to 5, so neither this link nor the next line gives a
    // position. The object is still reached through the link, and it has to be written just once.
    link(contents, inContent);
    contents.addChild(&inContent, {});

    std::ostringstream out;
    Object::ObjectSizes sizes;
    page.serialize(out, sizes);
    // The order is that of the walk: 2, its children 3 and 4 by number, then 5 below 4. For the
    // stream read from the file the endstream line is added, while inContent has it in its text
    // already.
    const std::string expected = "2 0 obj\n<< /Type /Page /Parent 3 0 R /Contents 4 0 R >>\nendobj\n"
                                 "3 0 obj\n<< /Type /Pages /Kids [2 0 R] >>\nendobj\n"
                                 "4 7 obj\n<< /Length 6 >>\nstream\nBT ET\nendstream\nendobj\n"
                                 "5 0 obj\n<< >>\nstream\nabc\nendstream\nendobj\n";
    QCOMPARE(out.str(), expected);
    QCOMPARE(sizes.size(), std::size_t(4));
    std::size_t total = 0;
    // The first value of a pair counts the bytes from the object's number to the line end after
    // endobj, so the values add up to the whole output.
    for (const auto &size : sizes)
        total += size.second.first;
    QCOMPARE(total, expected.size());
    QCOMPARE(sizes.at(2).first, std::string("2 0 obj\n<< /Type /Page /Parent 3 0 R /Contents 4 0 R >>\nendobj\n").size());
    QCOMPARE(sizes.at(4).second, 7u);

    // What sizes holds already is not written again.
    std::ostringstream again;
    // sizes doubles as the record of what has been written, so a new output needs a fresh one.
    page.serialize(again, sizes);
    QVERIFY(again.str().empty());
}

void tst_Object::documentOwnsObjectsAndPages()
{
    Document document("base.pdf");
    QCOMPARE(document.getDocumentName(), std::string("base.pdf"));
    QCOMPARE(document.getRoot(), nullptr);
    QCOMPARE(document.getMaxObjectNumber(), 0u);
    std::vector<std::unique_ptr<Object>> objects;
    objects.push_back(std::make_unique<Object>(1, 0, "<< /Type /Catalog >>"));
    objects.push_back(std::make_unique<Object>(2, 0, "<< /Type /Page >>"));
    // Plain pointers are taken while the vector still owns the objects. They stay valid
    // afterwards, because addObjects() moves the ownership to the document and not the objects
    // themselves.
    Object *catalog = objects[0].get();
    Object *pageObject = objects[1].get();
    document.addObjects(objects);
    QVERIFY(objects.empty());
    document.setRoot(catalog);
    // The page is made with number 1 and found under 1, as pages count from 1; asking for 0 or 2
    // gives a null pointer.
    auto page = std::make_unique<Page>(1);
    page->setPageObject(pageObject);
    document.addPage(std::move(page));
    QCOMPARE(document.getRoot(), catalog);
    QCOMPARE(document.getPage(1)->getPageObject(), pageObject);
    QCOMPARE(document.getPage(1)->getRotation(), 0);
    QCOMPARE(document.getPage(0), nullptr);
    QCOMPARE(document.getPage(2), nullptr);
    unsigned n = 8;
    document.getPage(1)->recalculateObjectNumbers(n);
    QCOMPARE(pageObject->getObjectNumber(), 8u);
}

QTEST_APPLESS_MAIN(tst_Object)
#include "tst_Object.moc"
