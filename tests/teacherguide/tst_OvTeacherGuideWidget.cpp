/*
 * Drives the guide dock through a main window, a document and a board, and checks which widget its
 * container puts in front. Page changes, clicks on the board and tool actions reach the container
 * as signals; changeMode() is called directly. All tests share one dock and document and run in
 * the order of their declaration, so each sets the widget, index or scene it needs. Notes travel
 * through the stored page, the title page's texts through the document's metadata.
 */
#include "OvTestEnvironment.h"

#include "app/OvApplication.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "mainwindow/OvMainWindow.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "scene/OvGraphicsScene.h"
#include "teacherguide/OvDockTeacherGuideWidget.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTeacherGuideEditionWidget.h"
#include "teacherguide/OvTeacherGuidePageZeroWidget.h"
#include "teacherguide/OvTeacherGuidePresentationWidget.h"
#include "teacherguide/OvTeacherGuideWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The guide dock and its container: which of its widgets shows when, and
// the notes of a page kept across page changes.
class tst_OvTeacherGuideWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void dockOffersTheGuideOnTheBoardOnly();
    void toolsSwitchToThePresentationButNotRightAfterTheKeyboard();
    void pageChangesShowTheNotesOfTheNewPage();
    void titlePageShowsOnPageZero();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvMainWindow> mWindow;
    QTemporaryDir mDir;
    // Declared after mDir, so it is destroyed before the directory is removed.
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvDockTeacherGuideWidget> mDock;
};

void tst_OvTeacherGuideWidget::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    // Has to be set before the dock is built: the container decides on creation whether it gets a
    // title page.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    mWindow.reset(new OvMainWindow);
    // A global plain pointer, set before the dock is made and cleared in cleanupTestCase() before
    // the window is deleted.
    OvApplication::mainWindow = mWindow.get();
    mDocument.reset(new OvDocumentProxy(mDir.filePath("doc")));
    // The folder must be there before persistScene() stores a page in it.
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
    mEnvironment->board.document = mDocument.get();
    // The board starts on page 1, but as no page change has been sent, the container still shows
    // its first widget, the title page.
    mEnvironment->board.sceneIndex = 1;
    mDock.reset(new OvDockTeacherGuideWidget(nullptr, "OvDockTeacherGuideWidget"));
}

void tst_OvTeacherGuideWidget::cleanupTestCase()
{
    // The dock goes first, while the window and the document are still there.
    mDock.reset();
    OvApplication::mainWindow = nullptr;
    mWindow.reset();
    mEnvironment->board.document = nullptr;
}

void tst_OvTeacherGuideWidget::dockOffersTheGuideOnTheBoardOnly()
{
    QCOMPARE(mDock->name(), QString("TeacherGuide"));
    QVERIFY(mDock->visibleState());
    // On the board the guide is offered for each of these pages, page 0 included, since that is
    // where the title page shows.
    for (int page : {0, 1, 7})
        QVERIFY(mDock->visibleInMode(eOvDockPaletteWidget_BoardMode, page));
    QVERIFY(!mDock->visibleInMode(eOvDockPaletteWidget_WebMode, 1));
    QVERIFY(!mDock->visibleInMode(eOvDockPaletteWidget_DesktopMode, 1));
    QVERIFY(!mDock->iconToRight().isNull());
    QVERIFY(!mDock->iconToLeft().isNull());
    OvTeacherGuideWidget *guide = mDock->teacherGuideWidget();
    QCOMPARE(guide->objectName(), QString("OvTeacherGuideWidget"));
    // Title page, edition and presentation, the title page shown first.
    QCOMPARE(guide->count(), 3);
    QCOMPARE(guide->widget(0), guide->titlePage());
    QCOMPARE(guide->titlePage()->objectName(), QString("OvTeacherGuidePageZeroEditionWidget"));
    QCOMPARE(guide->currentWidget(), guide->titlePage());

    // Without the title page: the notes alone, from the edition on.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", false);
    // A second container, built while the setting is off. The setting is put back before the
    // checks, since a failed check leaves the function and would pass the wrong value on to later
    // tests.
    OvTeacherGuideWidget withoutTitlePage(nullptr);
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    QCOMPARE(withoutTitlePage.count(), 2);
    // titlePage() is null in this case, so code that uses it has to test for that.
    QVERIFY(!withoutTitlePage.titlePage());
    QCOMPARE(withoutTitlePage.currentWidget(), withoutTitlePage.edition());
}

void tst_OvTeacherGuideWidget::toolsSwitchToThePresentationButNotRightAfterTheKeyboard()
{
    OvTeacherGuideWidget *guide = mDock->teacherGuideWidget();
    // The test before this one leaves the title page in front.
    guide->setCurrentWidget(guide->edition());
    guide->edition()->pageTitle()->loadText("Rivers");
    // The keyboard action spares one tool action: the first pen trigger leaves the edition in
    // front, the second one brings the presentation.
    mWindow->actionVirtualKeyboard->trigger();
    mWindow->actionPen->trigger();
    QCOMPARE(guide->currentWidget(), guide->edition());
    mWindow->actionPen->trigger();
    QCOMPARE(guide->currentWidget(), guide->presentation());
    // The switch carries over what the edition holds, without the page being stored first.
    QCOMPARE(guide->presentation()->pageTitle()->toPlainText(), QString("Rivers"));
    guide->changeMode();
    QCOMPARE(guide->currentWidget(), guide->edition());
    emit mEnvironment->board.clickOnBoard();
    QCOMPARE(guide->currentWidget(), guide->presentation());
    // The dock is shared, so the title typed here must not be left for the next test.
    guide->edition()->clearEntries();
}

