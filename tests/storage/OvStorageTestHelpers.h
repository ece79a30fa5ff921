#pragma once

// Small helpers shared by the storage tests.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "../support/OvFileSizeLimit.h"
#include "documents/OvDocumentProxy.h"

#include <sys/stat.h>

namespace OvStorageTest {

// A metadata file "metadata.rdf" around the given content of its Description.
inline QByteArray metadataFile(const QString &description)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<RDF xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:ov=\"%1\">\n"
                          "<Description about=\"x\">\n%2\n</Description>\n</RDF>\n")
        .arg(OvDocumentProxy::documentNamespaceUri, description)
        .toUtf8();
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A named pipe at the path: a reader that opens it waits for a writer, so
// a document file that is one must never be opened for reading.
inline bool makeFifo(const QString &path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A link at the path to a device that never ends.
inline bool linkToEndlessDevice(const QString &path)
{
    QFile::remove(path);
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// The full path of an outside tool, or "" when it is not installed.
inline QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Runs a tool to its end; its standard output, or a null array when it
// failed to start or exited with an error.
inline QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QByteArray();
    const QByteArray output = process.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

// While it lives, no file of this process may grow beyond a few bytes.
using FileSizeLimit = OvFileSizeLimit;

} // namespace OvStorageTest
