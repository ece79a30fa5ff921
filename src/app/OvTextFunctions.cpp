#include "app/OvTextFunctions.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextDocument>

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
    return html.mid(start, end + 6 - start);
}

void convertClipboardHtmlToPlainText()
{
    QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *current = clipboard->mimeData();
    if (!current || !current->hasHtml())
        return;
    QTextDocument document;
    document.setHtml(current->html());
    auto *plain = new QMimeData;
    plain->setHtml(document.toPlainText());
    clipboard->setMimeData(plain);
}
