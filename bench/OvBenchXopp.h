#pragma once

// The same ink in a file of Xournal++ (its compressed XML), for the
// benchmarks that time it beside the program on the same strokes.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <zlib.h>

namespace OvBenchXopp {

// A page of the file: its size and strokes in points from its top left
// corner, over a page of a PDF file when one is named (pdfPage counts from 1).
struct Page
{
    QSizeF size;
    QVector<QVector<QPointF>> strokes;
    QString pdf;
    int pdfPage = 0;
};

// The pen's colour and its width in points, the same for every stroke.
inline bool write(const QString &path, const QVector<Page> &pages, const QColor &color, qreal width)
{
    QByteArray xml = "<?xml version=\"1.0\" standalone=\"no\"?>\n<xournal creator=\"bench\" fileversion=\"4\">\n"
                     "<title>bench</title>\n";
    const QByteArray stroke = "<stroke tool=\"pen\" color=\"#" + color.name().mid(1).toLatin1() + "ff\" width=\""
                              + QByteArray::number(width, 'f', 2) + "\">";
    for (const Page &page : pages) {
        xml += "<page width=\"" + QByteArray::number(page.size.width()) + "\" height=\""
               + QByteArray::number(page.size.height()) + "\">";
        if (page.pdf.isEmpty())
            xml += "<background type=\"solid\" color=\"#ffffffff\" style=\"plain\"/>";
        else
            xml += "<background type=\"pdf\" domain=\"absolute\" filename=\"" + QFile::encodeName(page.pdf)
                   + "\" pageno=\"" + QByteArray::number(page.pdfPage) + "\"/>";
        xml += "<layer>";
        for (const QVector<QPointF> &points : page.strokes) {
            xml += stroke;
            for (const QPointF &point : points)
                xml += QByteArray::number(point.x(), 'f', 2) + " " + QByteArray::number(point.y(), 'f', 2) + " ";
            xml += "</stroke>";
        }
        xml += "</layer></page>\n";
    }
    xml += "</xournal>\n";
    gzFile file = gzopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    const bool written = gzwrite(file, xml.constData(), unsigned(xml.size())) == xml.size();
    return gzclose(file) == Z_OK && written;
}

} // namespace OvBenchXopp
