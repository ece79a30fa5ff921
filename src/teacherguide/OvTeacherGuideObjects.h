#pragma once

#include <QString>

// The folder "teacherGuideObjects" of a document, where the teacher guide
// keeps the media and files of its entries. Page files name them by paths
// relative to the document folder, and page files come with documents from
// anywhere: a path is used only when it names something strictly inside that
// folder, so nothing outside it is ever opened or deleted through a page.
class OvTeacherGuideObjects
{
public:
    OvTeacherGuideObjects() = delete;

    static QString folder(const QString &documentFolder);

    // The absolute path of a stored path (relative to the document folder)
    // when it lies inside teacherGuideObjects, also after its links are
    // followed; empty for an empty, absolute or escaping path, or one that
    // leads outside through a link. The path itself need not exist.
    static QString resolve(const QString &documentFolder, const QString &relativePath);
    // The path resolved as above, for showing or handing out what it names:
    // empty as well when the path itself is a link that leads outside (or
    // nowhere). A path that does not exist is kept.
    static QString containedPath(const QString &documentFolder, const QString &relativePath);
    // The existing file a stored path names, for opening; empty when it is
    // missing or not inside teacherGuideObjects.
    static QString existingFile(const QString &documentFolder, const QString &relativePath);
    // The stored path (relative to the document folder) of an absolute path
    // inside teacherGuideObjects; empty for any other path.
    static QString relativePath(const QString &documentFolder, const QString &absolutePath);

    // Removes what a stored path names (a file, a link itself, or a folder
    // with its content), then the folders above it that became empty, up to
    // but not including teacherGuideObjects. False, removing nothing, for a
    // path that is not inside teacherGuideObjects.
    static bool remove(const QString &documentFolder, const QString &relativePath);

    // Copies a file into a folder of its own, teacherGuideObjects/files/
    // followed by a new UUID, under its own name: the copy's stored path, or
    // an empty one with the reason in error when it could not be copied
    // (nothing is left behind then).
    static QString storeFile(const QString &documentFolder, const QString &sourcePath, QString *error = nullptr);
};
