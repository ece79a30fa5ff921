/*
 * Runs the library controller against a real board to check how an element becomes a picture item,
 * the background of one page or the background of a whole document. Before each test, two pictures
 * are written to the user's image folder, a board is built and the library is rescanned, so
 * elements can be looked up by virtual path. Calls that replace a document's background open a
 * modal question, which a timer answers while the call is still waiting. Results are read from the
 * scene, from the document's metadata and, where saving matters, from the stored files.
 */
#include "LibraryBoardFixture.h"

#include "../OvModalAnswerer.h"
#include "../board/ContentFiles.h"
#include "library/OvFeaturesCentralWidget.h"
#include "scene/OvGraphicsItem.h"

#include <QGraphicsPixmapItem>

#include <QMessageBox>

using namespace ContentFiles;

namespace {

// Answers every question of the test with the button of that text and
// counts them.
struct Answers
{
    // A modal box runs its own event loop inside the call that opens it, so the test cannot answer
    // after the call. The timer keeps firing in that loop and clicks from there. Create the object
    // before the call that asks.
    explicit Answers(const QString &button)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, button] {
            // The cast gives null both when no modal widget is open and when the open one is not a
            // message box, so such ticks do nothing.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Recorded before the click, because the click closes the box. A box without a
            // matching button stays open and is added again at the next tick, so an expected count
            // of one also shows that the button was found.
            texts << box->text();
            for (QAbstractButton *choice : box->buttons()) {
                // The comparison is exact, so a label with a mnemonic such as "&Yes" does not
                // match "Yes".
                if (choice->text() == button)
                    choice->click();
            }
        });
        timer.start(10);
    }

    // Declared before the timer and so destroyed after it: the lambda that appends here is gone
    // before the list is.
    QStringList texts;
    QTimer timer;
};

} // namespace

// The library's elements on the board: on the page, as the page's
// background, and as the background of every page of the document.
class tst_OvFeaturesControllerBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void elementGoesOnThePage();
    void largePictureIsAdjustedToThePage_data();
    void largePictureIsAdjustedToThePage();
    void backgroundOfEveryPage();
    void noLeavesEveryPageAsItWas();
    void oldBackgroundIsRemovedOnlyFromTheImagesFolder();
    void pageSizeChangeLaysTheBackgroundOutAgain();
    void imageBackgroundActionsLayThePictureOut_data();
    void imageBackgroundActionsLayThePictureOut();

private:
    // Looked up at each call, since showing another document or activating another page changes
    // the scene that is meant.
    OvGraphicsScene *page() const { return mBoard->board.board.activeScene(); }
    OvDocumentProxy *document() const { return mBoard->board.board.selectedDocument(); }

    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<LibraryBoard> mBoard;
};

void tst_OvFeaturesControllerBoard::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeaturesControllerBoard::init()
{
    LibraryFolders::clear();
    const QString pictures = OvSettings::userImageDirectory();
    QVERIFY(writeFile(pictures + "/small.png", png(QSize(200, 100), Qt::red)));
    QVERIFY(writeFile(pictures + "/large.png", png(QSize(3000, 3000), Qt::green)));
    mBoard = std::make_unique<LibraryBoard>();
    // The page size decides the expected layouts: 200 x 100 fits into 1280 x 960, while 3000 x
    // 3000 does not.
    page()->setNominalSize(1280, 960);
    // The scan has to follow the writing of the pictures, or element() would have nothing to find
    // for their paths.
    QVERIFY(mBoard->rescan());
}

void tst_OvFeaturesControllerBoard::cleanup()
{
    mBoard.reset();
}

void tst_OvFeaturesControllerBoard::elementGoesOnThePage()
{
    mBoard->library().addToPage(mBoard->element("/root/Pictures/small.png"));
    const QList<QGraphicsItem *> pictures = itemsOfType(page(), OvGraphicsItemType::PixmapItemType);
    QCOMPARE(pictures.size(), 1);
    // This is the size of the pixmap's own pixels, so the picture was not resampled on its way to
    // the page.
    QCOMPARE(static_cast<QGraphicsPixmapItem *>(pictures.first())->pixmap().size(), QSize(200, 100));
    QVERIFY(!page()->backgroundObject());
}

