#include "storage/OvSvgSubsetAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvStringUtils.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString pageFilePath(OvDocumentProxy *document, int pageIndex)
{
    return document->persistencePath()
           + OvFileSystemUtils::digitFileFormat(QStringLiteral("/page%1.svg"), pageIndex);
}

} // namespace

OvGraphicsScene *OvSvgSubsetAdaptor::loadScene(OvDocumentProxy *document, int pageIndex)
{
    Q_UNUSED(document);
    Q_UNUSED(pageIndex);
    return nullptr;
}

bool OvSvgSubsetAdaptor::persistScene(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex)
{
    Q_UNUSED(document);
    Q_UNUSED(pageIndex);
    return scene && !scene->isModified();
}

bool OvSvgSubsetAdaptor::rewritePageUuid(OvDocumentProxy *document, int pageIndex, const QUuid &uuid)
{
    if (!document)
        return false;
    const QString path = pageFilePath(document, pageIndex);
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();

    // Only the root element's own "uuid" attribute is the page's identity:
    // a "uuid" text elsewhere (an item, a comment, a namespace) is not.
    // Latin-1 keeps one character per byte, so positions are byte offsets.
    const QString text = QString::fromLatin1(bytes);
    static const QRegularExpression rootTag(QStringLiteral("<svg[\\s>/]"));
    static const QRegularExpression uuidAttribute(
        QStringLiteral("\\s(?:[A-Za-z_][\\w.-]*:)?uuid\\s*=\\s*\""));
    const int tagStart = text.indexOf(rootTag);
    const int tagEnd = tagStart < 0 ? -1 : text.indexOf(QLatin1Char('>'), tagStart);
    const QRegularExpressionMatch match =
        tagEnd < 0 ? QRegularExpressionMatch() : uuidAttribute.match(text.left(tagEnd), tagStart);
    const int valueStart = match.hasMatch() ? match.capturedEnd() : -1;
    const int valueEnd = valueStart < 0 ? -1 : text.indexOf(QLatin1Char('"'), valueStart);
    if (valueEnd < 0 || valueEnd > tagEnd) {
        qWarning() << "Cannot read UUID from file" << path << "to set new UUID";
        return false;
    }
    bytes.replace(valueStart, valueEnd - valueStart, toCanonicalUuid(uuid).toLatin1());

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()
        || !out.commit()) {
        qWarning() << "Cannot open file" << path << "to write UUID";
        return false;
    }
    return true;
}
