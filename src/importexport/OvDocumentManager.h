#pragma once

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDir;
class QFile;
class OvDocumentProxy;
class OvExportAdaptor;
class OvImportAdaptor;
class OvPageBasedImportAdaptor;
class OvPageImport;

// The one way into the documents from files, and the registry of the
// exporters: owns one import and one export adaptor per format, in a fixed
// order, and announces document updates. An importer claims a file by its
// suffix (the text after the last dot, lower-cased); where two claim one,
// the first registered wins.
class OvDocumentManager : public QObject
{
    Q_OBJECT

public:
    // The program's manager with the registered adaptors, made on first use
    // as a child of the application.
    static OvDocumentManager *instance();
    // A manager over these adaptors, which it takes over, in this order; the
    // first one made is the instance while it lives (tests give their own).
    OvDocumentManager(const QList<OvImportAdaptor *> &importAdaptors,
                      const QList<OvExportAdaptor *> &exportAdaptors, QObject *parent = nullptr);
    ~OvDocumentManager() override;

    QList<OvExportAdaptor *> exportAdaptors() const;
    // The filter of an open-file dialog for everything importable, without
    // document sets when asked.
    QString importFileFilter(bool excludeDocumentSets) const;

    // The document folders a set archive made in destinationFolder; empty
    // without set importer or when the archive cannot be read.
    QList<QFileInfo> importDocumentSet(const QString &filePath, const QString &destinationFolder);
    // The file as a new document in the folder path group of the documents
    // tree ("" is the top level); null when no importer takes it or the
    // import failed (then no document is left of it). With firstPageFirst a
    // file of pages returns once its first page is made; the others are made
    // behind it, and importFinished tells when they are all there. A new
    // document of pages stands aside from the others until its last page is
    // made, so that a run ended meanwhile leaves none of it.
    OvDocumentProxy *addFileToDocument(const QFile &file, const QString &group, bool firstPageFirst = false);
    // Appends each file's pages to the end of the document; every importer
    // that claims a file reads it, and the messages name it by its file
    // name. The number of files imported.
    int addFilesToDocument(OvDocumentProxy *document, const QStringList &filePaths);
    // The files of the folder, by the number before their extension.
    int addImageDirToDocument(const QDir &dir, OvDocumentProxy *document);
    // A new document of the pictures of a folder; null when none was read.
    OvDocumentProxy *importDir(const QDir &dir, const QString &group);

    void emitDocumentUpdated(OvDocumentProxy *document);
    // Makes now the pages still to come of the files being imported behind
    // their first page, so that the program can end with those documents whole.
    void finishImports();

signals:
    void documentUpdated(OvDocumentProxy *document);
    // The last page of an import made behind its first is there (the
    // document is null when it was deleted meanwhile).
    void importFinished(OvDocumentProxy *document);

private:
    // Moves a new document that was made aside into place and says how the
    // import ended.
    bool placeImportedDocument(OvDocumentProxy *document);
    void endImportBehind(OvDocumentProxy *document);
    // The importers of a kind (page or document based) that claim the file, in order.
    QList<OvImportAdaptor *> importersFor(const QString &filePath) const;
    // Makes one new page per item of the file at the end of the document;
    // the number of pages made. A copy stored for it goes again when none was.
    // Given rest, only the first page is made, and rest receives the import
    // of the others when there are any, not yet started.
    int importPages(OvPageBasedImportAdaptor *importer, OvDocumentProxy *document, const QString &filePath,
                    OvPageImport **rest = nullptr);

    static QPointer<OvDocumentManager> sInstance;

    QList<OvImportAdaptor *> mImportAdaptors;
    QList<OvExportAdaptor *> mExportAdaptors;
};
