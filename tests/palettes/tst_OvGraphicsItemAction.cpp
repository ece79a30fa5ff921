#include <QtTest>

#include <QTemporaryDir>

#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"

// The saved forms of the three kinds of item action.
class tst_OvGraphicsItemAction : public QObject
{
    Q_OBJECT

private slots:
    void webAddress_data();
    void webAddress();
    void moveToPage_data();
    void moveToPage();
    void soundPathBecomesRelativeToTheDocument_data();
    void soundPathBecomesRelativeToTheDocument();
    void removingASoundActionDeletesItsFile();
};

void tst_OvGraphicsItemAction::webAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("without scheme") << "www.example.org" << "http://www.example.org";
    QTest::newRow("with scheme") << "http://example.org/a" << "http://example.org/a";
    QTest::newRow("other scheme") << "https://example.org" << "http://https://example.org";
    QTest::newRow("upper-case scheme") << "HTTP://example.org" << "http://HTTP://example.org";
    QTest::newRow("empty") << "" << "";
}

void tst_OvGraphicsItemAction::webAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    OvGraphicsItemLinkToWebPageAction action(address);
    QCOMPARE(action.linkType(), int(OvGraphicsItemAction::LinkToWebPage));
    QCOMPARE(action.url(), url);
    QCOMPARE(action.save(), QStringList({"2", url}));
    QVERIFY(action.path().isEmpty());
}

void tst_OvGraphicsItemAction::moveToPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("page");
    QTest::newRow("first page") << int(OvGraphicsItemMoveToPageAction::FirstPage) << 0;
    QTest::newRow("next page") << int(OvGraphicsItemMoveToPageAction::NextPage) << 3;
    QTest::newRow("page 7") << int(OvGraphicsItemMoveToPageAction::PageIndex) << 7;
}

void tst_OvGraphicsItemAction::moveToPage()
{
    QFETCH(int, kind);
    QFETCH(int, page);
    OvGraphicsItemMoveToPageAction action(kind, page);
    QCOMPARE(action.linkType(), int(OvGraphicsItemAction::MoveToPage));
    QCOMPARE(action.moveKind(), kind);
    QCOMPARE(action.page(), page);
    QCOMPARE(action.save(), QStringList({"1", QString::number(kind), QString::number(page)}));
}

void tst_OvGraphicsItemAction::soundPathBecomesRelativeToTheDocument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saved");
    QTest::newRow("in a document") << "/data/document/doc 1/audios/{a}.mp3" << "audios/{a}.mp3";
    QTest::newRow("already relative") << "audios/{a}.mp3" << "audios/{a}.mp3";
    QTest::newRow("elsewhere") << "/home/user/clap.mp3" << "/home/user/clap.mp3";
}

void tst_OvGraphicsItemAction::soundPathBecomesRelativeToTheDocument()
{
    QFETCH(QString, path);
    QFETCH(QString, saved);
    OvGraphicsItemPlayAudioAction action(path, false);
    QCOMPARE(action.linkType(), int(OvGraphicsItemAction::PlayAudio));
    QCOMPARE(action.path(), path);
    QCOMPARE(action.save(), QStringList({"0", saved}));
    // Saved twice, the same; the stored path stays relative, the full path does not change.
    QCOMPARE(action.save(), QStringList({"0", saved}));
    QCOMPARE(action.path(), saved);
    QCOMPARE(action.fullPath(), path);
}

void tst_OvGraphicsItemAction::removingASoundActionDeletesItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("audios")));
    const QString sound = dir.filePath("audios/{b}.wav");
    QFile file(sound);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A file of the same relative name where the program runs stays.
    QTemporaryDir workingDir;
    QVERIFY(workingDir.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
    const QString bystander = QDir::current().filePath("audios/{b}.wav");
    QVERIFY(QDir().mkpath(QDir::current().filePath("audios")));
    QFile other(bystander);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    OvGraphicsItemPlayAudioAction action(sound, true);
    QCOMPARE(action.save(), QStringList({"0", "audios/{b}.wav"}));
    action.actionRemoved();
    QVERIFY(!QFileInfo::exists(sound));
    QVERIFY(QFileInfo::exists(bystander));
    QVERIFY(QDir::setCurrent(previous));
}

QTEST_MAIN(tst_OvGraphicsItemAction)
#include "tst_OvGraphicsItemAction.moc"
