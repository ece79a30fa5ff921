// Tables, pictures and pasted HTML of a text item.
#include "app/OvLogging.h"
#include "scene/OvGraphicsTextItem.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvTextFunctions.h"
#include "documents/OvDocumentFolderNames.h"
#include "scene/OvTextTableColumns.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QImage>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

// The data stored under this clipboard format is searched for the mark below. Only when pastedHtml
// finds it there is the HTML kept as rich text.
static const char copySourceType[] = "text/copySource";
static const char richTextWidgetMark[] = "Revez Urariri.wgt";

// The name a picture gets in the document: "images/" + a new uuid + its extension.
static QString newImageName(const QString &extension)
{
    // The new uuid gives each call its own file, so inserting the same picture twice cannot
    // overwrite the first copy. QUuid writes its braces too: "png" gives "images/{...}.png".
    return OvDocumentFolderNames::imagesFolder + QLatin1Char('/') + QUuid::createUuid().toString() + "." + extension;
}

// The picture is needed in two forms: as a file in the document folder for later loads, and as a
// resource of the text document for the layout now. Both go by the same relative name, which is
// also what the text stores.
void OvGraphicsTextItem::insertImage(const QString &path)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(QStringLiteral("\n"));
    const QImage image(path);
    const QString name = newImageName(OvFileSystemUtils::extension(path));
    const QString target = documentFolder() + "/" + name;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!OvFileSystemUtils::copy(path, target, true))
        qCDebug(lcScene) << "OvFileSystemUtils::copy error";
    // Registered before the name is inserted, so that the layout finds the picture under it
    // straight away.
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    cursor.insertImage(name);
}

// The pasted HTML names a local picture; it is decoded and written anew
// into the document, so that only picture data ever reaches it. The new name,
// relative to the document folder, or empty when nothing was written.
static QString importPastedPicture(QTextDocument *document, const QString &value, const QString &documentFolder)
{
    // The value may be written as a local file address, so its prefix is removed before it is used
    // as a path.
    const QString path = OvFileSystemUtils::removeLocalFilePrefix(value);
    // Without a document folder there is nowhere to write. A null image then takes the same way
    // out as an unreadable file.
    const QImage image = documentFolder.isEmpty() ? QImage() : OvFileSystemUtils::readPicture(path);
    if (image.isNull()) {
        qCDebug(lcScene) << "Pasted text names no picture file, skipped:" << value;
        return QString();
    }
    QString extension = OvFileSystemUtils::extension(path);
    // QImage::save picks the format from the file's suffix, so an extension that no image writer
    // handles is exchanged for png before the name is made.
    if (!QImageWriter::supportedImageFormats().contains(extension.toLatin1()))
        extension = QStringLiteral("png");
    const QString name = newImageName(extension);
    const QString target = documentFolder + "/" + name;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !image.save(target))
        qCDebug(lcScene) << "OvFileSystemUtils::copy error";
    // The resource carries the relative name that importImages puts into the HTML, so the text
    // finds the picture without another read from disk.
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

