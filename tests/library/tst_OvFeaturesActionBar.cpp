/*
 * Puts the library's action bar through its views and its drags without a library behind it. The
 * view goes in through setCurrentState() and the allowances through allowNewFolderBtn() and
 * allowDeleteButton(); what comes out is read with isShown(), isUsable() and the bar's signals.
 * Drags are built by hand and given to the bar's event filter by deliver(), so no real drag and
 * drop runs. Each test function gets a new bar, which starts in the root view.
 */
#include "library/OvActionButton.h"
#include "library/OvFeaturesActionBar.h"
#include "library/OvFeaturesMimeData.h"

#include "palettes/OvLineEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

// Lets the states be columns of the data tables; it must stand outside any namespace and before
// the first table that uses it.
Q_DECLARE_METATYPE(OvFeaturesActionBarState)

namespace {

// The name is the last part of the path and the address a local file below /f:
// "/root/Pictures/a.png" becomes "a.png" at /f/root/Pictures/a.png. No such file is written.
OvFeature element(const QString &virtualPath, OvFeatureElementType type)
{
    return OvFeature(virtualPath, QImage(), virtualPath.section('/', -1), QUrl::fromLocalFile("/f" + virtualPath),
                     type, OvFeature::AllPermissions);
}

// A library payload of these elements, with their paths as URLs.
OvFeaturesMimeData *payload(const QList<OvFeature> &elements)
{
    // The caller owns the result; the tests put it straight into a std::unique_ptr.
    auto *data = new OvFeaturesMimeData;
    QList<QUrl> urls;
    for (const OvFeature &feature : elements)
        urls << feature.fullPath();
    data->setUrls(urls);
    data->setFeatures(elements);
    return data;
}

// The bar's handling of the drags over its buttons, as the window's drag
// and drop hands them to the buttons.
struct DropTargets : OvFeaturesActionBar
{
    using OvFeaturesActionBar::eventFilter;
};

// Calls the filter on the bar around the button, with the button as the watched object. The using
// line in DropTargets makes the filter accessible, and the pointer to it still fits a plain bar,
// so no DropTargets is ever created. The filter's return value is dropped: the tests read the
// event itself.
void deliver(QWidget *button, QEvent *event)
{
    QObject *bar = button->parent();
    // The button must sit somewhere inside a bar, directly or in its tool bar, since the climb
    // ends only there.
    while (!qobject_cast<OvFeaturesActionBar *>(bar))
        bar = bar->parent();
    (static_cast<OvFeaturesActionBar *>(bar)->*(&DropTargets::eventFilter))(button, event);
}

// Whether the button takes the drag of that payload as it enters.
bool takesDrag(QWidget *button, const QMimeData *data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // Refused beforehand, so that an accepted event can only be the bar's doing.
    enter.ignore();
    deliver(button, &enter);
    return enter.isAccepted();
}

} // namespace

// The library's action bar: which buttons each view shows and lets the user
// press, the search field, and the three buttons library elements are
// dragged onto.
class tst_OvFeaturesActionBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsInRootViewWithoutNewFolder();
    void stateTable_data();
    void stateTable();
    void allowanceAndStateBothCount();
    void buttonsEmitTheirSignals();
    void dropTargetsTakeOnlyTheirPayloads();
    void dropsHandOverThePayload();
    void lockDisablesTheWholeBar();
    void everyShownButtonFits_data();
    void everyShownButtonFits();

private:
    std::unique_ptr<OvFeaturesActionBar> mBar;
};

void tst_OvFeaturesActionBar::init()
{
    mBar = std::make_unique<OvFeaturesActionBar>(nullptr, nullptr);
    // Wide enough for texts under the icons, which startsInRootViewWithoutNewFolder() checks; at
    // the narrow width of everyShownButtonFits_data() only icons are left.
    mBar->resize(800, 70);
    // Children of a hidden window never count as visible, and the tests ask isVisible() and click.
    mBar->show();
}

