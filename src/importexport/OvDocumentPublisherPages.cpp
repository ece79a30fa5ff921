// The page state files and widget scripts of a published document.

#include "importexport/OvDocumentPublisher.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSaveFile.h"
#include "app/OvStringUtils.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvPageStateFile.h"
#include "importexport/OvPublishedWidget.h"
#include "importexport/OvWidgetScriptBlock.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

#include <memory>

namespace {

// Compared case-sensitively, and from the first character of the start file's name.
const QString remoteStartPrefix = QStringLiteral("http://");

// The path is relative to the document folder. Page state files record it as it stands, and
// addWidgetScript() puts the working folder in front to find the same package on disk, so both
// must come from here.
QString packageSource(const OvGraphicsW3CWidgetItem *widget)
{
    return QStringLiteral("widgets/") + widget->uuid().toString() + QStringLiteral(".wgt");
}

// Both the page state file and the inserted script are built from this one set of values, so they
// describe the widget alike. sceneRect is in the scene's coordinates, ownRect in the widget's own.
OvPublishedWidget published(const OvGraphicsW3CWidgetItem *widget)
{
    OvPublishedWidget result;
    result.uuid = toCanonicalUuid(widget->uuid());
    result.metadata = widget->metadata();
    result.sceneRect = widget->sceneBoundingRect();
    result.ownRect = widget->boundingRect();
    result.nominalSize = widget->nominalSize();
    result.source = packageSource(widget);
    result.startFile = widget->startFile();
    result.preferences = widget->preferences();
    result.datastore = widget->datastoreEntries();
    return result;
}

} // namespace

// Needs the working folder and mPageCount to be set already. Pages are handled one by one, and one
// that cannot be loaded or saved is passed over without stopping the rest.
void OvDocumentPublisher::writePageStateFiles()
{
    for (int index = 0; index < mPageCount; ++index) {
        OvDocumentProxy copy(mWorkingFolder);
        std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(&copy, index));
        if (!scene)
            continue;
        QList<OvPublishedWidget> widgets;
        const int pageNumber = OvDocumentContainer::pageFromSceneIndex(index);
        for (QGraphicsItem *item : scene->items()) {
            auto *widget = dynamic_cast<OvGraphicsW3CWidgetItem *>(item);
            if (!widget)
                continue;
            // The widget is listed in the page state even when no script could be inserted.
            addWidgetScript(widget, pageNumber);
            widgets << published(widget);
        }
        const QString path =
            OvDocumentContainer::pageFilePath(mWorkingFolder, OvPageStateFile::fileNamePattern.mid(1), index);
        OvSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qWarning() << "Cannot open file" << path << "for saving page state";
            continue;
        }
        file.write(OvPageStateFile::text(scene->primaryScreenRect(), widgets));
        if (!file.commit())
            qWarning() << "Cannot open file" << path << "for saving page state";
    }
    // Runs once, after the last start file has been rewritten.
    replaceMapServiceKeys();
}

// Reads the start file into memory, inserts the block and writes the result over the same file.
void OvDocumentPublisher::addWidgetScript(OvGraphicsW3CWidgetItem *widget, int pageNumber)
{
    const QString startFile = widget->startFile();
    if (startFile.startsWith(remoteStartPrefix)) {
        qWarning() << "Remote Widget start file, cannot inject widget preferences and datastore entries";
        return;
    }
    // The start file is named by the widget's package: it must not lead out
    // of the package's folder in the working copy.
    const QString package = mWorkingFolder + QLatin1Char('/') + packageSource(widget);
    const QString path = documentFilePath(package, startFile);
    if (path.isEmpty() || !OvFileSystemUtils::isRegularFile(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;

    // Lines are read without their ends and joined with "\n", so "a\r\nb\r\n" comes back as
    // "a\nb", apart from the block.
    QStringList lines;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line))
        lines << line;
    const QStringList block = OvWidgetScriptBlock::lines(published(widget), mPageCount, pageNumber);
    const QByteArray text = OvWidgetScriptBlock::insertedAfterHead(lines, block).join(QLatin1Char('\n')).toUtf8();
    // The new text is complete before the old is dropped. Reading moved the position to the end,
    // and writing has to start at 0.
    file.resize(0);
    file.seek(0);
    file.write(text);
}
