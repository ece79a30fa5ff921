#include <QtTest>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QScreen>
#include <QUuid>

#include "IwbFixture.h"
#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvExportDocument.h"
#include "iwb/OvCFFAdaptor.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvGraphicsSvgItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "web/OvGraphicsW3CWidgetItem.h"

using namespace OvIwbTest;
using namespace OvIwbNames;
using OvProgramOnScreen::runTool;
using OvProgramOnScreen::saveShot;
using OvProgramOnScreen::screen;

namespace {

// Where the documents toolbar's Import and Export buttons are on the screen.
const QPoint importButton(183, 30);
const QPoint exportButton(232, 30);

// One second of silence as a WAV file.
QByteArray silence()
{
    const quint32 samples = 8000;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    wav.append(QByteArray(int(samples), char(128)));
    return wav;
}

// A value of a window geometry as xdotool gives it with --shell.
int geometryValue(const QString &geometry, const QString &key)
{
    return QRegularExpression("\\b" + key + "=(\\d+)").match(geometry).captured(1).toInt();
}

// Starts the export of the document shown in documents mode as an IWB
// package, the third entry of Export, into that file; false when no file
// dialog came.
bool startIwbExport(const QString &package)
{
    OvProgramOnScreen::click(exportButton);
    saveShot(screen(), "iwb-export-menu.png");
    OvProgramOnScreen::menuKeys("Down Down Down Return");
    saveShot(screen(), "iwb-export-dialog.png");
    return OvProgramOnScreen::chooseFile(package);
}

// Exports as startIwbExport() does; the geometry of the window that lists
// what was left out, "" when the file or the window did not come.
QString exportAsIwb(const QString &package)
{
    if (!startIwbExport(package))
        return QString();
    QString warnings;
    const bool shown = OvProgramOnScreen::waitFor(
        [&] {
            return QFileInfo::exists(package)
                   && !(warnings = runTool("xdotool", {"search", "--onlyvisible", "--name", "^Warnings during export"}))
                           .isEmpty();
        },
        30000);
    saveShot(screen(), "iwb-export-warnings.png");
    return shown ? runTool("xdotool", {"getwindowgeometry", "--shell", warnings.section('\n', 0, 0)}) : QString();
}

// The attribute values xmllint finds for the XPath expression, in order.
QStringList xpathValues(const QString &file, const QString &expression)
{
    QByteArray out;
    if (run(tool(QStringLiteral("xmllint")), {QStringLiteral("--xpath"), expression, file}, &out) != 0)
        return {};
    QStringList values;
    const QRegularExpression value(QStringLiteral("=\"([^\"]*)\""));
    for (auto it = value.globalMatch(QString::fromUtf8(out)); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

} // namespace

// The built program on a real X server: a document with every kind of
// content is exported as an IWB package from documents mode, as a user does.
class tst_OvIwbOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportedFromDocumentsMode();
    void importedAtStartAndFromDocumentsMode();
    void roundTripFromDocumentsMode();
    void largeExportKeepsTheWindowDrawing();

private:
    // A zipped document whose first page holds a picture, an SVG drawing, a
    // text, a sound, two videos and a widget.
    void richLesson(QString *archive);
    QString file(const QString &name) const { return mTemp.path() + QLatin1Char('/') + name; }
    // An IWB package, made by the converter, of a lesson of two pages whose
    // first is mostly a red picture, with a pen stroke, a text and a sound
    // over it; where they stand on the lesson's page.
    struct Places
    {
        QPointF picture;
        QPointF text;
        QRectF ink;
        qreal pageScale = 0;
    };
    void lessonPackage(const QString &name, QString *package, Places *places);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvIwbOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *name : {"xdotool", "xclip", "unzip", "xmllint", "ffmpeg"})
        tool(QString::fromLatin1(name));
    // This test's own repository (test mode) is not the program's.
    mEnvironment.reset(new OvTestEnvironment);
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QVERIFY(mTemp.isValid());
}

