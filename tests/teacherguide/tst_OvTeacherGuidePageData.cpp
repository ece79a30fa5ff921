/*
 * Saves page guides through OvSvgSubsetAdaptor and checks both the bytes of the page file and what
 * readTeacherGuideNode gives back. Two Guide objects are registered once, in initTestCase, and
 * stay registered for the whole run; a test steers them through shownPage, ownRecords and entries,
 * and persistScene then asks them for their records. The tests share these guides, the document
 * and its folder, so each must leave lists and board in a state the next can use. Which source a
 * guide is read from, scene or page file, depends on the scene and sceneIndex set on the
 * environment's board.
 */
#include "../storage/OvStorageTestHelpers.h"
#include "OvTestEnvironment.h"

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvLineEdit.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPageGuideElements.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/IDataStorage.h"
#include "teacherguide/OvTGActionWidget.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGFileWidget.h"
#include "teacherguide/OvTGMediaWidget.h"
#include "teacherguide/OvTGUrlWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace OvStorageTest;

namespace {

// A guide as the docks keep it: loose records of its own (title, comment)
// and entry widgets, each turned into one empty element, with extra
// attributes for the students' entries.
class Guide : public IDataStorage
{
public:
    // An empty student value means that save adds no student attribute; mPageGuide is built this
    // way.
    explicit Guide(const QString &student = QString())
        : mStudent(student)
    {
    }

    // Returns newly allocated records, own ones first and then one for each entry, so their order
    // in the page file follows the order of the two lists. The caller gets bare pointers, and this
    // object keeps none of them.
    QVector<tDataStorageElement *> save(int pageIndex) override
    {
        QVector<tDataStorageElement *> records;
        // A page that is not shown gets an empty list, not an error. With shownPage at -1 no real
        // page matches, which is how cleanupTestCase silences the guides.
        if (pageIndex != shownPage)
            return records;
        for (const auto &own : ownRecords) {
            auto *record = new tDataStorageElement(own.first, tDataStorageElement::EmptyElement);
            record->attributes.insert("value", own.second);
            records << record;
        }
        for (iOvTGSaveData *entry : entries) {
            // saveData hands over an allocated element, held here so that it is freed once its
            // name and attributes are copied. An entry may also return null, and is then left out.
            std::unique_ptr<sTeacherGuideElement> element(entry->saveData());
            if (!element)
                continue;
            auto *record = new tDataStorageElement(element->name, tDataStorageElement::EmptyElement);
            record->attributes = element->attributes;
            // Media records never get the student attribute, even from a guide built with a
            // student value; the attribute list expected for media in the first test relies on
            // this.
            if (!mStudent.isEmpty() && element->name != "media")
                record->attributes.insert("student", mStudent);
            records << record;
        }
        return records;
    }

    // Counts the entries whatever page is shown, so it can be above zero while save returns
    // nothing.
    int entryCount() const override { return ownRecords.size() + entries.size(); }

