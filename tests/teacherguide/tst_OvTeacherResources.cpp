/*
 * Checks the resources dock: the modes and pages it is offered on, and whether its container shows
 * the edition or the presentation. One document serves all the tests, and page 2 is its only page
 * with a stored file. showPage() sends the page changes, while window actions and board clicks
 * switch from editing to presenting. The edition holds the rows, and the presentation is filled
 * from them at each such switch.
 */
#include "OvTestEnvironment.h"

#include "app/OvApplication.h"
#include "documents/OvDocumentProxy.h"
#include "mainwindow/OvMainWindow.h"
#include "scene/OvGraphicsScene.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvDockResourcesWidget.h"
#include "teacherguide/OvTeacherGuideResourceEditionWidget.h"
#include "teacherguide/OvTeacherGuideResourcesPresentationWidget.h"
#include "teacherguide/OvTeacherResources.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The link is marked for students; without that mark it would not be loaded as a resource.
const QByteArray pageWithALink = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\"><teacherGuide version=\"2.00\">"
                                 "<link title=\"Atlas\" url=\"http://example.org/atlas\" student=\"true\"/>"
                                 "</teacherGuide></svg>\n";

} // namespace

// The resources dock and its container: which of its widgets shows when.
class tst_OvTeacherResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void dockOffersTheResourcesOnLessonPagesOnly();
    void pageChangesChooseTheWidget();
    void backOnTheBoardShowsThePresentation();

private:
    void showPage(int index);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvMainWindow> mWindow;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
    std::unique_ptr<OvDockResourcesWidget> mDock;
};

void tst_OvTeacherResources::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    mWindow.reset(new OvMainWindow);
    OvApplication::mainWindow = mWindow.get();
    mDocument.reset(new OvDocumentProxy(mDir.filePath("doc")));
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
    // Stored as page 2. Pages without a file, such as page 3, count as having no resources.
    QFile page(mDocument->persistencePath() + "/page002.svg");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(pageWithALink);
    page.close();
    mScene.reset(new OvGraphicsScene(mDocument.get(), false));
    mEnvironment->board.document = mDocument.get();
    mEnvironment->board.scene = mScene.get();
    // Built last: the container takes an action from the main window, and the board must already
    // have its document.
    mDock.reset(new OvDockResourcesWidget(nullptr, "OvDockResourcesWidget"));
}

void tst_OvTeacherResources::cleanupTestCase()
{
    // The dock is deleted before the window whose actions it uses, and the global pointer is
    // cleared before the window goes.
    mDock.reset();
    OvApplication::mainWindow = nullptr;
    mWindow.reset();
    mEnvironment->board.document = nullptr;
}

void tst_OvTeacherResources::showPage(int index)
{
    // Set before the signal, because the slots run inside the emit and look at the board's index.
    mEnvironment->board.sceneIndex = index;
    emit mEnvironment->board.activeSceneChanged();
}

void tst_OvTeacherResources::dockOffersTheResourcesOnLessonPagesOnly()
{
    QCOMPARE(mDock->objectName(), QString("OvDockResourcesWidget"));
    QVERIFY(mDock->visibleState());
    // Unlike the teacher guide's dock, this one is not offered on page 0.
    QVERIFY(!mDock->visibleInMode(eOvDockPaletteWidget_BoardMode, 0));
    QVERIFY(mDock->visibleInMode(eOvDockPaletteWidget_BoardMode, 1));
    QVERIFY(mDock->visibleInMode(eOvDockPaletteWidget_BoardMode, 9));
    QVERIFY(!mDock->visibleInMode(eOvDockPaletteWidget_WebMode, 1));
    QVERIFY(!mDock->visibleInMode(eOvDockPaletteWidget_DesktopMode, 1));
    QVERIFY(!mDock->iconToRight().isNull());
    QVERIFY(!mDock->iconToLeft().isNull());
    OvTeacherResources *resources = mDock->teacherResources();
    QCOMPARE(resources->objectName(), QString("OvTeacherResources"));
    QCOMPARE(resources->edition()->objectName(), QString("OvTeacherGuideResourceEditionWidget"));
    // No page change has been sent yet, so the container shows the widget it starts with.
    QCOMPARE(resources->currentWidget(), resources->edition());
    // Compares pointers: the container holds the window's own action, not one of its own with the
    // same effect.
    QVERIFY(resources->actions().contains(mWindow->actionNewDocument));
}

void tst_OvTeacherResources::pageChangesChooseTheWidget()
{
    OvTeacherResources *resources = mDock->teacherResources();
    showPage(2);
    // A page that has resources opens in presentation, and loading them does not mark it as
    // changed.
    QCOMPARE(resources->currentWidget(), resources->presentation());
    QVERIFY(mDock->hasUserDataInTeacherGuide());
    QVERIFY(!mDock->isModified());
    QCOMPARE(resources->presentation()->groupItem()->child(0)->text(0), QString("Atlas"));

    showPage(3);
    // A page without resources opens in edition, ready for adding some.
    QCOMPARE(resources->currentWidget(), resources->edition());
    QVERIFY(!mDock->hasUserDataInTeacherGuide());

    // The title page leaves it as it was.
    showPage(2);
    // Page 2 comes first to put the presentation in front; otherwise staying and switching could
    // not be told apart.
    showPage(0);
    QCOMPARE(resources->currentWidget(), resources->presentation());

    // The pencil goes to the edition, changeMode back to the presentation
    // as it was.
    showPage(2);
    resources->presentation()->pencilButton()->click();
    QCOMPARE(resources->currentWidget(), resources->edition());
    resources->changeMode();
    QCOMPARE(resources->currentWidget(), resources->presentation());
    // Still one row after going to the edition and back: the switch neither loses the link nor
    // adds it twice.
    QCOMPARE(resources->presentation()->groupItem()->childCount(), 1);
}

void tst_OvTeacherResources::backOnTheBoardShowsThePresentation()
{
    OvTeacherResources *resources = mDock->teacherResources();
    showPage(3);
    OvTeacherGuideResourceEditionWidget *edition = resources->edition();
    // Page 3 starts empty, so the row counts below come from the links added here.
    edition->onAddItemClicked(edition->addLinkRow(), 0);
    QVERIFY(mDock->isModified());
    // Right after the keyboard, a tool leaves the edition; the next one and a
    // click on the board show the presentation, refreshed.
    mWindow->actionVirtualKeyboard->trigger();
    mWindow->actionPen->trigger();
    QCOMPARE(resources->currentWidget(), edition);
    mWindow->actionPen->trigger();
    QCOMPARE(resources->currentWidget(), resources->presentation());
    // The added link was never filled in and still gets a row; blank links are not dropped the way
    // blank files are.
    QCOMPARE(resources->presentation()->groupItem()->childCount(), 1);
    resources->changeMode();
    // The first link is still in the edition after changeMode(), so this makes two.
    edition->onAddItemClicked(edition->addLinkRow(), 0);
    emit mEnvironment->board.clickOnBoard();
    QCOMPARE(resources->currentWidget(), resources->presentation());
    // Two rows mean the group was built again from the edition. Adding to the old one would have
    // given 1 + 2 = 3.
    QCOMPARE(resources->presentation()->groupItem()->childCount(), 2);
}

QTEST_MAIN(tst_OvTeacherResources)
#include "tst_OvTeacherResources.moc"