void tst_OvIwbOnScreen::cleanupTestCase()
{
    // The pages' media and widget items go while the application is there.
    OvPersistenceManager::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OvIwbOnScreen::richLesson(QString *archive)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = OvImportExportTest::makeDocument(QString(), QStringLiteral("Rich lesson"), 2, true);
    QVERIFY(document);
    OvGraphicsScene *page = persistence->loadDocumentScene(document, 0);
    const auto stored = [&](const QString &source, const QString &folder) {
        QString target;
        return persistence->copyFileIntoDocument(document, source, folder, QUuid::createUuid(), target) ? target
                                                                                                         : QString();
    };

    DocumentFolder(mTemp.path()).drawing(QStringLiteral("shape.svg"), QSize(120, 90));
    page->addSvg(QUrl::fromLocalFile(file(QStringLiteral("shape.svg"))), QPointF(-300, 150));
    page->addFormattedText(QStringLiteral("Rivers of Europe"), QPointF(100, -250), 28);

    writeBytes(file(QStringLiteral("bell.wav")), silence());
    QVERIFY(page->addAudio(QUrl::fromLocalFile(stored(file(QStringLiteral("bell.wav")), QStringLiteral("audios"))),
                           false, QPointF(250, 150)));
    for (const QString &clip : {QStringLiteral("river.mpg"), QStringLiteral("left-out.mp4")}) {
        QStringList arguments{"-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-t", "1"};
        if (clip.endsWith(QLatin1String(".mp4")))
            arguments << "-c:v" << "mpeg4";
        QByteArray out;
        QVERIFY2(run(tool(QStringLiteral("ffmpeg")), arguments << "-y" << file(clip), &out) == 0, out.constData());
        const QString video = stored(file(clip), QStringLiteral("videos"));
        QVERIFY2(!video.isEmpty(), qPrintable(clip));
        OvGraphicsMediaItem *item = page->addVideo(QUrl::fromLocalFile(video), false, QPointF(-250, -200));
        QVERIFY2(item, qPrintable(video));
        item->setSourceUrl(QUrl::fromLocalFile(QStringLiteral("/lessons/clips/") + clip));
    }

    const QString widget = file(QStringLiteral("clock.wgt"));
    writeBytes(widget + QStringLiteral("/config.xml"),
               "<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"160\" height=\"120\">"
               "<content src=\"index.html\"/></widget>");
    writeBytes(widget + QStringLiteral("/index.html"), "<html><body style=\"background:#2060c0\">Clock</body></html>");
    QVERIFY(page->addW3CWidget(QUrl::fromLocalFile(widget), QPointF(300, -150)));
    // The widget's page is drawn before the page takes its snapshot.
    QTest::qWait(1500);
    page->setModified(true);
    QVERIFY(persistence->persistDocumentScene(document, page, 0));

    *archive = file(QStringLiteral("Rich lesson.ovz"));
    OvExportDocument exporter;
    QVERIFY(exporter.exportDocumentToFile(document, *archive));
}

