#pragma once

#include <QChar>
#include <QString>

// The contents of a string literal between two quote characters, as JSON
// and JavaScript both read it: the quote, backslash and control characters
// escaped, and "<", U+2028 and U+2029 as well, so that no value can end the
// script element of a page it is written into.
QString escapedStringContent(const QString &value, QChar quote);
