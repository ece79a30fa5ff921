#pragma once

#include <QString>

// The MIME types of the zipped document and of the program's own drag and
// clipboard payloads (whose data is empty).
namespace OvMimeFormats {
inline const QString mimeTypeOlvaneDocument = QStringLiteral("application/vnd.ferrolis-olvane-document");
inline const QString mimeTypeOlvanePage = QStringLiteral("application/vnd.ferrolis-olvane-page");
inline const QString mimeTypeOlvanePageItem = QStringLiteral("application/vnd.ferrolis-olvane-page-item");
inline const QString mimeTypeOlvaneThumbnail = QStringLiteral("application/vnd.ferrolis-olvane-thumbnail");
}
