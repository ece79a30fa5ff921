#include <QtTest>

#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportAdaptor.h"
#include "importexport/OvExportDocument.h"
#include "importexport/OvExportFullPDF.h"
#include "importexport/OvExportPDF.h"
#include "palettes/OvMessagesDialog.h"

#include <csignal>
#include <sys/resource.h>

using namespace OvImportExportTest;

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

// While it lives, no file of the process grows beyond a size: writes past
// it fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        // The signal would end the process; the write is to fail instead.
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mPrevious);
        rlimit limit = mPrevious;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit mPrevious{};
    void (*mPreviousHandler)(int) = nullptr;
};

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
    void fullDiskNeverReplacesTheFile_data();
    void fullDiskNeverReplacesTheFile();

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

void tst_OvExportAdaptor::fullDiskNeverReplacesTheFile_data()
{
    QTest::addColumn<QString>("exporter");
    QTest::addColumn<QString>("document");
    // Which part of the export the disk fills up at.
    QTest::addColumn<QString>("fullAt");
    QTest::newRow("plain PDF") << "plain" << "pdf" << "half";
    QTest::newRow("annotated PDF of drawn pages") << "annotated" << "drawn" << "half";
    QTest::newRow("annotated PDF, no room for the overlay") << "annotated" << "pdf" << "nothing";
    QTest::newRow("annotated PDF, no room for the merged file") << "annotated" << "pdf" << "overlay";
    QTest::newRow("annotated PDF falling back to the plain PDF") << "annotated" << "encrypted" << "half";
    QTest::newRow("zipped document") << "ovz" << "pdf" << "half";
}

// Whatever the disk takes no more of, the export fails and the file it was
// to replace stays as it was; nothing else is left beside it.
void tst_OvExportAdaptor::fullDiskNeverReplacesTheFile()
{
    QFETCH(QString, exporter);
    QFETCH(QString, document);
    QFETCH(QString, fullAt);
    const QString tag = QString::number(qHash(QString(QTest::currentDataTag())));
    OvDocumentProxy *proxy = makeDocument(QString(), "Full" + tag, document == "drawn" ? 2 : 0, true);
    QVERIFY(proxy);
    if (document != "drawn") {
        const QString pdf = mTemp.filePath("base" + tag + ".pdf");
        QVERIFY(OvPdfFixture::write(pdf, {{QSizeF(612, 792), {QRectF(100, 100, 100, 100)}, 0},
                                          {QSizeF(612, 792), {QRectF(200, 200, 100, 100)}, 0}}));
        QString base = pdf;
        if (document == "encrypted") {
            // Refused by the merge library: the export prints the plain PDF.
            base = mTemp.filePath("encrypted" + tag + ".pdf");
            QByteArray out;
            QCOMPARE(run(tool("qpdf"), {"--encrypt", "", "owner", "256", "--", pdf, base}, &out), 0);
        }
        QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(proxy, {base}), 1);
    }
    const auto exportTo = [&](const QString &target) {
        if (exporter == "plain")
            return OvExportPDF::persistsDocument(proxy, target);
        if (exporter == "ovz")
            return OvExportDocument().exportDocumentToFile(proxy, target);
        return OvExportFullPDF().exportDocumentToFile(proxy, target);
    };

    // The sizes of a whole export, and of its overlay, from one that fits.
    const QString folder = mTemp.filePath("full" + tag);
    QVERIFY(QDir().mkpath(folder));
    const QString whole = mTemp.filePath("whole" + tag + ".pdf");
    mEnvironment->board.verbose = true;
    if (document == "encrypted")
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PdfMerger failed to merge documents to .+"));
    QVERIFY(exportTo(whole));
    mEnvironment->board.verbose = false;
    const qint64 wholeSize = QFileInfo(whole).size();
    const qint64 overlaySize = QFileInfo(mTemp.filePath("whole" + tag + "_overlay.pdf")).size();
    qint64 limit = wholeSize / 2;
    if (fullAt == "nothing") {
        limit = 512;
    } else if (fullAt == "overlay") {
        QVERIFY(overlaySize > 0 && overlaySize < wholeSize);
        limit = overlaySize + 1;
    }

    const QString target = folder + "/export.pdf";
    writeBytes(target, "the user's old export");
    if (document == "encrypted")
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PdfMerger failed to merge documents to .+"));
    bool exported = true;
    {
        const FileSizeLimit full(limit);
        exported = exportTo(target);
    }
    QVERIFY(!exported);
    QCOMPARE(readBytes(target), QByteArray("the user's old export"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"export.pdf"}));
    // With room again the same export replaces the file.
    QVERIFY(exportTo(target));
    QByteArray out;
    if (exporter == "ovz")
        QCOMPARE(run(tool("unzip"), {"-tq", target}, &out), 0);
    else
        QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
}

QTEST_MAIN(tst_OvExportAdaptor)
#include "tst_OvExportAdaptor.moc"
