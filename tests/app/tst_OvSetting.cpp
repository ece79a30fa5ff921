/*
 * Checks a single setting and its colour-list variant together with the registry and the two INI
 * files behind them. A changed value goes to the user file and is announced by a signal, while a
 * default that is merely read ends up in the system file. Both files are removed and a new
 * registry is made before each test or data row, and results are read back through separate
 * QSettings objects. The names set in initTestCase must be in place first, because the file paths
 * depend on them.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "app/OvColorListSetting.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"

Q_DECLARE_METATYPE(QVariant)

// Colours keep their alpha in 16 bits.
static bool sameAlpha(qreal a, qreal b)
{
    // One step of a 16-bit alpha is about 0.000015, so 0.001 absorbs the rounding and still tells
    // the alphas used here apart.
    return qAbs(a - b) < 1e-3;
}

class tst_OvSetting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void set_data();
    void set();
    void reset();
    void getWritesDefaultIntoSystemFile();
    void typedSlots();

    void colorListParsing_data();
    void colorListParsing();
    void colorListSetAlpha();
    void colorListSetColor();
    void colorListSetKeepsParsedColors();
    void colorListReset();
    void colorListBadIndex();

private:
    // The object is a child of the registry. A scoped pointer holding it must therefore be gone
    // before the registry is deleted, or the object would be deleted twice.
    QSettings *userFile() { return new QSettings(mUserPath, QSettings::IniFormat, mRegistry); }
    QSettings *systemFile() { return new QSettings(mSystemPath, QSettings::IniFormat, mRegistry); }

    OvSettings *mRegistry = nullptr;
    QString mUserPath;
    QString mSystemPath;
};

void tst_OvSetting::initTestCase()
{
    // Test mode moves the standard folders away from the user's own, so the files removed in init
    // are not real settings.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Tremando IWB");
    QCoreApplication::setApplicationName("Tremando IWB");
    mSystemPath = OvPlatformUtils::applicationResourcesDirectory() + "/etc/Olvane.config";
}

void tst_OvSetting::init()
{
    // Both files go before the registry is made, so it starts with nothing stored.
    QFile::remove(mSystemPath);
    mUserPath = OvSettings::userDataDirectory() + "/OlvaneUser.config";
    QFile::remove(mUserPath);
    mRegistry = new OvSettings;
}

void tst_OvSetting::cleanup()
{
    // Runs after the test function has returned, so settings and file objects held on its stack
    // are gone before their registry.
    delete mRegistry;
    mRegistry = nullptr;
}

// An invalid "stored" means nothing is in the user file. Values are compared after conversion: "5"
// equals the number 5, and a stored text "false" equals the bool false, so neither causes a write.
void tst_OvSetting::set_data()
{
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<bool>("written");

    QTest::newRow("default again") << QVariant(5) << QVariant() << QVariant(5) << false;
    QTest::newRow("text equal to the number") << QVariant(5) << QVariant() << QVariant("5") << false;
    QTest::newRow("new number") << QVariant(5) << QVariant() << QVariant(6) << true;
    QTest::newRow("stored text equals bool") << QVariant(true) << QVariant("false")
                                            << QVariant(false) << false;
    QTest::newRow("stored value replaced") << QVariant(true) << QVariant("false")
                                          << QVariant(true) << true;
    QTest::newRow("new text") << QVariant("a") << QVariant() << QVariant("b") << true;
    QTest::newRow("unconvertible counts as different")
        << QVariant(QSize(2, 2)) << QVariant() << QVariant(QStringList{"x", "y"}) << true;
}

void tst_OvSetting::set()
{
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, newValue);
    QFETCH(bool, written);

    if (stored.isValid())
        mRegistry->setValue("Test/Value", stored);
    // Made after the stored value is in place, with the spy attached afterwards, so the spy counts
    // signals from set alone.
    OvSetting setting(mRegistry, "Test", "Value", defaultValue);
    QCOMPARE(setting.path(), QString("Test/Value"));
    QSignalSpy changed(&setting, &OvSetting::changed);

    setting.set(newValue);

    QScopedPointer<QSettings> user(userFile());
    QCOMPARE(changed.count(), written ? 1 : 0);
    if (written) {
        QCOMPARE(changed.at(0).at(0).value<QVariant>(), newValue);
        QCOMPARE(user->value("Test/Value").toString(), newValue.toString());
    } else {
        // With no write, the key is in the user file exactly when the row put it there beforehand.
        QCOMPARE(user->contains("Test/Value"), stored.isValid());
    }
}

void tst_OvSetting::reset()
{
    OvSetting setting(mRegistry, "Test", "Width", 12);
    QSignalSpy changed(&setting, &OvSetting::changed);

    // The value already equals the default, so this reset neither signals nor writes.
    QCOMPARE(setting.reset(), QVariant(12));
    QCOMPARE(changed.count(), 0);
    QScopedPointer<QSettings> user(userFile());
    QVERIFY(!user->contains("Test/Width"));

    setting.set(30);
    QCOMPARE(setting.reset(), QVariant(12));
    // One signal for set(30) and one for the reset after it. That reset stores 12 in the user file
    // instead of removing the key.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(user->value("Test/Width").toInt(), 12);
}

void tst_OvSetting::getWritesDefaultIntoSystemFile()
{
    // Made with new because the registry is deleted below in the middle of the test; a setting on
    // the stack would still stand then, tied to a registry that is gone.
    auto *setting = new OvSetting(mRegistry, "Board", "ZoomFactor", 1.41);
    QCOMPARE(setting->get().toDouble(), 1.41);

    // The system file object saves itself when it is deleted with the registry.
    delete mRegistry;
    mRegistry = new OvSettings;
    QScopedPointer<QSettings> system(systemFile());
    QCOMPARE(system->value("Board/ZoomFactor").toDouble(), 1.41);
    QScopedPointer<QSettings> user(userFile());
    QVERIFY(!user->contains("Board/ZoomFactor"));
}

void tst_OvSetting::typedSlots()
{
    OvSetting flag(mRegistry, "Test", "Flag", false);
    OvSetting text(mRegistry, "Test", "Text", "");
    OvSetting number(mRegistry, "Test", "Number", 0);
    // Each value differs from its default, so the reads below cannot pass by falling back to it.
    flag.setBool(true);
    text.setString("pl");
    number.setInt(7);
    QCOMPARE(flag.get().toBool(), true);
    QCOMPARE(text.get().toString(), QString("pl"));
    QCOMPARE(number.get().toInt(), 7);
}

void tst_OvSetting::colorListParsing_data()
{
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<qreal>("alpha");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("validCount");

    QTest::newRow("two names") << QVariant(QStringList{"#000000", "#FFFFFF"}) << 0.5 << 2 << 2;
    // A single text counts as a list of one. Entries that name no colour stay in the list as
    // invalid colours, so the indexes of the others do not shift: three names with one bad give
    // count 3 and 2 valid.
    QTest::newRow("single text that is no colour") << QVariant("0 0 0") << 0.75 << 1 << 0;
    QTest::newRow("bad name keeps its place")
        << QVariant(QStringList{"#FF0000", "nonsense", "#00FF00"}) << 1.0 << 3 << 2;
}

void tst_OvSetting::colorListParsing()
{
    QFETCH(QVariant, defaultValue);
    QFETCH(qreal, alpha);
    QFETCH(int, count);
    QFETCH(int, validCount);

    OvColorListSetting list(mRegistry, "Board", "Colors", defaultValue, alpha);
    const QList<QColor> colors = list.colors();
    QCOMPARE(colors.size(), count);
    int valid = 0;
    for (const QColor &c : colors) {
        if (c.isValid()) {
            ++valid;
            QVERIFY(sameAlpha(c.alphaF(), alpha));
        }
    }
    QCOMPARE(valid, validCount);
    // Constructing reads the value, which stores the default in the system file.
    QScopedPointer<QSettings> system(systemFile());
    QVERIFY(system->contains("Board/Colors"));
}

void tst_OvSetting::colorListSetAlpha()
{
    OvColorListSetting list(mRegistry, "Board", "Colors", QStringList{"#000000", "#FFFFFF"}, 1.0);
    QSignalSpy context(mRegistry, &OvSettings::colorContextChanged);
    // The alpha is applied to the parsed colours and announced once by the registry; it is not
    // part of the stored list, so the user file stays without the key.
    list.setAlpha(0.5);
    QCOMPARE(context.count(), 1);
    for (const QColor &c : list.colors())
        QVERIFY(sameAlpha(c.alphaF(), 0.5));
    QScopedPointer<QSettings> user(userFile());
    QVERIFY(!user->contains("Board/Colors"));
}

void tst_OvSetting::colorListSetColor()
{
    OvColorListSetting list(mRegistry, "Board", "Colors",
                            QStringList{"#000000", "#0000FF", "#00FF00", "#FF0000"}, 0.5);
    QSignalSpy changed(&list, &OvSetting::changed);
    QSignalSpy context(mRegistry, &OvSettings::colorContextChanged);

    list.setColor(2, QColor(255, 0, 0, 100));

    QScopedPointer<QSettings> user(userFile());
    const QStringList stored = user->value("Board/Colors").toStringList();
    // Just the entry at index 2 changes. It is lower case because QColor::name writes it so, while
    // its neighbours keep their spelling.
    QCOMPARE(stored, (QStringList{"#000000", "#0000FF", "#ff0000", "#FF0000"}));
    const QColor c = list.colors().at(2);
    QCOMPARE(c.rgb(), QColor(255, 0, 0).rgb());
    // The alpha of 100 passed in, about 0.39, is dropped for the list's own 0.5.
    QVERIFY(sameAlpha(c.alphaF(), 0.5));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(context.count(), 0);
}

void tst_OvSetting::colorListSetKeepsParsedColors()
{
    OvColorListSetting list(mRegistry, "Board", "Colors", QStringList{"#000000", "#FFFFFF"}, 1.0);
    // set stores the three new names but leaves the parsed colours alone, so colors() still gives
    // the two built earlier while get() gives three.
    list.set(QStringList{"#FF0000", "#00FF00", "#0000FF"});
    QCOMPARE(list.colors().size(), 2);
    QCOMPARE(list.colors().at(0).rgb(), QColor(0, 0, 0).rgb());
    QCOMPARE(list.get().toStringList().size(), 3);
}

void tst_OvSetting::colorListReset()
{
    OvColorListSetting list(mRegistry, "Board", "Colors", QStringList{"#000000", "#FFFFFF"}, 0.5);
    QSignalSpy changed(&list, &OvSetting::changed);
    QSignalSpy context(mRegistry, &OvSettings::colorContextChanged);

    // Equal to the default: nothing is written, but the colours are rebuilt.
    list.setAlpha(0.25);
    QCOMPARE(list.reset(), QVariant(QStringList{"#000000", "#FFFFFF"}));
    QCOMPARE(changed.count(), 0);
    // One signal from setAlpha and one from reset, which rebuilds the colours with the current
    // alpha of 0.25, not the 0.5 given at construction.
    QCOMPARE(context.count(), 2);
    QCOMPARE(list.colors().size(), 2);
    QVERIFY(sameAlpha(list.colors().at(1).alphaF(), 0.25));

    list.set(QStringList{"#FF0000"});
    list.reset();
    // One change for storing the single red entry and one for going back to the default list.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(list.colors().size(), 2);
    QCOMPARE(list.colors().at(1).rgb(), QColor(255, 255, 255).rgb());
}

void tst_OvSetting::colorListBadIndex()
{
    OvColorListSetting list(mRegistry, "Board", "Colors", QStringList{"#000000"}, 1.0);
    QSignalSpy changed(&list, &OvSetting::changed);
    // An index past the end or below zero is ignored: no entry is added, nothing is stored and no
    // signal is sent.
    list.setColor(5, Qt::red);
    list.setColor(-1, Qt::red);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(list.colors().size(), 1);
}

QTEST_MAIN(tst_OvSetting)
#include "tst_OvSetting.moc"
