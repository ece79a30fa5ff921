/*
 * Checks a Rectangle through its whole path: reading a named box from PDF text, mapping its
 * corners with transformations, printing it, and writing it back into an Object or one of its
 * children. Tables drive the reading and mapping tests, while the update tests build small object
 * trees by hand and compare the complete resulting text, blanks and line breaks included. In those
 * trees the children must be linked before the update, because the update has to keep the linked
 * reference positions in step with the edited text. No state is shared between the tests.
 */
#include "CapturedOutput.h"

#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/Rectangle.h"
#include "pdf/merge_lib/Rotation.h"
#include "pdf/merge_lib/Translation.h"

#include <QtTest>

using namespace merge_lib;

namespace {

// The position of the first digit of each reference "n 0 R" to number in text.
Object::ReferencePositions referencesTo(const std::string &text, unsigned number)
{
    // The positions are offsets into exactly this text, so they fit an Object only while its
    // content is still the same string. The match is plain text: 7 would also be found at the end
    // of "17 0 R", so the numbers used in a test must not be endings of one another.
    Object::ReferencePositions positions;
    const std::string reference = std::to_string(number) + " 0 R";
    for (std::size_t p = text.find(reference); p != std::string::npos; p = text.find(reference, p + 1))
        positions.push_back(p);
    return positions;
}

// Puts the corners in the order of a PDF box array, so that one comparison covers all four.
QList<double> corners(const Rectangle &r)
{
    return {r.x1, r.y1, r.x2, r.y2};
}

} // namespace

// Qt Test calls the private slots itself. A slot whose name ends in _data fills the table for the
// slot without that ending, which then runs once per row.
class tst_Rectangle : public QObject
{
    Q_OBJECT

private slots:
    void readFromContent_data();
    void readFromContent();
    void missingNameIsReported();
    void stringRepresentation();
    void recalculateInternalRectangleCoordinates_data();
    void recalculateInternalRectangleCoordinates();
    void updateRectangleMovesTheAppearanceMatrix();
    void updateRectangleWithoutAppearanceMatrix();
    void updateRectangleInAChildObject();
    void updateRectangleOnABrokenBoxThrows();
};

void tst_Rectangle::readFromContent_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<double>>("expected");
    QTest::newRow("media box") << QByteArray("/MediaBox") << QByteArray("<< /Type /Page /MediaBox [0 0 595.276 841.89] >>")
                               << QList<double>{0, 0, 595.276, 841.89};
    // "/RectX" begins with "/Rect", so a plain text search would stop there and give 1 2 3 4.
    QTest::newRow("name token, not a longer name") << QByteArray("/Rect")
                                                   << QByteArray("<< /RectX [1 2 3 4] /Rect [5 6 7 8] >>")
                                                   << QList<double>{5, 6, 7, 8};
    QTest::newRow("blanks and newlines") << QByteArray("/CropBox") << QByteArray("/CropBox[\n 36 36\n 559 806 ]")
                                         << QList<double>{36, 36, 559, 806};
    // 10 and 20 are kept, x ends the reading, and the 40 behind it is not picked up; the two
    // corners not reached stay 0.
    QTest::newRow("reading stops at a non-number") << QByteArray("/BBox") << QByteArray("/BBox [10 20 x 40]")
                                                   << QList<double>{10, 20, 0, 0};
    // All four numbers are there, yet without the "]" none of them is taken, unlike the row above,
    // where a partial result survives.
    QTest::newRow("no closing bracket") << QByteArray("/BBox") << QByteArray("/BBox [10 20 30 40")
                                        << QList<double>{0, 0, 0, 0};
    // The first "]" stands before the "[", so the two do not enclose a list and the box stays at
    // zero.
    QTest::newRow("closing bracket first") << QByteArray("/BBox") << QByteArray("/BBox ] [10 20 30 40")
                                           << QList<double>{0, 0, 0, 0};
}

void tst_Rectangle::readFromContent()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    QFETCH(QList<double>, expected);
    const Rectangle rectangle(name.toStdString(), content.toStdString());
    QCOMPARE(corners(rectangle), expected);
    // Width and height are signed differences, not absolute sizes: the row with 10 20 0 0 expects
    // -10 and -20.
    QCOMPARE(rectangle.getWidth(), expected[2] - expected[0]);
    QCOMPARE(rectangle.getHeight(), expected[3] - expected[1]);
}