void tst_OvIwbOnScreen::exportedFromDocumentsMode()
{
    QString archive;
    richLesson(&archive);
    QVERIFY(!QTest::currentTestFailed());
    const QString package = file(QStringLiteral("Rich lesson.iwb"));
    QString copied;
    {
        ProgramRun program;
        // Started with the zipped document, the program shows its first page.
        const QString window = OvProgramOnScreen::startProgram(program, {archive});
        QVERIFY2(!window.isEmpty(), "no visible main window");
        // A pen stroke below the content.
        OvProgramOnScreen::drag({QPoint(400, 850), QPoint(480, 870), QPoint(560, 880), QPoint(700, 890)});
        saveShot(screen(), "iwb-export-board.png");

        QVERIFY2(!OvProgramOnScreen::openDocumentsMode(window).isNull(), "documents mode shows no tree");
        // Export, its third entry, and the file's name in the dialog.
        // What was left out is listed in a window; its text is copied as a
        // user copies it.
        const QString geometry = exportAsIwb(package);
        QVERIFY(!geometry.isEmpty());
        const auto value = [&](const QString &key) { return geometryValue(geometry, key); };
        // The box's own menu: Select All, its last entry, then Copy, its first.
        const QPoint box(value("X") + value("WIDTH") / 2, value("Y") + 30);
        for (const char *entry : {"Up", "Down"}) {
            runTool("xdotool", {"mousemove", QString::number(box.x()), QString::number(box.y()), "click", "3"});
            OvProgramOnScreen::settle();
            OvProgramOnScreen::menuKeys(QString::fromLatin1(entry) + " Return");
        }
        saveShot(screen(), "iwb-export-warnings-copied.png");
        copied = runTool("xclip", {"-o", "-selection", "clipboard"});
        copied += "\n(window " + geometry + ")";

        QVERIFY(OvProgramOnScreen::quit(program));
    }
    QVERIFY2(copied.contains(QLatin1String("Source file  = file:///lessons/clips/left-out.mp4")), qPrintable(copied));
    QVERIFY2(copied.contains(QLatin1String("Content is not supported in destination format.")), qPrintable(copied));

    // The package as outside tools read it.
    QByteArray out;
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-t"), package}, &out), 0);
    const QStringList entries = archiveEntries(package);
    QVERIFY(entries.contains(contentFile));
    for (const QString &entry : entries)
        QVERIFY2(!entry.endsWith(QLatin1Char('/')), qPrintable(entry));
    const QString unpacked = file(QStringLiteral("unpacked"));
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-q"), package, QStringLiteral("-d"), unpacked}), 0);
    const QString content = unpacked + QLatin1Char('/') + contentFile;
    QCOMPARE(run(tool(QStringLiteral("xmllint")), {QStringLiteral("--noout"), content}, &out), 0);

    QCOMPARE(xpathCount(content, QStringLiteral("/*[local-name()='iwb' and @version='1.0']")), 1);
    QCOMPARE(xpathValues(content, QStringLiteral("/*/*[local-name()='meta']/@name")).mid(0, 5),
             QStringList({"creator", "owner", "description", "about", "title"}));
    QCOMPARE(xpathValues(content, QStringLiteral("//*[local-name()='meta' and @name='title']/@content")),
             QStringList({"Rich lesson"}));
    // One page per page of the document the program stored.
    const QStringList stored = OvProgramOnScreen::storedDocuments(QStringLiteral("Rich lesson"));
    QCOMPARE(stored.size(), 1);
    QStringList pageIds;
    for (int page = 1; page <= QDir(stored.first()).entryList({QStringLiteral("page???.svg")}, QDir::Files).size(); ++page)
        pageIds << QString::number(page);
    QCOMPARE(xpathValues(content, QStringLiteral("//*[local-name()='page']/@id")), pageIds);
    // Every page on a background that its record marks as one.
    QCOMPARE(xpathCount(content, QStringLiteral("/*/*[local-name()='element' and @background='true']"
                                                "[@ref = //*[local-name()='page']/*[local-name()='rect']/@id]")),
             pageIds.size());
    // The content of the first page the test made, wherever the program put it.
    const QString firstPage = QStringLiteral("//*[local-name()='page'][*[local-name()='textarea']]");
    // The ink, the picture, the drawing and the widget, the text.
    QVERIFY(xpathCount(content, QStringLiteral("//*[local-name()='page']//*[local-name()='polygon']")) > 0);
    QCOMPARE(xpathCount(content, firstPage + "/*[local-name()='image']"), 3);
    QCOMPARE(xpathCount(content, firstPage + "/*[local-name()='textarea'][contains(., 'Rivers of Europe')]"), 1);
    // The sound as a loudspeaker linking to it.
    const QStringList sound = xpathValues(content, firstPage + "/*[local-name()='a']/@*[local-name()='href']");
    QCOMPARE(sound.size(), 1);
    QVERIFY2(sound.first().startsWith(QLatin1String("audio/")) && sound.first().endsWith(QLatin1String(".wav")),
             qPrintable(sound.first()));
    QCOMPARE(xpathCount(content, firstPage + "/*[local-name()='a']/*[local-name()='image']"), 1);
    // The video that is carried over, with the text for players that cannot
    // show it; the other is left out.
    QCOMPARE(xpathCount(content, firstPage + "/*[local-name()='switch'][*[local-name()='video']]"
                                             "[*[local-name()='textarea' and . = 'Cannot Open Content']]"),
             1);
    QCOMPARE(xpathCount(content, QStringLiteral("//*[local-name()='video']")), 1);
    // Every file the content names is in the package.
    for (const QString &named : xpathValues(content, QStringLiteral("//@*[local-name()='href']")))
        QVERIFY2(entries.contains(named), qPrintable(named));
}

