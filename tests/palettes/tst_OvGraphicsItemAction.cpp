/*
 * Exercises the web-link, page-move and sound actions through their public calls. A test builds an
 * action, compares its saved list, or calls play() or actionRemoved() and looks at the effect.
 * Effects on the board are read from the lists the test environment's board keeps, effects on
 * sounds from the disk. init() gives each data row its own temporary folder with a document in it,
 * and cleanup() takes both away. Slots ending in _data supply the rows for the slot of the same
 * name.
 */
#include <QtTest>

#include <QTemporaryDir>

#include <memory>

#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"

// The three kinds of item action: what they run, their saved forms, and the
// sound files they copy into the board's document and delete again.
class tst_OvGraphicsItemAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void webAddress_data();
    void webAddress();
    void webActionOpensWebPagesOnly_data();
    void webActionOpensWebPagesOnly();
    void moveToPage_data();
    void moveToPage();
    void soundIsCopiedIntoTheDocument_data();
    void soundIsCopiedIntoTheDocument();
    void soundRelativeToTheDocumentIsTakenFromItsSoundsOnly_data();
    void soundRelativeToTheDocumentIsTakenFromItsSoundsOnly();
    void soundPathBecomesRelativeToTheDocument_data();
    void soundPathBecomesRelativeToTheDocument();
    void removingASoundActionDeletesItsFile();
    void removingDeletesNothingOutsideTheDocumentSounds_data();
    void removingDeletesNothingOutsideTheDocumentSounds();

private:
    static void writeFile(const QString &path);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<QTemporaryDir> mFolder;
    std::unique_ptr<OvDocumentProxy> mDocument;
};

void tst_OvGraphicsItemAction::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
}

void tst_OvGraphicsItemAction::init()
{
    mEnvironment->reset();
    mFolder.reset(new QTemporaryDir);
    QVERIFY(mFolder->isValid());
    QVERIFY(QDir().mkpath(mFolder->filePath("doc")));
    mDocument.reset(new OvDocumentProxy(mFolder->filePath("doc")));
    mEnvironment->board.document = mDocument.get();
}

void tst_OvGraphicsItemAction::cleanup()
{
    // The board holds a plain pointer to the document, so it is cleared before the document is
    // destroyed; the folder goes last because the document lies in it.
    mEnvironment->board.document = nullptr;
    mDocument.reset();
    mFolder.reset();
}

// Creates the parent folders as needed and writes four bytes, enough for tests that look only at
// whether a file exists. A failing check returns from this helper alone: the test is marked
// failed, but the caller runs on.
void tst_OvGraphicsItemAction::writeFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("RIFF"), qint64(4));
}

void tst_OvGraphicsItemAction::webAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("without scheme") << "www.example.org" << "http://www.example.org";
    QTest::newRow("with scheme") << "http://example.org/a" << "http://example.org/a";
    QTest::newRow("secure") << "https://example.org" << "https://example.org";
    QTest::newRow("upper-case scheme") << "HTTP://example.org" << "HTTP://example.org";
    QTest::newRow("host and port") << "localhost:8080/a" << "http://localhost:8080/a";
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

void tst_OvGraphicsItemAction::webActionOpensWebPagesOnly_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("host name") << "www.example.org" << QStringList{"http://www.example.org"};
    QTest::newRow("secure") << "https://example.org/x" << QStringList{"https://example.org/x"};
    QTest::newRow("local file") << "file:///etc/passwd" << QStringList();
    QTest::newRow("script") << "javascript:alert(1)" << QStringList();
    QTest::newRow("data") << "data:text/html,<b>x</b>" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void tst_OvGraphicsItemAction::webActionOpensWebPagesOnly()
{
    QFETCH(QString, address);
    QFETCH(QStringList, opened);
    OvGraphicsItemLinkToWebPageAction action(address);
    // QtTest fails a test whose announced message does not come, so a refusal has to warn as well
    // as open nothing. The empty address is left out: no warning is announced for it.
    if (opened.isEmpty() && !address.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^refusing to open a link that is no web page"));
    action.play();
    QCOMPARE(mEnvironment->board.loadedUrls, opened);
}

void tst_OvGraphicsItemAction::moveToPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("moves");
    using Action = OvGraphicsItemMoveToPageAction;
    QTest::newRow("first page") << int(Action::FirstPage) << 0 << QStringList{"first"};
    QTest::newRow("last page") << int(Action::LastPage) << 0 << QStringList{"last"};
    QTest::newRow("previous page") << int(Action::PreviousPage) << 0 << QStringList{"previous"};
    // The page number has no part in a relative move: 3 is given, the board is told only to go to
    // the next page, and save() still keeps the 3.
    QTest::newRow("next page") << int(Action::NextPage) << 3 << QStringList{"next"};
    QTest::newRow("page 2 of 5") << int(Action::PageIndex) << 2 << QStringList{"activate 2"};
    QTest::newRow("page 4 of 5") << int(Action::PageIndex) << 4 << QStringList{"activate 4"};
    QTest::newRow("page 7 of 5") << int(Action::PageIndex) << 7 << QStringList();
    QTest::newRow("page -1") << int(Action::PageIndex) << -1 << QStringList();
    QTest::newRow("no kind") << -1 << 0 << QStringList();
}

