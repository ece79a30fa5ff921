#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

class QIODevice;
class QTreeWidget;
class QTreeWidgetItem;

// Text forms the program writes into its files, and small helpers over them.

// Orders file names by the page number before their suffix ("page2.png"
// before "page10.png"); names without such a number come first, ties go by
// text; each name occurs once in the result.
QStringList sortByLastDigit(const QStringList &names);

// The uuid as 8-4-4-4-12 lower-case hexadecimal digits, without braces.
QString toCanonicalUuid(const QUuid &uuid);

// The date-time in UTC, to the second, ending in "Z": "2012-03-05T14:07:09Z".
QString toUtcIsoDateTime(const QDateTime &dateTime);

// Reads an ISO 8601 date or date-time (a "Z" or an offset makes it UTC-based,
// otherwise it is local time) and returns it in local time; invalid when the
// text is no such date.
QDateTime fromUtcIsoDate(const QString &text);

// Height of the item's row plus, while it is expanded, that of all its
// visible descendants; 0 without tree or item.
int treeWidgetItemHeight(QTreeWidget *tree, QTreeWidgetItem *item);

// The bytes as UTF-8 text without NUL characters and without a leading byte
// order mark, exactly as the toolkit decodes them (broken sequences become
// U+FFFD) and encodes them again. Clean UTF-8, nearly every file, is not
// decoded at all and shares the bytes unless a NUL must go.
QByteArray utf8WithoutNul(const QByteArray &bytes);
// Whether what the device gives from where it stands is such clean UTF-8
// without NUL characters and at most maxBytes long: text that
// utf8WithoutNul would give back as it is (but for a byte order mark). Read
// in pieces, it is never held whole.
bool readsAsCleanUtf8WithoutNul(QIODevice *device, qint64 maxBytes);

// The number as QString::number(value, 'g', 6) writes it, without the
// toolkit's locale machinery: the page files hold them by the million.
QString toGeneralText(double value);
// The same text into a buffer of at least generalTextLength characters, for
// writers that put their text together as bytes; gives its length.
constexpr int generalTextLength = 32;
int toGeneralText(double value, char *text);

// The "src" address of an HTML fragment's root element (or, for a "meta"
// root, of its first child); empty when the fragment is no well-formed
// element.
QString urlFromHtml(const QString &html);

// The text as the content of a single-quoted JavaScript string literal, so
// that it stays one value inside a script and inside an inline script
// element: quotes, backslashes, line breaks and "</" are escaped.
QString toJavaScriptStringContent(const QString &text);
