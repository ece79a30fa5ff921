/*
 * Writes the state of one published page as JSON: the page's rectangle, then its list of widgets.
 * text() collects the output as rows, to which the helpers append theirs with fixed indents, and
 * joins them at the end as UTF-8. JSON allows no comma behind the last entry, so the code settles
 * for each row whether another follows. member() inserts its value as it stands, which is why
 * callers pass strings through quoted() and numbers through number() first.
 */
#include "importexport/OvPageStateFile.h"

#include "app/OvStringUtils.h"
#include "importexport/OvPublishedText.h"

#include <QStringList>

const QString OvPageStateFile::fileNamePattern = QStringLiteral("/page%1.json");

namespace {

QString indent(int blanks)
{
    return QString(blanks, QLatin1Char(' '));
}

QString quoted(const QString &value)
{
    return QLatin1Char('"') + OvPageStateFile::escaped(value) + QLatin1Char('"');
}

// A named member of an object, as one row.
QString member(int blanks, const char *name, const QString &value, bool last = false)
{
    return indent(blanks) + QLatin1Char('"') + QLatin1String(name) + QStringLiteral("\": ") + value
           + (last ? QString() : QStringLiteral(","));
}

QString number(qreal value)
{
    return toGeneralText(value);
}

// The map is walked in key order, so equal entries give equal rows. An empty map adds no row, and
// the braces the caller writes around it still form a valid empty object.
void appendMap(QStringList &rows, const QMap<QString, QString> &entries)
{
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const bool last = std::next(it) == entries.constEnd();
        rows << indent(10) + quoted(it.key()) + QStringLiteral(": ") + quoted(it.value())
                    + (last ? QString() : QStringLiteral(","));
    }
}

void appendWidget(QStringList &rows, const OvPublishedWidget &widget)
{
    rows << indent(4) + QStringLiteral("{");
    const OvW3CWidgetMetadata &metadata = widget.metadata;
    rows << member(6, "uuid", quoted(widget.uuid)) << member(6, "id", quoted(metadata.id))
         << member(6, "name", quoted(metadata.name)) << member(6, "description", quoted(metadata.description))
         << member(6, "author", quoted(metadata.author)) << member(6, "authorEmail", quoted(metadata.authorEmail))
         << member(6, "authorHref", quoted(metadata.authorHref)) << member(6, "version", quoted(metadata.version));
    // The position and size come from the widget's rectangle on the scene, the nominal size from
    // its own rectangle, so the two sizes can differ.
    rows << member(6, "x", number(widget.sceneRect.x())) << member(6, "y", number(widget.sceneRect.y()))
         << member(6, "width", number(widget.sceneRect.width()))
         << member(6, "height", number(widget.sceneRect.height()))
         << member(6, "nominalWidth", number(widget.ownRect.width()))
         << member(6, "nominalHeight", number(widget.ownRect.height()));
    rows << member(6, "src", quoted(widget.source)) << member(6, "startFile", quoted(widget.startFile));
    rows << indent(6) + QStringLiteral("\"preferences\": {");
    appendMap(rows, widget.preferences);
    rows << indent(6) + QStringLiteral("},");
    rows << indent(6) + QStringLiteral("\"datastore\": {");
    appendMap(rows, widget.datastore);
    // The datastore is the widget's last member, so its brace has no comma, unlike that of the
    // preferences above.
    rows << indent(6) + QStringLiteral("}");
    rows << indent(4) + QStringLiteral("}");
}

} // namespace

QByteArray OvPageStateFile::text(const QRectF &pageRect, const QList<OvPublishedWidget> &widgets)
{
    QStringList rows;
    rows << QStringLiteral("{") << indent(2) + QStringLiteral("\"scene\": {");
    rows << member(4, "x", number(pageRect.x())) << member(4, "y", number(pageRect.y()))
         << member(4, "width", number(pageRect.width())) << member(4, "height", number(pageRect.height()), true);
    rows << indent(2) + QStringLiteral("},") << indent(2) + QStringLiteral("\"widgets\": [");
    for (int i = 0; i < widgets.size(); ++i) {
        // The comma gets a row of its own before each widget but the first: three widgets give two
        // commas, one or none gives no comma.
        if (i > 0)
            rows << indent(4) + QStringLiteral(",");
        appendWidget(rows, widgets.at(i));
    }
    rows << indent(2) + QStringLiteral("]") << QStringLiteral("}");
    // Joining puts line feeds just between rows, so the one that ends the last row is added here.
    return (rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString OvPageStateFile::escaped(const QString &value)
{
    // The double quote passed along is the one quoted() puts around the result; this method does
    // not add the enclosing quotes itself.
    return escapedStringContent(value, QLatin1Char('"'));
}