// Walks the occurrences of "src" and takes the text between the next two double quotes as the
// picture's name. Copy mode leaves html as it is and only registers resources. Paste mode also
// writes files and puts their new names into html.
void OvGraphicsTextItem::importImages(QTextDocument *document, QString &html, bool copyMode,
                                      const QString &documentFolder)
{
    // Absolute and cleaned, so that it can be compared as a prefix with the cleaned path of each
    // picture.
    const QString folder = QDir::cleanPath(QFileInfo(documentFolder).absoluteFilePath());
    for (int at = html.indexOf(QLatin1String("src")); at >= 0; at = html.indexOf(QLatin1String("src"), at + 3)) {
        const int open = html.indexOf('"', at);
        const int close = open < 0 ? -1 : html.indexOf('"', open + 1);
        if (close < 0)
            continue;
        const QString value = html.mid(open + 1, close - open - 1);
        // An inline "data:" picture carries its own bytes, which the text
        // document decodes; it is never the name of a file.
        if (value.isEmpty() || value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            continue;
        if (copyMode) {
            // A name of the page must stay inside its document folder.
            const QString path = QDir::cleanPath(folder + "/" + value);
            // Cleaning has already resolved any "..": with the folder /a/doc, the value "../x.png"
            // gives /a/x.png and is refused. The slash after the folder matters too, as
            // /a/doc2/x.png would otherwise pass as lying in /a/doc. An empty folder is tested by
            // itself because it gives no usable prefix.
            if (documentFolder.isEmpty() || !path.startsWith(folder + "/")) {
                qCDebug(lcScene) << "Picture outside the document folder, skipped:" << value;
                continue;
            }
            // A picture that cannot be read is left to the copy's own
            // lookup: given as a null image, the toolkit would open the
            // name itself, relative to the working folder.
            const QImage picture = OvFileSystemUtils::readPicture(path);
            if (!picture.isNull())
                document->addResource(QTextDocument::ImageResource, QUrl(value), picture);
            continue;
        }
        // Paste mode accepts paths from anywhere on the disk, as the picture is decoded and copied
        // into the document rather than referred to.
        const QString name = importPastedPicture(document, value, documentFolder);
        // An empty name means that the picture was not imported, and its old name stays in the
        // text. Otherwise each occurrence of the old name is exchanged, so a second tag with the
        // same picture follows along.
        if (!name.isEmpty())
            html.replace(value, name);
    }
}

// Repeats the widget's cell styles as HTML attributes and gives each table the full width and a
// border. The style declarations stay where they are; the attributes are added right after the
// tag's name.
void OvGraphicsTextItem::rewriteTables(QString &html)
{
    static const QString table = QStringLiteral("<table");
    static const QString tableAttributes = QStringLiteral(" width=\"100%\" border=\"1\"");
    for (int at = html.indexOf(table); at >= 0; at = html.indexOf(table, at + table.size())) {
        html.insert(at + table.size(), tableAttributes);
        // Moves past the inserted text, so that the search goes on behind it.
        at += tableAttributes.size();
    }

    static const QString cell = QStringLiteral("<td");
    static const QString width = QStringLiteral("width: ");
    static const QString align = QStringLiteral("text-align: ");
    // Where the tag ends, or the end of the text for a tag that is not closed. It is looked up
    // anew after an insertion, because that moves the closing bracket.
    auto tagEnd = [&html](int from) {
        const int end = html.indexOf('>', from);
        return end < 0 ? html.size() : end;
    };
    for (int at = html.indexOf(cell); at >= 0; at = html.indexOf(cell, at + cell.size())) {
        const int p = at + cell.size();
        const int widthAt = html.indexOf(width, p);
        // The search runs through the whole text, so a hit behind the tag's end belongs to a later
        // tag and does not count.
        if (widthAt >= 0 && widthAt < tagEnd(p)) {
            int digitsEnd = widthAt + width.size();
            while (digitsEnd < html.size() && html.at(digitsEnd).isDigit())
                ++digitsEnd;
            // Only whole percentages are taken over: "width: 30%" gives width="30%". With "width:
            // 30px" or "width: 33.3%" the character after the digits is no percent sign, and
            // nothing is inserted.
            const QString digits = html.mid(widthAt + width.size(), digitsEnd - widthAt - width.size());
            if (!digits.isEmpty() && digitsEnd < html.size() && html.at(digitsEnd) == '%')
                html.insert(p, QStringLiteral(" width=\"") + digits + "%\"");
        }
        // Measured only now, since a width attribute inserted above has pushed the end of the tag
        // back.
        const int end = tagEnd(p);
        const int alignAt = html.indexOf(align, p);
        if (alignAt >= 0 && alignAt < end) {
            const int semicolon = html.indexOf(';', alignAt);
            // The semicolon marks the end of the value, so a declaration without one inside the
            // tag is left alone. "text-align: center;" gives align="center", placed in front of
            // the width attribute just added.
            if (semicolon >= 0 && semicolon < end) {
                QString attribute = html.mid(alignAt, semicolon - alignAt);
                attribute.replace(align, QStringLiteral(" align=\""));
                attribute += QStringLiteral("\" ");
                html.insert(p, attribute);
            }
        }
    }
}

// Blanks out the first background-color declaration in each span tag, provided that it ends with a
// semicolon inside the tag. For example, the 22 characters of "background-color: red;" become 22
// spaces.
void OvGraphicsTextItem::removeSpanBackgrounds(QString &html)
{
    static const QString span = QStringLiteral("<span");
    static const QString background = QStringLiteral("background-color");
    for (int at = html.indexOf(span); at >= 0; at = html.indexOf(span, at + 5)) {
        const int end = html.indexOf('>', at);
        const int from = html.indexOf(background, at);
        // The declaration may have been found in a later tag, which this pass must not touch.
        if (end < 0 || from < 0 || from > end)
            continue;
        const int semicolon = html.indexOf(';', from);
        if (semicolon < 0 || semicolon > end)
            continue;
        // Blanks of the same length keep the positions of the text after it.
        html.replace(from, semicolon - from + 1, QString(semicolon - from + 1, ' '));
    }
}

// Copies one style declaration of each matching tag into an attribute. With p, text-align and
// align, a paragraph styled "text-align: right;" gains align="right" after the tag's name, and its
// style stays. Declarations without a semicolon inside the tag are skipped.
void OvGraphicsTextItem::styleToAttribute(const QString &tag, const QString &style, const QString &attribute,
                                          QString &html)
{
    const QString opening = QStringLiteral("<") + tag;
    const QString declaration = style + QStringLiteral(": ");
    for (int at = html.indexOf(opening); at >= 0;) {
        const int p = at + opening.size();
        int end = html.indexOf('>', p);
        if (end < 0)
            end = html.size();
        const int from = html.indexOf(declaration, p);
        if (from >= 0 && from < end) {
            const int semicolon = html.indexOf(';', from);
            if (semicolon >= 0 && semicolon < end) {
                QString text = html.mid(from, semicolon - from);
                text.replace(declaration, QStringLiteral(" ") + attribute + QStringLiteral("=\""));
                text += '"';
                html.insert(p, text);
            }
        }
        // Going on from p is right with and without an insertion: the new text begins at p and
        // holds no opening tag, so the next hit is a later tag.
        at = html.indexOf(opening, p);
    }
}

void OvGraphicsTextItem::rewriteParagraphAlignment(QString &html)
{
    styleToAttribute(QStringLiteral("p"), QStringLiteral("text-align"), QStringLiteral("align"), html);
}

void OvGraphicsTextItem::rewriteListAlignment(QString &html)
{
    styleToAttribute(QStringLiteral("li"), QStringLiteral("text-align"), QStringLiteral("align"), html);
    styleToAttribute(QStringLiteral("ol"), QStringLiteral("text-align"), QStringLiteral("align"), html);
}

// Changes html in place. The picture step also writes files and registers resources on the
// document, so each call has effects beyond the text and should be made once for a paste.
void OvGraphicsTextItem::rewritePastedWidgetHtml(QTextDocument *document, QString &html,
                                                 const QString &documentFolder)
{
    rewriteTables(html);
    removeSpanBackgrounds(html);
    importImages(document, html, false, documentFolder);
    rewriteParagraphAlignment(html);
    rewriteListAlignment(html);
}

std::optional<QString> OvGraphicsTextItem::pastedHtml()
{
    const QMimeData *current = QApplication::clipboard()->mimeData();
    // The HTML is kept only for data that carries the widget's mark. Table nesting is limited
    // first, so that the rewriting and the text document get the bounded HTML.
    if (current && current->data(QString::fromLatin1(copySourceType)).contains(richTextWidgetMark)) {
        QString html = limitTableNesting(current->html());
        rewritePastedWidgetHtml(document(), html, documentFolder());
        return html;
    }
    // Rich text from anywhere else pastes as its plain text.
    if (current && current->hasHtml())
        return plainTextOfHtml(current->html());
    // No HTML at all: the caller leaves the clipboard as it is and lets the toolkit paste.
    return std::nullopt;
}

bool OvGraphicsTextItem::prepareClipboardForPaste()
{
    const std::optional<QString> html = pastedHtml();
    // True covers two cases: there was nothing to rewrite, or the clipboard now holds the
    // rewritten HTML. In both the toolkit may paste.
    if (!html || replaceClipboardHtml(*html))
        return true;
    // The document is passed along as the source of resources, so that the pictures pastedHtml
    // registered on it are found while the HTML is read.
    insertPasted(QTextDocumentFragment::fromHtml(*html, document()));
    return false;
}

void OvGraphicsTextItem::insertPasted(const QTextDocumentFragment &fragment)
{
    // As the toolkit's paste inserts the clipboard's data.
    if (!(textInteractionFlags() & Qt::TextEditable))
        return;
    // textCursor() returns a copy. Setting it back after the insertion moves the visible cursor
    // behind the pasted text.
    QTextCursor cursor = textCursor();
    cursor.insertFragment(fragment);
    setTextCursor(cursor);
}

// Reads the clipboard when Paste is chosen, not when the menu opened. HTML goes first. The result
// of plainTextOfHtml is read as HTML again, while the clipboard's own text is inserted literally,
// so a "<" in it stays a character.
void OvGraphicsTextItem::insertClipboardAsPlainText()
{
    const QMimeData *current = QApplication::clipboard()->mimeData();
    if (current && current->hasHtml())
        insertPasted(QTextDocumentFragment::fromHtml(plainTextOfHtml(current->html()), document()));
    else if (current && current->hasText())
        insertPasted(QTextDocumentFragment::fromPlainText(current->text()));
}

void OvGraphicsTextItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // Dropped HTML brings no deeper tables than a page may hold.
    const QMimeData *dropped = event->mimeData();
    // Set by limitTableNesting when it had to change the HTML. Otherwise the drop goes on with its
    // own data, and no copy is made.
    bool flattened = false;
    const QString html = dropped && dropped->hasHtml() ? limitTableNesting(dropped->html(), &flattened) : QString();
    if (!flattened) {
        QGraphicsTextItem::dropEvent(event);
        return;
    }
    QMimeData bounded;
    for (const QString &format : dropped->formats())
        bounded.setData(format, dropped->data(format));
    // After the loop, which has copied the original HTML along with the other formats; this call
    // replaces it.
    bounded.setHtml(html);
    event->setMimeData(&bounded);
    QGraphicsTextItem::dropEvent(event);
    // The bounded data lives on this function's stack, so the event gets its own data back before
    // that is destroyed.
    event->setMimeData(dropped);
}

void OvGraphicsTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // Done before the menu is built, so that its Paste works on the converted clipboard. When this
    // succeeds, the menu needs no change.
    const bool converted = convertClipboardHtmlToPlainText();
    // The menu has to be open when this returns, because it is looked up below as the active
    // popup.
    QGraphicsTextItem::contextMenuEvent(event);
    if (converted || !(textInteractionFlags() & Qt::TextEditable))
        return;
    // The clipboard still offers another program's rich text: the menu's
    // Paste inserts its plain text itself, as it would from the clipboard.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *paste = menu ? menu->findChild<QAction *>(QStringLiteral("edit-paste")) : nullptr;
    if (!paste) {
        qWarning() << "The text's menu has no Paste to keep another program's rich text out";
        return;
    }
    // Takes all the receivers off Paste. With the toolkit's own slot still connected, one click
    // would paste twice, the second time as rich text.
    disconnect(paste, &QAction::triggered, nullptr, nullptr);
    connect(paste, &QAction::triggered, this, &OvGraphicsTextItem::insertClipboardAsPlainText);
}

void OvGraphicsTextItem::insertTable(int rows, int columns)
{
    if (rows < 1 || columns < 1)
        return;
    QTextCursor cursor = textCursor();
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(OvTextTableColumns::toConstraints(OvTextTableColumns::distribute(columns)));
    format.merge(cursor.charFormat());
    cursor.insertTable(rows, columns, format);
}