// The two rows for the large picture differ only in "keep", so they show that the flag, and not
// the size alone, decides between 1 and 0.
void tst_OvFeaturesControllerBoard::largePictureIsAdjustedToThePage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("disposition");
    QTest::newRow("large, centred") << "/root/Pictures/large.png" << false << 1;
    QTest::newRow("large, kept") << "/root/Pictures/large.png" << true << 0;
    QTest::newRow("small, centred") << "/root/Pictures/small.png" << false << 0;
}

void tst_OvFeaturesControllerBoard::largePictureIsAdjustedToThePage()
{
    QFETCH(QString, path);
    QFETCH(bool, keep);
    QFETCH(int, disposition);
    OvFeature element = mBoard->element(path);
    // The call writes the chosen disposition back into the element passed in, which is why a named
    // local is used and read afterwards.
    mBoard->library().setFeatureAsBackground(element, keep);
    QCOMPARE(static_cast<int>(element.backgroundDisposition()), disposition);
    QVERIFY(page()->backgroundObject());
    QCOMPARE(page()->backgroundImageDisposition(), disposition);
    // The page was written with its background.
    const QByteArray stored = readFile(BoardFixture::pagePath(document(), 0));
    QVERIFY(stored.contains("disposition=\"" + QByteArray::number(disposition) + "\""));
}

void tst_OvFeaturesControllerBoard::backgroundOfEveryPage()
{
    mBoard->board.showNewDocument(3);
    // The new document brings new scenes, so the size set in init() no longer applies to the
    // active page.
    page()->setNominalSize(1280, 960);
    // The middle page is made active so that the index check further down can tell an unmoved
    // board from one reset to the first page.
    mBoard->board.board.activateScene(1);
    OvFeature element = mBoard->element("/root/Pictures/large.png");
    Answers answers("Yes");
    mBoard->library().setFeatureAsDefaultBackground(element, false);
    // Comparing the whole list also proves that one question covers the three pages.
    QCOMPARE(answers.texts, QStringList({"Every background will be replaced with this one. Are you sure ?"}));
    const QString name = document()->metaData(OvDocumentProxy::defaultBackgroundImageKey).toString();
    // The stored name is generated, not taken from large.png: 36 hexadecimal digits and hyphens in
    // braces, followed by the picture's suffix.
    QVERIFY(QRegularExpression("^\\{[0-9a-f-]{36}\\}\\.png$").match(name).hasMatch());
    QCOMPARE(document()->metaData(OvDocumentProxy::defaultBackgroundImageDispositionKey).toInt(), 1);
    QVERIFY(document()->hasDefaultImageBackground());
    QCOMPARE(mBoard->board.board.activeSceneIndex(), 1);
    for (int index = 0; index < 3; ++index) {
        // Pages are loaded by index because page() would reach only the active one.
        OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document(), index);
        QVERIFY2(scene && scene->backgroundObject(), qPrintable(QString::number(index)));
        QCOMPARE(scene->backgroundImageDisposition(), 1);
    }
    QVERIFY(QFileInfo(document()->persistencePath() + "/images/" + name).isFile());
}

void tst_OvFeaturesControllerBoard::noLeavesEveryPageAsItWas()
{
    // An earlier default is put in place so that a refusal can be told from a document that never
    // had one. Both the name and the flag have to survive.
    document()->setMetaData(OvDocumentProxy::defaultBackgroundImageKey, QStringLiteral("{old}.png"));
    document()->setHasDefaultImageBackground(true);
    OvFeature element = mBoard->element("/root/Pictures/small.png");
    Answers answers("No");
    mBoard->library().setFeatureAsDefaultBackground(element, false);
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(document()->hasDefaultImageBackground());
    QCOMPARE(document()->metaData(OvDocumentProxy::defaultBackgroundImageKey).toString(), QStringLiteral("{old}.png"));
    QVERIFY(!page()->backgroundObject());
}