void tst_OvGraphicsItemAction::moveToPage()
{
    QFETCH(int, kind);
    QFETCH(int, page);
    QFETCH(QStringList, moves);
    mDocument->setPageCount(5);
    OvGraphicsItemMoveToPageAction action(kind, page);
    QCOMPARE(action.linkType(), int(OvGraphicsItemAction::MoveToPage));
    QCOMPARE(action.moveKind(), kind);
    QCOMPARE(action.page(), page);
    QCOMPARE(action.save(), QStringList({"1", QString::number(kind), QString::number(page)}));
    if (kind == OvGraphicsItemMoveToPageAction::PageIndex && moves.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^the document has no page"));
    action.play();
    QCOMPARE(mEnvironment->board.pageMoves, moves);
}

void tst_OvGraphicsItemAction::soundIsCopiedIntoTheDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("plain name") << "clap.mp3" << "mp3";
    // The suffix runs from the first dot, so song.live.mp3 keeps live.mp3 and not just mp3.
    QTest::newRow("two dots") << "song.live.mp3" << "live.mp3";
}

void tst_OvGraphicsItemAction::soundIsCopiedIntoTheDocument()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    const QString source = mFolder->filePath("library/" + name);
    writeFile(source);
    OvGraphicsItemPlayAudioAction action(source, true);

    const QString audios = mFolder->filePath("doc/audios/");
    QVERIFY2(action.fullPath().startsWith(audios), qPrintable(action.fullPath()));
    const QString copyName = action.fullPath().mid(audios.size());
    // The copy gets a generated name: 36 hex digits and dashes in braces, the length of a UUID,
    // then the original suffix. Escaping the suffix makes the dot in live.mp3 match only a dot.
    QVERIFY2(QRegularExpression("^\\{[0-9a-f-]{36}\\}\\." + QRegularExpression::escape(suffix) + "$")
                 .match(copyName)
                 .hasMatch(),
             qPrintable(copyName));
    QVERIFY(QFileInfo(action.fullPath()).isFile());
    QVERIFY(QFileInfo(source).isFile());
    // Until the first save() the path is absolute. Saving shortens it, which is why path() is
    // compared before and after.
    QCOMPARE(action.path(), action.fullPath());
    // Saved twice the same, relative to the document from then on.
    QCOMPARE(action.save(), QStringList({"0", "audios/" + copyName}));
    QCOMPARE(action.save(), QStringList({"0", "audios/" + copyName}));
    QCOMPARE(action.path(), "audios/" + copyName);
    QCOMPARE(action.fullPath(), audios + copyName);
}

void tst_OvGraphicsItemAction::soundRelativeToTheDocumentIsTakenFromItsSoundsOnly_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("copied");
    QTest::newRow("a sound of the document") << "audios/{a}.wav" << true;
    QTest::newRow("out of the document") << "../outside.wav" << false;
    // Begins with audios/ but resolves to outside.wav beside the document, since the two .. steps
    // leave audios and then doc. Looking at the prefix alone would let it through.
    QTest::newRow("out through the audios folder") << "audios/../../outside.wav" << false;
    QTest::newRow("another folder of the document") << "images/{a}.wav" << false;
}

