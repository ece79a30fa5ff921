/*
 * Checks a trash register against a real file and real items in a trash folder: what it reads,
 * what it fills in for itself, what it writes, and how it reports trouble. The folders object is
 * built once and the folders are cleared before each test, so a test starts by laying out its own
 * trash items and register text. Only then does it create the controller and a register on top of
 * it, since no test makes an explicit load call. Results are read back through entry lookups, or
 * by comparing the saved file byte for byte.
 */
#include "LibraryFixture.h"

#include "library/TrashRegister.h"

namespace {

QString registerPath()
{
    return OvSettings::userDataDirectory() + QStringLiteral("/trashRegister");
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// with expected lines fails in both cases.
QByteArray registerContent()
{
    QFile file(registerPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString inTrash(const QString &name)
{
    return OvSettings::userTrashDirPath() + QLatin1Char('/') + name;
}

} // namespace

// The trash register: which lines it keeps, the places it gives what it
// finds in the trash without a line, and the file it writes.
class tst_TrashRegister : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void linesAreKeptForWhatIsInTheTrash();
    void brokenLinesAreSkippedAndSaid();
    void unknownItemsGoBackToTheirCategoryUserFolder();
    void savedSortedByName();
    void fieldsWithSeparatorsSurviveTheFile_data();
    void fieldsWithSeparatorsSurviveTheFile();
    void unwritableRegisterIsSaid();

private:
    // Created before the first test and held until the test object is destroyed; between tests
    // only the static clear() runs.
    std::unique_ptr<LibraryFolders> mFolders;
};

void tst_TrashRegister::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

// Qt Test calls this before every test function and again before every data row, so no row sees
// the register file of the one before.
void tst_TrashRegister::init()
{
    LibraryFolders::clear();
}

void tst_TrashRegister::linesAreKeptForWhatIsInTheTrash()
{
    LibraryFolders::writePicture(inTrash(QStringLiteral("a.png")));
    QDir().mkpath(inTrash(QStringLiteral("photos")));
    // gone.png has a well-formed line but no item in the trash, which is what gets it dropped. The
    // blank line must pass without harm, and photos appears twice to test duplicates.
    LibraryFolders::write(registerPath(),
                          "a.png;C:/data/pics;/root/Pictures\n"
                          "gone.png;/p;/root/Pictures\n"
                          "\n"
                          "photos;/old;/root/Pictures/x;extra\n"
                          "photos;/new;/root/Pictures/y\n");
    OvFeaturesController controller;
    TrashRegister trash(controller);
    QCOMPARE(trash.entry(QStringLiteral("a.png")).formerLocalPath, QStringLiteral("C:/data/pics"));
    QCOMPARE(trash.entry(QStringLiteral("a.png")).formerVirtualPath, QStringLiteral("/root/Pictures"));
    // A failed lookup is recognised by the empty name of the returned entry.
    QVERIFY(trash.entry(QStringLiteral("gone.png")).name.isEmpty());
    // The later line for a name wins; fields after the third are ignored.
    QCOMPARE(trash.entry(QStringLiteral("photos")).formerLocalPath, QStringLiteral("/new"));
    // The count is 1 although the file had two lines for photos: they became a single entry, so
    // nothing is left for the second call.
    QCOMPARE(trash.removeEntry(QStringLiteral("photos")), 1);
    QCOMPARE(trash.removeEntry(QStringLiteral("photos")), 0);
}

void tst_TrashRegister::brokenLinesAreSkippedAndSaid()
{
    LibraryFolders::writePicture(inTrash(QStringLiteral("a.png")));
    LibraryFolders::writePicture(inTrash(QStringLiteral("b.png")));
    LibraryFolders::write(registerPath(),
                          "a.png;only two\r\n"
                          "../b.png;/x;/root/Pictures\n"
                          "b.png;/ok;/root/Pictures\r\n");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("broken line 1, skipped: a.png;only two")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names no item of the trash on line 2")));
    OvFeaturesController controller;
    TrashRegister trash(controller);
    QCOMPARE(trash.entry(QStringLiteral("b.png")).formerLocalPath, QStringLiteral("/ok"));
    // The controller's own register found a.png without a line.
    QCOMPARE(controller.trashRegisterEntry(QStringLiteral("a.png")).formerLocalPath, OvSettings::userImageDirectory());
}

void tst_TrashRegister::unknownItemsGoBackToTheirCategoryUserFolder()
{
    LibraryFolders::write(inTrash(QStringLiteral("b.mp3")));
    // The leading dot makes this a hidden file on Unix, which a plain directory listing would pass
    // over.
    LibraryFolders::write(inTrash(QStringLiteral(".hidden.png")));
    LibraryFolders::write(inTrash(QStringLiteral("notes.txt")));
    OvFeaturesController controller;
    const RegisteryEntry sound = controller.trashRegisterEntry(QStringLiteral("b.mp3"));
    QCOMPARE(sound.name, QStringLiteral("b.mp3"));
    QCOMPARE(sound.formerLocalPath, OvSettings::userAudioDirectory());
    QCOMPARE(sound.formerVirtualPath, QStringLiteral("/root/Audios"));
    QCOMPARE(controller.trashRegisterEntry(QStringLiteral(".hidden.png")).formerVirtualPath,
             QStringLiteral("/root/Pictures"));
    // No category takes it: it has no place to go back to.
    const RegisteryEntry text = controller.trashRegisterEntry(QStringLiteral("notes.txt"));
    // The name is filled in even without a destination, so an empty path with a name means "in the
    // trash, nowhere to return to", unlike the empty name of an unknown item.
    QCOMPARE(text.name, QStringLiteral("notes.txt"));
    QVERIFY(text.formerLocalPath.isEmpty());
    // Found, not written: the file follows at the next save.
    QVERIFY(!QFileInfo::exists(registerPath()));
}

// The order is by character code, not alphabetical: B (66) comes before a (97), and a before b
// (98). Adding a.mp3 twice leaves one line with the later paths. None of these names exists in the
// trash, so save() writes added entries without requiring the item.
void tst_TrashRegister::savedSortedByName()
{
    OvFeaturesController controller;
    TrashRegister trash(controller);
    trash.addEntry(QStringLiteral("b.png"), QStringLiteral("/p2"), QStringLiteral("/root/Pictures"));
    trash.addEntry(QStringLiteral("B.png"), QStringLiteral("/p1"), QStringLiteral("/root/Pictures"));
    trash.addEntry(QStringLiteral("a.mp3"), QStringLiteral("/m"), QStringLiteral("/root/Audios"));
    trash.addEntry(QStringLiteral("a.mp3"), QStringLiteral("/m2"), QStringLiteral("/root/Audios/x"));
    QVERIFY(trash.save());
    QCOMPARE(registerContent(),
             QByteArray("B.png;/p1;/root/Pictures\n"
                        "a.mp3;/m2;/root/Audios/x\n"
                        "b.png;/p2;/root/Pictures\n"));
}

void tst_TrashRegister::fieldsWithSeparatorsSurviveTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("line");
    // An unescaped semicolon would split the name into two fields and shift the paths behind it.
    QTest::newRow("semicolon") << "a;b.png"
                               << "/x;y" << QByteArray("a%3Bb.png;/x%3By;/root/Pictures\n");
    // The percent sign is escaped too, otherwise a name that really contains %3B would come back
    // with a semicolon.
    QTest::newRow("percent") << "100%.png"
                             << "/x" << QByteArray("100%25.png;/x;/root/Pictures\n");
    // Both line end characters are covered: the line feed in the name becomes %0A, the carriage
    // return in the folder %0D.
    QTest::newRow("line end") << "a\nb.png"
                              << "/x\r" << QByteArray("a%0Ab.png;/x%0D;/root/Pictures\n");
    // Characters outside ASCII are not escaped; they are stored as UTF-8.
    QTest::newRow("plain") << "é.png"
                           << "/données" << QString("é.png;/données;/root/Pictures\n").toUtf8();
}

void tst_TrashRegister::fieldsWithSeparatorsSurviveTheFile()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    // The item must really be in the trash, or the second register would drop its line on reading,
    // as happens to gone.png above.
    LibraryFolders::writePicture(inTrash(name));
    {
        // The inner scope destroys the first controller and register, so the lookup after it can
        // only be answered from the file.
        OvFeaturesController controller;
        TrashRegister trash(controller);
        trash.addEntry(name, folder, QStringLiteral("/root/Pictures"));
        QVERIFY(trash.save());
        QCOMPARE(registerContent(), line);
    }
    OvFeaturesController controller;
    TrashRegister again(controller);
    // Proves the way back: for the first row, /x%3By in the file is /x;y again. The check after it
    // covers text that is no escape: in 50%off%2 the first % is followed by "of", where o is no
    // hex digit, and the last has only one digit behind it, so both stay as they are.
    QCOMPARE(again.entry(name).formerLocalPath, folder);
    // A "%" that escapes nothing is read as written by older registers.
    QCOMPARE(TrashRegister::unescapeField(QStringLiteral("50%off%2")), QStringLiteral("50%off%2"));
}

// A failed save must show in two ways, a warning and a false return value. The register is created
// while the path is still free, so only the writing meets the obstacle.
void tst_TrashRegister::unwritableRegisterIsSaid()
{
    OvFeaturesController controller;
    TrashRegister trash(controller);
    // A folder where the file should be: the register cannot be replaced.
    QDir().mkpath(registerPath());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("trash register could not be written")));
    QVERIFY(!trash.save());
    // Takes the blocking folder away while the register and controller still exist, so it is gone
    // before their destructors run.
    QDir(registerPath()).removeRecursively();
}

// The test class is declared in a .cpp file, so the moc output has to be included here for its
// meta-object code to be compiled.
QTEST_MAIN(tst_TrashRegister)
#include "tst_TrashRegister.moc"
