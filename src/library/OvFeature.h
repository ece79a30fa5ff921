#pragma once

#include <QUrl>

// A library element (folder, picture, widget, tool ...), held by value.
// Not done yet: its other fields and operations come with the library
// browser; there is the file it stands for and its kind.
class OvFeature
{
public:
    explicit OvFeature(const QUrl &fullPath = QUrl())
        : mFullPath(fullPath)
    {
    }

    // The element's file; empty for the empty element.
    QUrl fullPath() const { return mFullPath; }
    // The element's kind (picture, widget, tool ...).
    int type() const { return mType; }

private:
    QUrl mFullPath;
    int mType = 0;
};