void tst_OvTeacherGuideWidget::pageChangesShowTheNotesOfTheNewPage()
{
    OvTeacherGuideWidget *guide = mDock->teacherGuideWidget();
    OvTeacherGuideEditionWidget *edition = guide->edition();
    // Notes typed on page 1, which the board writes when it leaves it.
    auto *first = new OvGraphicsScene(mDocument.get(), false);
    mEnvironment->board.scene = first;
    emit mEnvironment->board.activeSceneChanged();
    // Page 1 has no stored notes yet, so the edition comes up, ready for typing.
    QCOMPARE(guide->currentWidget(), edition);
    // Lowered so that the typing below is what raises it.
    first->setModified(false);
    // Called directly, since the test never gives the field real keyboard focus.
    edition->comment()->updatePlaceholderOnFocus(true);
    QTest::keyClicks(edition->comment(), "Bring the atlas");
    QVERIFY(guide->isModified());
    QVERIFY(first->isModified());
    // Does the board's part by hand. It has to come before the index changes, while the edition
    // still holds the notes of page 1.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), first, 1));

    // An empty page shows the edition, empty.
    mEnvironment->board.sceneIndex = 2;
    // Index and scene are both changed before the signal, so the guide sees the new page as a
    // whole.
    mEnvironment->board.scene = new OvGraphicsScene(mDocument.get(), false);
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(guide->currentWidget(), edition);
    QVERIFY(!guide->hasUserDataInTeacherGuide());

    // Back on page 1: its notes, in presentation.
    mEnvironment->board.sceneIndex = 1;
    mEnvironment->board.scene = first;
    emit mEnvironment->board.activeSceneChanged();
    // A page with notes opens in presentation, an empty one in edition. Loading the notes does not
    // count as a change.
    QCOMPARE(guide->currentWidget(), guide->presentation());
    QCOMPARE(guide->presentation()->comment()->toPlainText(), QString("Bring the atlas"));
    QVERIFY(!guide->isModified());
}

void tst_OvTeacherGuideWidget::titlePageShowsOnPageZero()
{
    OvTeacherGuideWidget *guide = mDock->teacherGuideWidget();
    OvTeacherGuidePageZeroWidget *titlePage = guide->titlePage();
    auto *scene = new OvGraphicsScene(mDocument.get(), false);
    mEnvironment->board.scene = scene;
    mEnvironment->board.sceneIndex = 0;
    // The title is reset before the page change, because the title page fills its fields from the
    // metadata at that moment.
    mDocument->setMetaData(OvDocumentProxy::sessionTitleKey, QString());
    emit mEnvironment->board.activeSceneChanged();
    // Nothing typed yet: the title page in edition.
    QCOMPARE(guide->currentWidget(), titlePage);
    QCOMPARE(titlePage->mode(), tOvTGZeroPageMode_Edition);
    QVERIFY(!guide->hasUserDataInTeacherGuide());

    // A click on the board presents it and stays on the title page; the
    // container keeps its fields.
    titlePage->sessionTitle()->loadText("Volcanoes");
    // For page notes this click swaps the widget in front; on the title page the widget stays and
    // its mode changes.
    emit mEnvironment->board.clickOnBoard();
    QCOMPARE(guide->currentWidget(), titlePage);
    QCOMPARE(titlePage->mode(), tOvTGZeroPageMode_Presentation);
    // The container now answers with the title page's fields, the session title first.
    QCOMPARE(guide->currentElements().size(), 6);
    QCOMPARE(guide->currentElements().first()->attributes.value("value"), QString("Volcanoes"));
    // The pencil's changeMode gives the page notes' edition.
    guide->changeMode();
    QCOMPARE(guide->currentWidget(), guide->edition());

    // Leaving the title page writes its texts into the metadata; coming back
    // shows it presented.
    mEnvironment->board.sceneIndex = 2;
    mEnvironment->board.scene = new OvGraphicsScene(mDocument.get(), false);
    // changeMode() has put the edition in front, so the title page is brought back for the page
    // change below to leave it. The board already gives index 2 when the signal comes, so its
    // index can't tell which page is being left.
    guide->setCurrentWidget(titlePage);
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(guide->currentWidget(), guide->edition());
    // Written by the page change itself; nothing here calls for a save.
    QCOMPARE(mDocument->metaData(OvDocumentProxy::sessionTitleKey).toString(), QString("Volcanoes"));
    mEnvironment->board.sceneIndex = 0;
    mEnvironment->board.scene = scene;
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(guide->currentWidget(), titlePage);
    // The same page opened in edition at the start of this test. Now that a title is stored, it
    // opens presented.
    QCOMPARE(titlePage->mode(), tOvTGZeroPageMode_Presentation);
}

QTEST_MAIN(tst_OvTeacherGuideWidget)
#include "tst_OvTeacherGuideWidget.moc"