void tst_OvIwbOnScreen::lessonPackage(const QString &name, QString *package, Places *places)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = OvImportExportTest::makeDocument(QString(), name + QStringLiteral(" source"), 2, false);
    QVERIFY(document);
    OvGraphicsScene *page = persistence->loadDocumentScene(document, 0);
    places->picture = page->addPixmap(OvImportExportTest::picture(Qt::red, QSize(700, 500)), nullptr, QPointF(0, 0))
                          ->scenePos();
    OvTestEnvironment::setTool(0, OvStylusTool::Pen);
    QVERIFY(page->inputDevicePress(QPointF(-300, 250), true, 0, 1.0));
    for (int step = 1; step <= 8; ++step)
        page->inputDeviceMove(QPointF(-300 + 20 * step, 250 + 5 * step), 1.0, 0, 0);
    QVERIFY(page->inputDeviceRelease(0, 0));
    QPolygonF ink;
    for (OvGraphicsPolygonItem *polygon : itemsOf<OvGraphicsPolygonItem>(page))
        ink << polygon->mapToScene(polygon->polygon());
    QVERIFY(!ink.isEmpty());
    places->ink = ink.boundingRect();
    places->text = page->addFormattedText(QStringLiteral("Tides and moons"), QPointF(-350, -300), 20)->scenePos();
    writeBytes(file(name + QStringLiteral(".wav")), silence());
    QString sound;
    QVERIFY(persistence->copyFileIntoDocument(document, file(name + QStringLiteral(".wav")), QStringLiteral("audios"),
                                              QUuid::createUuid(), sound));
    QVERIFY(page->addAudio(QUrl::fromLocalFile(sound), false, QPointF(300, -250)));
    page->setModified(true);
    QVERIFY(persistence->persistDocumentScene(document, page, 0));
    // The package's view box is the page's; the reader fits it to the screen.
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("viewBox=\"(-?\\d+) (-?\\d+) (\\d+) (\\d+)\""))
                                            .match(QString::fromUtf8(readBytes(document->persistencePath() + "/page001.svg")));
    QVERIFY(box.hasMatch());
    const QSize screenSize = QGuiApplication::primaryScreen()->size();
    places->pageScale = qMin(qreal(screenSize.width()) / box.captured(3).toInt(),
                             qreal(screenSize.height()) / box.captured(4).toInt());
    *package = file(name + QStringLiteral(".iwb"));
    OvCFFAdaptor converter;
    QVERIFY(converter.convertOVZToIWB(document->persistencePath(), *package));
}

