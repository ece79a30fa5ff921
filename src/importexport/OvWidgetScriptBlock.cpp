/*
 * Builds the rows of a script element and places them among a start file's lines. lines() fills
 * one Rows object from top to bottom: the widget object with its metadata and preferences, then
 * the olvane object with the datastore, then a second name for it. The widget's texts pass through
 * literal(), and so through the shared escaping, before they enter the script.
 */
#include "importexport/OvWidgetScriptBlock.h"

#include "importexport/OvPublishedText.h"

namespace {

// Collects the script's rows with their indentation; add() returns the object itself so that calls
// can be chained.
class Rows
{
public:
    Rows &add(int blanks, const QString &text)
    {
        mLines << QString(blanks, QLatin1Char(' ')) + text;
        return *this;
    }
    Rows &add(int blanks, const char *text) { return add(blanks, QString::fromLatin1(text)); }
    QStringList lines() const { return mLines; }

private:
    QStringList mLines;
};

// O'Neil becomes 'O\'Neil', with the outer quotes included.
QString literal(const QString &value)
{
    return QLatin1Char('\'') + OvWidgetScriptBlock::escaped(value) + QLatin1Char('\'');
}

// object.key, going through the entries in the order of the loop.
void addKeyFunction(Rows &rows, const QString &object, const QList<int> &blanks)
{
    // The list needs eight numbers, one for the indentation of each row, as they are read by
    // index. In the script, index 0 gives the first key and index 1 the second.
    rows.add(blanks[0], object + QStringLiteral(".key = function(index) {"))
        .add(blanks[1], "var currentIndex = 0;")
        .add(blanks[2], QStringLiteral("for(key in ") + object + QStringLiteral("){"))
        .add(blanks[3], "if (currentIndex == index){ return key;}")
        .add(blanks[4], "currentIndex++;")
        .add(blanks[5], "}")
        .add(blanks[6], "return '';")
        .add(blanks[7], "}");
}

// QMap hands out its keys in ascending order, so equal maps give equal rows; an empty map adds
// none.
void addEntries(Rows &rows, const QString &object, const QMap<QString, QString> &entries)
{
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        rows.add(6, object + QLatin1Char('[') + literal(it.key()) + QStringLiteral("] = ") + literal(it.value())
                        + QLatin1Char(';'));
}

// The stubs let a widget call these functions without an error; nothing is stored or removed by
// them, so the entries stay as published.
void addStoreStubs(Rows &rows, const QString &object)
{
    rows.add(4, object + QStringLiteral(".setItem = function(key, value) {}"))
        .add(4, object + QStringLiteral(".removeItem = function(key) {}"))
        .add(4, object + QStringLiteral(".clear = function() {}"));
}

} // namespace

