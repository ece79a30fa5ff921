#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "../support/OvPlantedFile.h"
#include "../support/OvProgramOnScreen.h"

#include <sys/stat.h>

using namespace OvProgramOnScreen;

// The built program on a real X server, with the files of its data folder
// turned into symbolic links to copies elsewhere (as a user who keeps them
// in another place might, or someone who wants the program to write there)
// and named pipes in place of the browser's history and cookie files. It
// starts, reads its documents through the links, takes a stroke and
// closes: every file it saves is a regular file of the data folder
// afterwards, and not one byte or time stamp of the copies changed.
class tst_OvSaveFileOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savesReplaceLinksAndPipesInTheDataFolder();
};

namespace {

// A file of the data folder moved elsewhere, with a link in its place.
struct LinkedFile
{
    QString path;
    QString outside;
    QByteArray bytes;
};

const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

bool isRegularFile(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QList<QPoint> stroke(const QPoint &from, const QPoint &to)
{
    QList<QPoint> path;
    for (int i = 0; i <= 10; ++i)
        path << from + (to - from) * i / 10;
    return path;
}

} // namespace

void tst_OvSaveFileOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
}

void tst_OvSaveFileOnScreen::savesReplaceLinksAndPipesInTheDataFolder()
{
    {
        ProgramRun program;
        QVERIFY2(!startProgram(program, {}).isEmpty(), "no visible main window");
        drag(stroke({400, 400}, {600, 500}));
        QVERIFY(quit(program));
    }
    const QStringList pages = storedPages();
    QCOMPARE(pages.size(), 1);
    const QString document = QFileInfo(pages.first()).absolutePath();
    const QString data =
        QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME") + "/Tremando IWB/Tremando IWB";

    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QList<LinkedFile> linked;
    for (const QString &path : {document + "/page000.svg", document + "/page000.thumbnail.jpg",
                                document + "/metadata.rdf", data + "/document/folders.xml",
                                data + "/OlvaneUser.config"}) {
        QVERIFY2(isRegularFile(path), qPrintable(path + " was not written by the first run"));
        LinkedFile file{path, outside.filePath(QFileInfo(path).fileName()), QByteArray()};
        QVERIFY(QFile::rename(path, file.outside));
        QFile copy(file.outside);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        file.bytes = copy.readAll();
        QVERIFY(copy.setFileTime(longAgo, QFileDevice::FileModificationTime));
        copy.close();
        QVERIFY(QFile::link(file.outside, path));
        linked << file;
    }
    // Opened the plain way, either pipe would keep the start waiting.
    OvPlantedFile history(data + "/history", OvPlantedFile::NamedPipe);
    OvPlantedFile cookies(data + "/cookies.ini", OvPlantedFile::NamedPipe);
    QVERIFY(history.plant() && cookies.plant());

    {
        ProgramRun program;
        QVERIFY2(!startProgram(program, {}).isEmpty(), "no visible main window with links and pipes in the data folder");
        // The page was read through its link: the first stroke shows.
        drag(stroke({300, 700}, {500, 800}));
        saveShot(screen(), "save-file-second-run.png");
        QVERIFY(quit(program));
    }

    QString why;
    QVERIFY2(history.untouched(&why), qPrintable("history: " + why));
    QVERIFY2(cookies.untouched(&why), qPrintable("cookies: " + why));
    for (const LinkedFile &file : qAsConst(linked)) {
        QFile copy(file.outside);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY2(copy.readAll() == file.bytes, qPrintable(file.outside + " was changed"));
        QVERIFY2(QFileInfo(file.outside).lastModified() == longAgo, qPrintable(file.outside + " was touched"));
        QVERIFY2(isRegularFile(file.path), qPrintable(file.path + " is still no regular file"));
    }
    // Both strokes are on the page written in place of its link.
    QCOMPARE(xpathCount(document + "/page000.svg", "//*[local-name()='polygon']") >= 2, true);
    QVERIFY(!QImage(document + "/page000.thumbnail.jpg").isNull());
    QCOMPARE(xpathCount(data + "/document/folders.xml", "/content"), 1);
    QCOMPARE(OvPlantedFile::permissionsAt(data + "/OlvaneUser.config"), 0600);
    // Where the web engine keeps the pages visited and what sites store.
    QCOMPARE(OvPlantedFile::permissionsAt(data + "/web-databases"), 0700);
}

QTEST_MAIN(tst_OvSaveFileOnScreen)
#include "tst_OvSaveFileOnScreen.moc"
