// Writes the seed corpus of the fuzz targets with the program's own
// writers: page files of every kind of item the page writer stores, and
// folder tree files of trees made in documents mode. A few pages carry the
// shapes of damage found before (deep groups and tables, many groups), so
// that the fuzzer starts near them.
//
//   fuzz_seeds OUTPUT_FOLDER   writes OUTPUT_FOLDER/pagefile and /foldersxml
#include "OvFuzzFixture.h"

#include "../storage/OvPageTestHelpers.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsSvgItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "storage/OvFoldersXmlAdaptor.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// QFile::copy refuses to overwrite, so an older seed of the same name is removed first and a
// second run into the same folder replaces it. The result of the removal is not looked at, since
// on a first run there is nothing to remove.
bool copyOut(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// A page made by fill, written by the page writer, copied out as name.
bool writePage(OvDocumentProxy &document, const QString &out, const QString &name,
               const std::function<void(OvGraphicsScene &)> &fill)
{
    std::unique_ptr<OvGraphicsScene> scene(new OvGraphicsScene(&document, false));
    scene->setNominalSize(1024, 768);
    fill(*scene);
    scene->setModified(true);
    if (!OvSvgSubsetAdaptor::persistScene(&document, scene.get(), 1))
        return false;
    // Every page is persisted as page 1 of the one document and lands in page001.svg, which the
    // next call writes over; the copy has to be taken here, before another page is made.
    return copyOut(document.persistencePath() + QStringLiteral("/page001.svg"), out + QLatin1Char('/') + name);
}

// A picture of one colour, placed on the page.
OvGraphicsPixmapItem *addPicture(OvGraphicsScene &scene, const QColor &color)
{
    QPixmap pixmap(40, 30);
    pixmap.fill(color);
    auto *item = new OvGraphicsPixmapItem;
    item->setPixmap(pixmap);
    scene.addItem(item, true);
    return item;
}

// Every level opens a table with two cells, the first with the word "cell" and the second holding
// the next table; the second loop closes as many. For depth 3, "inside" stands in the second cell
// of the third table and three closing runs follow; depth 0 leaves only "inside" in the body.
QString nestedTables(int depth)
{
    QString html = QStringLiteral("<html><body>");
    for (int level = 0; level < depth; ++level)
        html += QStringLiteral("<table border=\"1\"><tr><td>cell</td><td>");
    html += QStringLiteral("inside");
    for (int level = 0; level < depth; ++level)
        html += QStringLiteral("</td></tr></table>");
    return html + QStringLiteral("</body></html>");
}

// Results are gathered with &=, which does not short-circuit, so one failed page makes the result
// false while the pages after it are still written.
bool writePages(const QString &folder, const QString &out)
{
    OvDocumentProxy document(folder);
    const QString pdf = folder + QStringLiteral("/source.pdf");
    {
        // The end of the block destroys the painter first and then the writer, in reverse order of
        // their making, so the PDF is finished on disk before PDFRenderer opens it for pdf.svg.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 2), Qt::black);
    }
    const auto text = [](OvGraphicsScene &scene, const QString &html) {
        auto *item = new OvGraphicsTextItem;
        scene.addItem(item, true);
        item->setHtml(html);
        item->resize(300, 80);
        return item;
    };
    bool written = true;
    written &= writePage(document, out, QStringLiteral("empty.svg"), [](OvGraphicsScene &) {});
    written &= writePage(document, out, QStringLiteral("dark-ruled.svg"), [](OvGraphicsScene &scene) {
        scene.setBackground(true, OvPageBackground::Ruled);
    });
    written &= writePage(document, out, QStringLiteral("strokes.svg"), [](OvGraphicsScene &scene) {
        OvPageTest::addStroke(&scene, {QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}}),
                                       QPolygonF(QVector<QPointF>{{20, 20}, {30, 25}, {25, 40}})},
                              Qt::red, Qt::white, Qt::black);
    });
    written &= writePage(document, out, QStringLiteral("pictures.svg"), [](OvGraphicsScene &scene) {
        addPicture(scene, Qt::blue);
        scene.setAsBackgroundObject(addPicture(scene, Qt::green), true, false, 0);
        scene.addItem(new OvGraphicsSvgItem(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                                       "height=\"30\"><rect width=\"40\" height=\"30\"/></svg>")),
                      true);
    });
    written &= writePage(document, out, QStringLiteral("text.svg"), [&](OvGraphicsScene &scene) {
        text(scene, QStringLiteral("<p>plain <b>bold</b> <span style=\"font-size:20pt;\">large</span></p>"));
        OvGraphicsTextItem *table = text(scene, QString());
        table->insertTable(2, 3);
        text(scene, nestedTables(3))->setBackgroundColor(Qt::yellow);
        // The picture is named twice, as an img source and inside a style as a background image,
        // so that both forms of reference are in the seed. This function makes no
        // images/inside.png.
        text(scene, QStringLiteral("<p>picture <img src=\"images/inside.png\"/> and "
                                   "<span style=\"background-image: url(images/inside.png)\">text</span></p>"));
    });
    written &= writePage(document, out, QStringLiteral("pdf.svg"), [&](OvGraphicsScene &scene) {
        PDFRenderer *renderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), pdf);
        scene.addItem(new OvGraphicsPDFItem(renderer, 1), true);
    });
    // This page is read back further down as the base of deep-groups.svg, so a change to its items
    // changes that seed as well.
    written &= writePage(document, out, QStringLiteral("groups.svg"), [](OvGraphicsScene &scene) {
        OvGraphicsPixmapItem *first = addPicture(scene, Qt::red);
        OvGraphicsPixmapItem *second = addPicture(scene, Qt::blue);
        OvGraphicsStrokesGroup *strokes = OvPageTest::addStroke(
            &scene, {QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}})}, Qt::black, Qt::white, Qt::black);
        OvGraphicsGroupContainerItem *group = scene.createGroup({first, second, strokes});
        group->delegate()->setAction(new OvGraphicsItemMoveToPageAction(2, 0));
        group->delegate()->setLocked(true);
    });
    written &= writePage(document, out, QStringLiteral("many-groups.svg"), [](OvGraphicsScene &scene) {
        for (int i = 0; i < 20; ++i)
            scene.createGroup({addPicture(scene, Qt::red), addPicture(scene, Qt::blue)});
    });
    // Shapes of damage, built on a page the writer made.
    const QString groups = out + QStringLiteral("/groups.svg");
    QFile page(groups);
    if (page.open(QIODevice::ReadOnly)) {
        QByteArray bytes = page.readAll();
        const int at = bytes.indexOf("<groups>");
        if (at >= 0) {
            QByteArray deep = bytes;
            // The opening tag searched for is 8 characters long, so at + 8 is the place right
            // behind it. 200 opening tags followed by 200 closing ones nest 200 deep and stay
            // balanced, and the groups of the original page follow them unchanged.
            deep.insert(at + 8, QByteArray("<group>").repeated(200) + QByteArray("</group>").repeated(200));
            QFile file(out + QStringLiteral("/deep-groups.svg"));
            written &= file.open(QIODevice::WriteOnly) && file.write(deep) == deep.size();
        }
    }
    written &= writePage(document, out, QStringLiteral("deep-tables.svg"), [&](OvGraphicsScene &scene) {
        text(scene, nestedTables(8));
    });
    return written;
}

