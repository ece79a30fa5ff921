/*
 * Checks that exporters propose, complete and remember file names, that the window of export
 * warnings appears and closes, and that an export which runs out of room leaves the file it was to
 * replace untouched. Dialogs are answered by code from inside their modal run. Lack of room is
 * produced in two ways: a size limit on the files of this process, and a small file system that a
 * second run of this same program fills. Both ways build their documents in documentOfKind() and
 * export through exportTo(), so a kind or exporter name means the same in both. init() resets the
 * environment and the remembered folders before every data row.
 */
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

#include <QProcess>
#include <QStorageInfo>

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

// Looks through all widgets of the application, hidden ones too, so an empty result means that no
// such window exists, not merely that none is shown.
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
    // The limit holds for the size of each file, not for their sum: with 3000 bytes, two files of
    // 2900 bytes can both be written, while one of 3100 cannot.
    explicit FileSizeLimit(qint64 bytes)
    {
        // The signal would end the process; the write is to fail instead.
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mPrevious);
        // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process could not raise it again and the destructor could not restore the old state.
        rlimit limit = mPrevious;
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes before the handler comes back; in the other order a write between the two
        // calls could end the process by the signal.
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another limit's life.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit mPrevious{};
    void (*mPreviousHandler)(int) = nullptr;
};

} // namespace

// QtTest runs the private slots in the order of their declaration, and takes the rows of a test
// from the slot of the same name ending in _data.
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
    void fullFileSystemNeverReplacesTheFile_data();
    void fullFileSystemNeverReplacesTheFile();
    // The export the test above runs on a small file system of its own;
    // skipped in any other run.
    void exportOntoFullFileSystem();

private:
    // A document of the kind the full-disk tests export: "pdf" (two PDF
    // pages), "encrypted" (one the merge refuses) or "drawn".
    OvDocumentProxy *documentOfKind(const QString &kind, const QString &tag);
    // Maps the exporter names of the data rows to the calls; returns whether the export reported
    // success.
    static bool exportTo(const QString &exporter, OvDocumentProxy *document, const QString &target);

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
    // Both remembered folders start at the temporary directory, so the tests can compare a
    // dialog's first folder with a known path, whatever an earlier test chose.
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
    // The suffix check respects case: "lesson.OVZ" does not end in ".ovz", so the extension is
    // added once more and gives "lesson.OVZ.ovz".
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
    // A folder for each row, different from the one init() remembers, so the last check can tell a
    // stored choice from the old value.
    const QString folder = mTemp.path() + "/" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(folder));

    QString shown;
    // The answerer has to exist before askForFileName() is called, as that call returns only after
    // the dialog has been answered.
    OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
        shown = dialog->selectedFiles().value(0);
        typeFileName(dialog, folder + "/" + typed);
        // QFileDialog declares accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's version.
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
        typeFileName(dialog, folder);
        static_cast<QDialog *>(dialog)->accept();
    });
    NamingExporter exporter(".html");
    // Subject and lesson are joined by a blank and the slash is dropped: "Physics/Year 2" and
    // "Waves" become "PhysicsYear 2 Waves", then the extension follows.
    QCOMPARE(exporter.askForDirName(&document, "Export"), folder + "/PhysicsYear 2 Waves.html");
    QCOMPARE(startsIn, mTemp.path());
    // The chosen folder itself is remembered here, while askForFileName() remembers the folder
    // that holds the chosen file.
    QCOMPARE(OvSettings::settings()->exportLastExportDirPath->get().toString(), folder);
}

