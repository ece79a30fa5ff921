#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

// A file written aside that takes the place of the one at its path only when
// every byte written arrived. A full disk may take part of a write without
// an error: the file engine reports the short count, and writers such as the
// toolkit's PDF writer or the ZIP library stop writing and report nothing.
// This device fails every write from the first short one on, and commit()
// checks the file's size before and after it replaces the old one. The
// unfinished file has no name of its own where the system allows it, so a
// killed program leaves nothing behind.
class OvWholeFileWriter : public QIODevice
{
    Q_OBJECT

public:
    explicit OvWholeFileWriter(const QString &filePath, QObject *parent = nullptr);
    ~OvWholeFileWriter() override;

    // Opens the file aside for writing; mode must be write only.
    bool open(OpenMode mode = QIODevice::WriteOnly) override;
    bool seek(qint64 pos) override;
    qint64 size() const override;
    // Whether everything written so far is in the file aside.
    bool isWhole();
    // A path that reads what was written so far, for a library that opens
    // files by name: the file aside may have no name yet.
    QString readablePath() const;
    // Replaces the file at the path when all writes arrived whole and the
    // file holds expectedBytes (by default, what was written through this
    // device); otherwise, or when the file cannot take its place, the old
    // one stays and the file aside goes.
    bool commit(qint64 expectedBytes = -1);
    QString errorText() const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QSaveFile mFile;
    // The end of what was written, which writers that seek back may leave
    // behind them.
    qint64 mEnd = 0;
    bool mShortWrite = false;
};
