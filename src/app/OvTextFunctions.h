#pragma once

#include <QString>

// Small text functions shared by the page reader, the content import and the text item.

// The text without its U+0000 characters.
QString stripNulCharacters(const QString &text);

// From the first "<body" through the six characters of the first "</body"
// (tags matched in any letter case, so the closing ">" is not included); the
// whole text when either tag is missing.
QString htmlBodyOf(const QString &html);

// Replaces HTML on the system clipboard by its plain text, kept as the only
// (HTML) entry; a clipboard without HTML is left alone.
void convertClipboardHtmlToPlainText();
