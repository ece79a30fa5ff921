/*
 * Checks that the action list holds an action at most once, and that the close button can show or
 * change parent only while its action is in that list. The slots go from the bare list, through
 * showing and clicking the button, to lending it to another widget and taking it back. Each slot
 * builds its own widget on the stack, so no state passes between them.
 */
#include "palettes/OvActionableWidget.h"

#include <QPushButton>
#include <QtTest>

// A widget with a close button it can show over itself or over another widget.
class tst_OvActionableWidget : public QObject
{
    Q_OBJECT

private slots:
    void actionsList();
    void closeButtonShowsOnlyWithTheCloseAction();
    void closeButtonMovesOverAnotherWidget();
};

void tst_OvActionableWidget::actionsList()
{
    OvActionableWidget widget(nullptr, "media");
    QCOMPARE(widget.objectName(), QStringLiteral("media"));
    QVERIFY(widget.testAttribute(Qt::WA_StaticContents));
    QVERIFY(widget.actions().isEmpty());
    widget.addAction(OvActionableWidget::CloseAction);
    // The second add of the same action leaves one entry, so the first removal below empties the
    // list and the next one returns false.
    widget.addAction(OvActionableWidget::CloseAction);
    QCOMPARE(widget.actions(), QList<int>{OvActionableWidget::CloseAction});
    QVERIFY(widget.removeAction(OvActionableWidget::CloseAction));
    QVERIFY(!widget.removeAction(OvActionableWidget::CloseAction));
    widget.addAction(OvActionableWidget::CloseAction);
    widget.removeAllActions();
    QVERIFY(widget.actions().isEmpty());
}

void tst_OvActionableWidget::closeButtonShowsOnlyWithTheCloseAction()
{
    OvActionableWidget widget(nullptr, "media");
    widget.resize(200, 100);
    widget.show();
    QPushButton *close = widget.closeButton();
    QCOMPARE(close->geometry(), QRect(0, 0, 32, 16));
    QVERIFY(!close->isVisible());
    // With an empty list this request has no visible effect; the same call after addAction shows
    // the button.
    widget.setActionsVisible(true);
    QVERIFY(!close->isVisible());

    widget.addAction(OvActionableWidget::CloseAction);
    widget.setActionsVisible(true);
    QVERIFY(close->isVisible());
    // QWidget already has a close() without arguments, so the overload must be named to spy on the
    // signal that carries the widget.
    QSignalSpy closed(&widget, qOverload<QWidget *>(&OvActionableWidget::close));
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).value<QWidget *>(), &widget);
    widget.setActionsVisible(false);
    QVERIFY(!close->isVisible());
}

void tst_OvActionableWidget::closeButtonMovesOverAnotherWidget()
{
    OvActionableWidget widget(nullptr, "media");
    auto *container = new QWidget(&widget);
    widget.addAction(OvActionableWidget::CloseAction);
    widget.setActionsVisible(true);
    widget.setActionsParent(container);
    QCOMPARE(widget.closeButton()->parentWidget(), container);
    // The widget is never shown in this test, so isVisible() would be false; isVisibleTo asks
    // whether the button would show once the container does.
    QVERIFY(widget.closeButton()->isVisibleTo(container));
    widget.unsetActionsParent();
    QCOMPARE(widget.closeButton()->parentWidget(), &widget);

    // Without the close action the button stays where it is.
    widget.removeAllActions();
    widget.setActionsParent(container);
    QCOMPARE(widget.closeButton()->parentWidget(), &widget);
}

QTEST_MAIN(tst_OvActionableWidget)
#include "tst_OvActionableWidget.moc"
