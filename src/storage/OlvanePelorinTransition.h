#pragma once

#include <QObject>
#include <QString>

// Repairs, in place, the references that documents of the older product
// still carry: video and audio references with a folder path or address in
// front of "videos/" or "audios/" in the page files, and widget start files
// whose Flash movie points into the older "interactive content/Web/" folder.
// A file is rewritten only when its text changes, by writing it aside and
// renaming it over the old one.
class OlvanePelorinTransition : public QObject
{
    Q_OBJECT

public:
    explicit OlvanePelorinTransition(QObject *parent = nullptr);

    // True when every file that was to be repaired could be read and written.
    bool checkDocumentDirectory(const QString &documentFolder);
    bool checkPageFiles(const QString &folder);
    bool checkWidgets(const QString &widgetsFolder);
    bool repairPageFile(const QString &path);
    // The movie is carried into the widget folder under its new name; a
    // movie outside the widget folder is never read, nothing is written
    // outside it.
    bool repairStartFile(const QString &path);
};