void tst_OvIwbOnScreen::importedAtStartAndFromDocumentsMode()
{
    QString first;
    Places sea;
    lessonPackage(QStringLiteral("Sea lesson"), &first, &sea);
    QString second;
    Places river;
    lessonPackage(QStringLiteral("River lesson"), &second, &river);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(OvProgramOnScreen::storedDocuments(QStringLiteral("Sea lesson")).isEmpty());
    {
        ProgramRun program;
        // Started with the package, as "sh scripts/run.sh lesson.iwb" starts
        // it: the package becomes a document and its first page shows.
        const QString window = OvProgramOnScreen::startProgram(program, {first});
        QVERIFY2(!window.isEmpty(), "no visible main window");
        // The import may end after the window showed.
        QImage board;
        double red = 0;
        OvProgramOnScreen::waitFor(
            [&] { return (red = OvProgramOnScreen::colourShare(board = screen(), Qt::red)) > 0.1; });
        saveShot(board, "iwb-import-started.png");
        QVERIFY2(red > 0.1, qPrintable(QString("red covers %1 of the screen").arg(red)));
        QCOMPARE(OvProgramOnScreen::storedDocuments(QStringLiteral("Sea lesson")).size(), 1);

        // Documents mode's Import: the file chosen in the dialog.
        QVERIFY2(!OvProgramOnScreen::openDocumentsMode(window).isNull(), "documents mode shows no tree");
        OvProgramOnScreen::click(importButton);
        saveShot(screen(), "iwb-import-dialog.png");
        QVERIFY2(OvProgramOnScreen::chooseFile(second), "no file dialog for the import");
        QTRY_COMPARE_WITH_TIMEOUT(OvProgramOnScreen::storedDocuments(QStringLiteral("River lesson")).size(), 1, OvProgramOnScreen::deadline(20000));
        OvProgramOnScreen::settle();
        saveShot(screen(), "iwb-import-documents.png");
        QVERIFY(OvProgramOnScreen::quit(program));
    }
    // Both documents with all their pages and thumbnails.
    for (const QString &name : {QStringLiteral("Sea lesson"), QStringLiteral("River lesson")}) {
        const QStringList stored = OvProgramOnScreen::storedDocuments(name);
        QCOMPARE(stored.size(), 1);
        const QDir folder(stored.first());
        QCOMPARE(folder.entryList({QStringLiteral("page???.svg")}, QDir::Files).size(), 2);
        QCOMPARE(folder.entryList({QStringLiteral("page???.thumbnail.jpg")}, QDir::Files).size(), 2);
        // The first page's, the red picture (the program numbers its pages
        // from its title page on).
        const QStringList thumbnails = folder.entryList({QStringLiteral("page???.thumbnail.jpg")}, QDir::Files, QDir::Name);
        const QImage thumbnail(folder.filePath(thumbnails.first()));
        QVERIFY(!thumbnail.isNull());
        QVERIFY2(OvProgramOnScreen::colourShare(thumbnail, Qt::red) > 0.1, qPrintable(name));

        // The first page as the program stored it: the picture, the ink, the
        // text and the sound, where they were on the lesson's page, scaled as
        // the package's page is to the screen.
        const Places &places = name == QLatin1String("Sea lesson") ? sea : river;
        OvDocumentProxy document(stored.first());
        const QString firstPage = folder.entryList({QStringLiteral("page???.svg")}, QDir::Files, QDir::Name).first();
        std::unique_ptr<OvGraphicsScene> read(
            OvSvgSubsetAdaptor::loadSceneFromBytes(&document, readBytes(folder.filePath(firstPage))));
        QVERIFY(read);
        const auto near = [](const QPointF &a, const QPointF &b) { return (a - b).manhattanLength() < 3; };
        const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(read.get());
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first()->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(near(pictures.first()->scenePos(), places.picture * places.pageScale));
        QPolygonF ink;
        for (OvGraphicsPolygonItem *polygon : itemsOf<OvGraphicsPolygonItem>(read.get()))
            ink << polygon->mapToScene(polygon->polygon());
        const QRectF inkPlace = ink.boundingRect();
        QVERIFY2(near(inkPlace.center(), places.ink.center() * places.pageScale)
                     && qAbs(inkPlace.width() - places.ink.width() * places.pageScale) < 3,
                 qPrintable(QStringLiteral("ink at %1, %2, %3 wide").arg(inkPlace.x()).arg(inkPlace.y()).arg(inkPlace.width())));
        const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read.get());
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first()->toPlainText().contains(QLatin1String("Tides and moons")));
        QVERIFY(near(texts.first()->scenePos(), places.text * places.pageScale));
        const QList<OvGraphicsMediaItem *> sounds = itemsOf<OvGraphicsMediaItem>(read.get());
        QCOMPARE(sounds.size(), 1);
        const QString soundFile = sounds.first()->mediaFileUrl().toLocalFile();
        QVERIFY2(soundFile.startsWith(stored.first() + QStringLiteral("/audios/")), qPrintable(soundFile));
        QCOMPARE(readBytes(soundFile), silence());
    }
}

