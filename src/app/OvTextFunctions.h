#pragma once

#include <QString>

// Small text functions shared by the page reader, the content import and the text item.

// The text without its U+0000 characters.
QString stripNulCharacters(const QString &text);

// From the first "<body" through the six characters of the first "</body"
// (tags matched in any letter case, so the closing ">" is not included); the
// whole text when either tag is missing.
QString htmlBodyOf(const QString &html);

// The text a rich-text document reads from the HTML (its pictures are not loaded).
QString plainTextOfHtml(const QString &html);

// Gives the system clipboard new data whose only entry is this HTML. False
// when another program kept the clipboard: the clipboard then still offers
// that program's data, and a paste from it would paste that.
bool replaceClipboardHtml(const QString &html);

// Replaces HTML on the system clipboard by its plain text, kept as the only
// (HTML) entry; a clipboard without HTML is left alone. False when the
// clipboard's HTML stays (see replaceClipboardHtml).
bool convertClipboardHtmlToPlainText();

// Tables nested deeper than this are flattened: the toolkit lays nested
// tables out in time that doubles with every level (20 levels took 32 s),
// and no text made on the board nests them so deep.
constexpr int maximumTableNesting = 8;

// The HTML with the tables below maximumTableNesting levels taken apart:
// their table, row and cell tags are dropped (a row ends in a line break,
// a cell in a space), so that their text stays in the cell around them.
// Sets flattened when anything was dropped.
QString limitTableNesting(const QString &html, bool *flattened = nullptr);