void tst_OvExportAdaptor::showErrorsList()
{
    NamingExporter exporter(".iwb");
    // An empty list must not open a window at all.
    exporter.showErrorsList({});
    QVERIFY(messageWindows().isEmpty());

    exporter.showErrorsList({"first", "second", "third"});
    const QList<OvMessagesDialog *> windows = messageWindows();
    QCOMPARE(windows.size(), 1);
    OvMessagesDialog *window = windows.first();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Warnings during export"));
    QStringList texts;
    for (const QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>()) {
        QVERIFY(box->isReadOnly());
        texts << box->toPlainText();
    }
    QCOMPARE(texts, QStringList({"first", "second", "third"}));
    QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Close"));
    // The pointer turns null when the window is deleted, so the wait below proves that Close
    // destroys the window and does not just hide it. QTRY_VERIFY keeps the event loop running,
    // which a deferred deletion needs.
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
    // Row names hold blanks and commas; their hash gives plain digits for file and document names
    // and keeps the rows' files apart.
    const QString tag = QString::number(qHash(QString(QTest::currentDataTag())));
    OvDocumentProxy *proxy = documentOfKind(document, tag);
    QVERIFY(proxy);
    // The lambda hides the member function of the same name, hence the explicit this-> in its
    // body.
    const auto exportTo = [&](const QString &target) { return this->exportTo(exporter, proxy, target); };

    // The sizes of a whole export, and of its overlay, from one that fits.
    const QString folder = mTemp.filePath("full" + tag);
    QVERIFY(QDir().mkpath(folder));
    const QString whole = mTemp.filePath("whole" + tag + ".pdf");
    // Verbose exports keep a copy of the overlay beside the target, and its size is read below.
    mEnvironment->board.verbose = true;
    // An expected message that does not arrive fails the test, so this also proves that the merge
    // was refused and the row really takes the fallback.
    if (document == "encrypted")
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PdfMerger failed to merge documents to .+"));
    QVERIFY(exportTo(whole));
    mEnvironment->board.verbose = false;
    const qint64 wholeSize = QFileInfo(whole).size();
    const qint64 overlaySize = QFileInfo(mTemp.filePath("whole" + tag + "_overlay.pdf")).size();
    // A whole export of 40000 bytes gets a limit of 20000, so it must break off midway.
    qint64 limit = wholeSize / 2;
    if (fullAt == "nothing") {
        limit = 512;
    } else if (fullAt == "overlay") {
        // The row only makes sense if the overlay was found (a missing file has size 0) and is
        // smaller than the merged file. An overlay of 3000 bytes then gives a limit of 3001: the
        // overlay fits, and the larger merged file is what runs into the limit.
        QVERIFY(overlaySize > 0 && overlaySize < wholeSize);
        limit = overlaySize + 1;
    }

    const QString target = folder + "/export.pdf";
    writeBytes(target, "the user's old export");
    // One ignoreMessage covers one message, and the export above has used up the first. The
    // limited export must therefore get as far as the merge too.
    if (document == "encrypted")
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PdfMerger failed to merge documents to .+"));
    bool exported = true;
    {
        // The limit lives only in this block; the checks and the second export after it need to
        // write freely.
        const FileSizeLimit full(limit);
        exported = exportTo(target);
    }
    QVERIFY(!exported);
    QCOMPARE(readBytes(target), QByteArray("the user's old export"));
    // The exact listing, hidden files included, would show any temporary file or overlay left
    // behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"export.pdf"}));
    // With room again the same export replaces the file.
    QVERIFY(exportTo(target));
    QByteArray out;
    // The target is called export.pdf whatever the exporter writes, so the checking tool is picked
    // by exporter and not by suffix.
    if (exporter == "ovz")
        QCOMPARE(run(tool("unzip"), {"-tq", target}, &out), 0);
    else
        QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
}

// Returns null when any step fails, so callers need only one check. A "drawn" document has two
// pages of its own; the other kinds start without pages and get theirs from the PDF file.
OvDocumentProxy *tst_OvExportAdaptor::documentOfKind(const QString &kind, const QString &tag)
{
    OvDocumentProxy *proxy = makeDocument(QString(), "Full" + tag, kind == "drawn" ? 2 : 0, true);
    if (!proxy || kind == "drawn")
        return proxy;
    const QString pdf = mTemp.filePath("base" + tag + ".pdf");
    if (!OvPdfFixture::write(pdf, {{QSizeF(612, 792), {QRectF(100, 100, 100, 100)}, 0},
                                   {QSizeF(612, 792), {QRectF(200, 200, 100, 100)}, 0}}))
        return nullptr;
    QString base = pdf;
    if (kind == "encrypted") {
        // Refused by the merge library: the export prints the plain PDF.
        base = mTemp.filePath("encrypted" + tag + ".pdf");
        if (run(tool("qpdf"), {"--encrypt", "", "owner", "256", "--", pdf, base}) != 0)
            return nullptr;
    }
    // The result is the number of files added; anything but 1 means the base PDF was not imported.
    return OvDocumentManager::instance()->addFilesToDocument(proxy, {base}) == 1 ? proxy : nullptr;
}

bool tst_OvExportAdaptor::exportTo(const QString &exporter, OvDocumentProxy *document, const QString &target)
{
    if (exporter == "plain")
        return OvExportPDF::persistsDocument(document, target);
    if (exporter == "ovz")
        return OvExportDocument().exportDocumentToFile(document, target);
    // Every name other than "plain" and "ovz" ends here; the rows use "annotated".
    return OvExportFullPDF().exportDocumentToFile(document, target);
}

void tst_OvExportAdaptor::fullFileSystemNeverReplacesTheFile_data()
{
    QTest::addColumn<QString>("exporter");
    QTest::addColumn<QString>("document");
    QTest::newRow("plain PDF") << "plain" << "pdf";
    QTest::newRow("annotated PDF of drawn pages") << "annotated" << "drawn";
    QTest::newRow("annotated PDF, merged") << "annotated" << "pdf";
    QTest::newRow("annotated PDF falling back to the plain PDF") << "annotated" << "encrypted";
    QTest::newRow("zipped document") << "ovz" << "pdf";
}

