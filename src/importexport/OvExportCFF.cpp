#include "importexport/OvExportCFF.h"

#include "documents/OvDocumentProxy.h"
#include "iwb/OvCFFAdaptor.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <thread>


OvExportCFF::OvExportCFF(QObject *parent)
    : OvExportAdaptor(parent)
{
}

QString OvExportCFF::displayName() const
{
    return tr("Export to IWB");
}

QString OvExportCFF::fileExtension() const
{
    return QStringLiteral(".iwb");
}

bool OvExportCFF::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

bool OvExportCFF::convert(const QString &documentFolder, const QString &filePath, QStringList &messages)
{
    // The converter removes its work folders as it goes.
    OvCFFAdaptor converter;
    converter.setPageProgress([this](int done, int total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { showProgress(tr("Page"), done, total); }, Qt::QueuedConnection);
    });
    // A large document takes a while: the conversion runs on a thread of
    // its own while the window goes on drawing and shows the pages done.
    // What the user does meanwhile waits for the package, so nothing
    // changes or removes the document under the conversion.
    QEventLoop waiting;
    bool converted = false;
    std::thread converting([&] {
        converted = converter.convertOVZToIWB(documentFolder, filePath);
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    converting.join();
    // The last page's progress comes before the export's end.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    messages = converter.getConversionMessages();
    return converted;
}

void OvExportCFF::exportDocument(OvDocumentProxy *document)
{
    if (!document)
        return;
    const QString filePath = askForFileName(document, tr("Export as IWB File"));
    if (filePath.isEmpty())
        return;

    QStringList messages;
    // What was left out or why it failed is listed once the export is done.
    runExport([&] { return convert(document->persistencePath(), filePath, messages); }, &messages);
}