namespace {

// A page's items from the bottom by kind, and the polygons of each of its
// strokes, as the program stored it.
struct PageContent
{
    QStringList stacking;
    QList<int> strokePolygons;
    QList<QColor> strokeColours;
};

PageContent pageContent(const QString &documentFolder, const QString &pageFile)
{
    OvDocumentProxy document(documentFolder);
    std::unique_ptr<OvGraphicsScene> scene(
        OvSvgSubsetAdaptor::loadSceneFromBytes(&document, readBytes(documentFolder + QLatin1Char('/') + pageFile)));
    PageContent content;
    if (!scene)
        return content;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (item->parentItem() || !item->data(OvGraphicsItemData::UuidKey).isValid() || scene->isBackgroundObject(item))
            continue;
        switch (item->type()) {
        case OvGraphicsStrokesGroup::Type: {
            // A stroke read from its page holds its polygons as data until
            // they are asked for.
            auto *group = static_cast<OvGraphicsStrokesGroup *>(item);
            if (group->holdsPolygonData())
                group->makePolygonItems();
            content.stacking << QStringLiteral("stroke");
            content.strokePolygons << group->childItems().size();
            if (!group->childItems().isEmpty())
                content.strokeColours
                    << static_cast<OvGraphicsPolygonItem *>(group->childItems().first())->brush().color();
            break;
        }
        case OvGraphicsPixmapItem::Type:
            content.stacking << QStringLiteral("picture");
            break;
        case OvGraphicsTextItem::Type:
            content.stacking << QStringLiteral("text");
            break;
        case OvGraphicsItemType::SvgItemType:
            content.stacking << QStringLiteral("drawing");
            break;
        case OvGraphicsItemType::RegularShapeItemType:
            content.stacking << QStringLiteral("triangle");
            break;
        case OvGraphicsItemType::RulerItemType:
            content.stacking << QStringLiteral("ruler");
            break;
        default:
            content.stacking << QString::number(item->type() - QGraphicsItem::UserType);
            break;
        }
    }
    return content;
}

} // namespace

