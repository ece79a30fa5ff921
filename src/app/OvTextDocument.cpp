#include "app/OvTextDocument.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"

#include <QDebug>
#include <QImage>
#include <QUrl>

OvTextDocument::OvTextDocument(std::function<QString()> folder, QObject *parent)
    : QTextDocument(parent)
    , mFolder(std::move(folder))
{
}

QImage OvTextDocument::missingPicture()
{
    // Never a null image: for a picture without one the toolkit opens the
    // named file itself. This is the mark it shows for a missing picture.
    static const QImage mark = [] {
        const QImage icon(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (!icon.isNull())
            return icon;
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }();
    return mark;
}

QVariant OvTextDocument::loadResource(int type, const QUrl &name)
{
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        QVariant resource = QTextDocument::loadResource(type, name);
        if (type == ImageResource) {
            // Bytes that are no picture would send the toolkit on to open a
            // file of the URL's name in the working folder.
            const QImage image = QImage::fromData(resource.toByteArray());
            resource = image.isNull() ? missingPicture() : image;
            addResource(type, name, resource);
        }
        return resource;
    }

    // Only a name relative to the document folder; a scheme, a host or an
    // absolute path leads elsewhere.
    const QString folder = mFolder ? mFolder() : QString();
    const QString path = name.isRelative() && name.host().isEmpty()
                             ? documentFilePath(folder, name.path(QUrl::FullyDecoded))
                             : QString();
    QByteArray bytes;
    QVariant resource;
    if (path.isEmpty() || !OvFileSystemUtils::readRegularFile(path, OvFileSystemUtils::maximumPictureBytes, bytes)) {
        // Kept, so that it is not looked for again at every layout.
        qCDebug(lcApp) << "text resource not loaded:" << name.toString();
        resource = type == ImageResource ? QVariant(missingPicture()) : QVariant(QByteArray());
    } else if (type == ImageResource) {
        const QImage image = QImage::fromData(bytes);
        resource = image.isNull() ? missingPicture() : image;
    } else if (type == StyleSheetResource) {
        resource = QString::fromUtf8(bytes);
    } else {
        resource = bytes;
    }
    addResource(type, name, resource);
    return resource;
}
