/*
 * Builds a multipart form of two text fields and a file, checks the raw bytes of the body and then
 * has Python take it apart again. Each row supplies another file payload, including one that
 * contains the boundary asked for.
 */
#include <QtTest>

#include "ImportExportFixture.h"
#include "importexport/OvMultipartForm.h"

using namespace OvImportExportTest;


class tst_OvMultipartForm : public QObject
{
    Q_OBJECT

private slots:
    void partsReadBack_data();
    void partsReadBack();

private:
    QTemporaryDir mTemp;
};

void tst_OvMultipartForm::partsReadBack_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("boundaryKept");
    // Must equal the boundary in partsReadBack, or the second row's payload would no longer
    // collide with it.
    const QByteArray boundary = "---VjjLygTckxQgsapwviOBRXhU69IdkQdtSP";
    // The length is given because the payload contains a zero byte, at which a plain C string
    // would end.
    QTest::newRow("binary payload") << QByteArray("PK\x03\x04\x00\xff\r\n--\r\n", 12) << true;
    // With the boundary unchanged, a reader would take this payload's middle for the end of the
    // form and lose "after".
    QTest::newRow("payload holding the boundary") << QByteArray("before\r\n--" + boundary + "--\r\nafter") << false;
    QTest::newRow("empty payload") << QByteArray() << true;
}

void tst_OvMultipartForm::partsReadBack()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, boundaryKept);
    const QByteArray boundary = "---VjjLygTckxQgsapwviOBRXhU69IdkQdtSP";
    OvMultipartForm form(boundary);
    form.addField(QStringLiteral("title"), QString::fromUtf8("Ułamki: połówki"));
    form.addField(QStringLiteral("description"), QStringLiteral("For year 5"));
    form.setFile(QStringLiteral("file"), QStringLiteral("0f.ovw"), payload);
    const QByteArray body = form.body();

    QCOMPARE(form.boundary() == boundary, boundaryKept);
    // Asked for only after the file is set, as the payload may force another boundary. A
    // replacement still begins with the one asked for.
    QVERIFY(form.boundary().startsWith(boundary));
    QCOMPARE(form.contentType(), "multipart/form-data; boundary=" + form.boundary());
    QVERIFY(body.startsWith("--" + form.boundary() + "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n"));
    // This closing line holds the fourth and last boundary: three parts open with one each.
    QVERIFY(body.endsWith("\r\n--" + form.boundary() + "--\r\n"));
    // The boundary stands only where parts begin and end.
    QCOMPARE(body.count(form.boundary()), 4);

    // Each part is an array of name, file name and content. The content is in base64, since JSON
    // strings can't hold arbitrary bytes.
    const QJsonArray parts = pythonMultipartParts(form.contentType(), body, mTemp.path());
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0).toArray().at(0).toString(), QStringLiteral("title"));
    QCOMPARE(QByteArray::fromBase64(parts.at(0).toArray().at(2).toString().toLatin1()),
             QString::fromUtf8("Ułamki: połówki").toUtf8());
    QCOMPARE(parts.at(1).toArray().at(0).toString(), QStringLiteral("description"));
    QCOMPARE(parts.at(2).toArray().at(0).toString(), QStringLiteral("file"));
    QCOMPARE(parts.at(2).toArray().at(1).toString(), QStringLiteral("0f.ovw"));
    QCOMPARE(QByteArray::fromBase64(parts.at(2).toArray().at(2).toString().toLatin1()), payload);
}

QTEST_GUILESS_MAIN(tst_OvMultipartForm)
#include "tst_OvMultipartForm.moc"