void tst_Rectangle::missingNameIsReported()
{
    // The capture has to exist before the rectangle, because the constructor itself writes the
    // message.
    CapturedOutput errors(std::cerr);
    const Rectangle rectangle("/CropBox", "<< /MediaBox [0 0 100 100] >>");
    QCOMPARE(errors.text(), std::string("Unable to find rectangle name  /CropBox in content\n"));
    // A missing name is no exception; the box is left at zero. The outer parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    QCOMPARE(corners(rectangle), (QList<double>{0, 0, 0, 0}));
}

void tst_Rectangle::stringRepresentation()
{
    const Rectangle box("/MediaBox", "/MediaBox [0 0 595.2755905 841.8897638]");
    // Numbers are written with six significant digits and no trailing zeros: 841.8897638 rounds to
    // 841.890 and appears as 841.89. The argument goes between the numbers, while the blank before
    // "]" and the final newline are fixed.
    QCOMPARE(box.getStringRepresentation(" "), std::string("/MediaBox [0 0 595.276 841.89 ]\n"));
    Rectangle renamed = box;
    renamed.setNewRectangleName("/BBox");
    std::string text = "<<\n";
    // The text is appended, so the "<<" already there must survive, and the new name replaces
    // /MediaBox in the output.
    renamed.appendRectangleToString(text, "\n");
    QCOMPARE(text, std::string("<<\n/BBox [0\n0\n595.276\n841.89 ]\n"));
}

void tst_Rectangle::recalculateInternalRectangleCoordinates_data()
{
    QTest::addColumn<QList<double>>("box");
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<QByteArray>("matrix");
    // Corners are mapped, not re-ordered.
    QTest::newRow("quarter turn") << QList<double>{0, 0, 100, 50} << QList<double>{0, 0, -50, 100}
                                  << QByteArray("[ 0 1 -1 0 0 0 ]\n");
    // The turn maps (x, y) to (-y, x), so (100, 50) becomes (-50, 100), and the shift then adds 10
    // to x, giving (-40, 100). In the opposite order the corner (0, 0) would end at (0, 10)
    // instead of (10, 0), so this row fixes the order.
    QTest::newRow("turn, then shift") << QList<double>{0, 0, 100, 50} << QList<double>{10, 0, -40, 100}
                                      << QByteArray("[ 0 1 -1 0 10 0 ]\n");
}

void tst_Rectangle::recalculateInternalRectangleCoordinates()
{
    QFETCH(QList<double>, box);
    QFETCH(QList<double>, expected);
    QFETCH(QByteArray, matrix);
    Rectangle rectangle("/Rect");
    rectangle.x1 = box[0];
    rectangle.y1 = box[1];
    rectangle.x2 = box[2];
    rectangle.y2 = box[3];
    // The list stores addresses, so both transformations must outlive its use.
    const Translation shift(10, 0);
    const Rotation turn(90);
    TransformationList list;
    // The last of the list acts first: the turn, then the shift.
    if (QByteArray(QTest::currentDataTag()).contains("shift"))
        list.push_back(&shift);
    list.push_back(&turn);
    rectangle.recalculateInternalRectangleCoordinates(list);
    QCOMPARE(corners(rectangle), expected);
    // The same call that maps the corners also leaves the combined matrix in the rectangle, which
    // updateRectangle needs later for the appearance streams.
    QCOMPARE(QByteArray::fromStdString(rectangle.getMatrix().getValue()), matrix);
}

// Turning an annotation must also turn what it draws: the new /Rect goes into the annotation and
// the matrix into both appearance streams, whose /BBox stays as it was.
void tst_Rectangle::updateRectangleMovesTheAppearanceMatrix()
{
    const std::string annotation = "<< /Type /Annot /Subtype /Widget /Rect [0 0 100 50] /AP << /N 7 0 R /D 8 0 R >> "
                                   "/P 3 0 R >>";
    Object annot(12, 0, annotation);
    // The matrix starts as the identity, so the expected result is the turn alone. The other
    // stream writes its array with blanks inside the brackets, so both spellings are covered.
    Object normal(7, 0, "<< /Type /XObject /BBox [0 0 100 50] /Matrix [1 0 0 1 0 0] /Length 4 >>stream\n", "",
                  Object::StreamBounds(0, 4), true);
    Object down(8, 0, "<< /Type /XObject /BBox [0 0 100 50] /Matrix [ 1 0 0 1 0 0 ] >>");
    Object page(3, 0, "<< /Type /Page >>");
    // Links are made while the annotation still has its original text, since the positions are
    // computed from that text.
    annot.addChild(&normal, referencesTo(annotation, 7));
    annot.addChild(&down, referencesTo(annotation, 8));
    annot.addChild(&page, referencesTo(annotation, 3));

    Rectangle rect("/Rect", annotation);
    const Rotation turn(90);
    rect.recalculateInternalRectangleCoordinates({&turn});
    rect.updateRectangle(&annot, " ");

    QCOMPARE(annot.getObjectContent(), std::string("<< /Type /Annot /Subtype /Widget /Rect [0 0 -50 100 ]\n /AP << /N 7 0 R "
                                                   "/D 8 0 R >> /P 3 0 R >>"));
    QCOMPARE(normal.getObjectContent(), std::string("<< /Type /XObject /BBox [0 0 100 50] /Matrix [ 0 1 -1 0 0 0 ]\n "
                                                    "/Length 4 >>stream\n"));
    QCOMPARE(down.getObjectContent(), std::string("<< /Type /XObject /BBox [0 0 100 50] /Matrix [ 0 1 -1 0 0 0 ]\n >>"));
    // The references after the edited box moved with the text.
    unsigned n = 1;
    // The new box text is three characters longer than the old one, so the stored positions behind
    // it must have grown by three. Renumbering writes through those positions: 7, 8 and 3 become
    // 3, 4 and 2, and stale positions would damage the text around them.
    annot.recalculateObjectNumbers(n);
    QCOMPARE(annot.getObjectContent(), std::string("<< /Type /Annot /Subtype /Widget /Rect [0 0 -50 100 ]\n /AP << /N 3 0 R "
                                                   "/D 4 0 R >> /P 2 0 R >>"));
}

