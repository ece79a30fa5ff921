#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <random>

// Encodes test data with data/streams.py: Python's zlib and small encoders
// written apart from the library's decoders.
class StreamEncoder
{
public:
    // The encoded bytes in out; an empty result when it worked, else why not.
    static QString run(const QStringList &arguments, const QByteArray &input, QByteArray &out)
    {
        const QString python = QStandardPaths::findExecutable("python3");
        if (python.isEmpty())
            return "python3 is not installed (Debian package python3)";
        QProcess process;
        process.start(python, QStringList{QString(OV_TEST_DATA) + "/streams.py"} + arguments);
        if (!process.waitForStarted())
            return "python3 did not start";
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return "streams.py " + arguments.join(' ') + " failed: " + process.readAllStandardError();
        out = process.readAllStandardOutput();
        return QString();
    }

    // Bytes that do not compress, the same for the same seed.
    static QByteArray randomBytes(int size, unsigned seed)
    {
        std::mt19937 generator(seed);
        QByteArray bytes(size, '\0');
        for (char &b : bytes)
            b = static_cast<char>(generator() & 0xff);
        return bytes;
    }
};

// Encodes input into out inside a test function, failing it when the encoder
// cannot run.
#define STREAM_ENCODE(arguments, input, out)                                                                           \
    do {                                                                                                               \
        const QString streamEncoderError = StreamEncoder::run(arguments, input, out);                                  \
        QVERIFY2(streamEncoderError.isEmpty(), qPrintable(streamEncoderError));                                        \
    } while (false)
