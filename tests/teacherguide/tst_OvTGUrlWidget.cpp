#include "palettes/OvLineEdit.h"
#include "teacherguide/OvTGDraggableTreeItem.h"
#include "teacherguide/OvTGUrlWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Makes the protected mimeData() callable, so the test can ask for the drag's data without
// performing a drag.
class DraggableTree : public OvTGDraggableTreeItem
{
public:
    using OvTGDraggableTreeItem::mimeData;
    using OvTGDraggableTreeItem::OvTGDraggableTreeItem;
};

} // namespace

class tst_OvTGUrlWidget : public QObject
{
    Q_OBJECT

private slots:
    void addressIsCompletedOnEditing_data();
    void addressIsCompletedOnEditing();
    void loadingDoesNotComplete();
    void dragOfPresentationRowsCarriesTheFirstAddress();
};

void tst_OvTGUrlWidget::addressIsCompletedOnEditing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("no scheme") << "example.org" << "http://example.org";
    QTest::newRow("http") << "http://example.org" << "http://example.org";
    QTest::newRow("https") << "https://example.org" << "https://example.org";
    QTest::newRow("ftp") << "ftp://example.org" << "ftp://example.org";
    QTest::newRow("sftp") << "sftp://x" << "sftp://x";
    QTest::newRow("upper-case scheme") << "HTTP://example.org" << "http://HTTP://example.org";
    QTest::newRow("empty") << QString() << QString();
}

void tst_OvTGUrlWidget::addressIsCompletedOnEditing()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    OvTGUrlWidget link(nullptr);
    // Shown and focused first, so that the keys reach the field as they would from a keyboard.
    link.show();
    link.urlEdit()->setFocus();
    QTest::keyClicks(link.urlEdit(), typed);
    // Return ends the editing, which is when the address is completed. Text set by setText() would
    // not count as edited.
    QTest::keyClick(link.urlEdit(), Qt::Key_Return);
    QCOMPARE(link.urlEdit()->text(), kept);
    link.titleEdit()->setText("Example");
    std::unique_ptr<sTeacherGuideElement> element(link.saveData());
    QCOMPARE(element->name, QString("link"));
    QCOMPARE(element->attributes, (QMap<QString, QString>{{"title", "Example"}, {"url", kept}}));
}

void tst_OvTGUrlWidget::loadingDoesNotComplete()
{
    OvTGUrlWidget link(nullptr);
    link.loadElement({{"title", "T"}, {"url", "example.org"}});
    QCOMPARE(link.urlEdit()->text(), QString("example.org"));
    QCOMPARE(link.titleEdit()->objectName(), QString("OvTGLineEdit"));
    QCOMPARE(link.urlEdit()->placeholderText(), QString("http://"));
    // makeCopy() returns a new widget that the caller owns. The copy must keep the incomplete
    // address too.
    std::unique_ptr<OvTGUrlWidget> copy(link.makeCopy());
    QCOMPARE(copy->titleEdit()->text(), QString("T"));
    QCOMPARE(copy->urlEdit()->text(), QString("example.org"));
    OvTGUrlWidget empty(nullptr);
    // Attributes absent from the map load as empty texts, and are saved as empty values under both
    // keys.
    empty.loadElement({});
    std::unique_ptr<sTeacherGuideElement> element(empty.saveData());
    QCOMPARE(element->attributes, (QMap<QString, QString>{{"title", ""}, {"url", ""}}));
}

void tst_OvTGUrlWidget::dragOfPresentationRowsCarriesTheFirstAddress()
{
    DraggableTree tree;
    auto *first = new QTreeWidgetItem(&tree);
    // The tree finds a row's address under this role, so the number must agree with the one used
    // there.
    first->setData(0, Qt::UserRole + 50, "file:///doc/teacherGuideObjects/a.png");
    auto *second = new QTreeWidgetItem(&tree);
    second->setData(0, Qt::UserRole + 50, "http://example.org/");
    // Two rows go in and one address comes out, that of the first; the second is left behind. The
    // caller owns the returned data.
    std::unique_ptr<QMimeData> data(tree.mimeData({first, second}));
    QCOMPARE(data->urls(), QList<QUrl>{QUrl("file:///doc/teacherGuideObjects/a.png")});
}

QTEST_MAIN(tst_OvTGUrlWidget)
#include "tst_OvTGUrlWidget.moc"
