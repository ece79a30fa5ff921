#pragma once

// What every fuzz target of the document readers needs once per process: an
// application on the offscreen platform, the test environment (settings in
// test mode, the board services) and a document folder of its own.

#include "OvTestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

class OvFuzzFixture
{
public:
    static OvFuzzFixture &instance()
    {
        // Made once and kept for the life of the process, as libFuzzer
        // calls the target many thousand times.
        static OvFuzzFixture *fixture = new OvFuzzFixture;
        return *fixture;
    }

    QString folder() const { return folderOnDisk().path(); }

    // Removes what a run wrote into the folder, so that long runs stay small.
    void clean()
    {
        QDir folder(folderOnDisk().path());
        for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

private:
    OvFuzzFixture()
        : mApplication(prepareArguments(), mArgv)
    {
    }

    int &prepareArguments()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The readers report every damage they meet; a run meets millions.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return mArgc;
    }

    // Apart from the fixture, which is never destroyed: removed at exit.
    static QTemporaryDir &folderOnDisk()
    {
        static QTemporaryDir folder;
        return folder;
    }

    int mArgc = 1;
    char mName[8] = "fuzzing";
    char *mArgv[2] = {mName, nullptr};
    QApplication mApplication;
    OvTestEnvironment mEnvironment;
};