void tst_OvFeaturesActionBar::cleanup()
{
    mBar.reset();
}

void tst_OvFeaturesActionBar::startsInRootViewWithoutNewFolder()
{
    QCOMPARE(mBar->objectName(), QStringLiteral("OvFeaturesActionBar"));
    QCOMPARE(mBar->currentState(), OvFeaturesActionBarState::RootView);
    // Shown and usable are separate questions: in the root view the button keeps its place but
    // cannot be pressed.
    QVERIFY(mBar->isShown(mBar->newFolderButton()));
    QVERIFY(!mBar->isUsable(mBar->newFolderButton()));
    QVERIFY(!mBar->isUsable(mBar->deleteButton()));
    QVERIFY(mBar->searchField()->isVisible());
    QCOMPARE(mBar->maximumHeight(), 70);
    QCOMPARE(mBar->findChild<QToolBar *>()->height(), 64);
    QCOMPARE(mBar->favoriteButton()->iconSize(), QSize(42, 42));
    QCOMPARE(mBar->favoriteButton()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(mBar->favoriteButton()->text(), QStringLiteral("Add to favorites"));
}

void tst_OvFeaturesActionBar::stateTable_data()
{
    // The view the bar is in before the one tested; it matters for the trash, whose look depends
    // on where the user came from.
    QTest::addColumn<OvFeaturesActionBarState>("before");
    QTest::addColumn<OvFeaturesActionBarState>("state");
    // Shown and pressable (with the folder and the selection allowing it).
    QTest::addColumn<QString>("favorite");
    QTest::addColumn<QString>("newFolder");
    QTest::addColumn<QString>("deleteButton");
    QTest::addColumn<QString>("removeFavorite");
    using S = OvFeaturesActionBarState;
    // "usable", "disabled" (shown, not pressable) or "hidden".
    QTest::newRow("root") << S::FolderView << S::RootView << "usable" << "disabled" << "disabled" << "hidden";
    QTest::newRow("folder") << S::RootView << S::FolderView << "usable" << "usable" << "usable" << "hidden";
    QTest::newRow("element") << S::FolderView << S::ElementView << "usable" << "hidden" << "hidden" << "hidden";
    QTest::newRow("favorites") << S::FolderView << S::FavoritesView << "hidden" << "hidden" << "hidden" << "usable";
    // The root view hides the remove-favourite button and the trash does not bring it back; the
    // next row arrives from the favourites, where it shows.
    QTest::newRow("trash after root") << S::RootView << S::TrashView << "hidden" << "hidden" << "usable" << "hidden";
    // The trash leaves the remove-favourite button as it was.
    QTest::newRow("trash after favorites")
        << S::FavoritesView << S::TrashView << "hidden" << "hidden" << "usable" << "usable";
}

void tst_OvFeaturesActionBar::stateTable()
{
    QFETCH(OvFeaturesActionBarState, before);
    QFETCH(OvFeaturesActionBarState, state);
    // Both allowances are given, so a "disabled" in the table comes from the view alone.
    mBar->allowNewFolderBtn(true);
    mBar->allowDeleteButton(true);
    mBar->setCurrentState(before);
    mBar->setCurrentState(state);
    QCOMPARE(mBar->currentState(), state);
    // Being hidden is asked first, so a button that does not show reads "hidden" whatever
    // isUsable() says of it.
    const auto look = [this](OvActionButton *button) {
        return !mBar->isShown(button) ? QStringLiteral("hidden")
                                      : mBar->isUsable(button) ? QStringLiteral("usable") : QStringLiteral("disabled");
    };
    // QTEST compares with the column of that name in the current row, so the names must match
    // those in stateTable_data().
    QTEST(look(mBar->favoriteButton()), "favorite");
    QTEST(look(mBar->newFolderButton()), "newFolder");
    QTEST(look(mBar->deleteButton()), "deleteButton");
    QTEST(look(mBar->removeFavoriteButton()), "removeFavorite");
    // The search field shows in every view; share and back in none.
    QVERIFY(mBar->searchField()->isVisible());
    const QList<OvActionButton *> buttons = mBar->findChildren<OvActionButton *>();
    // Catches a button added or lost, and keeps the loop below from passing because it found no
    // buttons at all.
    QCOMPARE(buttons.size(), 7);
    for (OvActionButton *button : buttons) {
        // These two are recognised by the text of their action, so the texts here must follow the
        // bar's own.
        const QString text = button->defaultAction()->text();
        if (text == QLatin1String("Share") || text == QLatin1String("Back to folder"))
            QVERIFY2(!mBar->isShown(button), qPrintable(text));
    }
}

void tst_OvFeaturesActionBar::allowanceAndStateBothCount()
{
    // The folder view permits both buttons, which leaves the decision to the allowances.
    mBar->setCurrentState(OvFeaturesActionBarState::FolderView);
    mBar->allowNewFolderBtn(false);
    QVERIFY(!mBar->isUsable(mBar->newFolderButton()));
    mBar->allowNewFolderBtn(true);
    QVERIFY(mBar->isUsable(mBar->newFolderButton()));
    // An empty selection deletes nothing.
    mBar->allowDeleteButton(false);
    QVERIFY(!mBar->isUsable(mBar->deleteButton()));
    mBar->allowDeleteButton(true);
    QVERIFY(mBar->isUsable(mBar->deleteButton()));
    // Both allowances are still given at this point, so it is the view that now forbids the
    // buttons.
    mBar->setCurrentState(OvFeaturesActionBarState::RootView);
    QVERIFY(!mBar->isUsable(mBar->newFolderButton()));
    QVERIFY(!mBar->isUsable(mBar->deleteButton()));
}

void tst_OvFeaturesActionBar::buttonsEmitTheirSignals()
{
    mBar->allowNewFolderBtn(true);
    mBar->allowDeleteButton(true);
    mBar->setCurrentState(OvFeaturesActionBarState::FolderView);
    QSignalSpy search(mBar.get(), &OvFeaturesActionBar::searchElement);
    QSignalSpy folder(mBar.get(), &OvFeaturesActionBar::newFolderToCreate);
    QSignalSpy favorite(mBar.get(), &OvFeaturesActionBar::addElementsToFavorite);
    QSignalSpy trash(mBar.get(), &OvFeaturesActionBar::deleteSelectedElements);
    // Each letter is a search of its own: first "c", then "ca", hence two signals with "ca" as the
    // last.
    QTest::keyClicks(mBar->searchField(), "ca");
    QCOMPARE(search.size(), 2);
    QCOMPARE(search.last().first().toString(), QStringLiteral("ca"));
    // Emptying the field is announced as a search too, for an empty text.
    mBar->clearSearchText();
    QCOMPARE(search.last().first().toString(), QString());
    QTest::mouseClick(mBar->newFolderButton(), Qt::LeftButton);
    QTest::mouseClick(mBar->favoriteButton(), Qt::LeftButton);
    QTest::mouseClick(mBar->deleteButton(), Qt::LeftButton);
    QCOMPARE(folder.size(), 1);
    QCOMPARE(favorite.size(), 1);
    QCOMPARE(trash.size(), 1);
    // The remove button shows in this view, while the three clicked above are hidden in it; so
    // they had to come first.
    mBar->setCurrentState(OvFeaturesActionBarState::FavoritesView);
    QSignalSpy unfavor(mBar.get(), &OvFeaturesActionBar::removeElementsFromFavorite);
    QTest::mouseClick(mBar->removeFavoriteButton(), Qt::LeftButton);
    QCOMPARE(unfavor.size(), 1);
}

void tst_OvFeaturesActionBar::dropTargetsTakeOnlyTheirPayloads()
{
    // Dragging elements selects them: the delete button is pressable.
    mBar->allowDeleteButton(true);
    mBar->setCurrentState(OvFeaturesActionBarState::FolderView);
    const OvFeature picture = element("/root/Pictures/a.png", OvFeatureElementType::Image);
    const OvFeature folder = element("/root/Pictures/holiday", OvFeatureElementType::Folder);
    const OvFeature category = element("/root/Pictures", OvFeatureElementType::Category);
    // Carries URLs as a library payload does, but is a plain QMimeData without any library
    // elements.
    const std::unique_ptr<QMimeData> files(new QMimeData);
    files->setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    const std::unique_ptr<OvFeaturesMimeData> pictures(payload({picture}));
    // In both mixed payloads the picture alone would be taken, so a refusal shows that one
    // unsuitable element is enough to refuse the whole drag.
    const std::unique_ptr<OvFeaturesMimeData> withFolder(payload({picture, folder}));
    const std::unique_ptr<OvFeaturesMimeData> withCategory(payload({picture, category}));

    // Files from outside are not the library's: no button takes them.
    for (QWidget *button : {static_cast<QWidget *>(mBar->deleteButton()), static_cast<QWidget *>(mBar->favoriteButton()),
                            static_cast<QWidget *>(mBar->removeFavoriteButton())})
        QVERIFY(!takesDrag(button, files.get()));
    // Deleting takes pictures and folders but no category; the favourites take the picture but not
    // a drag with a folder in it.
    QVERIFY(takesDrag(mBar->deleteButton(), pictures.get()));
    QVERIFY(takesDrag(mBar->deleteButton(), withFolder.get()));
    QVERIFY(!takesDrag(mBar->deleteButton(), withCategory.get()));
    QVERIFY(takesDrag(mBar->favoriteButton(), pictures.get()));
    QVERIFY(!takesDrag(mBar->favoriteButton(), withFolder.get()));
    // The bar itself is no drop target, only buttons on it are.
    QVERIFY(!mBar->acceptDrops());
    mBar->setCurrentState(OvFeaturesActionBarState::FavoritesView);
    // Asked again in the view that shows this button, as the refusal above came while it was
    // hidden. Unlike adding to the favourites, removing from them accepts folders.
    QVERIFY(takesDrag(mBar->removeFavoriteButton(), withFolder.get()));
    QVERIFY(!takesDrag(mBar->removeFavoriteButton(), files.get()));
}

void tst_OvFeaturesActionBar::dropsHandOverThePayload()
{
    // Stays the test's own: the signals only lend the pointer, and the same one must arrive.
    const std::unique_ptr<OvFeaturesMimeData> data(
        payload({element("/root/Pictures/a.png", OvFeatureElementType::Image)}));
    mBar->allowDeleteButton(true);
    mBar->setCurrentState(OvFeaturesActionBarState::FolderView);
    struct Target
    {
        QWidget *button;
        void (OvFeaturesActionBar::*signal)(const OvFeaturesMimeData *);
        // The action the bar must report back. Each drop offers copy and move alike, so the choice
        // between them is the bar's.
        Qt::DropAction action;
        // Where the button shows.
        OvFeaturesActionBarState state;
    };
    using S = OvFeaturesActionBarState;
    const Target targets[] = {
        {mBar->deleteButton(), &OvFeaturesActionBar::deleteElements, Qt::MoveAction, S::FolderView},
        {mBar->favoriteButton(), &OvFeaturesActionBar::addToFavorite, Qt::CopyAction, S::FolderView},
        {mBar->removeFavoriteButton(), &OvFeaturesActionBar::removeFromFavorite, Qt::MoveAction, S::FavoritesView}};
    for (const Target &target : targets) {
        mBar->setCurrentState(target.state);
        // A list for each round, so that one target's signal cannot be taken for another's.
        QList<const OvFeaturesMimeData *> received;
        const QMetaObject::Connection connection =
            connect(mBar.get(), target.signal, this, [&received](const OvFeaturesMimeData *got) { received << got; });
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        deliver(target.button, &drop);
        // Ends before the checks, which leave the function when they fail: the lambda refers to a
        // list that lives for this round only.
        disconnect(connection);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), target.action);
        QCOMPARE(received, QList<const OvFeaturesMimeData *>{data.get()});
    }
    // Anything else dropped there does nothing.
    mBar->setCurrentState(S::FolderView);
    QMimeData text;
    int deleted = 0;
    // Tied to the text, so the connection ends with this function and the bar cannot reach the
    // counter afterwards.
    connect(mBar.get(), &OvFeaturesActionBar::deleteElements, &text, [&deleted] { ++deleted; });
    text.setText("a.png");
    // Comes without a drag entering first, so the refusal has to happen at the drop itself.
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    deliver(mBar->deleteButton(), &drop);
    QCOMPARE(deleted, 0);
}