    int shownPage = 1;
    QList<QPair<QString, QString>> ownRecords;
    QList<iOvTGSaveData *> entries;

private:
    QString mStudent;
};

// The names of the attributes of the n-th element of that name, in file order.
QStringList attributeOrder(const QByteArray &page, const QByteArray &tag, int n = 0)
{
    // Starting at -1 makes the first search begin at byte 0. Each further round starts one byte
    // after the last hit, so n = 1 gives the second element of that name.
    int at = -1;
    for (int i = 0; i <= n; ++i)
        at = page.indexOf("<" + tag + " ", at + 1);
    if (at < 0)
        return {};
    const QByteArray element = page.mid(at, page.indexOf('>', at) - at);
    QStringList names;
    // Takes a name only after white space and before an equals sign with a double quote. The a=1
    // and b=2 inside the atlas address are therefore not counted as attributes.
    QRegularExpression attribute("\\s([\\w:]+)=\"");
    for (auto it = attribute.globalMatch(QString::fromUtf8(element)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

} // namespace

// A page's guide goes into the page file with every entry and comes back
// from it, as another program reading the file sees it too.
class tst_OvTeacherGuidePageData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these slots in the order of declaration, and this one needs to be first: it
    // saves page 1 and relies on shownPage still having its initial value 1. The next test moves
    // both guides to page 2.
    void everyEntryIsWrittenAndReadBack();
    void onlyTheShownPageIsWritten();
    void theShownPageKeepsItsGuide();
    void anOverfullGuideIsBoundedAndMarked();

private:
    QString doc() const { return mDocument->persistencePath(); }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    Guide mPageGuide;
    // Plays the students' resources: its entries other than media are saved with student="true".
    Guide mResources{"true"};
};

void tst_OvTeacherGuidePageData::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    mDocument.reset(new OvDocumentProxy(mDir.filePath("doc")));
    QVERIFY(QDir().mkpath(doc()));
    mEnvironment->board.document = mDocument.get();
    // Registered before the page guide, yet its records are expected after those of the page
    // guide, so the order in the file is not the order of registration.
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist("resourcesGuide", &mResources));
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist("teacherGuide", &mPageGuide));
    // The expected warning has to be announced before the call that causes it. A name already
    // taken is refused, and the first owner, mPageGuide, stays in place.
    QTest::ignoreMessage(QtWarningMsg, "Error adding the element that should persist");
    QVERIFY(!OvSvgSubsetAdaptor::addElementToPersist("teacherGuide", &mResources));
}

void tst_OvTeacherGuidePageData::cleanupTestCase()
{
    // The registry keeps its editors: they are asked nothing more.
    mPageGuide.shownPage = mResources.shownPage = -1;
    // Members are destroyed in reverse order, so the document goes before the environment whose
    // board pointed to it.
    mEnvironment->board.document = nullptr;
}

