#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QMap>
#include <QString>
#include <QTransform>
#include <QUuid>

#include <memory>

class IDataStorage;
class OvDocumentProxy;
class OvGraphicsScene;
class OvPageFileText;

// The page files "page%1.svg" of a stored document: SVG 1.1 with extension
// elements and attributes in the document namespace, so that an SVG viewer
// shows the page background and the ink while the board reads every item
// back with its state.
class OvSvgSubsetAdaptor
{
public:
    OvSvgSubsetAdaptor() = delete;

    // The version every page is written in.
    static const QString currentVersion;
    // The namespace in which pages before version 4.2.0 keep their own attributes.
    static const QString olderDocumentNamespaceUri;
    // Far more than the ink of any page (a page of 15,000 pen strokes holds
    // some 440 MB): a larger page file is damage and is not read (nor is
    // anything but a regular file).
    static constexpr qint64 maximumPageFileBytes = 512 * 1024 * 1024;

    // A new scene with the document as its parent; null when the page has
    // no file, the file cannot be read or holds no "svg" element.
    static OvGraphicsScene *loadScene(OvDocumentProxy *document, int pageIndex);
    static OvGraphicsScene *loadSceneFromBytes(OvDocumentProxy *document, const QByteArray &bytes);
    // Writes the page file of a modified scene in one step; false, with the
    // old file left as it was, when it cannot be written. An unmodified
    // scene is not written and counts as saved.
    static bool persistScene(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex);
    // The same page file put together now, on the scene's thread, to be
    // written by any thread later (OvPageFileText::save); null for an
    // unmodified scene or none. The page's guide data is kept with the scene
    // as once it is stored.
    static std::unique_ptr<OvPageFileText> pageFileText(OvDocumentProxy *document, OvGraphicsScene *scene,
                                                        int pageIndex);

    // Replaces the uuid on the root "svg" element of the page file, leaving
    // every other byte of it as it was; the file is written aside and renamed
    // over the old one. False when the page has no file, the file carries no
    // root uuid or cannot be written.
    static bool rewritePageUuid(OvDocumentProxy *document, int pageIndex, const QUuid &uuid);

    // The namespace of the extension attributes of a file version number
    // (major * 10000 + minor * 100 + patch).
    static QString namespaceForVersion(int fileVersion);

    // Registers the provider of the page data stored under the element
    // name; the first provider of a name stays. The registry does not own it.
    static bool addElementToPersist(const QString &elementName, IDataStorage *provider);
    // A provider that goes away takes its name out again, so that no page
    // written later asks it.
    static void removeElementToPersist(const QString &elementName, IDataStorage *provider);
    // The records every provider may give for the page shown, together.
    static int pageDataEntryCount();

    // The "teacherGuide" and "teacherBar" elements of the page of the
    // board's document, copied into a document of their own.
    static QDomDocument readTeacherGuideNode(int pageIndex);
    static QDomDocument readTeacherGuideNode(OvDocumentProxy *document, int pageIndex);

    // "matrix(m11, m12, m21, m22, dx, dy)"; text with fewer than six
    // numbers reads as the identity.
    static QString matrixToTransformText(const QTransform &matrix);
    // The same text appended to bytes.
    static void appendTransformText(QByteArray &text, const QTransform &matrix);
    static QTransform transformTextToMatrix(const QString &text);
    static QTransform transformTextToMatrix(const QStringRef &text);

    class OvSvgSubsetReader;
    class OvSvgSubsetWriter;

private:
    // Set while the page read last held text in the older font form: the
    // text writer then drops the point sizes of its spans. Cleared at the
    // start of every page read.
    static bool legacyFontSizes;

    static QString pageFilePath(OvDocumentProxy *document, int pageIndex);
    static QMap<QString, IDataStorage *> &elementsToPersist();
};
