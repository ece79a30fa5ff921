/*
 * Checks the settings registry: lookup in the user file, then the system file, then the default,
 * the setting objects made by init, the vault for credentials, and the folders derived from
 * settings. Most tests write INI files, make a registry with makeRegistry, act on it, delete it so
 * that it saves, and read the files back through separate QSettings objects. What is fixed once
 * per process is tested by starting this same program again with --probe; main hands over to
 * probe, which prints name=value lines that runProbe collects.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "../support/OvPlantedFile.h"
#include "app/OvBrand.h"
#include "app/OvColorListSetting.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "tools/OvToolsManager.h"

Q_DECLARE_METATYPE(QVariant)

typedef QMap<QString, QVariant> Entries;
// Lets QtTest carry the contents of a whole INI file as one data column.
Q_DECLARE_METATYPE(Entries)

namespace {

// Shared by the test run and the probe so that both work in test mode under the same names. It has
// to come before any standard path is asked for, since the names are part of the application data
// folder.
void setUpNames()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Tremando IWB");
    QCoreApplication::setApplicationName("Tremando IWB");
}

// Lies with the program's resources, so a probe, being the same executable, reads the file this
// process wrote.
QString systemPath()
{
    return OvPlatformUtils::applicationResourcesDirectory() + "/etc/Olvane.config";
}

void writeIni(const QString &path, const Entries &entries)
{
    // The file is saved when this object goes at the end of the function. Keys already in the file
    // stay, so a second call adds to it or overrides entries; with no entries nothing is set and
    // no file is made.
    QSettings file(path, QSettings::IniFormat);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        file.setValue(it.key(), it.value());
}

bool sameAlpha(qreal a, qreal b)
{
    // Colours keep alpha in 16 bits, so 0.3 does not come back exactly.
    return qAbs(a - b) < 1e-3;
}

// A run of the registry in a process of its own, for what is decided once per
// process (the data directory and the other cached folders).
int probe(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpNames();
    QTextStream out(stdout);
    // Starts at 2, past the program name and --probe. The commands run in the order given, and the
    // order counts: "brand" has to come before whatever depends on it. "imagedir" makes the
    // registry first, through the comma expression, and then asks for the folder.
    for (int i = 2; i < argc; ++i) {
        const QString command = QString::fromLocal8Bit(argv[i]);
        if (command == "brand")
            OvBrand::brandFlag = true;
        else if (command == "init")
            OvSettings::settings()->init();
        else if (command == "datadir")
            out << "datadir=" << OvSettings::userDataDirectory() << "\n";
        else if (command == "imagedir")
            out << "imagedir=" << (OvSettings::settings(), OvSettings::userImageDirectory()) << "\n";
        else if (command == "locations")
            out << "appdata=" << QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                << "\nhome=" << QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                << "\npictures=" << QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                << "\n";
        else if (command == "address")
            out << "address=" << OvSettings::settings()->productWebAddressText << "\n";
    }
    out.flush();
    // The registry is ended here, while the application object still stands.
    OvSettings::destroy();
    return 0;
}

} // namespace

class tst_OvSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lookup_data();
    void lookup();
    void setValueWritesUserFileOnly();
    void unwritableSystemFileKeepsValues();
    void unwritableUserFileKeepsValues();
    void garbageFilesReadAsEmpty();
    void singleton();
    void preparedSystemFile_data();
    void preparedSystemFile();
    void userFileReadableByOwnerOnly();
    void userFileNeverWrittenThroughWhatIsPlanted_data();
    void userFileNeverWrittenThroughWhatIsPlanted();

    void catalogue_data();
    void catalogue();
    void catalogueCounts();
    void firstStart();
    void userFoldersStayOutOfTheSystemFile();
    void corrections_data();
    void corrections();
    void markerAlphaFollowsStoredValue();
    void removedKeyLeavesSystemFile();
    void credentialsCleanedAtStart();
    void plainCommunityPasswordMovesIntoVault();

    void splitUserWidths();
    void directKeys();
    void pageBackground_data();
    void pageBackground();
    void darkBackgroundSignal();
    void paletteColours();
    void proxy_data();
    void proxy();
    void plainProxyCredentialsAreTakenIntoTheVault();
    void libraryDirectories_data();
    void libraryDirectories();
    void wildcards_data();
    void wildcards();

    void dataDirectory_data();
    void dataDirectory();
    void brandFolders();

private:
    // A child of mParent and not of the registry, so a test may delete the registry and still read
    // the file. The scoped pointers that hold these objects must be gone before cleanup deletes
    // mParent.
    QSettings *userFile() { return new QSettings(mUserPath, QSettings::IniFormat, mParent); }
    QSettings *systemFile() { return new QSettings(systemPath(), QSettings::IniFormat, mParent); }
    OvSettings *makeRegistry();
    // Returns the name=value pairs printed by the probe, plus "userFileExists" and
    // "datadirExists"; errors, when given, receives its error output.
    QMap<QString, QString> runProbe(const QStringList &commands, const Entries &system,
                                    const Entries &user, QString *errors = nullptr);

    QObject *mParent = nullptr;
    OvSettings *mRegistry = nullptr;
    // Set once for the whole run, because the data directory does not change within a process.
    QString mUserPath;
};

void tst_OvSettings::initTestCase()
{
    setUpNames();
    mUserPath = OvSettings::userDataDirectory() + "/OlvaneUser.config";
}

void tst_OvSettings::init()
{
    // Takes the whole folder, so a test that put a folder in place of the system file leaves
    // nothing behind either.
    QDir(OvPlatformUtils::applicationResourcesDirectory() + "/etc").removeRecursively();
    QFile::remove(mUserPath);
    // A prepared file left in the temporary folder could be moved into the system file's place by
    // the next registry.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/Olvane.config");
    mParent = new QObject;
}

void tst_OvSettings::cleanup()
{
    // The registry is made with mParent as its parent, so it goes first. Deleting the parent first
    // would delete the registry with it and leave mRegistry pointing at freed memory.
    delete mRegistry;
    mRegistry = nullptr;
    delete mParent;
    mParent = nullptr;
}

OvSettings *tst_OvSettings::makeRegistry()
{
    // Deleting the previous registry makes it save before the next one reads the files, so calling
    // this twice acts as a restart of the program.
    delete mRegistry;
    mRegistry = new OvSettings(mParent);
    return mRegistry;
}

void tst_OvSettings::lookup_data()
{
    QTest::addColumn<Entries>("system");
    QTest::addColumn<Entries>("user");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("systemHoldsKey");

    QTest::newRow("default, written to the system file")
        << Entries() << Entries() << "Board/ZoomFactor" << QVariant(1.41) << QVariant(1.41) << true;
    QTest::newRow("user wins over system")
        << Entries{{"App/PortName", "COM5"}} << Entries{{"App/PortName", "COM7"}} << "App/PortName"
        << QVariant("COM3") << QVariant("COM7") << true;
    QTest::newRow("system wins over default")
        << Entries{{"App/PortName", "COM5"}} << Entries() << "App/PortName" << QVariant("COM3")
        << QVariant("COM5") << true;
    // The user's COM7 is returned, yet the read still puts the default COM3 into the system file,
    // hence the true at the end.
    QTest::newRow("user value without system entry")
        << Entries() << Entries{{"App/PortName", "COM7"}} << "App/PortName" << QVariant("COM3")
        << QVariant("COM7") << true;
    // An invalid default comes back as an invalid value and stores no key, unlike empty text,
    // false and zero in the rows below, which are valid values and are stored.
    QTest::newRow("null default writes nothing")
        << Entries() << Entries() << "Board/MarkerLineWidthIndex" << QVariant() << QVariant() << false;
    QTest::newRow("empty text is written") << Entries() << Entries() << "App/StartMode"
                                           << QVariant(QString("")) << QVariant(QString("")) << true;
    QTest::newRow("false is written") << Entries() << Entries() << "App/ActiveShelf"
                                      << QVariant(false) << QVariant(false) << true;
    QTest::newRow("zero is written") << Entries() << Entries() << "App/LastSessionPageIndex"
                                     << QVariant(0) << QVariant(0) << true;
}

void tst_OvSettings::lookup()
{
    QFETCH(Entries, system);
    QFETCH(Entries, user);
    QFETCH(QString, key);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, expected);
    QFETCH(bool, systemHoldsKey);

    writeIni(systemPath(), system);
    writeIni(mUserPath, user);
    // Kept before the registry runs, to compare the system file byte for byte afterwards. In rows
    // without system entries there is no file and the open fails, leaving this empty.
    QFile before(systemPath());
    QByteArray systemBytes;
    if (before.open(QIODevice::ReadOnly))
        systemBytes = before.readAll();

    const QVariant result = makeRegistry()->value(key, defaultValue);
    // Compared as text because an INI file gives texts back: 1.41 and "1.41" must match. The next
    // check then tells an invalid value from an empty text, which look the same here.
    QCOMPARE(result.toString(), expected.toString());
    QCOMPARE(result.isValid(), expected.isValid());
    delete mRegistry; // saves both files
    mRegistry = nullptr;

    QScopedPointer<QSettings> systemAfter(systemFile());
    QCOMPARE(systemAfter->contains(key), systemHoldsKey);
    if (!system.isEmpty()) {
        QFile after(systemPath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        // When the system file already held the key, a lookup must not rewrite the file at all.
        QCOMPARE(after.readAll(), systemBytes);
    }
    QScopedPointer<QSettings> userAfter(userFile());
    // Looking a value up does not add it to the user file, whichever source it came from.
    QCOMPARE(userAfter->contains(key), user.contains(key));
}

void tst_OvSettings::setValueWritesUserFileOnly()
{
    makeRegistry()->setValue("Board/ZoomFactor", 2.0);
    // This read also stores its default, 1.41, in the system file; the last check depends on it.
    QCOMPARE(mRegistry->value("Board/ZoomFactor", 1.41).toDouble(), 2.0);
    delete mRegistry;
    mRegistry = nullptr;
    QScopedPointer<QSettings> user(userFile());
    QCOMPARE(user->value("Board/ZoomFactor").toDouble(), 2.0);
    QScopedPointer<QSettings> system(systemFile());
    QCOMPARE(system->value("Board/ZoomFactor").toDouble(), 1.41);
}

void tst_OvSettings::unwritableSystemFileKeepsValues()
{
    // A folder where the file should be: nothing can be read or written there
    // (permission bits would not stop a test run by root).
    QVERIFY(QDir().mkpath(systemPath()));
    makeRegistry();
    // The default comes back although it cannot be stored, and the value set below has to be found
    // again in the user's settings.
    QCOMPARE(mRegistry->value("App/PortName", "COM3").toString(), QString("COM3"));
    mRegistry->setValue("App/PortName", "COM9");
    QCOMPARE(mRegistry->value("App/PortName", "COM3").toString(), QString("COM9"));
    delete mRegistry;
    mRegistry = nullptr;
    // The folder has to survive both the start and the save at the end.
    QVERIFY(QFileInfo(systemPath()).isDir());
}

void tst_OvSettings::unwritableUserFileKeepsValues()
{
    // A folder in place of the user file makes saving impossible, so the zoom set below can be
    // held in memory only.
    QVERIFY(QDir().mkpath(mUserPath));
    makeRegistry()->init();
    mRegistry->boardZoomFactor->set(2.5);
    QCOMPARE(mRegistry->boardZoomFactor->get().toDouble(), 2.5);
    delete mRegistry;
    mRegistry = nullptr;
    QFileInfo info(mUserPath);
    QVERIFY(info.isDir());
    // The user file is kept at mode 0600; applied to a folder, that would take away the owner's
    // right to enter it, so this bit shows the folder's mode was left alone.
    QCOMPARE(int(info.permissions() & QFileDevice::ExeOwner), int(QFileDevice::ExeOwner));
    // Removed here because QFile::remove in init does not take away a folder.
    QDir(mUserPath).removeRecursively();
}

void tst_OvSettings::garbageFilesReadAsEmpty()
{
    // init removed the etc folder, and QFile does not make missing folders.
    QDir().mkpath(QFileInfo(systemPath()).absolutePath());
    // Counted by the compiler: a length written by hand read past the literal.
    static const char garbage[] = "\x00\xff[[[=\n\x01garbage=\"unterminated\n";
    for (const QString &path : {systemPath(), mUserPath}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One less than the array leaves out the closing zero. The text begins with a zero byte,
        // so measuring it with strlen would give a length of 0.
        QCOMPARE(file.write(garbage, sizeof(garbage) - 1), qint64(sizeof(garbage) - 1));
    }
    makeRegistry()->init();
    // With nothing readable in either file, lookups end at the built-in defaults.
    QCOMPARE(mRegistry->boardZoomFactor->get().toDouble(), 1.41);
    QCOMPARE(mRegistry->appPortName->get().toString(), QString("COM3"));
}

void tst_OvSettings::singleton()
{
    OvSettings *first = OvSettings::settings();
    QCOMPARE(OvSettings::settings(), first);
    // The language setting exists as soon as the registry does, before init has run.
    QVERIFY(first->appPreferredLanguage);
    QCOMPARE(first->appPreferredLanguage->get().toString(), QString("pl"));
    QVERIFY(!first->boardZoomFactor); // only init creates the catalogue
    OvSettings::destroy();
    // After destroy a new registry is made on demand. The pointers are not compared, since the new
    // object may get the same address as the old one.
    OvSettings *second = OvSettings::settings();
    QVERIFY(second);
    OvSettings::destroy();
}

// A system file prepared in the temporary folder is moved into place by the registry, but only if
// no system file exists and other users cannot write to the prepared one.
void tst_OvSettings::preparedSystemFile_data()
{
    QTest::addColumn<bool>("systemExists");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("moved");

    QTest::newRow("moved when no system file") << false << 0600 << true;
    QTest::newRow("existing system file wins") << true << 0600 << false;
    QTest::newRow("writable by others: ignored") << false << 0666 << false;
}

void tst_OvSettings::preparedSystemFile()
{
    QFETCH(bool, systemExists);
    QFETCH(int, mode);
    QFETCH(bool, moved);

    const QString prepared =
        QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/Olvane.config";
    writeIni(prepared, Entries{{"App/PortName", "PREPARED"}});
    // Set after writing, because the mode a new file gets depends on the umask.
    QVERIFY(::chmod(QFile::encodeName(prepared).constData(), mode_t(mode)) == 0);
    if (systemExists)
        writeIni(systemPath(), Entries{{"App/PortName", "INSTALLED"}});

    makeRegistry();
    // The port name tells which file was used: PREPARED from the temporary folder, INSTALLED from
    // the system file, or COM3 when neither supplied it.
    const QString port = mRegistry->value("App/PortName", "COM3").toString();
    // A file that was used is gone from the temporary folder; one that was passed over stays
    // there.
    QCOMPARE(QFile::exists(prepared), !moved);
    if (moved)
        QCOMPARE(port, QString("PREPARED"));
    else
        QCOMPARE(port, QString(systemExists ? "INSTALLED" : "COM3"));
}

void tst_OvSettings::userFileReadableByOwnerOnly()
{
    makeRegistry()->setValue("App/PortName", "COM4");
    // Deleted so that the file is on disk before its mode is read.
    delete mRegistry;
    mRegistry = nullptr;
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(mUserPath).constData(), &st), 0);
    // The mask 0777 leaves the permission bits and drops those that give the kind of file.
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void tst_OvSettings::userFileNeverWrittenThroughWhatIsPlanted_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("beforeStart");
    // The kind travels as an int and is cast back in the test. Planting before the start covers
    // the first reading of the file; planting while running covers a path that changes after the
    // registry has opened it.
    QTest::newRow("link before the start") << int(OvPlantedFile::LinkToOutsideFile) << true;
    QTest::newRow("link while running") << int(OvPlantedFile::LinkToOutsideFile) << false;
    QTest::newRow("pipe before the start") << int(OvPlantedFile::NamedPipe) << true;
    QTest::newRow("pipe while running") << int(OvPlantedFile::NamedPipe) << false;
}

void tst_OvSettings::userFileNeverWrittenThroughWhatIsPlanted()
{
    QFETCH(int, kind);
    QFETCH(bool, beforeStart);
    OvPlantedFile planted(mUserPath, OvPlantedFile::Kind(kind));
    if (beforeStart)
        QVERIFY(planted.plant());
    makeRegistry();
    if (!beforeStart)
        QVERIFY(planted.plant());
    // Saved from the event loop, as the program saves its settings.
    mRegistry->setValue("App/PortName", "COM7");
    const auto saved = [this]() {
        QFile file(mUserPath);
        // isFile is asked first, so a named pipe still standing there is not opened; opening a
        // pipe for reading waits until somebody writes to it.
        return QFileInfo(mUserPath).isFile() && file.open(QIODevice::ReadOnly) && file.readAll().contains("COM7");
    };
    // Runs the event loop and tries again until the value is on disk or the time is up, so the
    // save is not forced by deleting the registry.
    QTRY_VERIFY(saved());
    delete mRegistry;
    mRegistry = nullptr;

    QString why;
    QVERIFY2(planted.untouched(&why), qPrintable(why));
    // The planted entry has to be gone from the path, not merely left unwritten: a regular file
    // with mode 0600 stands there now.
    QVERIFY(planted.replacedByRegularFile());
    QCOMPARE(OvPlantedFile::permissionsAt(mUserPath), 0600);
    QScopedPointer<QSettings> user(userFile());
    QCOMPARE(user->value("App/PortName").toString(), QString("COM7"));
}

// One row for a setting's path and its default, type included. A default changed in the registry
// has to be changed here too.
void tst_OvSettings::catalogue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariant>("defaultValue");

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Needs the application object, which main makes before the tests run.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The C++ type of each literal becomes the type of the expected QVariant: 20 is an int, 4.0 a
    // double, "50" a text. Writing 4 in place of 4.0 would fail the type check.
    const QList<QPair<QString, QVariant>> rows{
        {"App/PreferredLanguage", "pl"},
        {"App/ToolBarPositionedAtTop", true},
        {"App/ToolBarDisplayText", true},
        {"App/EnableAutomaticSoftwareUpdates", true},
        {"App/EnableSoftwareUpdates", true},
        {"App/ToolBarOrientationVertical", false},
        {"App/DrawingPaletteOrientationHorizontal", false},
        {"App/IsInSoftwareUpdateProcess", false},
        {"App/LastSessionDocumentUUID", ""},
        {"App/LastSessionPageIndex", 0},
        {"App/UseMusliscreenMode", true},
        {"App/EnableStartupHints", false},
        {"App/StartMode", ""},
        {"App/PortName", "COM3"},
        {"App/BaudRate", "BAUD9600"},
        {"App/FlowControl", "FLOW_XONXOFF"},
        {"App/Parity", "PAR_NONE"},
        {"App/DataBits", "DATA_8"},
        {"App/StopBits", "STOP_1"},
        {"App/AutomaticSplitMode", false},
        {"App/ActiveShelf", false},
        {"App/AutoShowKeyboard", false},
        {"App/PageCacheSize", 20},
        {"App/OnlineUserName", ""},
        {"App/FavoriteToolURIs", OvToolsManager::manager()->allToolIDs()},
        {"App/SwapControlAndDisplayScreens", false},
        {"App/AngleTolerance", 4},
        {"App/CalibrateAppPath", ""},
        {"Board/RightLibPaletteBoardModeWidth", 270},
        {"Board/RightLibPaletteBoardModeIsCollapsed", false},
        {"Board/RightLibPaletteDesktopModeWidth", 270},
        {"Board/RightLibPaletteDesktopModeIsCollapsed", false},
        {"Board/RightLibPaletteWebModeWidth", 270},
        {"Board/RightLibPaletteWebModeIsCollapsed", false},
        {"Board/LeftLibPaletteBoardModeWidth", 270},
        {"Board/LeftLibPaletteBoardModeIsCollapsed", false},
        {"Board/LeftLibPaletteDesktopModeWidth", 270},
        {"Board/LeftLibPaletteDesktopModeIsCollapsed", false},
        {"Board/FeatureSliderPosition", 40},
        {"Board/PenPressureSensitive", true},
        {"Board/MarkerPressureSensitive", false},
        {"Board/UseHighResTabletEvent", true},
        {"Board/KeyboardPaletteKeyBtnSize", "16x16"},
        {"Board/DefaultPageSize", screen},
        {"Board/pageDpi", 0},
        {"Board/CrossColorDarkBackground", "#C0C0C0"},
        {"Board/CrossColorLightBackground", "#A5E1FF"},
        {"Board/MarkerAlpha", 0.5},
        {"Board/PenFineWidth", 4.0},
        {"Board/PenMediumWidth", 16.0},
        {"Board/PenStrongWidth", 36.0},
        {"Board/MarkerFineWidth", 12.0},
        {"Board/MarkerMediumWidth", 24.0},
        {"Board/MarkerStrongWidth", 48.0},
        {"Board/EraserFineWidth", 16.0},
        {"Board/EraserMediumWidth", 64.0},
        {"Board/EraserStrongWidth", 128.0},
        {"Board/ZoomFactor", 1.41},
        {"Board/ShowToolsPalette", "false"},
        {"Board/MagnifierDrawingMode", "0"},
        {"Board/StartupKeyboardLocale", 0},
        {"Board/crossDarkBackgroundColor", "127 127 127"},
        {"Board/crossLightBackgroundColor", "83 173 173"},
        {"Board/GridLightBackgroundColors",
         QStringList{"#000000", "#FF0000", "#004080", "#008000", "#FFDD00", "#C87400", "#800040",
                     "#008080", "#A5E1FF"}},
        {"Board/GridDarkBackgroundColors",
         QStringList{"#FFFFFF", "#FF3400", "#66C0FF", "#81FF5C", "#FFFF00", "#B68360", "#FF497E",
                     "#8D69FF", "#C0C0C0"}},
        {"Board/PenLightBackgroundColors",
         QStringList{"#000000", "#0000FF", "#00FF00", "#FF0000", "#004080", "#008000", "#C87400",
                     "#800040", "#008080", "#5F2D0A", "#FF69B4"}},
        {"Board/PenDarkBackgroundColors",
         QStringList{"#FFFFFF", "#0000FF", "#00FF00", "#FF0000", "#FF3400", "#66C0FF", "#81FF5C",
                     "#FFFF00", "#B68360", "#FF497E", "#FF69B4"}},
        {"Board/MarkerLightBackgroundColors",
         QStringList{"#000000", "#0000FF", "#00FF00", "#FF0000", "#E3FF00", "#004080", "#008000",
                     "#C87400", "#800040", "#008080", "#FF69B4"}},
        {"Board/MarkerDarkBackgroundColors",
         QStringList{"#FFFFFF", "#0000FF", "#00FF00", "#FF0000", "#FFFF00", "#FF4400", "#66C0FF",
                     "#81FF5C", "#B68360", "#FF497E", "#FF69B4"}},
        {"Board/PenLightBackgroundSelectedColors", QStringList{"#000000", "#0000FF", "#00FF00", "#FF0000"}},
        {"Board/PenDarkBackgroundSelectedColors", QStringList{"#FFFFFF", "#0000FF", "#00FF00", "#FF0000"}},
        {"Board/MarkerLightBackgroundSelectedColors", QStringList{"#000000", "#0000FF", "#00FF00", "#FF0000"}},
        {"Board/MarkerDarkBackgroundSelectedColors", QStringList{"#FFFFFF", "#0000FF", "#00FF00", "#FF0000"}},
        {"Cache/KeepAspectRatio", true},
        {"Cache/CasheMode", 0},
        {"Cache/LastHoleSize", QSize(20, 20)},
        {"Cache/Color", "0 0 0"},
        {"Web/UseExternalBrowser", true},
        {"Web/ShowPageImediatelyOnMirroredScreen", true},
        {"Web/ShowAddBookmarkButton", false},
        {"Web/HistoryLimit", 15},
        {"Web/EnablePlugins", false},
        {"Web/SearchAddress", QStringLiteral("http://www.google.com/search")},
        {"Web/EduMediaHost", QStringLiteral("edumedia-sciences.com")},
        {"Web/OEmbedEndpoint", QStringLiteral("https://www.youtube.com/oembed")},
        {"Import/LastImportFilePath", documents},
        {"Import/LastImportFolderPath", documents},
        {"Export/LastExportFilePath", documents},
        {"Export/LastExportDirPath", documents},
        {"Library/LastImportToLibraryPath", documents},
        {"Library/LastPicturePath", QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)},
        {"Library/LastWidgetPath", documents},
        {"Library/LastVideoPath", QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)},
        {"Mirroring/RefreshRateInFramePerSecond", 8},
        {"Library/ImageThumbnailWidth", 150},
        {"Library/VideoThumbnailWidth", 80},
        {"Library/ShapeThumbnailWidth", 50},
        {"Library/SoundThumbnailWidth", 50},
        {"Library/LibIconSize", 80},
        {"SVG/ViewBoxMargin", "50"},
        {"PDF/Margin", "20"},
        {"PDF/PageFormat", "A4"},
        {"PDF/Resolution", "300"},
        {"Podcast/FramesPerSecond", 10},
        {"Podcast/VideoSize", "Medium"},
        {"Podcast/AudioRecordingDevice", "Default"},
        {"Podcast/WindowsMediaBitsPerSecond", 1700000},
        {"Podcast/QuickTimeQuality", "High"},
        {"Podcast/PublishToYouTube", false},
        {"YouTube/UserEMail", ""},
        {"YouTube/CredentialsPersistence", false},
        {"OlvaneWeb/EMail", ""},
        {"OlvaneWeb/Author", ""},
        {"OlvaneWeb/GoogleMapAPIKey", ""},
        {"OlvaneWeb/DeliveredMapAPIKey", ""},
        {"Community/Username", ""},
        {"Community/Password", ""},
        {"Community/CredentialsPersistence", false},
        {"Voting/ReplyWWSerialPort", 3},
        {"Voting/ReplyPlusConnectionURL", "USB"},
        {"Voting/ReplyPlusAddressingMode", "static"},
        {"Voting/ReplyPlusMaxKeypads", "100"},
        {"Document/ThumbnailWidth", 150},
        {"IntranetPodcast/PublishToIntranet", false},
        {"IntranetPodcast/PublishingUrl", ""},
        {"IntranetPodcast/Author", ""},
        {"DockPalette/TeacherGuideActivatePageZero", true},
        {"DockPalette/TeacherGuideActivateLessonPages", true},
    };
    // The path doubles as the row's name, so a failure names the setting.
    for (const auto &row : rows)
        QTest::newRow(qPrintable(row.first)) << row.first << row.second;
}

void tst_OvSettings::catalogue()
{
    QFETCH(QString, path);
    QFETCH(QVariant, defaultValue);

    makeRegistry()->init();
    // Without this flag a path that no setting carries would pass, as the loop would find nothing
    // to compare.
    bool found = false;
    // The setting objects are direct children of the registry. The loop does not stop at the first
    // match, so when two objects share a path both are checked.
    for (OvSetting *setting : mRegistry->findChildren<OvSetting *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (setting->path() != path)
            continue;
        found = true;
        // Checked apart from the value because QVariants of different number types, such as 0 and
        // 0.0, can compare equal.
        QCOMPARE(setting->defaultValue.userType(), defaultValue.userType());
        QCOMPARE(setting->defaultValue, defaultValue);
    }
    QVERIFY2(found, qPrintable(path));
}

void tst_OvSettings::catalogueCounts()
{
    makeRegistry()->init();
    const auto settings = mRegistry->findChildren<OvSetting *>(QString(), Qt::FindDirectChildrenOnly);
    QSet<QString> paths;
    for (OvSetting *setting : settings)
        paths.insert(setting->path());
    // 135 objects but 134 paths: exactly one path is carried by two objects. Adding a setting
    // under a new path raises both numbers by one.
    QCOMPARE(settings.size(), 135);
    QCOMPARE(paths.size(), 134);

    // The defaults of deployment values are not empty texts by accident.
    QVERIFY(mRegistry->appProductWebAddress->defaultValue.toString().startsWith("https://"));
    QVERIFY(mRegistry->communityUploadUrl->defaultValue.toString().startsWith("https://"));
    // The library's search page is the product's own.
    QCOMPARE(mRegistry->librarySearchPageAddress->defaultValue.toString(),
             mRegistry->productWebAddressText + "library-search");
    QCOMPARE(mRegistry->webHomepage->defaultValue.toString(), mRegistry->productWebAddressText);
    QVERIFY(mRegistry->webAddBookmarkURL->defaultValue.toString().endsWith("/bookmarks/save/?url="));

    QCOMPARE(mRegistry->pageSizeTable.size(), 1);
    // The table has a single entry under key 1, the size of the primary screen. Asking for another
    // key gives a default QSize, which is invalid.
    QCOMPARE(mRegistry->pageSizeTable.value(1), QGuiApplication::primaryScreen()->geometry().size());
    QVERIFY(!mRegistry->pageSizeTable.value(2).isValid());
    QCOMPARE(OvSettings::pictureExtensions,
             (QStringList{"jpg", "jpeg", "png", "tiff", "tif", "bmp", "gif", "svg", "svgz"}));
    QCOMPARE(OvSettings::widgetPackageExtensions, (QStringList{"wdgt", "wgt", "pwgt"}));
    QCOMPARE(*mRegistry->keyButtonSizes, (QStringList{"29x29", "41x41"}));
    for (OvColorListSetting *list : {mRegistry->boardPenLightBackgroundSelectedColors,
                                     mRegistry->boardPenDarkBackgroundSelectedColors,
                                     mRegistry->boardMarkerLightBackgroundSelectedColors,
                                     mRegistry->boardMarkerDarkBackgroundSelectedColors})
        QCOMPARE(list->colors().size(), 4);
    QCOMPARE(mRegistry->boardCrossDarkBackgroundColor->colors().size(), 1);
    // The default "127 127 127" is not a colour name, so the list keeps one invalid colour in its
    // place; the "0 0 0" of the cache colour below fares the same.
    QVERIFY(!mRegistry->boardCrossDarkBackgroundColor->colors().at(0).isValid());
    QVERIFY(!mRegistry->cacheColor->colors().at(0).isValid());
}

void tst_OvSettings::firstStart()
{
    makeRegistry()->init();
    delete mRegistry;
    mRegistry = nullptr;

    QScopedPointer<QSettings> user(userFile());
    QScopedPointer<QSettings> system(systemFile());
    // The default 16x16 is not among the supported sizes 29x29 and 41x41, so init corrects it and
    // stores 29x29 for the user. The system file still gets the default as it was read.
    QCOMPARE(user->value("Board/KeyboardPaletteKeyBtnSize").toString(), QString("29x29"));
    QCOMPARE(user->value("Board/EraserCircleWidthIndex").toInt(), 1);
    // A default that needs no correction goes to the system file alone.
    QVERIFY(!user->contains("Board/ZoomFactor"));
    QVERIFY(!user->contains("Board/PenLineWidthIndex"));
    QCOMPARE(system->value("Board/KeyboardPaletteKeyBtnSize").toString(), QString("16x16"));
    QCOMPARE(system->value("Board/ZoomFactor").toDouble(), 1.41);
    QCOMPARE(system->value("Board/EraserFineWidth").toDouble(), 16.0);
    QCOMPARE(system->value("Board/EraserStrongWidth").toDouble(), 128.0);
    QCOMPARE(system->value("Board/PenLineWidthIndex").toInt(), 0);
    QVERIFY(system->contains("Board/PenLightBackgroundColors"));
    // This index is read without a default, so there was nothing to store.
    QVERIFY(!system->contains("Board/MarkerLineWidthIndex"));
    // Only a read writes a default: init never reads the port name.
    QVERIFY(!system->contains("App/PortName"));
}

// The folders a user's dialogs last opened are that user's: the system file,
// which every user of the installation reads, never gets them.
void tst_OvSettings::userFoldersStayOutOfTheSystemFile()
{
    makeRegistry()->init();
    const QList<OvSetting *> folders{mRegistry->importLastImportFilePath, mRegistry->importLastImportFolderPath,
                                     mRegistry->exportLastExportFilePath, mRegistry->exportLastExportDirPath,
                                     mRegistry->libraryLastImportToLibraryPath, mRegistry->libraryLastPicturePath,
                                     mRegistry->libraryLastWidgetPath, mRegistry->libraryLastVideoPath};
    const QString home = QDir::homePath();
    // Reading a setting normally stores its default in the system file. These eight are read here
    // on purpose, so that the check on the system file below means something.
    for (OvSetting *folder : folders)
        QVERIFY2(folder->get().toString().startsWith(home), qPrintable(folder->path()));
    mRegistry->importLastImportFolderPath->set(home + "/lessons");
    QCOMPARE(mRegistry->importLastImportFolderPath->get().toString(), home + "/lessons");
    delete mRegistry;
    mRegistry = nullptr;

    QScopedPointer<QSettings> system(systemFile());
    for (const char *key : {"Import/LastImportFilePath", "Import/LastImportFolderPath", "Export/LastExportFilePath",
                            "Export/LastExportDirPath", "Library/LastImportToLibraryPath", "Library/LastPicturePath",
                            "Library/LastWidgetPath", "Library/LastVideoPath"})
        QVERIFY2(!system->contains(key), key);
    // The temporary scoped pointer deletes the file object at the end of this statement.
    QCOMPARE(QScopedPointer<QSettings>(userFile())->value("Import/LastImportFolderPath").toString(),
             home + "/lessons");
}

void tst_OvSettings::corrections_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("supported key size stays") << "Board/KeyboardPaletteKeyBtnSize" << QVariant("41x41")
                                              << QVariant("41x41");
    // Sizes are compared with their case, so 41X41 counts as unsupported and becomes 29x29.
    QTest::newRow("key size in other case") << "Board/KeyboardPaletteKeyBtnSize" << QVariant("41X41")
                                            << QVariant("29x29");
    // A stored zoom of 0.5 or 1.0 goes back to 1.41 while 1.2 is kept. The text "wide" is no
    // number and is treated like a value that is too small.
    QTest::newRow("zoom 0.5") << "Board/ZoomFactor" << QVariant("0.5") << QVariant("1.41");
    QTest::newRow("zoom 1.0") << "Board/ZoomFactor" << QVariant("1.0") << QVariant("1.41");
    QTest::newRow("zoom 1.2 stays") << "Board/ZoomFactor" << QVariant("1.2") << QVariant("1.2");
    QTest::newRow("zoom garbage") << "Board/ZoomFactor" << QVariant("wide") << QVariant("1.41");
    // Whatever the user file says, init turns this setting on.
    QTest::newRow("external browser forced") << "Web/UseExternalBrowser" << QVariant("false")
                                             << QVariant("true");
}

void tst_OvSettings::corrections()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);

    // The value is in the file before the registry exists, as if left by an earlier run. The
    // expected text is then read from the user file after the registry has gone, so a correction
    // must have been stored and not just applied in memory.
    writeIni(mUserPath, Entries{{key, stored}});
    makeRegistry()->init();
    delete mRegistry;
    mRegistry = nullptr;
    QScopedPointer<QSettings> user(userFile());
    QCOMPARE(user->value(key).toString(), expected.toString());
}

void tst_OvSettings::markerAlphaFollowsStoredValue()
{
    // The alpha has to be read before the marker lists get their colours; a list built with the
    // default would show 0.5 here.
    writeIni(mUserPath, Entries{{"Board/MarkerAlpha", 0.3}});
    makeRegistry()->init();
    for (OvColorListSetting *list : {mRegistry->boardMarkerLightBackgroundColors,
                                     mRegistry->boardMarkerDarkBackgroundColors,
                                     mRegistry->boardMarkerLightBackgroundSelectedColors,
                                     mRegistry->boardMarkerDarkBackgroundSelectedColors}) {
        QVERIFY(sameAlpha(list->colors().at(0).alphaF(), 0.3));
        QVERIFY(sameAlpha(list->alpha(), 0.3));
    }
    // Pen colours do not take the marker's alpha and stay opaque.
    QVERIFY(sameAlpha(mRegistry->boardPenLightBackgroundSelectedColors->colors().at(0).alphaF(), 1.0));
}

void tst_OvSettings::removedKeyLeavesSystemFile()
{
    // The same retired key stands in both files. init takes it out of the user file and leaves the
    // system file as it is.
    writeIni(mUserPath, Entries{{"Podcast/RecordMicrophone", true}});
    writeIni(systemPath(), Entries{{"Podcast/RecordMicrophone", true}});
    makeRegistry()->init();
    delete mRegistry;
    mRegistry = nullptr;
    QScopedPointer<QSettings> user(userFile());
    QScopedPointer<QSettings> system(systemFile());
    QVERIFY(!user->contains("Podcast/RecordMicrophone"));
    QVERIFY(system->contains("Podcast/RecordMicrophone"));
}

void tst_OvSettings::credentialsCleanedAtStart()
{
    makeRegistry();
    // The video password is filed under the account's e-mail, the community password under its
    // setting's path. The e-mail stored below is therefore what leads init to the first entry.
    mRegistry->setPassword("a@b.c", "video-secret");
    mRegistry->setPassword("Community/Password", "community-secret");
    mRegistry->setValue("YouTube/UserEMail", "a@b.c");
    mRegistry->setValue("Community/Username", "teacher");
    // No setting refers to this entry, so the cleaning must leave it alone.
    mRegistry->setPassword("kept@b.c", "other");
    delete mRegistry;
    mRegistry = nullptr;

    // Acts as the next start. Neither persistence setting was turned on and both default to false,
    // so init drops the names and passwords of both accounts.
    makeRegistry()->init();
    QCOMPARE(mRegistry->communityUsername(), QString());
    QCOMPARE(mRegistry->communityPassword(), QString());
    QCOMPARE(mRegistry->youTubeUserEMail->get().toString(), QString());
    QCOMPARE(mRegistry->password("kept@b.c"), QString("other"));
    delete mRegistry;
    mRegistry = nullptr;

    QScopedPointer<QSettings> user(userFile());
    // The vault keeps its entries in the user file under the Vault group, so a cleared password
    // must leave no key there.
    QVERIFY(!user->contains("Vault/a@b.c"));
    QVERIFY(!user->contains("Vault/Community/Password"));
    QVERIFY(user->contains("Vault/kept@b.c"));
}

void tst_OvSettings::plainCommunityPasswordMovesIntoVault()
{
    // Persistence has to be on, or init would clear the credentials as it does in the test above.
    writeIni(mUserPath, Entries{{"Community/CredentialsPersistence", true},
                                {"Community/Password", "old-plain"}});
    makeRegistry()->init();
    QCOMPARE(mRegistry->communityPassword(), QString("old-plain"));
    // By now the plain setting is empty and the vault holds the password; the second read below
    // has only the vault to take it from.
    QCOMPARE(mRegistry->communityPasswordSetting->get().toString(), QString());
    QCOMPARE(mRegistry->password("Community/Password"), QString("old-plain"));
    QCOMPARE(mRegistry->communityPassword(), QString("old-plain"));
    mRegistry->setCommunityPassword(QString());
    QCOMPARE(mRegistry->communityPassword(), QString());
}

void tst_OvSettings::splitUserWidths()
{
    // init makes the setting objects for the widths; each split user starts with pen index 0, the
    // fine width.
    makeRegistry()->init();
    for (int user = 0; user < OvSettings::splitUserCount; ++user)
        QCOMPARE(mRegistry->currentPenWidthIndex(user), 0);

    // The index comes first and the user second. Index 2 is the strong pen, 36.0, for user 1,
    // while user 0 keeps index 0 and 4.0. The index without a user reports what was stored last,
    // 2, whoever set it.
    mRegistry->setPenWidthIndex(2, 1);
    QCOMPARE(mRegistry->currentPenWidthIndex(1), 2);
    QCOMPARE(mRegistry->currentPenWidth(1), 36.0);
    QCOMPARE(mRegistry->currentPenWidthIndex(0), 0);
    QCOMPARE(mRegistry->currentPenWidth(0), 4.0);
    QCOMPARE(mRegistry->penWidthIndex(), 2);

    // An index outside 0 to 2 keeps the user's width but is stored.
    mRegistry->setPenWidthIndex(3, 0);
    QCOMPARE(mRegistry->currentPenWidthIndex(0), 0);
    QCOMPARE(mRegistry->penWidthIndex(), 3);

    // Index 1 is the medium marker, 24.0, for user 3, the last of the four.
    mRegistry->setMarkerWidthIndex(1, 3);
    QCOMPARE(mRegistry->currentMarkerWidth(3), 24.0);
    QCOMPARE(mRegistry->markerWidthIndex(), 1);

    mRegistry->setEraserWidthIndex(2, 2);
    QCOMPARE(mRegistry->currentEraserWidthIndex(2), 2);
    QCOMPARE(mRegistry->currentEraserWidth(2), 128.0);

    // A user outside 0 to 3 is taken as user 0.
    QCOMPARE(mRegistry->currentPenWidthIndex(7), mRegistry->currentPenWidthIndex(0));
    QCOMPARE(mRegistry->currentMarkerWidth(-1), mRegistry->currentMarkerWidth(0));

    // A width stored as text that is no number reads as 0.
    mRegistry->setValue("Board/PenStrongWidth", "wide");
    QCOMPARE(mRegistry->currentPenWidth(1), 0.0);
}

void tst_OvSettings::directKeys()
{
    // init is not called: these accessors read and write their keys directly and need none of the
    // objects it makes.
    makeRegistry();
    // The eraser starts at index 1, unlike the pen and the marker, which start at 0.
    QCOMPARE(mRegistry->eraserWidthIndex(), 1);
    QCOMPARE(mRegistry->fontFamily(), QString("Calibri"));
    QCOMPARE(mRegistry->fontPixelSize(), 12);
    QCOMPARE(mRegistry->fontPointSize(), 12);
    QVERIFY(!mRegistry->isBoldFont());
    QVERIFY(!mRegistry->isItalicFont());
    QVERIFY(!mRegistry->isDarkBackground());
    // Each value differs from the default read above, so the checks below show that the stored
    // value is used.
    mRegistry->setFontFamily("Arial");
    mRegistry->setFontPointSize(20);
    mRegistry->setBoldFont(true);
    mRegistry->setItalicFont(true);
    mRegistry->setEraserFineWidth(10.0);
    mRegistry->setPenColorIndex(2);
    QCOMPARE(mRegistry->fontFamily(), QString("Arial"));
    QCOMPARE(mRegistry->fontPointSize(), 20);
    QVERIFY(mRegistry->isBoldFont());
    QVERIFY(mRegistry->isItalicFont());
    QCOMPARE(mRegistry->eraserFineWidth(), 10.0);
    QCOMPARE(mRegistry->penColorIndex(), 2);

    // The marker's width index has no default: reading it writes nothing.
    QCOMPARE(mRegistry->markerWidthIndex(), 0);
    delete mRegistry;
    mRegistry = nullptr;
    QScopedPointer<QSettings> system(systemFile());
    QVERIFY(!system->contains("Board/MarkerLineWidthIndex"));
    // The first read stored the default Calibri here; setting Arial afterwards went to the user
    // file and left this entry alone.
    QCOMPARE(system->value("Board/FontFamily").toString(), QString("Calibri"));
}

void tst_OvSettings::pageBackground_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("kind");

    // Kind 0 is plain, 1 crossed and 2 ruled. The names are matched with their case, and a text
    // that matches none of them reads as plain.
    QTest::newRow("nothing stored") << QVariant() << 0;
    QTest::newRow("crossed") << QVariant("crossed") << 1;
    QTest::newRow("ruled") << QVariant("ruled") << 2;
    QTest::newRow("capital letter") << QVariant("Crossed") << 0;
    QTest::newRow("garbage") << QVariant("\x01zz") << 0;
}

void tst_OvSettings::pageBackground()
{
    QFETCH(QVariant, stored);
    QFETCH(int, kind);
    makeRegistry();
    if (stored.isValid())
        mRegistry->setValue("Board/PageBackground", stored);
    QCOMPARE(mRegistry->pageBackground(), kind);

    // Writes the name that belongs to the kind, so a capitalised or garbled text is replaced by
    // "plain" in the user file.
    mRegistry->setPageBackground(kind);
    QScopedPointer<QSettings> user(userFile());
    // Indexed by kind, which is 0 to 2 in the rows.
    const char *names[] = {"plain", "crossed", "ruled"};
    QCOMPARE(user->value("Board/PageBackground").toString(), QString(names[kind]));
    // A kind outside 0 to 2 is stored as "plain".
    mRegistry->setPageBackground(9);
    QCOMPARE(user->value("Board/PageBackground").toString(), QString("plain"));
}

void tst_OvSettings::darkBackgroundSignal()
{
    makeRegistry();
    QSignalSpy context(mRegistry, &OvSettings::colorContextChanged);
    mRegistry->setDarkBackground(true);
    QCOMPARE(context.count(), 1);
    // In split mode the new background is stored but not announced, so the count stays at the one
    // signal from before.
    mRegistry->inSplitMode = true;
    mRegistry->setDarkBackground(false);
    QCOMPARE(context.count(), 1);
    QVERIFY(!mRegistry->isDarkBackground());
}

void tst_OvSettings::paletteColours()
{
    makeRegistry()->init();
    // The argument chooses between the palettes for light and dark backgrounds. With nothing
    // stored the index is 0: black on light, white on dark.
    QCOMPARE(mRegistry->penColor(false).rgb(), QColor("#000000").rgb());
    QCOMPARE(mRegistry->penColor(true).rgb(), QColor("#FFFFFF").rgb());
    mRegistry->setMarkerColorIndex(3);
    // The fourth colour of the light marker palette, with the default marker alpha of 0.5.
    QCOMPARE(mRegistry->markerColor(false).rgb(), QColor("#FF0000").rgb());
    QVERIFY(sameAlpha(mRegistry->markerColor(false).alphaF(), 0.5));
    // An index past the palette gives an invalid colour, not a crash.
    mRegistry->setPenColorIndex(40);
    QVERIFY(!mRegistry->penColor(false).isValid());
}

void tst_OvSettings::proxy_data()
{
    QTest::addColumn<Entries>("system");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");

    // The type and port of this row are placeholders: without a proxy the test returns before it
    // compares them.
    QTest::newRow("disabled") << Entries() << false << 0 << 0 << QString();
    QTest::newRow("socks5") << Entries{{"Proxy/Enabled", true}, {"Proxy/Type", "Socks5"},
                                       {"Proxy/HostName", "proxy.local"}, {"Proxy/Port", 3128}}
                            << true << int(QNetworkProxy::Socks5Proxy) << 3128 << QString();
    // The type is matched with its case, so "socks5" is not recognised and an HTTP proxy results;
    // with no port stored, 1080 is used.
    QTest::newRow("lower-case type is http, default port")
        << Entries{{"Proxy/Enabled", true}, {"Proxy/Type", "socks5"}} << true
        << int(QNetworkProxy::HttpProxy) << 1080 << QString();
    QTest::newRow("plain user name as fallback")
        << Entries{{"Proxy/Enabled", true}, {"Proxy/UserName", "plain"}} << true
        << int(QNetworkProxy::HttpProxy) << 1080 << QString("plain");
}

void tst_OvSettings::proxy()
{
    QFETCH(Entries, system);
    QFETCH(bool, enabled);
    QFETCH(int, type);
    QFETCH(int, port);
    QFETCH(QString, user);

    writeIni(systemPath(), system);
    // The user file has no say over the proxy.
    writeIni(mUserPath, Entries{{"Proxy/Enabled", !enabled}, {"Proxy/Port", 9}});
    makeRegistry();
    // httpProxy returns a new object that the caller has to delete, or null when the proxy is
    // turned off.
    QScopedPointer<QNetworkProxy> proxy(mRegistry->httpProxy());
    QCOMPARE(bool(proxy), enabled);
    if (!proxy)
        return;
    QCOMPARE(int(proxy->type()), type);
    QCOMPARE(int(proxy->port()), port);
    QCOMPARE(proxy->user(), user);
    QCOMPARE(proxy->hostName(), system.value("Proxy/HostName").toString());

    // Vault entries come before plain keys.
    mRegistry->setProxyUsername("vaulted");
    mRegistry->setProxyPassword("pw");
    // A proxy object keeps the values it was made with, so it has to be asked for again after the
    // credentials change.
    proxy.reset(mRegistry->httpProxy());
    QCOMPARE(proxy->user(), QString("vaulted"));
    QCOMPARE(proxy->password(), QString("pw"));
}

void tst_OvSettings::plainProxyCredentialsAreTakenIntoTheVault()
{
    writeIni(systemPath(), Entries{{"Proxy/Enabled", true}, {"Proxy/UserName", "plainuser"},
                                   {"Proxy/Password", "plainsecret"}});
    makeRegistry();
    // This call finds the plain entries in the system file, uses them and puts them into the
    // user's vault.
    QScopedPointer<QNetworkProxy> proxy(mRegistry->httpProxy());
    QCOMPARE(proxy->user(), QString("plainuser"));
    QCOMPARE(proxy->password(), QString("plainsecret"));
    QCOMPARE(mRegistry->proxyUsername(), QString("plainuser"));
    QCOMPARE(mRegistry->proxyPassword(), QString("plainsecret"));
    // The user file holds them only enciphered; the shared system file is
    // left to its administrator, so other users still find them there.
    QFile user(mUserPath);
    // Read straight from disk while the registry still lives, so the vault entries must have been
    // saved by this point.
    QVERIFY(user.open(QIODevice::ReadOnly));
    const QByteArray text = user.readAll();
    QVERIFY(!text.contains("plainuser") && !text.contains("plainsecret"));
    QCOMPARE(QSettings(systemPath(), QSettings::IniFormat).value("Proxy/Password").toString(),
             QString("plainsecret"));

    // A vault entry is not replaced by a plain value found later.
    writeIni(systemPath(), Entries{{"Proxy/Enabled", true}, {"Proxy/Password", "older"}});
    // A new registry acts as the next start, so the password has to come from the saved vault and
    // not from memory.
    makeRegistry();
    proxy.reset(mRegistry->httpProxy());
    QCOMPARE(proxy->password(), QString("plainsecret"));
}

void tst_OvSettings::libraryDirectories_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");

    const QString app = OvPlatformUtils::applicationResourcesDirectory();
    QTest::newRow("default") << QVariant() << app + "/library/shape";
    QTest::newRow("two dots") << QVariant("../shapes") << app + "./shapes";
    QTest::newRow("absolute") << QVariant("/opt/shapes") << QString("/opt/shapes");
}

void tst_OvSettings::libraryDirectories()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    if (stored.isValid())
        writeIni(systemPath(), Entries{{"Library/ShapeDirectory", stored}});
    // The directory functions are static, so the shared registry is made for them, after the
    // system file is written.
    OvSettings::settings();
    QCOMPARE(OvSettings::applicationShapeLibraryDirectory(), expected);
    const QString app = OvPlatformUtils::applicationResourcesDirectory();
    QCOMPARE(OvSettings::applicationStartupHintsDirectory(), app + "/startupHints");
    QCOMPARE(OvSettings::applicationCustomizationFontsDirectory(), app + "/customizations/fonts");
    QCOMPARE(OvSettings::userRelativeWebDirectory(), QString("Web"));
    // Without this the next row would get the same registry and not see its own system file.
    OvSettings::destroy();
}

void tst_OvSettings::wildcards_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString login = OvPlatformUtils::loginUserName();
    QTest::newRow("documents") << "{Documents}/Boards" << documents + "/Boards";
    QTest::newRow("desktop") << "{Desktop}/x" << desktop + "/x";
    // The login name is replaced wherever it stands, unlike the folder wildcards, which count at
    // the start of the path only.
    QTest::newRow("home and login") << "{Home}/{UserLoginName}/boards"
                                    << home + "/" + login + "/boards";
    QTest::newRow("login anywhere") << "/srv/{UserLoginName}/{UserLoginName}"
                                    << "/srv/" + login + "/" + login;
    QTest::newRow("not at the start") << "D:/{Documents}/x" << "D:/{Documents}/x";
    QTest::newRow("home not at the start") << "/srv/{Home}/x" << "/srv/{Home}/x";
    QTest::newRow("desktop not at the start") << "/srv/{Desktop}" << "/srv/{Desktop}";
    // Once {Home} at the start is replaced, a different folder wildcard further on is left as
    // text.
    QTest::newRow("only the leading one") << "{Home}/{Desktop}" << home + "/{Desktop}";
    QTest::newRow("case counts") << "{home}/x" << "{home}/x";
    // When the path starts with a wildcard, a repeat of the same one is replaced as well.
    QTest::newRow("repeated leading") << "{Documents}{Documents}" << documents + documents;
}

void tst_OvSettings::wildcards()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(OvSettings::expandPathWildcards(path), expected);
}

QMap<QString, QString> tst_OvSettings::runProbe(const QStringList &commands, const Entries &system,
                                                 const Entries &user, QString *errors)
{
    // Removed with all its contents when this function returns, so the checks for files and
    // folders must be made here and passed back as text.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The probe gets an empty home of its own, so it starts without a user file and leaves this
    // process's settings alone.
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    // The temporary folder moves too, so the probe finds no prepared system file left by something
    // else.
    env.insert("TMPDIR", home.path());
    // The system file is shared with this process. writeIni would keep old keys, so the file is
    // removed first.
    QFile::remove(systemPath());
    writeIni(systemPath(), system);

    // Where the probe's data directory will be unless configured.
    QProcess locations;
    locations.setProcessEnvironment(env);
    locations.start(QCoreApplication::applicationFilePath(), {"--probe", "locations"});
    locations.waitForFinished();
    QMap<QString, QString> result;
    const auto parse = [&result](const QByteArray &text) {
        for (const QByteArray &line : text.split('\n')) {
            const int eq = line.indexOf('=');
            // Splits at the first equals sign, so a value may contain others; lines without a name
            // are skipped.
            if (eq > 0)
                result.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
    };
    parse(locations.readAllStandardOutput());
    if (!user.isEmpty())
        writeIni(result.value("appdata") + "/OlvaneUser.config", user);

    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationFilePath(), QStringList{"--probe"} + commands);
    // Allows a minute. A failed run is only reported here; its output then lacks values, and the
    // caller's comparisons fail on them.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        qWarning() << "probe failed" << probe.readAllStandardError();
    parse(probe.readAllStandardOutput());
    if (errors)
        *errors = QString::fromLocal8Bit(probe.readAllStandardError());
    // Looks in the directory the probe reported, so it shows where the user file really went.
    result.insert("userFileExists",
                  QFile::exists(result.value("datadir") + "/OlvaneUser.config") ? "yes" : "no");
    result.insert("datadirExists", QFileInfo(result.value("datadir")).isDir() ? "yes" : "no");
    return result;
}

void tst_OvSettings::dataDirectory_data()
{
    QTest::addColumn<Entries>("system");
    QTest::addColumn<Entries>("user");
    QTest::addColumn<QString>("expected"); // "appdata" for the platform location
    QTest::addColumn<QString>("message");

    QTest::newRow("platform location") << Entries() << Entries() << "appdata" << QString();
    // The lower-case {home} is the test's own mark. The probe's home does not exist yet when the
    // rows are made, so the test puts it in later.
    QTest::newRow("home and login name")
        << Entries{{"App/DataDirectory", "{Home}/boards/{UserLoginName}"}} << Entries()
        << "{home}/boards/" + OvPlatformUtils::loginUserName() << QString();
    // The data directory decides where the user file lies, so the user file cannot name it; the
    // entry has no effect.
    QTest::newRow("user file is ignored")
        << Entries() << Entries{{"App/DataDirectory", "{Home}/elsewhere"}} << "appdata" << QString();
    // No folder can be made below /proc, so the registry falls back to the platform location and
    // says so on its error output.
    QTest::newRow("cannot be made")
        << Entries{{"App/DataDirectory", "/proc/nope"}} << Entries() << "appdata"
        << "Impossible to create datadirpath /proc/nope";
}

void tst_OvSettings::dataDirectory()
{
    QFETCH(Entries, system);
    QFETCH(Entries, user);
    QFETCH(QString, expected);
    QFETCH(QString, message);

    QString errors;
    // init runs before the directory is asked for; it also stores corrected values, which is why
    // the user file is expected to exist in each row.
    const auto result = runProbe({"init", "datadir"}, system, user, &errors);
    // "appdata" stands for the location found by the first run of the probe; other texts get the
    // probe's real home in place of the mark.
    expected = expected == "appdata" ? result.value("appdata")
                                     : expected.replace("{home}", result.value("home"));
    QCOMPARE(result.value("datadir"), expected);
    QCOMPARE(result.value("datadirExists"), QString("yes"));
    QCOMPARE(result.value("userFileExists"), QString("yes"));
    if (!message.isEmpty())
        QVERIFY2(errors.contains(message), qPrintable(errors));
    else
        QVERIFY2(!errors.contains("Impossible"), qPrintable(errors));
}

void tst_OvSettings::brandFolders()
{
    // The image folder is settled once per process, so each of the three cases takes a run of its
    // own.
    auto result = runProbe({"init", "imagedir", "address"}, Entries(), Entries());
    QCOMPARE(result.value("imagedir"), result.value("pictures") + "/Tremando");
    const QString tremandoAddress = result.value("address");

    // "brand" comes first, because the flag has to be set before the folder and the address are
    // worked out.
    result = runProbe({"brand", "imagedir", "init", "address"}, Entries(), Entries());
    QCOMPARE(result.value("imagedir"), result.value("pictures") + "/KestranoDigital");
    QVERIFY(!result.value("address").isEmpty());
    QVERIFY(result.value("address") != tremandoAddress);

    // A folder configured in the system file wins over the branded one, and its wildcard is
    // expanded.
    result = runProbe({"imagedir"}, Entries{{"App/UserImageDirectory", "{Home}/pics"}}, Entries());
    QCOMPARE(result.value("imagedir"), result.value("home") + "/pics");

    // The brand follows the executable's name.
    QVERIFY(OvBrand::isKestranoExecutable("/opt/x/Kestrano Digital IWB"));
    QVERIFY(OvBrand::isKestranoExecutable("C:/x/Kestrano Digital IWB.exe"));
    QVERIFY(!OvBrand::isKestranoExecutable("/opt/x/kestrano digital iwb"));
    QVERIFY(!OvBrand::isKestranoExecutable("/opt/x/Kestrano Digital IWB.bin"));
    QVERIFY(!OvBrand::isKestranoExecutable("/opt/x/tremando-iwb"));
}

int main(int argc, char **argv)
{
    // Decided before an application object is made: probe makes its own, and a process may have
    // just one. This choice is also why main is written out here and not left to a QtTest macro.
    if (argc > 1 && qstrcmp(argv[1], "--probe") == 0)
        return probe(argc, argv);
    QApplication app(argc, argv);
    tst_OvSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OvSettings.moc"
