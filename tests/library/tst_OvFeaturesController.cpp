#include <QtTest>

#include <QDirIterator>
#include <QSize>
#include <QTemporaryDir>

#include "../support/OvPlantedFile.h"
#include "app/OvSettings.h"
#include "library/OvFeaturesController.h"

class tst_OvFeaturesController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void filesNeverWrittenThroughWhatIsPlanted_data();
    void filesNeverWrittenThroughWhatIsPlanted();

private:
    static QString bookmarks() { return OvSettings::userBookmarkDirectory(); }
};

void tst_OvFeaturesController::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
}

void tst_OvFeaturesController::init()
{
    QDir(bookmarks()).removeRecursively();
    QVERIFY(QDir().mkpath(bookmarks()));
}

void tst_OvFeaturesController::filesNeverWrittenThroughWhatIsPlanted_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("planted");
    for (const char *suffix : {".bkm", ".lnk"}) {
        for (const char *planted : {"link", "pipe", "dangling link"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(suffix, planted))) << QString(suffix) << QString(planted);
    }
}

void tst_OvFeaturesController::filesNeverWrittenThroughWhatIsPlanted()
{
    // A link or a pipe under the name a new library file would take: a
    // link to a file elsewhere or a pipe counts as taken, a dangling link is
    // replaced; nothing is written through either, nor made where a
    // dangling link points.
    QFETCH(QString, suffix);
    QFETCH(QString, planted);
    const QString path = bookmarks() + "/Lesson" + suffix;
    QTemporaryDir outside;
    std::unique_ptr<OvPlantedFile> plant;
    if (planted == "dangling link") {
        QVERIFY(QFile::link(outside.filePath("made-elsewhere"), path));
    } else {
        plant.reset(new OvPlantedFile(path, planted == "link" ? OvPlantedFile::LinkToOutsideFile
                                                               : OvPlantedFile::NamedPipe));
        QVERIFY(plant->plant());
    }

    OvFeaturesController controller;
    const QString address = QStringLiteral("http://lesson.test/page");
    if (suffix == ".bkm")
        controller.addBookmark(QStringLiteral("Lesson"), address);
    else
        QVERIFY(controller.addLink(QStringLiteral("Lesson"), address, QSize(320, 240), QStringLiteral("text/html"),
                                   QString()));

    if (plant) {
        QString why;
        QVERIFY2(plant->untouched(&why), qPrintable(why));
    } else {
        QVERIFY(!QFileInfo::exists(outside.filePath("made-elsewhere")));
        QVERIFY(!QFileInfo(path).isSymLink());
    }
    // The new file is a regular file of the folder holding the address.
    int written = 0;
    QDirIterator files(bookmarks(), {"*" + suffix}, QDir::Files | QDir::NoSymLinks);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(address.toUtf8()))
            ++written;
    }
    QCOMPARE(written, 1);
}

QTEST_MAIN(tst_OvFeaturesController)
#include "tst_OvFeaturesController.moc"