QStringList OvWidgetScriptBlock::lines(const OvPublishedWidget &widget, int pageCount, int pageNumber)
{
    const QString preferences = QStringLiteral("widget.preferences");
    const QString datastore = QStringLiteral("olvane.datastore.document");
    Rows rows;
    rows.add(0, "").add(2, "<script type=\"text/javascript\">").add(4, "var widget = {};");
    const OvW3CWidgetMetadata &m = widget.metadata;
    const QList<QPair<const char *, QString>> metadata{
        {"id", m.id},         {"name", m.name},       {"description", m.description}, {"author", m.author},
        {"authorEmail", m.authorEmail}, {"authorHref", m.authorHref}, {"version", m.version},
        {"uuid", widget.uuid}};
    for (const auto &field : metadata)
        rows.add(4, QStringLiteral("widget.%1 = %2;").arg(QLatin1String(field.first), literal(field.second)));
    rows.add(4, QStringLiteral("widget.width = %1;").arg(widget.nominalSize.width()))
        .add(4, QStringLiteral("widget.height = %1;").arg(widget.nominalSize.height()))
        .add(4, "widget.openUrl = function(url) { window.open(url); }")
        .add(4, "widget.preferences = new Array()");
    // The entries come before the functions: an entry keyed getItem is then replaced by the
    // function of that name instead of hiding it.
    addEntries(rows, preferences, widget.preferences);
    addKeyFunction(rows, preferences, {4, 6, 6, 8, 8, 6, 6, 4});
    rows.add(4, "widget.preferences.getItem = function(key) {")
        .add(6, "return widget.preferences[key];")
        .add(4, "}");
    addStoreStubs(rows, preferences);

    // Calls that would act on the board get empty bodies, while page numbers, language and
    // preferences give real answers. Some rows end without a semicolon and rely on the line break,
    // so the rows must not be joined into one.
    rows.add(4, "var olvane = {};")
        .add(4, QStringLiteral("olvane.pageCount = %1;").arg(pageCount))
        .add(4, QStringLiteral("olvane.currentPageNumber = %1;").arg(pageNumber))
        .add(4, QStringLiteral("olvane.uuid = %1").arg(literal(widget.uuid)))
        .add(4, "olvane.lang = navigator.language;")
        .add(4, "olvane.locale = function() {return navigator.language}")
        .add(4, "olvane.messages = {}")
        .add(4, "olvane.messages.subscribeToTopic = function(topicName){}")
        .add(4, "olvane.messages.unsubscribeFromTopic = function(topicName){}")
        .add(4, "olvane.messages.sendMessage = function(topicName, message){}")
        .add(4, "olvane.datastore = {};")
        .add(4, "olvane.datastore.document = new Array();");
    addEntries(rows, datastore, widget.datastore);
    addKeyFunction(rows, datastore, {4, 6, 6, 8, 8, 6, 6, 4});
    rows.add(4, "olvane.datastore.document.getItem = function(key) {")
        .add(6, "return olvane.datastore.document[key];")
        .add(4, "}");
    addStoreStubs(rows, datastore);
    // pageThumbnail pads the number to three digits: 7 gives page007.thumbnail.jpg, 42 gives
    // page042.thumbnail.jpg and 123 gives page123.thumbnail.jpg. preference falls back on defValue
    // only when the lookup gives undefined; a preference published as an empty text is returned as
    // it is.
    rows.add(4, "olvane.setTool = function(tool){}")
        .add(4, "olvane.setPenColor = function(color){}")
        .add(4, "olvane.setMarkerColor = function(color){}")
        .add(4, "olvane.pageThumbnail = function(pageNumber){")
        .add(6, "if (pageNumber < 10) return 'page00' + pageNumber + '.thumbnail.jpg';")
        .add(6, "if (pageNumber < 100) return 'page0' + pageNumber + '.thumbnail.jpg';")
        .add(6, "return 'page' + pageNumber + '.thumbnail.jpg';")
        .add(4, "}")
        .add(4, "olvane.zoom = function(factor, x, y){}")
        .add(4, "olvane.move = function(x, y){}")
        .add(4, "olvane.moveTo = function(x, y){}")
        .add(4, "olvane.drawLineTo = function(x, y, width){}")
        .add(4, "olvane.eraseLineTo = function(x, y, width){}")
        .add(4, "olvane.clear = function(){}")
        .add(4, "olvane.setBackground = function(dark, crossed){}")
        .add(4, "olvane.addObject = function(url, width, height, x, y, background){}")
        .add(4, "olvane.resize = function(width, height){window.resizeTo(width, height);}")
        .add(4, "olvane.showMessage = function(message){alert(message);}")
        .add(4, "olvane.centerOn = function(x, y){}")
        .add(4, "olvane.addText = function(text, x, y){}")
        .add(4, "olvane.setPreference = function(key, value){}")
        .add(4, "olvane.preference = function(key, defValue){")
        .add(6, "var pref = widget.preferences[key];")
        .add(6, "if (pref == undefined) ")
        .add(8, "return defValue;")
        .add(6, "else ")
        .add(8, "return pref;")
        .add(4, "}")
        .add(4, "olvane.preferenceKeys = function(){")
        .add(8, "var keys = new Array();")
        .add(8, "for(key in widget.preferences){")
        .add(12, "keys.push(key);")
        .add(8, "}")
        .add(8, "return keys;")
        .add(4, "}");
    // Written a second time with other indentation. The script runs from top to bottom, so these
    // are the functions a widget gets, and a change to the first set alone has no effect.
    addKeyFunction(rows, datastore, {4, 8, 8, 12, 12, 8, 8, 4});
    rows.add(4, "olvane.datastore.document.getItem = function(key) {")
        .add(8, "return olvane.datastore.document[key];")
        .add(4, "}");
    addStoreStubs(rows, datastore);
    // Board widgets call the board's object by this name.
    rows.add(4, "var pelorin = olvane;");
    rows.add(2, "</script>").add(0, "");
    return rows.lines();
}

QString OvWidgetScriptBlock::escaped(const QString &value)
{
    return escapedStringContent(value, QLatin1Char('\''));
}

QStringList OvWidgetScriptBlock::insertedAfterHead(const QStringList &fileLines, const QStringList &block)
{
    QStringList result;
    bool added = false;
    for (const QString &line : fileLines) {
        result << line;
        // Both marks have to be on the same line, the tag in lower case. The block follows the
        // whole line, so whatever else that line holds stays ahead of it; the flag keeps a later
        // match from adding the block again.
        if (!added && line.contains(QLatin1String("<head")) && line.contains(QLatin1Char('>'))) {
            result << block;
            added = true;
        }
    }
    return result;
}
