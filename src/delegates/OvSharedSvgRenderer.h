#pragma once

#include <QString>

class QSvgRenderer;

// The controls around board items (buttons, frame handles) show the same
// few pictures for every item: one renderer per picture serves them all, so
// that a page of many items parses each picture once. The renderers belong
// to the application.
class OvSharedSvgRenderer
{
public:
    static QSvgRenderer *forFile(const QString &fileName);
};