void tst_OvIwbOnScreen::roundTripFromDocumentsMode()
{
    // A lesson made on the board: ink under and over a picture, a marker
    // stroke, a text, a triangle, a rectangle and a ruler; a stroke alone on
    // its second page.
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = OvImportExportTest::makeDocument(QString(), QStringLiteral("Tide lesson"), 2, false);
    QVERIFY(document);
    OvGraphicsScene *page = persistence->loadDocumentScene(document, 0);
    const auto draw = [](OvGraphicsScene *on, int tool, const QPointF &from) {
        OvTestEnvironment::setTool(0, tool);
        QVERIFY(on->inputDevicePress(from, true, 0, 1.0));
        for (int step = 1; step <= 8; ++step)
            on->inputDeviceMove(from + QPointF(20 * step, 5 * step), 1.0, 0, 0);
        QVERIFY(on->inputDeviceRelease(0, 0));
    };
    draw(page, OvStylusTool::Pen, QPointF(-300, -100));
    page->addPixmap(OvImportExportTest::picture(Qt::red, QSize(300, 200)), nullptr, QPointF(-350, -150));
    draw(page, OvStylusTool::Pen, QPointF(-300, -50));
    draw(page, OvStylusTool::Marker, QPointF(-300, 0));
    page->addFormattedText(QStringLiteral("Tides and moons"), QPointF(100, -250), 20);
    auto *triangle = new OvEditableGraphicsRegularShapeItem(3, QPointF(100, 100));
    triangle->dragTo(QPointF(250, 250));
    triangle->setPen(QPen(Qt::blue, 3));
    page->addItem(triangle, true);
    auto *rectangle = new Ov3HEditableGraphicsRectItem;
    rectangle->setRect(QRectF(300, 100, 120, 80));
    page->addItem(rectangle, true);
    page->addRuler(QPointF(0, 250));
    page->setModified(true);
    QVERIFY(persistence->persistDocumentScene(document, page, 0));
    OvGraphicsScene *second = persistence->loadDocumentScene(document, 1);
    draw(second, OvStylusTool::Pen, QPointF(0, 0));
    second->setModified(true);
    QVERIFY(persistence->persistDocumentScene(document, second, 1));
    const QString archive = file(QStringLiteral("Tide lesson.ovz"));
    OvExportDocument exporter;
    QVERIFY(exporter.exportDocumentToFile(document, archive));
    QVERIFY(!QTest::currentTestFailed());

    const QString package = file(QStringLiteral("Tide lesson back.iwb"));
    int warningsHeight = 0;
    {
        ProgramRun program;
        const QString window = OvProgramOnScreen::startProgram(program, {archive});
        QVERIFY2(!window.isEmpty(), "no visible main window");
        QTRY_COMPARE_WITH_TIMEOUT(OvProgramOnScreen::storedDocuments(QStringLiteral("Tide lesson")).size(), 1, OvProgramOnScreen::deadline(20000));
        QVERIFY2(!OvProgramOnScreen::openDocumentsMode(window).isNull(), "documents mode shows no tree");
        // The rectangle and the ruler are named as left out, each message whole.
        const QString geometry = exportAsIwb(package);
        QVERIFY(!geometry.isEmpty());
        const auto value = [&](const QString &key) { return geometryValue(geometry, key); };
        warningsHeight = value("HEIGHT");
        // Over the main window, where the user reads it: above it among the
        // windows shown, and on the screen until it is closed.
        const QString warnings =
            runTool("xdotool", {"search", "--onlyvisible", "--name", "^Warnings during export"}).section('\n', 0, 0);
        const QStringList stack = OvProgramOnScreen::stackedWindows();
        QVERIFY2(stack.contains(window) && stack.indexOf(warnings) > stack.indexOf(window),
                 qPrintable(QString("warnings %1, main %2, stack %3").arg(warnings, window, stack.join(' '))));
        const QRect shown(value("X"), value("Y"), value("WIDTH"), warningsHeight);
        const QImage withWarnings = screen().copy(shown);
        // Closed with its button, which lies at its foot.
        OvProgramOnScreen::click(QPoint(value("X") + value("WIDTH") / 2, value("Y") + warningsHeight - 20));
        QTRY_VERIFY_WITH_TIMEOUT(
            runTool("xdotool", {"search", "--onlyvisible", "--name", "^Warnings during export"}).isEmpty(),
            OvProgramOnScreen::deadline(10000));
        OvProgramOnScreen::settle(window);
        const QImage withoutWarnings = screen().copy(shown);
        int changed = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                changed += withWarnings.pixel(x, y) != withoutWarnings.pixel(x, y) ? 1 : 0;
        }
        QVERIFY2(changed > shown.width() * shown.height() / 4,
                 qPrintable(QString("%1 of %2 pixels changed when the warnings closed").arg(changed).arg(shown.width() * shown.height())));

        // Imported back from documents mode.
        OvProgramOnScreen::focus(window);
        OvProgramOnScreen::click(importButton);
        QVERIFY2(OvProgramOnScreen::chooseFile(package), "no file dialog for the import");
        QTRY_COMPARE_WITH_TIMEOUT(OvProgramOnScreen::storedDocuments(QStringLiteral("Tide lesson back")).size(), 1,
                                  OvProgramOnScreen::deadline(20000));
        OvProgramOnScreen::settle();
        saveShot(screen(), "iwb-roundtrip-imported.png");
        QVERIFY(OvProgramOnScreen::quit(program));
    }
    // Two messages of three lines each at least, none cut off.
    QVERIFY2(warningsHeight > 2 * 55, qPrintable(QString::number(warningsHeight)));

    // Page by page: the same stacking, the rectangle and the ruler apart,
    // one group per stroke with its polygons, the marker see-through.
    const QString made = OvProgramOnScreen::storedDocuments(QStringLiteral("Tide lesson")).value(0);
    const QString back = OvProgramOnScreen::storedDocuments(QStringLiteral("Tide lesson back")).value(0);
    const QStringList madePages = QDir(made).entryList({QStringLiteral("page???.svg")}, QDir::Files, QDir::Name);
    const QStringList backPages = QDir(back).entryList({QStringLiteral("page???.svg")}, QDir::Files, QDir::Name);
    QCOMPARE(backPages.size(), madePages.size());
    // The program shows the lesson's pages after its title page.
    QCOMPARE(madePages.size(), 3);
    for (int index = 0; index < madePages.size(); ++index) {
        const PageContent before = pageContent(made, madePages.at(index));
        const PageContent after = pageContent(back, backPages.at(index));
        QStringList expected = before.stacking;
        // The rectangle and the ruler are left out; the triangle comes back
        // as a drawing.
        if (index == 1) {
            QStringList kinds = expected;
            kinds.sort();
            QVERIFY2(kinds.mid(0, 6) == QStringList({"20", "picture", "stroke", "stroke", "stroke", "text"})
                         && kinds.contains(QStringLiteral("triangle")),
                     qPrintable(expected.join(' ')));
        }
        expected.removeAll(QStringLiteral("ruler"));
        expected.removeAll(QString::number(Ov3HEditableGraphicsRectItem::Type - QGraphicsItem::UserType));
        // A page file keeps no z of an editable shape, so where the board
        // puts a triangle it read is no measure: the triangle is compared
        // as there, the rest in its order.
        QStringList stacking = after.stacking;
        QCOMPARE(stacking.removeAll(QStringLiteral("drawing")), expected.removeAll(QStringLiteral("triangle")));
        QVERIFY2(stacking == expected, qPrintable(after.stacking.join(' ') + " / " + expected.join(' ')));
        QCOMPARE(after.strokePolygons, before.strokePolygons);
        QCOMPARE(after.strokeColours.size(), before.strokeColours.size());
        for (int stroke = 0; stroke < before.strokeColours.size(); ++stroke)
            QCOMPARE(after.strokeColours.at(stroke).name(QColor::HexArgb),
                     before.strokeColours.at(stroke).name(QColor::HexArgb));
    }
    QVERIFY(pageContent(made, madePages.at(1)).strokeColours.at(2).alphaF() < 1);
}

