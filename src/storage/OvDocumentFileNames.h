#pragma once

#include <QString>

// The names of the page files in a stored document folder: "%1" stands for
// the page number, written with at least three digits.
namespace OvDocumentFileNames {
inline const QString pageFile = QStringLiteral("page%1.svg");
inline const QString thumbnailFile = QStringLiteral("page%1.thumbnail.jpg");
// Where a moved page and its thumbnail wait before they take their place.
inline const QString temporaryPageFile = QStringLiteral("page%1.tmp");
inline const QString temporaryThumbnailFile = QStringLiteral("page%1.thumbnail.tmp");

// The path in folder of the file of the page at a scene index, after one of
// the names above; the title-page setting decides the page number.
QString pagePath(const QString &folder, const QString &name, int sceneIndex);
}