// A file system that fills up takes part of a write without an error: the
// export still fails, and the file it was to replace stays as it was. Run on
// a small tmpfs of a mount namespace of its own.
void tst_OvExportAdaptor::fullFileSystemNeverReplacesTheFile()
{
    QFETCH(QString, exporter);
    QFETCH(QString, document);
    const QString unshare = QStandardPaths::findExecutable("unshare");
    // A trial run: "-r" maps the user to root in a new user namespace and "-m" adds a mount
    // namespace, which together allow the mount below without privileges. Systems that forbid this
    // skip the test.
    if (unshare.isEmpty() || run(unshare, {"-rm", "true"}) != 0)
        QSKIP("no mount namespace of the test's own (unshare -rm)");
    const QString folder = mTemp.filePath("tmpfs-" + exporter + "-" + document);
    QVERIFY(QDir().mkpath(folder));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The values travel as environment variables: the shell command can quote the folder whatever
    // characters it has, and the child test reads the same names.
    environment.insert("OV_FULL_FOLDER", folder);
    environment.insert("OV_FULL_EXPORTER", exporter);
    environment.insert("OV_FULL_DOCUMENT", document);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The first argument after the script becomes "$0", which is this test program. exec replaces
    // the shell with it, so the exit code seen below is the test's own. The mount disappears with
    // the namespace when the child ends, leaving nothing to unmount.
    child.start(unshare, {"-rm", "sh", "-c", "mount -t tmpfs -o size=1m tmpfs \"$OV_FULL_FOLDER\" && exec \"$0\" "
                                             "exportOntoFullFileSystem",
                          QCoreApplication::applicationFilePath()});
    // Two minutes, as the child makes a document and exports it several times; the default wait is
    // 30 seconds.
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // A skipped test also exits with code 0, so only the PASS line proves that the child did run
    // the export.
    QVERIFY2(output.contains("PASS   : tst_OvExportAdaptor::exportOntoFullFileSystem()"), output.constData());
}

void tst_OvExportAdaptor::exportOntoFullFileSystem()
{
    // Unset in an ordinary run, where this slot is called like the others and skips.
    const QString folder = qEnvironmentVariable("OV_FULL_FOLDER");
    if (folder.isEmpty())
        QSKIP("run by fullFileSystemNeverReplacesTheFile");
    const QString exporter = qEnvironmentVariable("OV_FULL_EXPORTER");
    const QString document = qEnvironmentVariable("OV_FULL_DOCUMENT");
    OvDocumentProxy *proxy = documentOfKind(document, "child");
    QVERIFY(proxy);
    // How large the whole export is, written where there is room.
    const QString whole = mTemp.filePath("whole.out");
    QVERIFY(exportTo(exporter, proxy, whole));
    const qint64 wholeSize = QFileInfo(whole).size();

    const QString target = folder + "/export.out";
    writeBytes(target, "the user's old export");
    // The file system keeps room for half of the export, then for one block
    // (for nothing when the export is that small).
    const QString filler = folder + "/filler";
    // The second figure is always the smaller one. An export of 100000 bytes is tried with 50000
    // and then 4096 bytes of room; one of 10000, not above 12288, with 5000 and then 0.
    for (const qint64 keep : {wholeSize / 2, wholeSize > 3 * 4096 ? qint64(4096) : qint64(0)}) {
        // Frees the space of the previous pass before filling again; in the first pass there is
        // nothing to remove, so the result is not checked.
        QFile::remove(filler);
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes until a block is no longer taken whole, which is when the file system is full.
        while (fill.write(block) == block.size())
            ;
        // Closing flushes what is still buffered, so the size read next is final.
        fill.close();
        // Cutting the filler's end gives back the wanted room: 1000000 bytes with 50000 to keep
        // become 950000. qMax prevents a negative size if the room to keep exceeds the filler.
        QVERIFY(QFile::resize(filler, qMax<qint64>(0, QFileInfo(filler).size() - keep)));
        // Confirms the premise: with room for the whole export, the failure expected next would
        // prove nothing.
        QVERIFY(QStorageInfo(folder).bytesAvailable() < wholeSize);
        QVERIFY2(!exportTo(exporter, proxy, target), qPrintable(QString::number(keep)));
        QCOMPARE(readBytes(target), QByteArray("the user's old export"));
        // entryList() sorts by name, so the order of the two files is fixed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"export.out", "filler"}));
    }
    // With room again the same export replaces the file.
    QVERIFY(QFile::remove(filler));
    QVERIFY(exportTo(exporter, proxy, target));
    QByteArray out;
    if (exporter == "ovz")
        QCOMPARE(run(tool("unzip"), {"-tq", target}, &out), 0);
    else
        QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
}

// QTEST_MAIN creates the QApplication the dialogs need and accepts test names as arguments, which
// is how the child process is told to run a single slot.
QTEST_MAIN(tst_OvExportAdaptor)
#include "tst_OvExportAdaptor.moc"