void tst_OvIwbOnScreen::largeExportKeepsTheWindowDrawing()
{
    // Enough ink that its export takes seconds.
    OvDocumentProxy *document = OvImportExportTest::makeInkDocument(QStringLiteral("Long lesson"), 40);
    QVERIFY(document);
    const QString archive = file(QStringLiteral("Long lesson.ovz"));
    OvExportDocument exporter;
    QVERIFY(exporter.exportDocumentToFile(document, archive));
    const QString package = file(QStringLiteral("Long lesson.iwb"));
    int changes = 0;
    {
        ProgramRun program;
        const QString window = OvProgramOnScreen::startProgram(program, {archive});
        QVERIFY2(!window.isEmpty(), "no visible main window");
        QVERIFY2(!OvProgramOnScreen::openDocumentsMode(window).isNull(), "documents mode shows no tree");
        QVERIFY2(startIwbExport(package), "no file dialog for the export");
        // The package takes its name only once it is complete; until then
        // the window goes on drawing, the message over the pages saying
        // each page exported.
        QImage last = screen();
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(package) && waited.elapsed() < 180000) {
            const QImage now = screen();
            if (now != last && !QFileInfo::exists(package)) {
                ++changes;
                if (changes == 3)
                    saveShot(now, "iwb-large-export-progress.png");
            }
            last = now;
        }
        QVERIFY(QFileInfo::exists(package));
        QVERIFY(OvProgramOnScreen::quit(program));
    }
    QVERIFY2(changes >= 5, qPrintable(QStringLiteral("the window changed %1 times while exporting").arg(changes)));
    QByteArray out;
    QCOMPARE(run(tool(QStringLiteral("unzip")), {QStringLiteral("-t"), package}, &out), 0);
}

QTEST_MAIN(tst_OvIwbOnScreen)
#include "tst_OvIwbOnScreen.moc"
