#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class OvDocumentProxy;
class OvGraphicsItem;
class OvPageBasedImportAdaptor;

// The pages a page-based importer yields, made one by one at the end of a
// document: all at once, or, once the first is there for the board to show,
// the rest behind it, one page per turn of the event loop with its progress
// text, while the user already sees and uses the first page. A document
// deleted meanwhile ends the import.
class OvPageImport : public QObject
{
    Q_OBJECT

public:
    // Takes the items over.
    OvPageImport(OvPageBasedImportAdaptor *importer, OvDocumentProxy *document, const QList<OvGraphicsItem *> &items,
                 QObject *parent = nullptr);
    ~OvPageImport() override;

    // Makes the next page; false when none was made (none left, the
    // document gone, or the page could not be made: the rest is dropped).
    // A board that shows the document shows the page in its strip at once.
    bool makeNextPage();
    bool hasPagesLeft() const { return !mItems.isEmpty(); }
    int pagesMade() const { return mMade; }
    // Makes the pages left behind the current work, writes the document's
    // metadata and says finished when done, then deletes itself.
    void continueBehind();
    // Makes the pages left at once, then ends as continueBehind does.
    void finishNow();

signals:
    void finished(OvDocumentProxy *document);

private:
    void makePageBehind();
    void end();

    OvPageBasedImportAdaptor *mImporter;
    QPointer<OvDocumentProxy> mDocument;
    QList<OvGraphicsItem *> mItems;
    const int mTotal;
    int mMade = 0;
    bool mEnded = false;
};
