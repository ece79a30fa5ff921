/*
 * Claims the pdf extension and answers any file with one new picture item, noting the path and the
 * bytes found there. The bytes are read during the call, so a test can still compare them when the
 * file has since been removed.
 */
#pragma once

#include "ContentFiles.h"

#include "importexport/OvPageBasedImportAdaptor.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Stands in for the PDF importer: one page per file, and what it was given
// while it read.
class RecordingPdfImporter : public OvPageBasedImportAdaptor
{
public:
    QStringList fileExtensions() const override { return {QStringLiteral("pdf")}; }
    QString fileFilter() const override { return QString(); }
    QList<OvGraphicsItem *> importAsItems(const QUuid &, const QString &filePath) override
    {
        paths << filePath;
        contents << ContentFiles::readFile(filePath);
        return {new OvGraphicsPixmapItem};
    }
    void placeItem(OvGraphicsScene *scene, OvGraphicsItem *item) override
    {
        // The item arrives as an OvGraphicsItem, while the scene is handed a QGraphicsItem; the
        // cast crosses between the two bases.
        scene->addItem(dynamic_cast<QGraphicsItem *>(item), true);
    }
    const QString &mediaFolder() const override { return mFolder; }

    QStringList paths;
    // Runs parallel to paths. A file that cannot be opened leaves an empty entry, so the indexes
    // still match.
    QList<QByteArray> contents;

private:
    QString mFolder;
};

