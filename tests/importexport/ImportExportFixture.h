#pragma once

// Documents of a test repository and the outside tools that read archives,
// shared by the import and export tests.

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtTest>

#include "../OvModalAnswerer.h"
#include "../OvTypeFileName.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

namespace OvImportExportTest {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The files below a folder, as sorted paths relative to it.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The folders of the document repository, by name.
inline QStringList repositoryFolders()
{
    return QDir(OvSettings::userDocumentDirectory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Where the process makes its temporary files: the test's own folder.
inline QStringList temporaryEntries()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The path of an outside tool; the test cannot go on without it.
inline QString tool(const QString &name)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qFatal("%s is needed by this test (scripts/packages.txt)", qPrintable(name));
    return path;
}

// Runs a tool in a UTF-8 locale; its exit code (-1 when it did not run),
// with its merged output in output.
inline int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
               const QString &workingFolder = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Python's own reading of an archive: per entry its name, compression
// method and flag bits.
inline QJsonArray pythonEntries(const QString &archive)
{
    QByteArray out;
    const int code = run(tool(QStringLiteral("python3")),
                         {QStringLiteral("-c"),
                          QStringLiteral("import json, sys, zipfile\n"
                                         "z = zipfile.ZipFile(sys.argv[1])\n"
                                         "print(json.dumps([{'name': i.filename, 'method': i.compress_type, "
                                         "'flags': i.flag_bits} for i in z.infolist()]))\n"),
                          archive},
                         &out);
    if (code != 0)
        qWarning() << "python3 zipfile:" << out;
    return QJsonDocument::fromJson(out).array();
}

// An archive with exactly these entries (name to content; a name ending in
// "/" is a folder entry), as Python's zipfile writes it.
inline void writePythonArchive(const QString &archive, const QList<QPair<QString, QByteArray>> &entries)
{
    QJsonArray list;
    for (const auto &entry : entries)
        list.append(QJsonArray{entry.first, QString::fromLatin1(entry.second.toBase64())});
    QByteArray out;
    const int code = run(tool(QStringLiteral("python3")),
                         {QStringLiteral("-c"),
                          QStringLiteral("import base64, json, sys, zipfile\n"
                                         "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                         "    for name, data in json.loads(sys.argv[2]):\n"
                                         "        z.writestr(name, base64.b64decode(data))\n"),
                          archive, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))},
                         &out);
    QVERIFY2(code == 0, out.constData());
}

// Python's multipart parser on a body (its Content-Type header value and
// its bytes): per part its field name, file name and content in Base64.
inline QJsonArray pythonMultipartParts(const QByteArray &contentType, const QByteArray &body, const QString &folder)
{
    const QString path = folder + QStringLiteral("/body");
    writeBytes(path, body);
    QByteArray out;
    const int code = run(tool(QStringLiteral("python3")),
                         {QStringLiteral("-c"),
                          QStringLiteral("import base64, email, email.policy, json, sys\n"
                                         "raw = open(sys.argv[2], 'rb').read()\n"
                                         "message = email.message_from_bytes(b'Content-Type: ' + sys.argv[1].encode()"
                                         " + b'\\r\\n\\r\\n' + raw, policy=email.policy.HTTP)\n"
                                         "assert message.is_multipart() and not message.defects, message.defects\n"
                                         "print(json.dumps([[p.get_param('name', header='content-disposition'),"
                                         " p.get_filename(), base64.b64encode(p.get_payload(decode=True)).decode()]"
                                         " for p in message.iter_parts()]))\n"),
                          QString::fromLatin1(contentType), path},
                         &out);
    if (code != 0)
        qWarning() << "python3 email:" << out;
    return QJsonDocument::fromJson(out).array();
}

// A picture as the board stores it: a PNG file.
inline QPixmap picture(const QColor &colour, const QSize &size = QSize(64, 48))
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// A document of the repository with a first page made by the repository and
// pageCount more page files of ink as the pen leaves it, written by hand: a
// thousand polygons of fifty points each per page, five to a stroke, enough
// that exporting such pages takes a while.
inline OvDocumentProxy *makeInkDocument(const QString &name, int pageCount)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = persistence->createDocument(QString(), name, false, QString(), 0, false);
    if (!document)
        return nullptr;
    OvGraphicsScene *first = persistence->createDocumentSceneAt(document, 0, false);
    if (!first || !persistence->persistDocumentScene(document, first, 0))
        return nullptr;
    persistence->persistDocumentMetadata(document);
    QByteArray page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:ov=\"" + OvDocumentProxy::documentNamespaceUri.toUtf8()
                      + "\" viewBox=\"-450 -350 900 700\">\n";
    QByteArray stroke;
    for (int polygon = 0; polygon < 1000; ++polygon) {
        if (polygon % 5 == 0)
            stroke = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        page += "<polygon points=\"";
        for (int point = 0; point < 50; ++point)
            page += QByteArray::number(-400 + polygon % 800 + point * 0.37) + ","
                    + QByteArray::number(-300 + point * 1.7) + " ";
        page += "\" transform=\"matrix(1, 0, 0, 1, 0, 0)\" fill=\"#c81b1b\" fill-opacity=\"1.00\" "
                "fill-rule=\"evenodd\" ov:z-value=\"" + QByteArray::number(polygon) + "\" ov:uuid=\""
                + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "\" ov:parent=\"" + stroke + "\"/>\n";
    }
    page += "</svg>\n";
    for (int index = 1; index <= pageCount; ++index) {
        QFile file(document->persistencePath() + QStringLiteral("/page%1.svg").arg(index, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size())
            return nullptr;
    }
    return document;
}

// A document of the repository with pageCount pages (made while documents
// have no title page), the first holding a picture when asked; every page
// is written to its file.
inline OvDocumentProxy *makeDocument(const QString &group, const QString &name, int pageCount, bool withPicture)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = persistence->createDocument(group, name, false, QString(), 0, false);
    if (!document)
        return nullptr;
    for (int index = 0; index < pageCount; ++index) {
        OvGraphicsScene *scene = persistence->createDocumentSceneAt(document, index, false);
        if (!scene)
            return nullptr;
        if (withPicture && index == 0) {
            scene->addPixmap(picture(Qt::red), nullptr);
            scene->setModified(true);
        }
        persistence->persistDocumentScene(document, scene, index);
    }
    persistence->persistDocumentMetadata(document);
    return document;
}

// Runs open, answering the save dialog it shows with the file as a user
// would; the name of the file the dialog proposed.
inline QString answerSaveDialog(const QString &file, const std::function<void()> &open)
{
    QString proposed;
    OvModalAnswerer<QFileDialog> answer([&](QFileDialog *dialog) {
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        typeFileName(dialog, file);
        static_cast<QDialog *>(dialog)->accept();
    });
    open();
    return proposed;
}

} // namespace OvImportExportTest