void tst_OvFeaturesControllerBoard::oldBackgroundIsRemovedOnlyFromTheImagesFolder()
{
    const QString folder = document()->persistencePath();
    QVERIFY(writeFile(folder + "/victim.png", png(QSize(2, 2))));
    // Resolved from the images folder, this name leads one level up to the victim.png just
    // written, so deleting the old background by its bare name would remove that file.
    document()->setMetaData(OvDocumentProxy::defaultBackgroundImageKey, QStringLiteral("../victim.png"));
    OvFeature element = mBoard->element("/root/Pictures/small.png");
    Answers answers("Yes");
    // Has to be announced before the call; the test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no file of its images folder"));
    mBoard->library().setFeatureAsDefaultBackground(element, true);
    QVERIFY(QFileInfo::exists(folder + "/victim.png"));

    // Its own old picture goes when another one takes its place.
    const QString first = document()->metaData(OvDocumentProxy::defaultBackgroundImageKey).toString();
    QVERIFY(QFileInfo::exists(folder + "/images/" + first));
    OvFeature other = mBoard->element("/root/Pictures/large.png");
    mBoard->library().setFeatureAsDefaultBackground(other, true);
    QVERIFY(!QFileInfo::exists(folder + "/images/" + first));
    QCOMPARE(answers.texts.size(), 2);
}

void tst_OvFeaturesControllerBoard::pageSizeChangeLaysTheBackgroundOutAgain()
{
    OvFeature element = mBoard->element("/root/Pictures/large.png");
    Answers answers("Yes");
    mBoard->library().setFeatureAsDefaultBackground(element, false);
    QCOMPARE(answers.texts.size(), 1);
    // The rectangle is copied before the page changes. The square picture is limited by the page
    // height: 960 / 3000 gives a scale of 0.32 and a height of 960, and on the 800 x 600 page 600
    // / 3000 gives 0.2 and a height of 600.
    const QRectF before = page()->backgroundObject()->sceneBoundingRect();
    QVERIFY(mBoard->board.board.applyPageSize(QSize(800, 600)));
    const QRectF after = page()->backgroundObject()->sceneBoundingRect();
    // Adjusted to the new page, without a second question.
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(qRound(before.height()), 960);
    QCOMPARE(qRound(after.height()), 600);
    QVERIFY(document()->hasDefaultImageBackground());
}

void tst_OvFeaturesControllerBoard::imageBackgroundActionsLayThePictureOut_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("everyPage");
    QTest::addColumn<int>("disposition");
    const struct
    {
        const char *action;
        int disposition;
    } actions[] = {{"actionCenterImageBackground", 0},
                   {"actionAdjustImageBackground", 1},
                   {"actionMosaicImageBackground", 2},
                   {"actionFillImageBackground", 3},
                   {"actionExtendImageBackground", 4}};
    // Five actions with two scopes each give ten rows. Each action is expected to give the same
    // disposition in both scopes.
    for (const auto &entry : actions) {
        QTest::addRow("%s, this page", entry.action) << entry.action << false << entry.disposition;
        QTest::addRow("%s, every page", entry.action) << entry.action << true << entry.disposition;
    }
}

// The image-background palette's buttons, as the main window's actions
// reach the board, with a picture shown on the library's properties page.
void tst_OvFeaturesControllerBoard::imageBackgroundActionsLayThePictureOut()
{
    QFETCH(QString, action);
    QFETCH(bool, everyPage);
    QFETCH(int, disposition);
    OvFeaturesWidget *library = mBoard->board.board.paletteManager()->featuresWidget();
    // The actions work on the element shown on the properties page, so it has to be shown before
    // one is triggered.
    library->centralWidget()->showElement(mBoard->element("/root/Pictures/small.png"),
                                          OvFeaturesCentralWidget::PropertiesPage);
    // This flag alone selects the scope: the same action then changes either the page or the
    // document's default.
    document()->setHasDefaultImageBackground(everyPage);
    // Also present in the rows for one page, where an unexpected question is then counted instead
    // of blocking the test.
    Answers answers("Yes");
    // Found by object name, so renaming an action in the main window gives null here and fails the
    // next check.
    QAction *trigger = OvApplication::mainWindow->findChild<QAction *>(action);
    QVERIFY(trigger);
    trigger->trigger();
    QVERIFY(page()->backgroundObject());
    QCOMPARE(page()->backgroundImageDisposition(), disposition);
    QCOMPARE(answers.texts.size(), everyPage ? 1 : 0);
    if (everyPage)
        QCOMPARE(document()->metaData(OvDocumentProxy::defaultBackgroundImageDispositionKey).toInt(), disposition);
    const QByteArray stored = readFile(BoardFixture::pagePath(document(), 0));
    QVERIFY(stored.contains("disposition=\"" + QByteArray::number(disposition) + "\""));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(tst_OvFeaturesControllerBoard)
#include "tst_OvFeaturesControllerBoard.moc"
