#pragma once

#include "LibraryFixture.h"

#include "../board/BoardFixture.h"
#include "library/OvFeaturesWidget.h"

#include <QSignalSpy>

#include <csignal>

#include <sys/resource.h>

// The board as the program makes it, with a document of one page shown and
// the library of its dock page over the test's folders (LibraryFolders, set
// up before the board).
struct LibraryBoard
{
    LibraryBoard() { board.showNewDocument(1); }

    OvFeaturesController &library() const
    {
        return *board.board.paletteManager()->featuresWidget()->featuresController();
    }

    // The library lists its folders as they are now.
    bool rescan() const
    {
        QSignalSpy finished(&library(), &OvFeaturesController::scanFinished);
        library().rescanModel();
        return finished.wait(10000);
    }

    OvFeature element(const QString &virtualPath) const { return library().featureByFullVirtualPath(virtualPath); }
    bool has(const QString &virtualPath) const { return element(virtualPath).fullVirtualPath() == virtualPath; }

    // The text of the board's status bubble.
    QString message() const { return board.message(); }

    BoardFixture board;
};

// Files of this process larger than the limit cannot be written, as on a
// full disk, for as long as it lives.
class SmallDisk
{
public:
    explicit SmallDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        // Writing past the limit fails instead of ending the process.
        mSignal = signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, mSaved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SmallDisk()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        signal(SIGXFSZ, mSignal);
    }

private:
    rlimit mSaved{};
    sighandler_t mSignal = nullptr;
};