void tst_OvTeacherGuidePageData::everyEntryIsWrittenAndReadBack()
{
    const QString xmllint = tool("xmllint");
    // Without the tool the test fails instead of being skipped, since the check by a second XML
    // parser is part of what it proves.
    QVERIFY2(!xmllint.isEmpty(), "xmllint (libxml2-utils) is needed");

    OvTGActionWidget teacher(nullptr);
    // Angle brackets and an ampersand here, double quotes in the next entry and a line break in
    // the comment each need escaping in an XML attribute. Plain words would pass even with no
    // escaping at all.
    teacher.loadElement({{"owner", "0"}, {"task", "Hand out the <sheets> & pens"}});
    OvTGActionWidget students(nullptr);
    students.loadElement({{"owner", "1"}, {"task", "Read \"page\" 4"}});
    OvTGUrlWidget link(nullptr);
    link.loadElement({{"title", "Atlas"}, {"url", "http://example.org/atlas?a=1&b=2"}});
    OvTGFileWidget file(nullptr);
    file.loadElement({{"path", "teacherGuideObjects/files/{u}/plan.pdf"}, {"title", "Plan"}});
    mPageGuide.ownRecords = {{"title", "Rivers"}, {"comment", "Second lesson\non rivers"}};
    // The guides hold plain pointers to these local widgets, so the lists are emptied again at the
    // end of the test.
    mPageGuide.entries = {&teacher, &students, &link, &file};

    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(mDir.filePath("river.png")));
    OvTGMediaWidget media(nullptr);
    QMimeData drop;
    drop.setText(mDir.filePath("river.png"));
    // The drop carries the picture's path as plain text. The media type and relative path are left
    // for the widget to work out, and only the title is set by hand.
    media.takeDroppedMedia(&drop);
    media.titleField()->setText("The river");
    OvTGUrlWidget studentLink(nullptr);
    studentLink.loadElement({{"title", "Map"}, {"url", "https://example.org/map"}});
    mResources.entries = {&media, &studentLink};

    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), new OvGraphicsScene(mDocument.get(), false), 1));
    const QString path = doc() + "/page001.svg";
    // With --noout the tool only parses the file and prints no copy of it. A null result counts as
    // failure, an empty one as success.
    QVERIFY(!runTool(xmllint, {"--noout", path}).isNull());
    const QByteArray page = readAll(path);
    QCOMPARE(attributeOrder(page, "action"), QStringList({"owner", "task"}));
    QCOMPARE(attributeOrder(page, "link"), QStringList({"title", "url"}));
    // Index 1 is the second link in the file, the students' one. Its student attribute was
    // inserted last but is expected first: the attributes are written in alphabetical order.
    QCOMPARE(attributeOrder(page, "link", 1), QStringList({"student", "title", "url"}));
    QCOMPARE(attributeOrder(page, "file"), QStringList({"path", "title"}));
    QCOMPARE(attributeOrder(page, "media"), QStringList({"mediaType", "relativePath", "title"}));

    const QDomDocument guide = OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 1);
    const QDomElement root = guide.documentElement();
    QCOMPARE(root.tagName(), QString("teacherGuide"));
    QCOMPARE(root.attribute("version"), QString("2.3.0"));
    QStringList names;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    // Own records come first, then the teacher's entries, then those of the resources guide. The
    // last link is thus the students' one, with only the media between it and the file.
    QCOMPARE(names, QStringList({"title", "comment", "action", "action", "link", "file", "media", "link"}));
    QDomElement e = root.firstChildElement("comment");
    // An XML parser turns a bare line break in an attribute into a space, so this text only
    // survives if the break was written as a character reference.
    QCOMPARE(e.attribute("value"), QString("Second lesson\non rivers"));

    // Each entry filled from its element saves what was written.
    QDomElement action = root.firstChildElement("action");
    // The originals are listed in file order because action moves on to the next action element at
    // the end of each round; swapping them would compare the wrong pairs.
    for (OvTGActionWidget *original : {&teacher, &students}) {
        OvTGActionWidget loaded(nullptr);
        QMap<QString, QString> attributes;
        for (const QString &name : {"owner", "task"})
            attributes.insert(name, action.attribute(name));
        loaded.loadElement(attributes);
        std::unique_ptr<sTeacherGuideElement> before(original->saveData());
        std::unique_ptr<sTeacherGuideElement> after(loaded.saveData());
        QCOMPARE(after->attributes, before->attributes);
        action = action.nextSiblingElement("action");
    }
    const QDomElement mediaElement = root.firstChildElement("media");
    OvTGMediaWidget loadedMedia(nullptr);
    loadedMedia.loadElement({{"mediaType", mediaElement.attribute("mediaType")},
                             {"relativePath", mediaElement.attribute("relativePath")},
                             {"title", mediaElement.attribute("title")}});
    // A picture label shows that the media type and relative path read from the page are enough to
    // find the stored image again.
    QVERIFY(loadedMedia.pictureLabel());
    std::unique_ptr<sTeacherGuideElement> mediaBack(loadedMedia.saveData());
    std::unique_ptr<sTeacherGuideElement> mediaBefore(media.saveData());
    QCOMPARE(mediaBack->attributes, mediaBefore->attributes);
    const QDomElement linkElement = root.firstChildElement("link");
    QCOMPARE(linkElement.attribute("url"), QString("http://example.org/atlas?a=1&b=2"));
    QVERIFY(!linkElement.hasAttribute("student"));
    QCOMPARE(linkElement.nextSiblingElement("link").attribute("student"), QString("true"));

    // Emptied before the local widgets are destroyed, because later tests save through the same
    // two guides.
    mPageGuide.entries.clear();
    mResources.entries.clear();
}

void tst_OvTeacherGuidePageData::onlyTheShownPageIsWritten()
{
    mPageGuide.ownRecords = {{"title", "Shown"}};
    mPageGuide.shownPage = 2;
    mResources.shownPage = 2;
    // Page 3 is saved while both guides show page 2, so it gets no records; page 2 saved right
    // after gets the title. Both files come from the same state of the guides.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), new OvGraphicsScene(mDocument.get(), false), 3));
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), new OvGraphicsScene(mDocument.get(), false), 2));
    QCOMPARE(OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 3).documentElement().childNodes().size(), 0);
    QCOMPARE(OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 2)
                 .documentElement()
                 .firstChildElement("title")
                 .attribute("value"),
             QString("Shown"));
    // A missing guide would also count zero children above. This proves that a page without
    // entries still gets an empty teacherGuide element with its version.
    QVERIFY(readAll(doc() + "/page003.svg").contains("<teacherGuide version=\"2.3.0\"/>"));
}