void tst_Rectangle::updateRectangleWithoutAppearanceMatrix()
{
    const std::string annotation = "<< /Subtype /Link /Rect [10 10 20 20] /AP << /N 7 0 R >> >>";
    const std::string stream = "<< /BBox [0 0 10 10] /Length 3 >>stream\n";
    Object annot(5, 0, annotation);
    Object normal(7, 0, stream);
    annot.addChild(&normal, referencesTo(annotation, 7));
    Rectangle rect("/Rect", annotation);
    const Translation shift(5, -5);
    // The shift adds 5 to x and takes 5 from y, so 10 10 20 20 becomes 15 5 25 15.
    rect.recalculateInternalRectangleCoordinates({&shift});
    rect.updateRectangle(&annot, " ");
    QCOMPARE(annot.getObjectContent(), std::string("<< /Subtype /Link /Rect [15 5 25 15 ]\n /AP << /N 7 0 R >> >>"));
    // A stream without /Matrix is left alone; none is added to it.
    QCOMPARE(normal.getObjectContent(), stream);
}

void tst_Rectangle::updateRectangleInAChildObject()
{
    // The page holds only a reference; its box stands in the child.
    Object page(4, 0, "<< /Type /Page /Contents 9 0 R >>");
    Object holder(9, 0, "<< /BBox [0 0 1 1] >>");
    page.addChild(&holder, referencesTo(page.getObjectContent(), 9));
    // Built from a name alone, the box starts at zero, so setting x2 and y2 is enough.
    Rectangle box("/BBox");
    box.x2 = 612;
    box.y2 = 792;
    box.updateRectangle(&page, " ");
    QCOMPARE(holder.getObjectContent(), std::string("<< /BBox [0 0 612 792 ]\n >>"));
    QCOMPARE(page.getObjectContent(), std::string("<< /Type /Page /Contents 9 0 R >>"));

    // Without the name anywhere in the tree nothing changes.
    Rectangle crop("/CropBox");
    crop.updateRectangle(&page, " ");
    QCOMPARE(holder.getObjectContent(), std::string("<< /BBox [0 0 612 792 ]\n >>"));
}

void tst_Rectangle::updateRectangleOnABrokenBoxThrows()
{
    Object page(3, 0, "<< /Type /Page >>");
    // Without its "]" the box cannot be cut out.
    Object open(6, 0, "<< /Rect [10 10 20 20 >>");
    const Rectangle rect("/Rect");
    // The end of the old box is unknown here, so the update must refuse instead of guessing how
    // much text to replace.
    QVERIFY_EXCEPTION_THROWN(rect.updateRectangle(&open, " "), Exception);
    // The box would swallow a linked reference.
    Object swallowing(7, 0, "<< /Rect [10 10 20 20 /P 3 0 R ] >>");
    swallowing.addChild(&page, referencesTo(swallowing.getObjectContent(), 3));
    QVERIFY_EXCEPTION_THROWN(rect.updateRectangle(&swallowing, " "), Exception);
    // The refusal comes before any edit, so the content is unchanged after the exception.
    QCOMPARE(swallowing.getObjectContent(), std::string("<< /Rect [10 10 20 20 /P 3 0 R ] >>"));
}

// No application object is created, since these tests need no event loop.
QTEST_APPLESS_MAIN(tst_Rectangle)
#include "tst_Rectangle.moc"
