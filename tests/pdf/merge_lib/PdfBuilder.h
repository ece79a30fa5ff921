#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

// Writes small PDF files by hand, with classic cross-reference sections: a
// first one listing every number up to the highest (free where no object
// was added), then incremental updates with one subsection per object.
class PdfBuilder
{
public:
    explicit PdfBuilder(const QByteArray &header = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
        : mBytes(header)
    {
    }

    // Appends "number generation obj", body and "endobj".
    PdfBuilder &object(int number, const QByteArray &body, int generation = 0)
    {
        mSection[number] = {mBytes.size(), generation};
        mBytes += QByteArray::number(number) + " " + QByteArray::number(generation) + " obj\n" + body + "\nendobj\n";
        return *this;
    }

    // Closes the objects added since the last section with a
    // cross-reference section and a trailer holding /Size, /Root, /Prev
    // (from the second section on) and trailerEntries; returns the
    // section's offset.
    qint64 section(const QByteArray &trailerEntries = QByteArray(), int root = 1)
    {
        const qint64 xref = mBytes.size();
        mBytes += "xref\n";
        if (mPrevious < 0) {
            const int size = mSection.isEmpty() ? 1 : mSection.lastKey() + 1;
            mBytes += "0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
            for (int number = 1; number < size; ++number)
                mBytes += mSection.contains(number) ? entry(mSection[number]) : QByteArray("0000000000 65535 f \n");
        } else {
            for (auto object = mSection.cbegin(); object != mSection.cend(); ++object)
                mBytes += QByteArray::number(object.key()) + " 1\n" + entry(object.value());
        }
        mSize = qMax(mSize, mSection.isEmpty() ? 1 : mSection.lastKey() + 1);
        mBytes += "trailer\n<< /Size " + QByteArray::number(mSize) + " /Root " + QByteArray::number(root) + " 0 R";
        if (mPrevious >= 0)
            mBytes += " /Prev " + QByteArray::number(mPrevious);
        if (!trailerEntries.isEmpty())
            mBytes += " " + trailerEntries;
        mBytes += " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        mPrevious = xref;
        mSection.clear();
        return xref;
    }

    const QByteArray &bytes() const { return mBytes; }

    bool write(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(mBytes) == mBytes.size();
    }

    // A document of pages whose numbers are given in /Kids order, under a
    // page-tree node 2 and the catalog 1; each page's body names its number.
    static PdfBuilder pages(const QList<int> &kids)
    {
        PdfBuilder pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        QByteArray list;
        for (int kid : kids)
            list += QByteArray::number(kid) + " 0 R ";
        pdf.object(2, "<< /Type /Pages /Kids [ " + list + "] /Count " + QByteArray::number(kids.size()) + " >>");
        for (int kid : kids)
            pdf.object(kid, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Name /P" + QByteArray::number(kid)
                                + " >>");
        return pdf;
    }

private:
    struct Entry
    {
        qint64 offset;
        int generation;
    };

    static QByteArray entry(const Entry &e)
    {
        return QByteArray::number(e.offset).rightJustified(10, '0') + " "
               + QByteArray::number(e.generation).rightJustified(5, '0') + " n \n";
    }

    QByteArray mBytes;
    QMap<int, Entry> mSection;
    qint64 mPrevious = -1;
    int mSize = 1;
};
