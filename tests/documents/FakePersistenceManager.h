#pragma once

#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

// Persistence manager for tests: each page of a document is a tag number,
// stored as a thumbnail file whose width is 10 + tag, so that the real
// thumbnail store reads the pages back in their stored order. Every call is
// logged.
class FakePersistenceManager : public OvPersistenceManager
{
public:
    FakePersistenceManager() = default;

    QStringList log;
    QHash<OvDocumentProxy *, QList<int>> pages;
    int nextTag = 100;

    // A document with the given page tags in a fresh folder.
    OvDocumentProxy *makeDocument(const QList<int> &tags)
    {
        auto *document = new OvDocumentProxy(mDir.path() + QStringLiteral("/doc%1").arg(mDocumentCount++));
        QDir().mkpath(document->persistencePath());
        pages.insert(document, tags);
        store(document);
        return document;
    }

    static int tagOfWidth(int width) { return width - 10; }

    OvDocumentProxy *persistDocumentMetadata(OvDocumentProxy *document) override
    {
        log << QStringLiteral("metadata %1").arg(document->name());
        return OvPersistenceManager::persistDocumentMetadata(document);
    }

    OvDocumentProxy *duplicateDocument(OvDocumentProxy *source) override
    {
        log << QStringLiteral("duplicate %1").arg(source->name());
        auto *copy = makeDocument(pages.value(source));
        for (auto it = source->metaDatas().constBegin(); it != source->metaDatas().constEnd(); ++it)
            copy->setMetaData(it.key(), it.value());
        return copy;
    }

    void deleteDocumentScenes(OvDocumentProxy *document, const QList<int> &indexes) override
    {
        log << QStringLiteral("delete %1").arg(toText(indexes));
        QList<int> &tags = pages[document];
        for (int i = indexes.size() - 1; i >= 0; --i)
            tags.removeAt(indexes.at(i));
        store(document);
    }

    void copyDocumentScene(OvDocumentProxy *source, int sourceIndex, OvDocumentProxy *target,
                           int targetIndex) override
    {
        log << QStringLiteral("copy %1->%2").arg(sourceIndex).arg(targetIndex);
        const int tag = pages.value(source).at(sourceIndex);
        pages[target].insert(targetIndex, tag);
        store(target);
    }

    // When set, page creation fails as a real one does: nothing changes and no scene comes back.
    bool failCreation = false;

    OvGraphicsScene *createDocumentSceneAt(OvDocumentProxy *document, int index, bool undo) override
    {
        log << QStringLiteral("create %1%2").arg(index).arg(undo ? " undo" : "");
        if (failCreation)
            return nullptr;
        pages[document].insert(index, nextTag++);
        store(document);
        return new OvGraphicsScene(document, undo);
    }

    void moveSceneToIndex(OvDocumentProxy *document, int source, int target) override
    {
        log << QStringLiteral("move %1->%2").arg(source).arg(target);
        pages[document].move(source, target);
        store(document);
    }

    // Writes the thumbnails of the document's current tags.
    void store(OvDocumentProxy *document)
    {
        const QList<int> tags = pages.value(document);
        QDir folder(document->persistencePath());
        for (const QString &name : folder.entryList({QStringLiteral("*.thumbnail.jpg"), QStringLiteral("page*.svg")},
                                                    QDir::Files))
            folder.remove(name);
        for (int i = 0; i < tags.size(); ++i) {
            // A page file for each page: loading thumbnails makes a missing title page.
            const QString path = document->persistencePath();
            QFile page(OvDocumentContainer::pageFilePath(path, OvDocumentFolderNames::pageFile, i));
            if (page.open(QIODevice::WriteOnly))
                page.write("<svg/>");
            QImage image(10 + tags.at(i), 8, QImage::Format_RGB32);
            image.fill(Qt::white);
            image.save(OvDocumentContainer::pageFilePath(path, OvDocumentFolderNames::thumbnailFile, i), "JPG");
        }
        document->setPageCount(tags.size());
    }

private:
    static QString toText(const QList<int> &values)
    {
        QStringList texts;
        for (int v : values)
            texts << QString::number(v);
        return texts.join(QLatin1Char(','));
    }

    QTemporaryDir mDir;
    int mDocumentCount = 0;
};
