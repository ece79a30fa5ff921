#include "web/OvGraphicsW3CWidgetItem.h"

#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

} // namespace

OvGraphicsW3CWidgetItem::OvGraphicsW3CWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent)
    : OvGraphicsWidgetItem(widgetUrl, parent)
{
}

OvItem *OvGraphicsW3CWidgetItem::deepCopy() const
{
    auto *copy = new OvGraphicsW3CWidgetItem(widgetUrl(), parentItem());
    copyItemParameters(copy);
    return copy;
}

QString OvGraphicsW3CWidgetItem::writeHtmlWrapperWidget(const QString &html, const QString &folder,
                                                        const QSize &size, const QString &uuid)
{
    const QString package = folder + "/" + uuid + ".wgt";
    if (!QDir().mkpath(package))
        return QString();

    QByteArray config;
    QXmlStreamWriter xml(&config);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("widget"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/ns/widgets"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("urn:uuid:") + uuid);
    xml.writeAttribute(QStringLiteral("width"), QString::number(size.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(size.height()));
    xml.writeTextElement(QStringLiteral("name"), uuid);
    xml.writeEmptyElement(QStringLiteral("content"));
    xml.writeAttribute(QStringLiteral("src"), QStringLiteral("index.html"));
    xml.writeEndElement();
    xml.writeEndDocument();

    const QByteArray page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/></head>\n<body>\n"
                            + html.toUtf8() + "\n</body></html>\n";

    if (!writeFile(package + "/config.xml", config) || !writeFile(package + "/index.html", page))
        return QString();
    return package;
}