void tst_OvFeaturesActionBar::lockDisablesTheWholeBar()
{
    // In this view the favourite button is usable before the lock, so the checks below show the
    // lock at work and then its end.
    mBar->setCurrentState(OvFeaturesActionBarState::FolderView);
    mBar->lockIt();
    QVERIFY(!mBar->searchField()->isEnabled());
    QVERIFY(!mBar->isUsable(mBar->favoriteButton()));
    mBar->unlockIt();
    QVERIFY(mBar->isUsable(mBar->favoriteButton()));
}

void tst_OvFeaturesActionBar::everyShownButtonFits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<OvFeaturesActionBarState>("state");
    // Whether the buttons have their text under the icon at this width, or the icon alone.
    QTest::addColumn<bool>("texts");
    // 246: the bar in the dock at its usual width.
    QTest::newRow("root, narrow") << 246 << OvFeaturesActionBarState::RootView << false;
    QTest::newRow("folder, narrow") << 246 << OvFeaturesActionBarState::FolderView << false;
    QTest::newRow("element, narrow") << 246 << OvFeaturesActionBarState::ElementView << false;
    QTest::newRow("favorites, narrow") << 246 << OvFeaturesActionBarState::FavoritesView << false;
    QTest::newRow("trash, narrow") << 246 << OvFeaturesActionBarState::TrashView << false;
    QTest::newRow("root, wide") << 800 << OvFeaturesActionBarState::RootView << true;
    QTest::newRow("trash, wide") << 800 << OvFeaturesActionBarState::TrashView << true;
}