// Fills widths and column only when there is a table, so callers test the result before they use
// either. The widths are brought to one entry for each column, which makes column a valid index
// into them.
QTextTable *OvGraphicsTextItem::currentTable(QVector<qreal> *widths, int *column) const
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table)
        return nullptr;
    *widths = OvTextTableColumns::normalized(table->format().columnWidthConstraints(), table->columns());
    *column = table->cellAt(cursor).column();
    return table;
}

// Replaces all the constraints at once and sets the table to the full width that the percentages
// refer to. format() returns a copy, so nothing changes until setFormat.
void OvGraphicsTextItem::writeColumnWidths(QTextTable *table, const QVector<qreal> &widths)
{
    QTextTableFormat format = table->format();
    format.clearColumnWidthConstraints();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(OvTextTableColumns::toConstraints(widths));
    table->setFormat(format);
}

qreal OvGraphicsTextItem::currentColumnWidth() const
{
    QVector<qreal> widths;
    int column = 0;
    return currentTable(&widths, &column) ? widths.at(column) : -1;
}

void OvGraphicsTextItem::insertColumn(bool after)
{
    QVector<qreal> widths;
    int column = 0;
    QTextTable *table = currentTable(&widths, &column);
    if (!table)
        return;
    // A column goes in at the index it will have: from column 1, "after" inserts at 2 and "before"
    // at 1, which moves the old one right. The widths were read before this and still describe the
    // old columns, as the next call expects.
    table->insertColumns(after ? column + 1 : column, 1);
    writeColumnWidths(table, OvTextTableColumns::insertColumn(widths, column, after));
}

