#include <QtTest>

#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ImportExportFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvExportAdaptor.h"
#include "palettes/OvMessagesDialog.h"

namespace {

// An exporter that writes nothing, with the extension it is given.
class NamingExporter : public OvExportAdaptor
{
public:
    explicit NamingExporter(const QString &extension)
        : mExtension(extension)
    {
    }
    QString displayName() const override { return QStringLiteral("Naming"); }
    QString fileExtension() const override { return mExtension; }
    void exportDocument(OvDocumentProxy *) override {}

private:
    QString mExtension;
};

QList<OvMessagesDialog *> messageWindows()
{
    QList<OvMessagesDialog *> windows;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *window = qobject_cast<OvMessagesDialog *>(widget))
            windows << window;
    }
    return windows;
}

} // namespace

class tst_OvExportAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void askForFileName_data();
    void askForFileName();
    void cancelledDialogChangesNothing();
    void askForDirName();
    void showErrorsList();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvExportAdaptor::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvExportAdaptor::init()
{
    mEnvironment->reset();
    OvSettings::settings()->exportLastExportFilePath->set(mTemp.path());
    OvSettings::settings()->exportLastExportDirPath->set(mTemp.path());
}

void tst_OvExportAdaptor::askForFileName_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("documentName");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("forbidden characters go, blanks stay")
        << ".ovz" << "Maths: chapter 1/2" << "Maths chapter 12.ovz" << "Maths chapter 12.ovz" << "Maths chapter 12.ovz";
    QTest::newRow("extension added") << ".ovz" << "lesson" << "lesson.ovz" << "lesson" << "lesson.ovz";
    QTest::newRow("extension compared by case") << ".ovz" << "lesson" << "lesson.ovz" << "lesson.OVZ"
                                                 << "lesson.OVZ.ovz";
    QTest::newRow("extension kept") << ".ovz" << "lesson" << "lesson.ovz" << "lesson.ovz" << "lesson.ovz";
    QTest::newRow("pdf kept") << ".pdf" << "report" << "report.pdf" << "report.pdf" << "report.pdf";
    QTest::newRow("pdf added") << ".pdf" << "report" << "report.pdf" << "report" << "report.pdf";
}

void tst_OvExportAdaptor::askForFileName()
{
    QFETCH(QString, extension);
    QFETCH(QString, documentName);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);

    OvDocumentProxy document;
    document.setMetaData(OvDocumentProxy::lessonKey, documentName);
    const QString folder = mTemp.path() + "/" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(folder));

    QString shown;
    OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
        shown = dialog->selectedFiles().value(0);
        OvImportExportTest::typeFileName(dialog, folder + "/" + typed);
        static_cast<QDialog *>(dialog)->accept();
    });
    NamingExporter exporter(extension);
    QCOMPARE(exporter.askForFileName(&document, "Export"), folder + "/" + chosen);
    QCOMPARE(shown, mTemp.path() + "/" + proposed);
    // The next dialog of any exporter starts in the folder chosen.
    QCOMPARE(OvSettings::settings()->exportLastExportFilePath->get().toString(), folder);
}

void tst_OvExportAdaptor::cancelledDialogChangesNothing()
{
    OvDocumentProxy document;
    document.setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("lesson"));
    OvModalAnswerer<QFileDialog> answer([](QFileDialog *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    NamingExporter exporter(".ovz");
    QCOMPARE(exporter.askForFileName(&document, "Export"), QString());
    QCOMPARE(OvSettings::settings()->exportLastExportFilePath->get().toString(), mTemp.path());
}

void tst_OvExportAdaptor::askForDirName()
{
    OvDocumentProxy document;
    document.setMetaData(OvDocumentProxy::lessonKey, QStringLiteral("Waves"));
    document.setMetaData(OvDocumentProxy::subjectKey, QStringLiteral("Physics/Year 2"));
    const QString folder = mTemp.path() + "/web";
    QVERIFY(QDir().mkpath(folder));
    QString startsIn;
    OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
        startsIn = dialog->directory().absolutePath();
        OvImportExportTest::typeFileName(dialog, folder);
        static_cast<QDialog *>(dialog)->accept();
    });
    NamingExporter exporter(".html");
    QCOMPARE(exporter.askForDirName(&document, "Export"), folder + "/PhysicsYear 2 Waves.html");
    QCOMPARE(startsIn, mTemp.path());
    QCOMPARE(OvSettings::settings()->exportLastExportDirPath->get().toString(), folder);
}

void tst_OvExportAdaptor::showErrorsList()
{
    NamingExporter exporter(".iwb");
    exporter.showErrorsList({});
    QVERIFY(messageWindows().isEmpty());

    exporter.showErrorsList({"first", "second", "third"});
    const QList<OvMessagesDialog *> windows = messageWindows();
    QCOMPARE(windows.size(), 1);
    OvMessagesDialog *window = windows.first();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Warnings during export was appeared"));
    QStringList texts;
    for (const QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>()) {
        QVERIFY(box->isReadOnly());
        texts << box->toPlainText();
    }
    QCOMPARE(texts, QStringList({"first", "second", "third"}));
    QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Close"));
    QPointer<OvMessagesDialog> closed(window);
    buttons.first()->click();
    QTRY_VERIFY(closed.isNull());
}

QTEST_MAIN(tst_OvExportAdaptor)
#include "tst_OvExportAdaptor.moc"