void tst_OvFeaturesActionBar::everyShownButtonFits()
{
    QFETCH(int, width);
    QFETCH(OvFeaturesActionBarState, state);
    QFETCH(bool, texts);
    mBar->setCurrentState(state);
    mBar->resize(width, 70);
    // The layouts only; the event loop would give the field the focus.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect bar = mBar->rect();
    QVERIFY(bar.contains(mBar->searchField()->geometry()));
    // The buttons must not squeeze the field below 80 pixels, even in the narrow bar.
    QVERIFY2(mBar->searchField()->width() >= 80, qPrintable(QString::number(mBar->searchField()->width())));
    int shown = 0;
    for (OvActionButton *button : mBar->findChildren<OvActionButton *>()) {
        if (!mBar->isShown(button))
            continue;
        ++shown;
        const QString text = button->text();
        // The tool bar hides the buttons it has no room for.
        QVERIFY2(button->isVisible(), qPrintable(text));
        // A button's position is relative to its own parent, so it is translated to the bar's
        // coordinates before the comparison.
        QVERIFY2(bar.contains(QRect(button->mapTo(mBar.get(), QPoint(0, 0)), button->size())), qPrintable(text));
        QCOMPARE(button->toolButtonStyle(), texts ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // With icons alone the tool tip is where the user can still read the text.
        QCOMPARE(button->toolTip(), text);
    }
    // Keeps the test from passing on a bar whose buttons were all skipped as not shown.
    QVERIFY(shown >= 2);
}

QTEST_MAIN(tst_OvFeaturesActionBar)
#include "tst_OvFeaturesActionBar.moc"
