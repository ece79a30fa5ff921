#pragma once

// PDF files written object by object for tests: pages of any size (halves
// of a point too), turned by /Rotate, holding black rectangles, with a
// classic cross-reference table.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSizeF>

namespace OvPdfFixture {

struct Page
{
    // The media box, in points.
    QSizeF size;
    // Black rectangles in points, measured from the page's top left corner
    // as the page stands unturned.
    QList<QRectF> blackRectangles;
    int rotate = 0;
};

inline QByteArray number(qreal value)
{
    return QByteArray::number(value, 'f', 3);
}

// A PDF file of the numbered objects (numbers from 1 on, without gaps),
// the trailer holding the entries given besides /Size.
inline QByteArray fileOfObjects(const QMap<int, QByteArray> &objects, const QByteArray &trailerEntries)
{
    QByteArray file("%PDF-1.4\n");
    QMap<int, int> offsets;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        offsets[it.key()] = file.size();
        file += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const int xref = file.size();
    const int count = objects.lastKey() + 1;
    file += "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
    for (int object = 1; object < count; ++object)
        file += QByteArray::number(offsets.value(object)).rightJustified(10, '0') + " 00000 n \n";
    file += "trailer\n<< /Size " + QByteArray::number(count) + " " + trailerEntries + " >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
    return file;
}

inline QByteArray pdf(const QList<Page> &pages)
{
    QMap<int, QByteArray> objects;
    QByteArray kids;
    for (int index = 0; index < pages.size(); ++index) {
        const Page &page = pages.at(index);
        const int pageObject = 4 + 2 * index;
        QByteArray content = "0 0 0 rg\n";
        for (const QRectF &rectangle : page.blackRectangles)
            content += number(rectangle.x()) + " " + number(page.size.height() - rectangle.bottom()) + " "
                       + number(rectangle.width()) + " " + number(rectangle.height()) + " re f\n";
        objects[pageObject] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.size.width()) + " "
                              + number(page.size.height()) + "] /Rotate " + QByteArray::number(page.rotate)
                              + " /Contents " + QByteArray::number(pageObject + 1) + " 0 R /Resources << >> >>";
        objects[pageObject + 1] = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                                  + "endstream";
        kids += QByteArray::number(pageObject) + " 0 R ";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects[3] = "<< /Producer (test fixture) >>";

    return fileOfObjects(objects, "/Root 1 0 R /Info 3 0 R");
}

inline bool write(const QString &path, const QList<Page> &pages)
{
    QFile file(path);
    const QByteArray bytes = pdf(pages);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace OvPdfFixture