// A copied group's sound arrives as its saved, relative path.
void tst_OvGraphicsItemAction::soundRelativeToTheDocumentIsTakenFromItsSoundsOnly()
{
    QFETCH(QString, relative);
    QFETCH(bool, copied);
    // All the source files exist, so a missing copy can only come from the refusal and not from an
    // absent source.
    writeFile(mFolder->filePath("doc/audios/{a}.wav"));
    writeFile(mFolder->filePath("doc/images/{a}.wav"));
    writeFile(mFolder->filePath("outside.wav"));
    if (!copied)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sound file outside the document"));
    OvGraphicsItemPlayAudioAction action(relative, true);
    // A refused sound still gets a path in the document's audios folder, but no file is there;
    // isFile() is what tells the two cases apart.
    QVERIFY(action.fullPath().startsWith(mFolder->filePath("doc/audios/{")));
    QCOMPARE(QFileInfo(action.fullPath()).isFile(), copied);
}

void tst_OvGraphicsItemAction::soundPathBecomesRelativeToTheDocument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("saved");
    QTest::newRow("in a document") << "/data/document/doc 1/audios/{a}.mp3" << "audios/{a}.mp3";
    // Here audios/ occurs twice and the last one counts: cutting at the first would save
    // audios/document/doc 1/audios/{a}.mp3.
    QTest::newRow("document under a folder named audios")
        << "/home/user/audios/document/doc 1/audios/{a}.mp3" << "audios/{a}.mp3";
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
    // fullPath() returns what the constructor got even after save() has shortened path(); for the
    // row that starts relative, that is the relative path.
    QCOMPARE(action.fullPath(), path);
}

void tst_OvGraphicsItemAction::removingASoundActionDeletesItsFile()
{
    const QString sound = mFolder->filePath("doc/audios/{b}.wav");
    writeFile(sound);
    // A file of the same relative name where the program runs stays.
    QTemporaryDir workingDir;
    QVERIFY(workingDir.isValid());
    // The working directory belongs to the whole process, so it is kept here and restored at the
    // end, before workingDir deletes its folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
    const QString bystander = QDir::current().filePath("audios/{b}.wav");
    writeFile(bystander);

    OvGraphicsItemPlayAudioAction action(sound, false);
    // Saving first leaves path() relative. Deleting by that path would resolve it against the
    // working directory and hit the bystander, so actionRemoved() has to go by the full path.
    QCOMPARE(action.save(), QStringList({"0", "audios/{b}.wav"}));
    action.actionRemoved();
    QVERIFY(!QFileInfo::exists(sound));
    QVERIFY(QFileInfo::exists(bystander));
    QVERIFY(QDir::setCurrent(previous));
}

void tst_OvGraphicsItemAction::removingDeletesNothingOutsideTheDocumentSounds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("link");
    QTest::newRow("beside the document") << "outside.wav" << "";
    QTest::newRow("another folder of the document") << "doc/images/{c}.wav" << "";
    // By its text the path lies in doc/audios, but the link leads to elsewhere/{c}.wav. Only
    // resolving links shows that the file is not the document's.
    QTest::newRow("through a linked sub-folder") << "doc/audios/linked/{c}.wav" << "doc/audios/linked";
    QTest::newRow("through a linked audios folder") << "doc/audios/{c}.wav" << "doc/audios";
}

void tst_OvGraphicsItemAction::removingDeletesNothingOutsideTheDocumentSounds()
{
    QFETCH(QString, file);
    QFETCH(QString, link);
    const QString target = mFolder->filePath("elsewhere");
    writeFile(target + "/{c}.wav");
    if (!link.isEmpty()) {
        // A link cannot be made over an existing name. rmdir() takes away an empty folder there
        // and does nothing when there is none, so its result is not checked.
        QDir().rmdir(mFolder->filePath(link));
        QVERIFY(QDir().mkpath(QFileInfo(mFolder->filePath(link)).absolutePath()));
        QVERIFY(QFile::link(target, mFolder->filePath(link)));
    } else {
        writeFile(mFolder->filePath(file));
    }
    const QString path = mFolder->filePath(file);
    QVERIFY(QFileInfo(path).isFile());
    OvGraphicsItemPlayAudioAction action(path, false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^not deleting a sound outside the document"));
    action.actionRemoved();
    QVERIFY(QFileInfo(path).isFile());
}

QTEST_MAIN(tst_OvGraphicsItemAction)
#include "tst_OvGraphicsItemAction.moc"