bool writeFolderTrees(const QString &out)
{
    bool written = true;
    // Each tree starts from a fresh model, so no folder of one file turns up in the next. written
    // is captured by reference: a failed file is remembered while the others are still written.
    const auto tree = [&](const QString &name, const std::function<void(OvDocumentTreeModel &)> &fill) {
        OvDocumentTreeModel model;
        fill(model);
        written &= OvFoldersXmlAdaptor::write(&model, out + QLatin1Char('/') + name);
    };
    tree(QStringLiteral("catalogs.xml"), [](OvDocumentTreeModel &) {});
    tree(QStringLiteral("folders.xml"), [](OvDocumentTreeModel &model) {
        model.goTo(QStringLiteral("MyDocuments/Maths/Algebra"));
        // The name holds a letter outside ASCII and the characters &, <, > and ", which have a
        // meaning in XML, so both encoding and escaping are in the seed.
        model.goTo(QStringLiteral("MyDocuments/Géographie & <Cartes> \"quoted\""));
        model.goTo(QStringLiteral("Models/Templates"));
        model.goTo(QStringLiteral("_Trash:/Old/Older"));
    });
    tree(QStringLiteral("deep.xml"), [](OvDocumentTreeModel &model) {
        // As many levels as maximumFolderDepth, so this seed sits right at the limit; taken from
        // the constant, it moves with it.
        model.goTo(QStringLiteral("level/").repeated(OvDocumentTreeModel::maximumFolderDepth));
    });
    tree(QStringLiteral("siblings.xml"), [](OvDocumentTreeModel &model) {
        for (int i = 0; i < 100; ++i)
            model.goTo(QStringLiteral("MyDocuments/f%1").arg(i));
    });
    return written;
}

} // namespace

// The exit code is 2 for a wrong call, 1 when a folder or a seed could not be made and 0 when all
// are written.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    OvFuzzFixture &fixture = OvFuzzFixture::instance();
    const QString out = QFile::decodeName(argv[1]);
    const QString pages = out + QStringLiteral("/pagefile");
    const QString trees = out + QStringLiteral("/foldersxml");
    // mkpath also succeeds for a folder that exists already, so the corpus can be written again in
    // place.
    if (!QDir().mkpath(pages) || !QDir().mkpath(trees))
        return 1;
    // The trees are tried only once all pages are written; after a failed page no tree file is
    // made.
    const bool written = writePages(fixture.folder(), pages) && writeFolderTrees(trees);
    std::printf("seeds %s in %s\n", written ? "written" : "NOT all written", qPrintable(out));
    return written ? 0 : 1;
}