void OvGraphicsTextItem::deleteColumn()
{
    QVector<qreal> widths;
    int column = 0;
    QTextTable *table = currentTable(&widths, &column);
    if (!table)
        return;
    if (table->columns() == 1) {
        // Without columns there is no table left.
        table->removeColumns(0, 1);
        return;
    }
    // The column and the widths both date from before the removal, so they still match each other
    // in the next call.
    table->removeColumns(column, 1);
    writeColumnWidths(table, OvTextTableColumns::deleteColumn(widths, column));
}

void OvGraphicsTextItem::distributeColumns()
{
    QVector<qreal> widths;
    int column = 0;
    if (QTextTable *table = currentTable(&widths, &column))
        writeColumnWidths(table, OvTextTableColumns::distribute(table->columns()));
}

void OvGraphicsTextItem::setColumnWidth(qreal percent)
{
    QVector<qreal> widths;
    int column = 0;
    if (QTextTable *table = currentTable(&widths, &column))
        writeColumnWidths(table, OvTextTableColumns::setColumnWidth(widths, column, percent));
}

void OvGraphicsTextItem::insertRow(bool after)
{
    const QTextCursor cursor = textCursor();
    if (QTextTable *table = cursor.currentTable()) {
        // Rows have no width constraints, so unlike the column operations this one needs no
        // rewriting of the table's format.
        const int row = table->cellAt(cursor).row();
        table->insertRows(after ? row + 1 : row, 1);
    }
}

void OvGraphicsTextItem::deleteRow()
{
    const QTextCursor cursor = textCursor();
    if (QTextTable *table = cursor.currentTable())
        table->removeRows(table->cellAt(cursor).row(), 1);
}
