/*
 * Checks the startup hints palette, which shows a local page in a web view and writes its check
 * box to a setting, and the play and pause icon of the small video player. initTestCase writes a
 * hints page into the folder that the settings name, and cleanupTestCase removes the folder again.
 * The tests set the setting before they build a palette, since it decides whether there is a web
 * view at all.
 */
#include "palettes/OvStartupHintsPalette.h"
#include "palettes/OvVideoPlayer.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"

#include <QtTest>
#include <QCheckBox>
#include <QToolButton>
#include <QWebFrame>
#include <QWebView>

namespace {
// Icons have no comparison of their own, so they are drawn at one fixed size and compared by their
// pixels.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}
}

// The hints palette of the start and the small video player.
class tst_OvStartupHintsPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offStaysHiddenWithoutAWebView();
    void onShowsThePageAndTheBoxWritesTheSetting();
    void closeButtonHides();
    void playerIconFollowsTheMediaState();
};

void tst_OvStartupHintsPalette::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // The program's hints page, beside the test program.
    const QString folder = OvSettings::applicationStartupHintsDirectory();
    QVERIFY(QDir().mkpath(folder));
    QFile page(folder + "/index.html");
    QVERIFY(page.open(QIODevice::WriteOnly));
    // The file is closed and written out when page goes out of scope, before the first test loads
    // it.
    page.write("<html><body><p>Hint</p></body></html>");
}

void tst_OvStartupHintsPalette::cleanupTestCase()
{
    QDir(OvSettings::applicationStartupHintsDirectory()).removeRecursively();
}

void tst_OvStartupHintsPalette::offStaysHiddenWithoutAWebView()
{
    OvSettings::settings()->appEnableStartupHints->set(false);
    QWidget parent;
    parent.resize(1000, 700);
    parent.show();
    auto *palette = new OvStartupHintsPalette(&parent);
    QVERIFY(!palette->isVisible());
    QVERIFY(!palette->webView());
    // Searches the children as well, in case a view was made that webView() does not tell of.
    QVERIFY(!palette->findChild<QWebView *>());
}

void tst_OvStartupHintsPalette::onShowsThePageAndTheBoxWritesTheSetting()
{
    OvSettings::settings()->appEnableStartupHints->set(true);
    QWidget parent;
    parent.resize(1000, 700);
    auto *palette = new OvStartupHintsPalette(&parent);
    QVERIFY(palette->webView());
    QCOMPARE(palette->size(), QSize(700, 450));
    QCOMPARE(palette->border(), 40);
    // The page loads in the event loop, so the check is repeated until it holds or the time is up.
    QTRY_COMPARE(palette->webView()->url(),
                 QUrl::fromLocalFile(OvSettings::applicationStartupHintsDirectory() + "/index.html"));
    // The page written above has no script, so the object must have been put there by the program.
    QTRY_COMPARE(palette->webView()->page()->mainFrame()->evaluateJavaScript("typeof pelorin").toString(),
                 QStringLiteral("object"));
    parent.show();
    palette->show();
    // Centred across and a fifth down: (1000 - 700) / 2 = 150 and (700 - 450) / 5 = 50.
    QCOMPARE(palette->pos(), QPoint(150, 50));

    QCheckBox *box = palette->showNextTimeBox();
    QCOMPARE(box->text(), QStringLiteral("Visible next time"));
    QVERIFY(box->isChecked());
    box->setChecked(false);
    QCOMPARE(OvSettings::settings()->appEnableStartupHints->get().toBool(), false);
    box->setChecked(true);
    QCOMPARE(OvSettings::settings()->appEnableStartupHints->get().toBool(), true);
}

void tst_OvStartupHintsPalette::closeButtonHides()
{
    OvSettings::settings()->appEnableStartupHints->set(true);
    QWidget parent;
    parent.resize(1000, 700);
    parent.show();
    auto *palette = new OvStartupHintsPalette(&parent);
    palette->show();
    // Both clicks fall into the border of 40, but only the one in the corner may close the
    // palette.
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    QVERIFY(palette->isVisible());
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(!palette->isVisible());
}

void tst_OvStartupHintsPalette::playerIconFollowsTheMediaState()
{
    OvVideoPlayer player;
    QToolButton *button = player.playPauseButton();
    // No icon before the media object said anything.
    QVERIFY(button->icon().isNull());
    // The new state comes first, the old one second. The icon shows what a click will do, so
    // playing gives the pause picture.
    player.mediaStateChanged(Phonon::PlayingState, Phonon::StoppedState);
    QCOMPARE(pictureOf(button->icon()), pictureOf(QIcon(":/images/pause.svg")));
    player.mediaStateChanged(Phonon::PausedState, Phonon::PlayingState);
    QCOMPARE(pictureOf(button->icon()), pictureOf(QIcon(":/images/play.svg")));
    // Were both pictures missing or alike, the two comparisons above would prove nothing.
    QVERIFY(pictureOf(QIcon(":/images/play.svg")) != pictureOf(QIcon(":/images/pause.svg")));
}

QTEST_MAIN(tst_OvStartupHintsPalette)
#include "tst_OvStartupHintsPalette.moc"
