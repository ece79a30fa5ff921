/*
 * Works on HTML as plain strings, by search and regular expression, and builds a document only
 * where the readable text is needed. The clipboard conversion chains two of the functions: it
 * reads the HTML, reduces it to text and hands that to the replacing function, whose result it
 * passes on.
 */
#include "app/OvTextFunctions.h"

#include "app/OvTextDocument.h"
#include "app/OvToolkitServerTime.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>

QString stripNulCharacters(const QString &text)
{
    QString result = text;
    result.remove(QChar(0));
    return result;
}

QString htmlBodyOf(const QString &html)
{
    const QString lower = html.toLower();
    const int start = lower.indexOf(QLatin1String("<body"));
    const int end = lower.indexOf(QLatin1String("</body"));
    if (start < 0 || end < 0)
        return html;
    // The 6 is the length of "</body": for "<body>Hi</body>" start is 0 and end is 8, so 14
    // characters are taken.
    return html.mid(start, end + 6 - start);
}

QString plainTextOfHtml(const QString &html)
{
    // Only the text is wanted: the HTML's pictures are loaded from nowhere.
    OvTextDocument document(nullptr);
    document.setHtml(html);
    return document.toPlainText();
}

bool replaceClipboardHtml(const QString &html)
{
    // Without a time later than the other program's copy the X server
    // refuses the clipboard; when catching up fails the attempt is still made.
    OvToolkitServerTime::catchUp();
    QClipboard *clipboard = QApplication::clipboard();
    auto *data = new QMimeData;
    data->setHtml(html);
    // The clipboard owns the data from here on, so it is not deleted here.
    clipboard->setMimeData(data);
    // The clipboard keeps the data either way, but offers it only when it
    // was taken over.
    return clipboard->mimeData() == data;
}

bool convertClipboardHtmlToPlainText()
{
    const QMimeData *current = QApplication::clipboard()->mimeData();
    if (!current || !current->hasHtml())
        return true;
    // The HTML is read out before the replacement, because current belongs to the clipboard and
    // may not outlive new data.
    return replaceClipboardHtml(plainTextOfHtml(current->html()));
}

QString limitTableNesting(const QString &html, bool *flattened)
{
    // The word boundary keeps longer names such as "track" from matching as "tr".
    static const QRegularExpression tableTag(
        QStringLiteral("<\\s*(/?)\\s*(table|tr|td|th|thead|tbody|tfoot|caption|colgroup|col)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    if (flattened)
        *flattened = false;
    QString result;
    int depth = 0;
    // Everything in html before this position has been either copied to result or dropped.
    int copied = 0;
    QRegularExpressionMatchIterator tags = tableTag.globalMatch(html);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        const bool closing = !tag.capturedRef(1).isEmpty();
        const QString name = tag.captured(2).toLower();
        const bool table = name == QLatin1String("table");
        // An opening tag counts before the check and a closing one after it, so both tags of a
        // ninth-level table see depth 9 and are dropped.
        if (table && !closing)
            ++depth;
        if (depth > maximumTableNesting) {
            result += html.midRef(copied, tag.capturedStart() - copied);
            if (closing && name == QLatin1String("tr"))
                result += QLatin1String("<br/>");
            else if (closing && (name == QLatin1String("td") || name == QLatin1String("th")))
                result += QLatin1Char(' ');
            copied = tag.capturedEnd();
            if (flattened)
                *flattened = true;
        }
        // A stray closing tag must not take the depth below zero, or later tables could nest past
        // the limit.
        if (table && closing && depth > 0)
            --depth;
    }
    // A dropped tag ends past position 0, so zero means that nothing was dropped.
    if (copied == 0)
        return html;
    result += html.midRef(copied);
    return result;
}
