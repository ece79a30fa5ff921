/*
 * Checks the matrix behind the PDF transformation classes through its six entries, its two text
 * forms and its effect on a point. A table of rotations, scalings and translations runs through
 * one slot that compares getMatrix() with expected numbers; the other slots build their own
 * objects for composition, snapping to zero, cloning and number formatting. The slots share
 * nothing but the process-wide locale, which the last one swaps and puts back.
 */
#include "pdf/merge_lib/Rotation.h"
#include "pdf/merge_lib/Scaling.h"
#include "pdf/merge_lib/TransformationMatrix.h"
#include "pdf/merge_lib/Translation.h"

#include <QtTest>

#include <locale>

using namespace merge_lib;

// Lets QTest carry the pointer type in a data column; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::shared_ptr<merge_lib::Transformation>)

namespace {

// Writes 12.5 as 12,5 in streams that take up a locale holding this facet.
struct CommaDecimals : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

// Gives the entries in the order of the PDF cm operator, where x' = a·x + c·y + e and y' = b·x +
// d·y + f.
QList<double> entries(const TransformationMatrix &m)
{
    return {m.a(), m.b(), m.c(), m.d(), m.e(), m.f()};
}

} // namespace

class tst_TransformationMatrix : public QObject
{
    Q_OBJECT

private slots:
    void transformationMatrices_data();
    void transformationMatrices();
    void getCMTAndGetValue();
    void addAppliesThisFirst();
    void setParametersSnapsToZero();
    void cloneKeepsClassAndParameters();
    void textFormsIgnoreTheGlobalLocale();
};

void tst_TransformationMatrix::transformationMatrices_data()
{
    QTest::addColumn<std::shared_ptr<Transformation>>("transformation");
    QTest::addColumn<QList<double>>("matrix");
    // The quarter turns have exact zeros, not 6e-17.
    QTest::newRow("Rotation(90)") << std::shared_ptr<Transformation>(new Rotation(90))
                                  << QList<double>{0, 1, -1, 0, 0, 0};
    QTest::newRow("Rotation(180)") << std::shared_ptr<Transformation>(new Rotation(180))
                                   << QList<double>{-1, 0, 0, -1, 0, 0};
    QTest::newRow("Rotation(270)") << std::shared_ptr<Transformation>(new Rotation(270))
                                   << QList<double>{0, -1, 1, 0, 0, 0};
    QTest::newRow("Rotation(0)") << std::shared_ptr<Transformation>(new Rotation(0))
                                 << QList<double>{1, 0, 0, 1, 0, 0};
    QTest::newRow("Scaling(0.5)") << std::shared_ptr<Transformation>(new Scaling(0.5))
                                  << QList<double>{0.5, 0, 0, 0.5, 0, 0};
    QTest::newRow("Translation(12.5, -3)") << std::shared_ptr<Transformation>(new Translation(12.5, -3))
                                           << QList<double>{1, 0, 0, 1, 12.5, -3};
}

void tst_TransformationMatrix::transformationMatrices()
{
    QFETCH(std::shared_ptr<Transformation>, transformation);
    QFETCH(QList<double>, matrix);
    const QList<double> actual = entries(transformation->getMatrix());
    // Negative zero compares equal to zero here, so a stray sign passes this line and is caught
    // only by the text check below.
    QCOMPARE(actual, matrix);
    // Exact zeros print without a sign.
    QVERIFY(!QByteArray::fromStdString(transformation->getMatrix().getCMT()).contains("-0.000000"));
}

void tst_TransformationMatrix::getCMTAndGetValue()
{
    const Translation translation(12.5, 0);
    // getCMT() writes six fixed decimals and the operator, while getValue() writes the shortest
    // form of each number in brackets.
    QCOMPARE(translation.getMatrix().getCMT(), std::string("1.000000 0.000000 0.000000 1.000000 12.500000 0.000000 cm\n"));
    QCOMPARE(translation.getMatrix().getValue(), std::string("[ 1 0 0 1 12.5 0 ]\n"));
    const TransformationMatrix identity;
    QCOMPARE(identity.getCMT(), std::string("1.000000 0.000000 0.000000 1.000000 0.000000 0.000000 cm\n"));
    QCOMPARE(Rotation(90).getMatrix().getValue(), std::string("[ 0 1 -1 0 0 0 ]\n"));
}