void tst_OvTeacherGuidePageData::theShownPageKeepsItsGuide()
{
    const QString path = doc() + "/page004.svg";
    QVERIFY(writeAll(path, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                           "<teacherGuide version=\"2.3.0\"><title value=\"Read\"/></teacherGuide></svg>"));
    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 4));
    QVERIFY(scene);
    QVERIFY(!scene->isReadIncomplete());
    mEnvironment->board.scene = scene.get();
    mEnvironment->board.sceneIndex = 4;
    // Asks for page 4 each time; only the board's scene and sceneIndex change between the calls,
    // and they decide where the answer comes from.
    const auto titleOfPage = [this] {
        return OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 4)
            .documentElement()
            .firstChildElement("title")
            .attribute("value");
    };
    // Shown, the page's guide comes with its scene, not from its file again.
    QVERIFY(QFile::remove(path));
    QCOMPARE(titleOfPage(), QString("Read"));
    // Written, the scene keeps what its file holds now.
    mPageGuide.ownRecords = {{"title", "Written"}};
    // Only the page guide moves to page 4. The resources guide still shows page 2 from the
    // previous test and adds nothing here.
    mPageGuide.shownPage = 4;
    scene->setModified(true);
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene.get(), 4));
    QVERIFY(readAll(path).contains("<title value=\"Written\"/>"));
    QVERIFY(QFile::remove(path));
    QCOMPARE(titleOfPage(), QString("Written"));
    // Another page is read from its file.
    mEnvironment->board.sceneIndex = 2;
    QCOMPARE(titleOfPage(), QString());
    // The board must let go of the scene before the local pointer deletes it on return.
    mEnvironment->board.scene = nullptr;
    mEnvironment->board.sceneIndex = -1;
    mPageGuide.ownRecords.clear();
}

void tst_OvTeacherGuidePageData::anOverfullGuideIsBoundedAndMarked()
{
    const int limit = OvPageGuideElements::maximumEntries;
    const int textLimit = OvPageGuideElements::maximumTextLength;
    // Goes over both limits at once: a comment twenty times the longest text kept, and 10000
    // actions after it.
    QByteArray page = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                      "<teacherGuide version=\"2.3.0\"><comment value=\""
                      + QByteArray(textLimit * 20, 'c') + "\"/>";
    for (int i = 0; i < 10000; ++i)
        page += "<action owner=\"0\" task=\"Task " + QByteArray::number(i) + "\"/>";
    page += "</teacherGuide></svg>";
    QVERIFY(writeAll(doc() + "/page005.svg", page));

    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 5));
    QVERIFY(scene);
    // Told to the user as for any page read incompletely.
    QVERIFY(scene->isReadIncomplete());
    // Shown from its scene, and read from its file, the guide is the same.
    for (OvGraphicsScene *shown : {scene.get(), static_cast<OvGraphicsScene *>(nullptr)}) {
        mEnvironment->board.scene = shown;
        mEnvironment->board.sceneIndex = 5;
        const QDomElement root = OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 5).documentElement();
        QCOMPARE(root.childNodes().size(), limit);
        QCOMPARE(root.firstChildElement("comment").attribute("value").size(), textLimit);
        // The comment uses one of the entries, leaving limit - 1 actions. They are numbered from
        // 0, so the last one kept is limit - 2: a limit of 10 would end at Task 8.
        QCOMPARE(root.lastChildElement("action").attribute("task"), "Task " + QString::number(limit - 2));
    }
    mEnvironment->board.scene = nullptr;
    mEnvironment->board.sceneIndex = -1;
}

QTEST_MAIN(tst_OvTeacherGuidePageData)
#include "tst_OvTeacherGuidePageData.moc"
