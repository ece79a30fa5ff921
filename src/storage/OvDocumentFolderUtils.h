#pragma once

// documentFilePath, which confines the references of a document, lives with
// the other path rules.
#include "app/OvFileSystemUtils.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

// Operations on the files and folders of a stored document, shared by the
// document cleaner and the page copier. They keep no state and report a
// failure by their result and a debug message.

// "page%1.svg" for a page number, the number written with at least three
// digits; which number belongs to a page index is the caller's business.
QString pageFileName(int pageNumber);

// Removes a file, a symbolic link (never what it points to) or a whole
// folder tree; true when nothing is left at the path.
bool rm_rf(const QString &path);

// Copies a file or a whole folder tree to the destination, replacing what
// stands there; links that lead out of the copied tree are not followed.
bool cp_rf(const QString &source, const QString &destination);

// The XML file as a DOM document without namespace processing, so that
// attributes are looked up by their qualified names ("xlink:href"); an empty
// document when the file is missing, unreadable or not well-formed.
QDomDocument readDomFile(const QString &path);


// Every occurrence of marker in a text (the HTML of a text item, a widget
// preference), each running up to the next double quote: the references
// that such texts carry, "images/..." or "objects/...".
QStringList quotedReferences(const QString &text, const QString &marker);
