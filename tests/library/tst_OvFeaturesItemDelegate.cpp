/*
 * Checks the text that the element list's delegate draws under an icon. displayText() is called
 * directly, first without a view for the suffix rules, then with a view whose grid width limits
 * the caption.
 */
#include "library/OvFeaturesItemDelegate.h"

#include <QListView>
#include <QtTest>

// The captions of the library's element list.
class tst_OvFeaturesItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void captionsLosePackageSuffixes_data();
    void captionsLosePackageSuffixes();
    void longCaptionsAreCutToTheGrid();
};

void tst_OvFeaturesItemDelegate::captionsLosePackageSuffixes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("widget") << "clock.wgt"
                            << "clock";
    QTest::newRow("search") << "find.wgs"
                            << "find";
    QTest::newRow("flash") << "movie.swf"
                           << "movie";
    QTest::newRow("picture") << "cat.png"
                             << "cat.png";
    // The suffix is matched by case, so only the lower case form is removed.
    QTest::newRow("upper case kept") << "CLOCK.WGT"
                                     << "CLOCK.WGT";
}

void tst_OvFeaturesItemDelegate::captionsLosePackageSuffixes()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    const OvFeaturesItemDelegate delegate;
    QCOMPARE(delegate.displayText(name, QLocale()), caption);
}

void tst_OvFeaturesItemDelegate::longCaptionsAreCutToTheGrid()
{
    QListView view;
    view.setGridSize(QSize(60, 60));
    // The view supplies both the font and the grid width, so the delegate needs it to know where
    // to cut.
    const OvFeaturesItemDelegate delegate(nullptr, &view);
    const QString shown = delegate.displayText(QStringLiteral("a very long name of a picture.wgt"), QLocale());
    // The character is an ellipsis, which has to fit within the 60 pixels too. A short name such
    // as ab is returned unchanged.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(view.font()).horizontalAdvance(shown) <= 60);
    QCOMPARE(delegate.displayText(QStringLiteral("ab"), QLocale()), QStringLiteral("ab"));
}

QTEST_MAIN(tst_OvFeaturesItemDelegate)
#include "tst_OvFeaturesItemDelegate.moc"
