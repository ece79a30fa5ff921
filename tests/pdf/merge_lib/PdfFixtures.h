#pragma once

#include "pdf/merge_lib/Document.h"
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/Object.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

// The files the parser and writer tests read, made at test time by the
// toolkit's PDF writer and by qpdf, and the outside tools that judge them.
class PdfFixtures
{
public:
    static std::string local(const QString &path) { return QFile::encodeName(path).toStdString(); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Runs an outside tool; an empty result when it ran and exited with 0
    // (or with one of allowedCodes), else why not. Its output goes to out.
    static QString run(const QString &program, const QString &package, const QStringList &arguments,
                       QByteArray *out = nullptr, const QList<int> &allowedCodes = {0})
    {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return program + " is not installed (Debian package " + package + ")";
        QProcess process;
        process.start(path, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return program + " did not finish";
        const QByteArray output = process.readAllStandardOutput();
        if (out)
            *out = output;
        if (!allowedCodes.contains(process.exitCode()))
            return program + " " + arguments.join(' ') + " failed: " + output + process.readAllStandardError();
        return QString();
    }

    static QString qpdf(const QStringList &arguments, QByteArray *out = nullptr)
    {
        // 3: warnings only, which a repaired or weakly encrypted file gives.
        return run("qpdf", "qpdf", arguments, out, {0, 3});
    }

    // A base document as the toolkit's PDF writer makes it: pages with the
    // text "BASE-PAGE-n", a stroke and a picture.
    static bool writeBase(const QString &path, int pages)
    {
        QPdfWriter writer(path);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        QPainter painter(&writer);
        if (!painter.isActive())
            return false;
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(20, 120, 220));
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                writer.newPage();
            painter.setFont(QFont("DejaVu Sans", 24));
            painter.drawText(QPointF(500, 800), QString("BASE-PAGE-%1").arg(page));
            painter.setPen(QPen(Qt::red, 20));
            painter.drawLine(QPointF(800, 1200), QPointF(3000, 2000 + 100 * page));
            painter.drawImage(QPointF(1000, 4000), picture);
        }
        return painter.end();
    }

    // An overlay as the program prints it: 300 dpi, full page, strokes and
    // text on each page, and with pictureSide a picture of noise that
    // much square (about 1.1 bytes a pixel once compressed).
    static bool writeOverlay(const QString &path, int pages, int pictureSide = 0)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setFullPage(true);
        printer.setOutputFileName(path);
        QPainter painter(&printer);
        if (!painter.isActive())
            return false;
        std::mt19937 generator(static_cast<unsigned>(pages));
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                printer.newPage();
            painter.setPen(QPen(Qt::red, 12));
            painter.drawLine(QPointF(100, 100), QPointF(1500, 1000 + 50 * page));
            painter.drawText(QPointF(300, 300), QString("Overlay %1").arg(page));
            if (pictureSide > 0) {
                QImage picture(pictureSide, pictureSide, QImage::Format_RGB32);
                for (int y = 0; y < pictureSide; ++y) {
                    auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
                    for (int x = 0; x < pictureSide; ++x)
                        line[x] = 0xff000000u | (generator() & 0xffffffu);
                }
                painter.drawImage(QRectF(200, 1200, 2000, 2000), picture);
            }
        }
        return painter.end();
    }

    // Reads back the layout of a written file: the cross-reference table found
    // through startxref, every entry pointing at its object's "n g obj" line,
    // the trailer, and nothing after "%%EOF". An empty result when it holds.
    static QString checkWrittenLayout(const QByteArray &pdf)
    {
        const QRegularExpression tail("startxref\\n(\\d+)\\n%%EOF$");
        const QRegularExpressionMatch end = tail.match(QString::fromLatin1(pdf.right(40)));
        if (!end.hasMatch())
            return "the file does not end with startxref, its offset and %%EOF";
        const int xref = end.captured(1).toInt();
        const QRegularExpressionMatch head
            = QRegularExpression("^xref\\n0 (\\d+)\\n").match(QString::fromLatin1(pdf.mid(xref, 30)));
        if (!head.hasMatch())
            return "startxref does not point at the table";
        const int count = head.captured(1).toInt();
        const int entries = xref + head.capturedLength();
        if (pdf.mid(entries, 20) != "0000000000 65535 f \n")
            return "entry 0 is not the free head";
        const QRegularExpression used("^(\\d{10}) (\\d{5}) n \\n$");
        for (int number = 1; number < count; ++number) {
            const QByteArray entry = pdf.mid(entries + 20 * number, 20);
            const QRegularExpressionMatch fields = used.match(QString::fromLatin1(entry));
            if (!fields.hasMatch())
                return "entry " + QString::number(number) + " reads " + entry;
            const QByteArray line = QByteArray::number(number) + " " + QByteArray::number(fields.captured(2).toInt())
                                    + " obj\n";
            if (pdf.mid(fields.captured(1).toInt(), line.size()) != line)
                return "entry " + QString::number(number) + " does not point at " + line.trimmed();
        }
        const QByteArray trailer = "trailer\n<<\n/Size " + QByteArray::number(count) + "\n/Info 1 0 R\n/Root 2 0 R\n >>\n"
                                   + "startxref\n" + QByteArray::number(xref) + "\n%%EOF";
        if (pdf.mid(entries + 20 * count) != trailer)
            return "the trailer reads " + pdf.mid(entries + 20 * count);
        return QString();
    }

    // Every object the catalog reaches, by number.
    static std::map<unsigned, merge_lib::Object *> reachable(const merge_lib::Document &document)
    {
        std::map<unsigned, merge_lib::Object *> objects;
        std::vector<merge_lib::Object *> pending{document.getRoot()};
        while (!pending.empty()) {
            merge_lib::Object *object = pending.back();
            pending.pop_back();
            if (!object || !objects.emplace(object->getObjectNumber(), object).second)
                continue;
            for (const auto &child : object->getChildren())
                pending.push_back(child.second.first);
        }
        return objects;
    }

    // How a call ended: "returned", or "threw: " and the library's text.
    // Anything else escapes and fails the test.
    static std::string outcome(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const merge_lib::Exception &e) {
            return std::string("threw: ") + e.what();
        }
        return "returned";
    }
};