void tst_TransformationMatrix::addAppliesThisFirst()
{
    // Shift right by 10, then turn a quarter: (0, 0) lands at (0, 10).
    TransformationMatrix matrix = Translation(10, 0).getMatrix();
    // The product gives f = 10·1 + 0·0 + 0 = 10. In the opposite order the turn would leave the
    // origin alone and the shift would end at (10, 0).
    matrix.add(Rotation(90).getMatrix());
    double x = 0;
    double y = 0;
    matrix.recalculateCoordinates(x, y);
    QCOMPARE(x, 0.0);
    QCOMPARE(y, 10.0);
    QCOMPARE(entries(matrix), (QList<double>{0, 1, -1, 0, 0, 10}));

    // Each entry of the product is snapped: cos²+sin² noise leaves no 1e-17.
    TransformationMatrix turns = Rotation(30).getMatrix();
    turns.add(Rotation(60).getMatrix());
    // Here a is cos 30·cos 60 − sin 30·sin 60, two products of about 0.433. QCOMPARE's tolerance
    // for doubles is relative, so against 0.0 nothing but zero passes.
    QCOMPARE(turns.a(), 0.0);
    QCOMPARE(turns.d(), 0.0);
}

void tst_TransformationMatrix::setParametersSnapsToZero()
{
    TransformationMatrix matrix;
    // The limit for snapping lies between 5e-11, which becomes 0, and 1e-9, which is kept; the
    // sign plays no part.
    matrix.setParameters(1e-11, 2, -5e-11, 3, 1e-9, -1e-12);
    QCOMPARE(entries(matrix), (QList<double>{0, 2, 0, 3, 1e-9, 0}));
}

void tst_TransformationMatrix::cloneKeepsClassAndParameters()
{
    const Rotation rotation(270);
    const std::unique_ptr<Transformation> copy = rotation.clone();
    const auto *copiedRotation = dynamic_cast<const Rotation *>(copy.get());
    QVERIFY(copiedRotation);
    QCOMPARE(copiedRotation->getAngle(), 270.0);
    QCOMPARE(entries(copy->getMatrix()), entries(rotation.getMatrix()));

    // The temporary is gone after this statement, so the clone must stand on its own.
    const std::unique_ptr<Transformation> scaling = Scaling(0.25).clone();
    QVERIFY(dynamic_cast<const Scaling *>(scaling.get()));
    QCOMPARE(static_cast<const Scaling &>(*scaling).getScale(), 0.25);

    const std::unique_ptr<Transformation> translation = Translation(-4, 7).clone();
    QVERIFY(dynamic_cast<const Translation *>(translation.get()));
    QCOMPARE(static_cast<const Translation &>(*translation).getTx(), -4.0);
    QCOMPARE(static_cast<const Translation &>(*translation).getTy(), 7.0);
}

void tst_TransformationMatrix::textFormsIgnoreTheGlobalLocale()
{
    // The locale owns the facet and deletes it. A locale built this way has no name, so C
    // functions such as printf keep their decimal point and only C++ streams change.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const Translation translation(12.5, 0);
    const std::string cmt = translation.getMatrix().getCMT();
    const std::string value = translation.getMatrix().getValue();
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the comma in force.
    std::locale::global(previous);
    QCOMPARE(cmt, std::string("1.000000 0.000000 0.000000 1.000000 12.500000 0.000000 cm\n"));
    QCOMPARE(value, std::string("[ 1 0 0 1 12.5 0 ]\n"));
}

QTEST_APPLESS_MAIN(tst_TransformationMatrix)
#include "tst_TransformationMatrix.moc"
