#pragma once

#include <QString>

// Which document folder the board should open on at the next start, kept in
// a small file beside the repository so that the start need not read every
// document's metadata to find the one used last. The record also holds the
// repository folder's modification time when it was written: a document
// folder made, renamed or removed since then changes it, and the record no
// longer counts.
//
// The record is taken at the start (its file removed) and written again
// only when the program ends cleanly, so a run that crashes after changing
// documents leaves no record that could name the wrong one.
class OvLastDocumentRecord
{
public:
    static const QString fileName;

    OvLastDocumentRecord(const QString &recordPath, const QString &repositoryPath);

    // The name of the recorded document folder, a folder directly inside the
    // repository (no link), when the record fits the repository as it is
    // now; "" otherwise. The record file is removed either way; a record
    // that cannot be removed is not used.
    QString take() const;
    // Records the document folder, which must lie directly inside the
    // repository; without one (or for any other folder) the record goes.
    bool write(const QString &documentFolder) const;
    void clear() const;

private:
    qint64 repositoryTime() const;

    QString mRecordPath;
    QString mRepositoryPath;
};
