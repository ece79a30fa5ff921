#pragma once

#include <QMimeData>

// The drag payload of library elements; the board takes its URLs as coming
// from the library. Not done yet: the elements it carries.
class OvFeaturesMimeData : public QMimeData
{
    Q_OBJECT
};
