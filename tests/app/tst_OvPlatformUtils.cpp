/*
 * Checks the platform helpers: listing and locating translation files, names of user, machine and
 * locale, the no-focus window flag, and the keyboard layouts. The listing test writes into the
 * application's own resources directory and clears its i18n folder before and after each row. The
 * keyboard test depends on state shared by the whole process and walks it from not built, through
 * built, to freed.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "app/OvPlatformUtils.h"

class tst_OvPlatformUtils : public QObject
{
    Q_OBJECT

private slots:
    void translationLanguages_data();
    void translationLanguages();
    void translationFilePath();
    void names();
    void nonActivableFlag();
    void virtualKeyboardNeedsALayout();

private:
    QString m_i18n;
};

void tst_OvPlatformUtils::translationLanguages_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("languages");

    QTest::newRow("none") << QStringList() << QStringList();
    // The files are given as fr, de and expected as de, fr: the result is sorted, not in order of
    // creation.
    QTest::newRow("program files only, qt_ ignored")
        << QStringList{"pelorin_fr.qm", "pelorin_de.qm", "qt_fr.qm"}
        << QStringList{"de", "fr"};
    // In pelorin_pt_BR.qm the language is everything after the program's prefix, pt_BR, not just
    // the part behind the last underscore.
    QTest::newRow("region and sub-folder")
        << QStringList{"pelorin_pt_BR.qm", "extra/pelorin_it.qm", "readme.txt"}
        << QStringList{"it", "pt_BR"};
}

void tst_OvPlatformUtils::translationLanguages()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, languages);

    const QString i18n = OvPlatformUtils::applicationResourcesDirectory() + "/i18n";
    // A row that fails returns before the removal at the end, so leftovers are cleared here too.
    QDir(i18n).removeRecursively();
    for (const QString &f : files) {
        const QString path = i18n + "/" + f;
        // Opening a QFile does not create folders, and one row needs the sub-folder extra.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(OvPlatformUtils::translationLanguages(), languages);
    QDir(i18n).removeRecursively();
}

void tst_OvPlatformUtils::translationFilePath()
{
    QCOMPARE(OvPlatformUtils::translationFilePath("qt_", "fr"),
             QCoreApplication::applicationDirPath() + "/i18n/qt_fr.qm");
}

void tst_OvPlatformUtils::names()
{
    QVERIFY(!OvPlatformUtils::loginUserName().isEmpty());
    QCOMPARE(OvPlatformUtils::computerName(), QSysInfo::machineHostName());
    QVERIFY(OvPlatformUtils::systemLocaleName().contains('_')
            || OvPlatformUtils::systemLocaleName() == "C");
}

void tst_OvPlatformUtils::nonActivableFlag()
{
    QWidget w;
    OvPlatformUtils::setWindowNonActivableFlag(&w, true);
    // Setting the flag twice must leave it set, which a toggle would not.
    OvPlatformUtils::setWindowNonActivableFlag(&w, true);
    QVERIFY(w.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    OvPlatformUtils::setWindowNonActivableFlag(&w, false);
    // QWidget::setWindowFlags() hides a visible window, so a helper that uses it has to show the
    // window again.
    QVERIFY(w.isVisible());
    QVERIFY(!w.windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

void tst_OvPlatformUtils::virtualKeyboardNeedsALayout()
{
    // Only while the layouts are built is there a keyboard; freed, the count
    // keeps its value but the layouts are gone.
    int count = -1;
    QVERIFY(!OvPlatformUtils::hasVirtualKeyboard());
    QVERIFY(!OvPlatformUtils::getKeyboardLayouts(count));
    OvPlatformUtils::initializeKeyboardLayouts();
    QVERIFY(OvPlatformUtils::hasVirtualKeyboard());
    QVERIFY(OvPlatformUtils::getKeyboardLayouts(count));
    QCOMPARE(count, 6);
    OvPlatformUtils::destroyKeyboardLayouts();
    QVERIFY(!OvPlatformUtils::hasVirtualKeyboard());
    QVERIFY(!OvPlatformUtils::getKeyboardLayouts(count));
    // The count is still 6 with no layouts left, so callers must go by the returned value and not
    // by the count.
    QCOMPARE(count, 6);
}

QTEST_MAIN(tst_OvPlatformUtils)
#include "tst_OvPlatformUtils.moc"
