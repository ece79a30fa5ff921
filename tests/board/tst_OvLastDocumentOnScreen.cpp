#include "ProgramOnScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// The built program on a real X server over a repository of many
// documents: it goes on with the document last used, the one drawn on,
// from the record it keeps after a clean end, and documents mode then shows
// every other document's folder.
class tst_OvLastDocumentOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manyDocumentsStartOnTheLastUsedOne();

private:
    // Documents of one blank page in that many folders, updated long ago.
    static bool storeOlderDocuments(const QString &repository, int documents, int folders);
    // The rows of dark text the documents tree shows: its folders of
    // documents (the fixed folders are grey, the selected row light).
    static int treeRows(const QImage &shot);
};

void tst_OvLastDocumentOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

bool tst_OvLastDocumentOnScreen::storeOlderDocuments(const QString &repository, int documents, int folders)
{
    for (int i = 0; i < documents; ++i) {
        const QString folder = repository + QStringLiteral("/Stored %1").arg(i, 4, 10, QLatin1Char('0'));
        QFile metadata(folder + "/metadata.rdf");
        QFile page(folder + "/page000.svg");
        const QByteArray description =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<RDF xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                           "xmlns:ov=\"http://olvane.ferrolis.org/document\">\n<Description about=\"x\">\n"
                           "<dc:title>Lesson %1</dc:title><dc:type>MyDocuments/Folder %2</dc:type>"
                           "<dc:date>2015-03-01T08:00:00Z</dc:date><ov:updated-at>2015-03-01T08:00:00Z"
                           "</ov:updated-at><ov:version>4.7.0</ov:version><ov:size>1024x768</ov:size>\n"
                           "</Description>\n</RDF>\n")
                .arg(i)
                .arg(i % folders, 2, 10, QLatin1Char('0'))
                .toUtf8();
        if (!QDir().mkpath(folder) || !metadata.open(QIODevice::WriteOnly) || metadata.write(description) < 0
            || !page.open(QIODevice::WriteOnly) || page.write("<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n") < 0)
            return false;
    }
    return true;
}

int tst_OvLastDocumentOnScreen::treeRows(const QImage &shot)
{
    // The tree fills the left of the screen below the toolbar.
    int rows = 0;
    bool inRow = false;
    for (int y = 95; y < shot.height() - 40; ++y) {
        bool text = false;
        for (int x = 40; x < 380 && !text; ++x)
            text = qGray(shot.pixel(x, y)) < 60;
        rows += text && !inRow ? 1 : 0;
        inRow = text;
    }
    return rows;
}

void tst_OvLastDocumentOnScreen::manyDocumentsStartOnTheLastUsedOne()
{
    const QLineF stroke(400, 400, 600, 500);
    const auto screen = ProgramOnScreen::screen;
    const auto inkAlong = ProgramOnScreen::inkAlong;
    ProgramOnScreen user;

    // A stroke on the document a first start makes.
    {
        QProcess program;
        QVERIFY2(user.start(program), "no visible main window");
        user.drag(ProgramOnScreen::path(stroke));
        QVERIFY2(inkAlong(screen(), stroke), "the stroke is not on the screen");
        QVERIFY(user.quit(program));
    }
    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    const QString repository = QFileInfo(QFileInfo(pages.first()).absolutePath()).absolutePath();
    const QString record = QFileInfo(repository).absolutePath() + "/lastDocument";
    QVERIFY2(QFileInfo::exists(record), "no record of the last used document after a clean end");

    // Many older documents arrive from outside: the record no longer holds,
    // and the start reads every document before it shows the drawn one.
    const int folders = 14;
    QVERIFY(storeOlderDocuments(repository, 600, folders));
    {
        QProcess program;
        QVERIFY2(user.start(program), "no visible main window over many documents");
        QImage shot = screen();
        ProgramOnScreen::keep(shot, "last-document-read-all.png");
        QVERIFY2(inkAlong(shot, stroke), "the drawn document is not shown after reading every document");
        QVERIFY(user.quit(program));
    }
    QVERIFY(QFileInfo::exists(record));

    // The next start opens it from the record; the others are read after
    // the window shows, and documents mode shows their folders.
    QProcess program;
    QVERIFY2(user.start(program), "no visible main window with the record");
    QImage shot = screen();
    ProgramOnScreen::keep(shot, "last-document-recorded.png");
    QVERIFY2(inkAlong(shot, stroke), "the drawn document is not shown from the record");
    QVERIFY2(!QFileInfo::exists(record), "the record was not taken");
    shot = OvProgramOnScreen::openDocumentsMode(user.window());
    QVERIFY2(!shot.isNull(), "documents mode shows no tree");
    ProgramOnScreen::keep(shot, "last-document-documents-mode.png");
    const int rows = treeRows(shot);
    QVERIFY2(rows == folders, qPrintable(QString("the tree shows %1 rows").arg(rows)));
    QVERIFY(user.quit(program));
    QVERIFY(QFileInfo::exists(record));
    QCOMPARE(OvProgramOnScreen::xpathCount(repository + "/folders.xml", "//folder[starts-with(@name, 'Folder ')]"),
             folders);
}

QTEST_MAIN(tst_OvLastDocumentOnScreen)
#include "tst_OvLastDocumentOnScreen.moc"
