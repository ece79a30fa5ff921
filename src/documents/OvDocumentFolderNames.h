#pragma once

#include <QString>

// The names of the files and folders in a stored document's folder. The
// document's metadata file is the metadata adaptor's.
namespace OvDocumentFolderNames {

// The page files: "%1" stands for the page number, written with at least
// three digits (OvDocumentContainer::pageFilePath).
inline const QString pageFile = QStringLiteral("page%1.svg");
inline const QString thumbnailFile = QStringLiteral("page%1.thumbnail.jpg");
// Where a moved page and its thumbnail wait before they take their place.
inline const QString temporaryPageFile = QStringLiteral("page%1.tmp");
inline const QString temporaryThumbnailFile = QStringLiteral("page%1.thumbnail.tmp");

// The media folders: pages name their files relative to the document, as
// "images/..." for instance.
inline const QString imagesFolder = QStringLiteral("images");
inline const QString audiosFolder = QStringLiteral("audios");
inline const QString videosFolder = QStringLiteral("videos");
inline const QString widgetsFolder = QStringLiteral("widgets");
inline const QString objectsFolder = QStringLiteral("objects");
inline const QString teacherGuideObjectsFolder = QStringLiteral("teacherGuideObjects");

} // namespace OvDocumentFolderNames
