/*
 * Checks the context menu of widget items and what happens when one is removed through its
 * delegate. The menu tests create an item from a package on disk, fetch its delegate, build the
 * menu with ensureMenu and look entries up by their text. The removal test puts a widget on a
 * scene and listens to the Qt message log, because the page's onremove hook can report to the test
 * through console.log. The test environment is set up once and shared by the tests.
 */
#include "OvTestEnvironment.h"
#include "OvWidgetTestSupport.h"
#include "scene/OvGraphicsScene.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"
#include "web/OvGraphicsWidgetItemDelegate.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_OvGraphicsWidgetItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mEnvironment = std::make_unique<OvTestEnvironment>(); }
    void cleanupTestCase() { mEnvironment.reset(); }
    void menuEntries_data();
    void menuEntries();
    void frozenIsChecked();
    void removeRunsTheHookFirst();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

namespace {

// The comparison is exact, so the trailing space in "Transform as Tool " matters. A missing entry
// gives null, which menuEntries uses to tell that the tool entry is absent.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The cast gives null if the item carries another kind of delegate.
OvGraphicsWidgetItemDelegate *delegateOf(OvGraphicsWidgetItem *item)
{
    return qobject_cast<OvGraphicsWidgetItemDelegate *>(item->delegate());
}

// Where the remove hook found its widget: still on its page or not.
const OvGraphicsWidgetItem *removedWidget = nullptr;
// Both variables are global because a Qt message handler is a plain function and has no argument
// through which the test could pass its own state.
QStringList removeHookSaw;

// While this handler is installed, other messages are dropped. The item's place is read at the
// moment the hook logs, since after remove returns the order can no longer be seen.
void noteRemoveHook(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("JavaScript> removing")))
        removeHookSaw << (removedWidget->QGraphicsItem::scene() ? QStringLiteral("on the page")
                                                                 : QStringLiteral("gone"));
}

} // namespace

void tst_OvGraphicsWidgetItemDelegate::menuEntries_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<bool>("toolEntry");

    // A widget element that names no roles gets the tool entry as well; naming just "content"
    // takes it away.
    QTest::newRow("content and tool") << "both.wgt" << QByteArray("<widget/>") << true;
    QTest::newRow("content only") << "content.wgt" << QByteArray("<widget ov:roles=\"content\"/>") << false;
    QTest::newRow("tool on Mac only") << "mac.wgt" << QByteArray("<widget ov:roles=\"content tmac\"/>") << false;
    // The description stays empty because the Apple branch of the test writes its own Info.plist.
    QTest::newRow("Apple") << "Dice.wdgt" << QByteArray() << false;
}

void tst_OvGraphicsWidgetItemDelegate::menuEntries()
{
    QFETCH(QString, package);
    QFETCH(QByteArray, description);
    QFETCH(bool, toolEntry);

    QTemporaryDir root;
    const QString folder = root.filePath(package);
    std::unique_ptr<OvGraphicsWidgetItem> item;
    if (package.endsWith(".wdgt")) {
        writePackageFile(folder + "/Info.plist", "<key>MainHTML</key><string>index.html</string>");
        writePackageFile(folder + "/index.html", "<p>x</p>");
        item = std::make_unique<OvGraphicsAppleWidgetItem>(QUrl::fromLocalFile(folder));
    } else {
        writePackageFile(folder + "/config.xml", description);
        writePackageFile(folder + "/index.html", "<p>x</p>");
        item = std::make_unique<OvGraphicsW3CWidgetItem>(QUrl::fromLocalFile(folder));
    }
    OvGraphicsWidgetItemDelegate *delegate = delegateOf(item.get());
    QVERIFY(delegate);
    QMenu *menu = delegate->ensureMenu();
    QAction *frozen = entry(menu, "Frozen");
    QVERIFY(frozen);
    QVERIFY(frozen->isCheckable());
    QVERIFY(!frozen->icon().isNull());
    QCOMPARE(entry(menu, "Transform as Tool ") != nullptr, toolEntry);
}

void tst_OvGraphicsWidgetItemDelegate::frozenIsChecked()
{
    QTemporaryDir root;
    const QString folder = root.filePath("ice.wgt");
    writePackageFile(folder + "/config.xml", "<widget width=\"40\" height=\"30\"/>");
    writePackageFile(folder + "/index.html", "<p>ice</p>");
    OvGraphicsW3CWidgetItem item(QUrl::fromLocalFile(folder));
    OvGraphicsWidgetItemDelegate *delegate = delegateOf(&item);
    QMenu *menu = delegate->ensureMenu();
    QAction *frozen = entry(menu, "Frozen");

    // Triggering a checkable action flips its mark and emits triggered, which is what freezes the
    // item. The snapshot has the 40 by 30 size given in config.xml.
    frozen->trigger();
    QVERIFY(item.isFrozen());
    QCOMPARE(item.snapshot().size(), QSize(40, 30));
    // setChecked changes the mark without emitting triggered, so the item stays frozen while the
    // menu says otherwise. updateMenuActionState must then take the mark from the item again.
    frozen->setChecked(false);
    delegate->updateMenuActionState();
    QVERIFY(frozen->isChecked());
    frozen->trigger();
    QVERIFY(!item.isFrozen());
    delegate->updateMenuActionState();
    QVERIFY(!frozen->isChecked());
}

void tst_OvGraphicsWidgetItemDelegate::removeRunsTheHookFirst()
{
    QTemporaryDir root;
    const QString folder = root.filePath("bye.wgt");
    writePackageFile(folder + "/config.xml", "<widget/>");
    writePackageFile(folder + "/index.html",
                     "<script>var widget = {onremove: function () { console.log('removing'); }};</script>");
    OvGraphicsScene scene(nullptr);
    auto *item = new OvGraphicsW3CWidgetItem(QUrl::fromLocalFile(folder));
    scene.addItem(item, true);
    // The hook is defined by a script in the page, so the widget has to be loaded before it is
    // removed.
    QTRY_VERIFY(item->isLoaded());

    // The handler reads both variables, so they are set before it is installed.
    removedWidget = item;
    removeHookSaw.clear();
    const QtMessageHandler previous = qInstallMessageHandler(noteRemoveHook);
    delegateOf(item)->remove(false);
    // The old handler goes back before the comparisons, because a failing QCOMPARE returns from
    // the function at once and would leave this one installed.
    qInstallMessageHandler(previous);
    // The single entry shows both that the hook ran once and that the item was still on its scene
    // at that time.
    QCOMPARE(removeHookSaw, QStringList{"on the page"});
    QVERIFY(!item->QGraphicsItem::scene());
    // Removed without an undo step, the widget still belongs to its page,
    // which deletes it with itself: deleting it here too would be a second
    // delete.
}

QTEST_MAIN(tst_OvGraphicsWidgetItemDelegate)
#include "tst_OvGraphicsWidgetItemDelegate.moc"
