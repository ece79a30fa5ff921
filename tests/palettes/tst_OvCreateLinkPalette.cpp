/*
 * Takes the palette through its pages as a user would: a kind is chosen, a page, an address or a
 * sound is named, "Ok" is pressed and the action comes out of definedAction. The helpers find the
 * widgets by their visible text, and takeAction() passes the action to a unique_ptr in the test.
 * init() puts a document in a temporary folder and lends it to the environment's board, where the
 * tests set the page count and the shown page before they build a palette. cleanup() takes the
 * document back before deleting it.
 */
#include "OvTestEnvironment.h"

#include "documents/OvDocumentProxy.h"
#include "palettes/OvCreateLinkLabel.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "palettes/OvLineEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Lets a QVariant carry the action pointer, which is how the spy stores it and takeAction() reads
// it back. initTestCase() also registers the type at run time, before the first spy is made.
Q_DECLARE_METATYPE(OvGraphicsItemAction *)

// The palette that defines an item action: the page choices of the shown
// page, "Ok" only when the page names what the action needs, and the action
// handed over.
class tst_OvCreateLinkPalette : public QObject
{
    Q_OBJECT

private:
    // Returns null when no box has this text. The callers use the result unchecked, so the text
    // has to match a label of the palette exactly.
    QCheckBox *choice(OvCreateLinkPalette &palette, const QString &text) const
    {
        const QList<QCheckBox *> boxes = palette.findChildren<QCheckBox *>();
        for (QCheckBox *box : boxes) {
            if (box->text() == text)
                return box;
        }
        return nullptr;
    }
    // Searches one page of the stack, since several pages have an "Ok" of their own and a search
    // of the whole palette could return the wrong one. The enum values of the palette serve as the
    // stack's indexes.
    QPushButton *okOf(OvCreateLinkPalette &palette, int page) const
    {
        QWidget *widget = palette.findChild<QStackedWidget *>()->widget(page);
        const QList<QPushButton *> buttons = widget->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->text() == "Ok")
                return button;
        }
        return nullptr;
    }
    // The action the palette hands over, taken over by the test.
    OvGraphicsItemAction *takeAction(QSignalSpy &spy) const
    {
        // Removes the emission from the spy and returns null if there was none. The caller has to
        // own the result.
        return spy.isEmpty() ? nullptr : spy.takeFirst().at(0).value<OvGraphicsItemAction *>();
    }
    // Sends the enter event before the drop, in the order of a real drag. The events don't take
    // over the data, so it stays the caller's and has to live through both calls.
    static void drop(OvCreateLinkLabel *label, QMimeData *data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &dropped);
    }

    // Members are destroyed in reverse order: the document goes before the folder that holds its
    // files, and the environment goes last.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<QTemporaryDir> mFolder;
    std::unique_ptr<OvDocumentProxy> mDocument;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<OvGraphicsItemAction *>();
        mEnvironment.reset(new OvTestEnvironment);
    }

    void init()
    {
        mEnvironment->reset();
        mFolder.reset(new QTemporaryDir);
        QVERIFY(mFolder->isValid());
        mDocument.reset(new OvDocumentProxy(mFolder->filePath("doc")));
        QVERIFY(QDir().mkpath(mDocument->persistencePath()));
        // The board gets a plain pointer and mDocument stays the owner.
        mEnvironment->board.document = mDocument.get();
    }

    void cleanup()
    {
        // Cleared before the document is deleted, so that the board never points to a dead one.
        mEnvironment->board.document = nullptr;
        mDocument.reset();
    }

    void startsOnTheChoice()
    {
        OvCreateLinkPalette palette;
        QVERIFY(palette.isHidden());
        QCOMPARE(palette.objectName(), QString("OvCreateLinkPalette"));
        QCOMPARE(palette.currentPage(), int(OvCreateLinkPalette::ChoicePage));
        QStringList texts;
        const QList<QToolButton *> kinds =
            palette.findChild<QStackedWidget *>()->widget(0)->findChildren<QToolButton *>();
        for (const QToolButton *kind : kinds)
            texts << kind->text();
        QCOMPARE(texts, QStringList({"Play an audio file", "Add Link to Page", "Add Link to a Web page"}));
        // The comparison above has fixed the order of the texts, so index 1 is surely "Add Link to
        // Page".
        kinds.at(1)->click();
        QCOMPARE(palette.currentPage(), int(OvCreateLinkPalette::LinkToPagePage));
        // The size follows the page: 327 high for the page choices, and 180 again after going
        // back.
        QCOMPARE(palette.size(), QSize(433, 327));
        palette.onBackButtonClicked();
        QCOMPARE(palette.currentPage(), int(OvCreateLinkPalette::ChoicePage));
        QCOMPARE(palette.size(), QSize(433, 180));
        // The kinds show on the palette's own grey, their texts readable:
        // hardly a dark pixel outside their icons' pictures.
        palette.show();
        for (QToolButton *kind : kinds) {
            const QImage shot = kind->grab().toImage();
            int dark = 0;
            for (int y = 0; y < shot.height(); ++y) {
                // The condition covers both tests: a pixel counts as 1 when it is more than half
                // opaque and its grey is below 60.
                for (int x = 0; x < shot.width(); ++x)
                    dark += qAlpha(shot.pixel(x, y)) > 128 && qGray(shot.pixel(x, y)) < 60 ? 1 : 0;
            }
            // The limit is a quarter of the area: a button of 100 by 80 has 8000 pixels and fails
            // from 2000 dark ones on.
            QVERIFY2(dark < shot.width() * shot.height() / 4, qPrintable(kind->text() + " is filled dark"));
        }
    }

    // The list offers zero-based page indexes without the shown page: on index 2 of five pages it
    // holds 0, 1, 3 and 4. With a single page it is empty, and "Page Number" can't be chosen.
    void pageChoices_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("first of five") << 5 << 0 << true << false << true << QStringList{"1", "2", "3", "4"};
        QTest::newRow("middle of five") << 5 << 2 << true << true << true << QStringList{"0", "1", "3", "4"};
        QTest::newRow("last of five") << 5 << 4 << false << true << true << QStringList{"0", "1", "2", "3"};
        QTest::newRow("one page") << 1 << 0 << false << false << false << QStringList();
    }
    void pageChoices()
    {
        QFETCH(int, pages);
        QFETCH(int, shown);
        QFETCH(bool, next);
        QFETCH(bool, previous);
        QFETCH(bool, number);
        QFETCH(QStringList, indexes);
        // Both values are set before the palette is built. It is never shown in this test, so its
        // choices have to be right without a show.
        mDocument->setPageCount(pages);
        mEnvironment->board.sceneIndex = shown;
        OvCreateLinkPalette palette;
        QCOMPARE(choice(palette, "Next Page")->isEnabled(), next);
        QCOMPARE(choice(palette, "Previous Page")->isEnabled(), previous);
        QVERIFY(choice(palette, "Title Page")->isEnabled());
        QVERIFY(choice(palette, "Last Page")->isEnabled());
        QCOMPARE(choice(palette, "Page Number")->isEnabled(), number);
        auto *box = palette.findChild<QComboBox *>();
        QStringList listed;
        for (int i = 0; i < box->count(); ++i)
            listed << box->itemText(i);
        QCOMPARE(listed, indexes);
        // The list stays disabled until "Page Number" is ticked, even when it has entries.
        QVERIFY(!box->isEnabled());
    }

    void linkToPage_data()
    {
        QTest::addColumn<QString>("checked");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::newRow("next") << "Next Page" << int(OvGraphicsItemMoveToPageAction::NextPage) << 0;
        QTest::newRow("previous") << "Previous Page" << int(OvGraphicsItemMoveToPageAction::PreviousPage) << 0;
        QTest::newRow("title") << "Title Page" << int(OvGraphicsItemMoveToPageAction::FirstPage) << 0;
        QTest::newRow("last") << "Last Page" << int(OvGraphicsItemMoveToPageAction::LastPage) << 0;
        QTest::newRow("number 3") << "Page Number" << int(OvGraphicsItemMoveToPageAction::PageIndex) << 3;
    }
    void linkToPage()
    {
        QFETCH(QString, checked);
        QFETCH(int, kind);
        QFETCH(int, page);
        mDocument->setPageCount(5);
        // The second of five pages has a neighbour on both sides. On the first page "Previous
        // Page" would be disabled, and the click on it below would do nothing.
        mEnvironment->board.sceneIndex = 1;
        OvCreateLinkPalette palette;
        palette.show();
        QSignalSpy defined(&palette, &OvCreateLinkPalette::definedAction);
        palette.onAddLinkToPageClicked();
        QPushButton *ok = okOf(palette, OvCreateLinkPalette::LinkToPagePage);
        // Nothing chosen, nothing to make.
        QVERIFY(!ok->isEnabled());
        // A disabled button ignores clicks, so the slot is called directly to show that it refuses
        // by itself.
        palette.onOkLinkToPageClicked();
        QVERIFY(defined.isEmpty());

        choice(palette, checked)->click();
        QVERIFY(ok->isEnabled());
        auto *box = palette.findChild<QComboBox *>();
        QCOMPARE(box->isEnabled(), checked == "Page Number");
        // With page 1 shown the list is 0, 2, 3, 4, so the entry "3" stands at position 2. The 3
        // expected in the saved action proves that the entry's text counts and not its position.
        if (checked == "Page Number")
            box->setCurrentText("3");
        ok->click();
        std::unique_ptr<OvGraphicsItemAction> action(takeAction(defined));
        QVERIFY(action);
        // Without a parent the action doesn't die with the palette, and whoever receives the
        // signal owns it.
        QCOMPARE(action->parent(), nullptr);
        // The saved form is a type, here "1", then the kind of move and the page, which is 0 for
        // the kinds that need no number.
        QCOMPARE(action->save(), QStringList({"1", QString::number(kind), QString::number(page)}));
        QVERIFY(palette.isHidden());
    }

    void linkToWebPage()
    {
        OvCreateLinkPalette palette;
        palette.show();
        QSignalSpy defined(&palette, &OvCreateLinkPalette::definedAction);
        palette.onAddLinkToWebClicked();
        QCOMPARE(palette.size(), QSize(433, 180));
        auto *address = palette.findChild<OvLineEdit *>();
        QCOMPARE(address->placeholderText(), QString("Insert url text here"));
        QPushButton *ok = okOf(palette, OvCreateLinkPalette::LinkToWebPage);
        QVERIFY(!ok->isEnabled());
        // Blanks alone don't count as an address.
        address->setText("   ");
        QVERIFY(!ok->isEnabled());
        address->setText("www.example.org");
        QVERIFY(ok->isEnabled());
        ok->click();
        std::unique_ptr<OvGraphicsItemAction> action(takeAction(defined));
        QVERIFY(action);
        QCOMPARE(action->save(), QStringList({"2", "http://www.example.org"}));
        QVERIFY(palette.isHidden());
    }

    // What a drop names, and whether it is a sound "Ok" takes.
    void droppedSound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("accepted");
        // An accepted sound is shown by its file name without folder and suffix: library/clap.mp3
        // becomes "clap".
        QTest::newRow("file URL") << "url" << "clap" << true;
        QTest::newRow("plain path") << "path" << "clap" << true;
        QTest::newRow("file: text") << "file text" << "clap" << true;
        QTest::newRow("picture file") << "picture file" << "Dropped file isn't reconized to be an audio file" << false;
        QTest::newRow("picture data") << "image" << "Dropped file isn't reconized to be an audio file" << false;
        // The suffix is that of a sound, but the file doesn't exist, and that alone is enough to
        // refuse it.
        QTest::newRow("missing sound") << "missing" << "Dropped file isn't reconized to be an audio file" << false;
    }
    void droppedSound()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(bool, accepted);
        const QString sound = mFolder->filePath("library/clap.mp3");
        const QString picture = mFolder->filePath("library/photo.png");
        QVERIFY(QDir().mkpath(mFolder->filePath("library")));
        // Both files get the same four bytes, so what tells the sound from the picture is the name
        // and not the content.
        for (const QString &path : {sound, picture}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("data");
        }
        auto *data = new QMimeData;
        if (kind == "url")
            data->setUrls({QUrl::fromLocalFile(sound)});
        else if (kind == "path")
            data->setText(sound);
        else if (kind == "file text")
            data->setText(QUrl::fromLocalFile(sound).toString());
        else if (kind == "picture file")
            data->setUrls({QUrl::fromLocalFile(picture)});
        else if (kind == "image")
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        else
            data->setUrls({QUrl::fromLocalFile(mFolder->filePath("library/gone.mp3"))});
        // Declared before the palette and so destroyed after it: the dropped data outlives the
        // label that received it.
        std::unique_ptr<QMimeData> owner(data);

        OvCreateLinkPalette palette;
        palette.show();
        QSignalSpy defined(&palette, &OvCreateLinkPalette::definedAction);
        palette.onPlayAudioClicked();
        auto *drop = palette.findChild<OvCreateLinkLabel *>();
        QCOMPARE(drop->text(), QString("Drag and drop the audio file from the library in this box"));
        // The local variable hides the static method of the same name, hence the qualified call.
        tst_OvCreateLinkPalette::drop(drop, data);
        QCOMPARE(drop->text(), label);
        QPushButton *ok = okOf(palette, OvCreateLinkPalette::AudioPage);
        QCOMPARE(ok->isEnabled(), accepted);
        // Called directly so that the refused rows reach the slot too, although their button is
        // disabled. No action may come out of it then.
        palette.onOkAudioClicked();
        std::unique_ptr<OvGraphicsItemAction> action(takeAction(defined));
        QCOMPARE(action != nullptr, accepted);
        if (!action)
            return;
        // The sound is copied into the document at once.
        auto *copy = qobject_cast<OvGraphicsItemPlayAudioAction *>(action.get());
        QVERIFY(copy);
        // Only the start of the path is compared: the copy lies in the document's "audios" folder
        // under a name that opens with a brace, not under the name of the dropped file.
        QVERIFY(copy->fullPath().startsWith(mDocument->persistencePath() + "/audios/{"));
        QVERIFY(QFileInfo(copy->fullPath()).isFile());
    }

    // Centred, a fifth from the top, on the first show only.
    void placedOnItsFirstShow()
    {
        QWidget board;
        board.resize(1000, 800);
        // The board is the parent and deletes the palette at the end of the test. It also makes
        // pos() relative to the board.
        auto *palette = new OvCreateLinkPalette(&board);
        board.show();
        palette->show();
        // For a palette of 433 by 180 this is x = 567 / 2 = 283, cut to a whole number, and y =
        // 620 / 5 = 124.
        QCOMPARE(palette->pos(), QPoint((1000 - palette->width()) / 2, (800 - palette->height()) / 5));
        palette->hide();
        // Stands for a user dragging the palette elsewhere. A second placement on show would undo
        // the move, and the last comparison would fail.
        palette->move(30, 40);
        palette->show();
        QCOMPARE(palette->pos(), QPoint(30, 40));
    }
};

QTEST_MAIN(tst_OvCreateLinkPalette)
#include "tst_OvCreateLinkPalette.moc"
