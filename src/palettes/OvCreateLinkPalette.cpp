/*
 * Walks the user from a choice of three link kinds to a finished action. All four pages are built
 * once in the constructor and stacked in the order of the Page enum, so a Page value doubles as
 * the stack index. Each input change ends in updateOkButtons, which recomputes the state of all
 * three "Ok" buttons together. An "Ok" slot checks its input again, emits a new action and hides
 * the palette. Hiding resets nothing: the page shown and the entries are still there at the next
 * show.
 */
#include "palettes/OvCreateLinkPalette.h"

#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvCreateLinkLabel.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "palettes/OvLineEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int paletteWidth = 433;
// The choice and web pages use the short height, the audio and page-link pages the tall one.
const int shortHeight = 180;
const int tallHeight = 327;

} // namespace

OvCreateLinkPalette::OvCreateLinkPalette(QWidget *parent)
    : OvFloatingPalette(Qt::TopRightCorner, parent)
    , mMainLayout(new QVBoxLayout(this))
    , mStackedWidget(new QStackedWidget(this))
    , mCloseButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("OvCreateLinkPalette"));
    mMainLayout->setContentsMargins(10, 10, 10, 10);

    mStackedWidget->setObjectName(QStringLiteral("OvCreateLinkPaletteStackedWidget"));
    mStackedWidget->setStyleSheet(QStringLiteral(
        "QWidget#OvCreateLinkPaletteStackedWidget{background-color:#eeeeee; border-width: 2px; border-style: solid; "
        "border-radius: 10px; border-color:#999999;}"));
    mMainLayout->addWidget(mStackedWidget);

    // Over the palette's corner, outside the layout.
    mCloseButton->setIcon(QIcon(QStringLiteral(":images/close.svg")));
    mCloseButton->setIconSize(QSize(26, 26));
    mCloseButton->setGeometry(0, 0, 26, 26);
    mCloseButton->setStyleSheet(QStringLiteral("border: none"));
    mCloseButton->setVisible(true);
    connect(mCloseButton, &QPushButton::clicked, this, &OvCreateLinkPalette::closeThisWindow);

    // The order of these calls must match the Page enum, because showPage uses its values as stack
    // indexes. updateOkButtons reads widgets from the audio, page-link and web pages, so it can
    // run only after all of them exist.
    createChoicePage();
    createAudioPage();
    createLinkToPagePage();
    createLinkToWebPage();
    updateOkButtons();
    showPage(ChoicePage, shortHeight);
    hide();
}

int OvCreateLinkPalette::currentPage() const
{
    return mStackedWidget->currentIndex();
}

// The button starts without a parent; adding it to the row of the choice page gives it one.
QToolButton *OvCreateLinkPalette::createButton(const QString &icon, const QString &text)
{
    auto *button = new QToolButton;
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(100, 100));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A transparent background needs the border gone as well: with the
    // style's own border left, the button is filled black under its text.
    button->setStyleSheet(QStringLiteral("background-color:transparent; border : none;"));
    return button;
}

void OvCreateLinkPalette::createChoicePage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    QToolButton *audio = createButton(QStringLiteral(":images/createLinkPalette/PlayAudio.svg"), tr("Play an audio file"));
    connect(audio, &QToolButton::clicked, this, &OvCreateLinkPalette::onPlayAudioClicked);
    row->addWidget(audio);
    QToolButton *linkPage = createButton(QStringLiteral(":images/createLinkPalette/LinkPage.svg"), tr("Add Link to Page"));
    connect(linkPage, &QToolButton::clicked, this, &OvCreateLinkPalette::onAddLinkToPageClicked);
    row->addWidget(linkPage);
    QToolButton *linkWeb =
        createButton(QStringLiteral(":images/createLinkPalette/LinkWeb.svg"), tr("Add Link to a Web page"));
    connect(linkWeb, &QToolButton::clicked, this, &OvCreateLinkPalette::onAddLinkToWebClicked);
    row->addWidget(linkWeb);
    mStackedWidget->addWidget(page);
}

// Builds the part the three kinds share and hands back the layout and the "Ok" button through the
// pointers. The button is in no layout yet: the caller adds its own controls first and then calls
// addOkRow, which keeps "Ok" at the bottom.
QWidget *OvCreateLinkPalette::createPage(QVBoxLayout **layout, QPushButton **okButton)
{
    auto *page = new QWidget;
    *layout = new QVBoxLayout(page);

    auto *top = new QHBoxLayout;
    auto *back = new QPushButton(QIcon(QStringLiteral(":images/toolbar/undoOn.png")), QString());
    back->setStyleSheet(QStringLiteral("background: #7F7F7F"));
    connect(back, &QPushButton::clicked, this, &OvCreateLinkPalette::onBackButtonClicked);
    top->addWidget(back);
    top->addStretch();
    (*layout)->addLayout(top);

    *okButton = new QPushButton(tr("Ok"));
    return page;
}

// "Ok" ends the page: added after the page's own controls.
static void addOkRow(QVBoxLayout *layout, QPushButton *okButton)
{
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(okButton);
    layout->addLayout(bottom);
}

void OvCreateLinkPalette::createAudioPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = createPage(&layout, &mAudioOk);
    mAudioLabel = new OvCreateLinkLabel(tr("Drag and drop the audio file from the library in this box"));
    connect(mAudioLabel, &OvCreateLinkLabel::droppedFile, this, &OvCreateLinkPalette::onDroppedAudioFile);
    layout->addWidget(mAudioLabel);
    addOkRow(layout, mAudioOk);
    connect(mAudioOk, &QPushButton::clicked, this, &OvCreateLinkPalette::onOkAudioClicked);
    mStackedWidget->addWidget(page);
}

// The choices are worked out from the active scene and the page count at the time the palette is
// constructed.
void OvCreateLinkPalette::createLinkToPagePage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = createPage(&layout, &mPageOk);

    const OvBoardServices *board = OvBoardServices::instance();
    const int current = board->activeSceneIndex();
    const OvDocumentProxy *document = board->selectedDocument();
    // Without a document this is -1, which disables "Next Page" and leaves the number list empty.
    // With 5 pages it is 4, so "Next Page" is enabled on index 3 and disabled on index 4.
    const int last = (document ? document->pageCount() : 0) - 1;

    mPageChoice = new QButtonGroup(this);
    // Exclusive, so the check boxes act like radio buttons. Each id is the action kind itself,
    // which onOkLinkToPageClicked reads back with checkedId().
    mPageChoice->setExclusive(true);
    const auto choice = [&](const QString &text, int kind) {
        auto *box = new QCheckBox(text);
        mPageChoice->addButton(box, kind);
        return box;
    };
    QCheckBox *next = choice(tr("Next Page"), OvGraphicsItemMoveToPageAction::NextPage);
    next->setDisabled(current >= last);
    layout->addWidget(next);
    QCheckBox *previous = choice(tr("Previous Page"), OvGraphicsItemMoveToPageAction::PreviousPage);
    previous->setDisabled(current == 0);
    layout->addWidget(previous);
    layout->addWidget(choice(tr("Title Page"), OvGraphicsItemMoveToPageAction::FirstPage));
    layout->addWidget(choice(tr("Last Page"), OvGraphicsItemMoveToPageAction::LastPage));

    auto *numberRow = new QHBoxLayout;
    QCheckBox *number = choice(tr("Page Number"), OvGraphicsItemMoveToPageAction::PageIndex);
    mPageNumber = new QComboBox;
    // The current page is left out as a target: with 3 pages and index 1 active, the list offers 0
    // and 2.
    for (int index = 0; index <= last; ++index) {
        if (index != current)
            mPageNumber->addItem(QStringLiteral("%1").arg(index));
    }
    // A document with a single page has no other page to name, so the choice cannot be ticked.
    number->setDisabled(mPageNumber->count() == 0);
    mPageNumber->setEnabled(false);
    connect(number, &QCheckBox::clicked, this, &OvCreateLinkPalette::onPageNumberCheckBoxClicked);
    numberRow->addWidget(number);
    numberRow->addWidget(mPageNumber);
    layout->addLayout(numberRow);

    // idClicked comes after the group has changed its checked button, so updateOkButtons already
    // sees the new choice.
    connect(mPageChoice, &QButtonGroup::idClicked, this,
            &OvCreateLinkPalette::updateOkButtons);
    addOkRow(layout, mPageOk);
    connect(mPageOk, &QPushButton::clicked, this, &OvCreateLinkPalette::onOkLinkToPageClicked);
    mStackedWidget->addWidget(page);
}

void OvCreateLinkPalette::createLinkToWebPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = createPage(&layout, &mWebOk);
    mWebAddress = new OvLineEdit;
    mWebAddress->setPlaceholderText(tr("Insert url text here"));
    mWebAddress->setAcceptDrops(true);
    connect(mWebAddress, &QLineEdit::textChanged, this, &OvCreateLinkPalette::updateOkButtons);
    layout->addWidget(mWebAddress);
    addOkRow(layout, mWebOk);
    connect(mWebOk, &QPushButton::clicked, this, &OvCreateLinkPalette::onOkLinkToWebClicked);
    mStackedWidget->addWidget(page);
}

// Recomputes all three buttons from the current input, whichever page changed. The audio test
// looks at the disk, the page test relies on checkedId() being -1 while nothing is ticked, and an
// address of blanks alone counts as empty.
void OvCreateLinkPalette::updateOkButtons()
{
    mAudioOk->setEnabled(OvCreateLinkLabel::isAudioFile(mAudioFilePath));
    mPageOk->setEnabled(mPageChoice->checkedId() != -1);
    mWebOk->setEnabled(!mWebAddress->text().trimmed().isEmpty());
}

void OvCreateLinkPalette::showPage(Page page, int height)
{
    // Only the page shown asks for room, so that the palette can shrink to it.
    for (int index = 0; index < mStackedWidget->count(); ++index) {
        // QStackedWidget sizes itself for its largest page but leaves out those with an Ignored
        // policy. Otherwise the 200 pixel minimum height of the drop label would also count for
        // the pages shown at a height of 180.
        const QSizePolicy::Policy policy = index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        mStackedWidget->widget(index)->setSizePolicy(policy, policy);
    }
    mStackedWidget->setCurrentIndex(page);
    resize(paletteWidth, height);
}

void OvCreateLinkPalette::onBackButtonClicked()
{
    showPage(ChoicePage, shortHeight);
}

void OvCreateLinkPalette::onPlayAudioClicked()
{
    showPage(AudioPage, tallHeight);
}

void OvCreateLinkPalette::onAddLinkToPageClicked()
{
    showPage(LinkToPagePage, tallHeight);
}

void OvCreateLinkPalette::onAddLinkToWebClicked()
{
    showPage(LinkToWebPage, shortHeight);
}

void OvCreateLinkPalette::onDroppedAudioFile(QString &path)
{
    // Kept even when it is no audio file, so a bad drop after a good one disables "Ok" instead of
    // leaving the earlier file in force.
    mAudioFilePath = path;
    updateOkButtons();
}

void OvCreateLinkPalette::onPageNumberCheckBoxClicked(bool checked)
{
    mPageNumber->setEnabled(checked);
}

void OvCreateLinkPalette::onOkAudioClicked()
{
    // Tested again because the file may have been moved or deleted since the drop enabled the
    // button.
    if (!OvCreateLinkLabel::isAudioFile(mAudioFilePath))
        return;
    // The sound is copied into the document at once.
    emit definedAction(new OvGraphicsItemPlayAudioAction(mAudioFilePath, true));
    closeThisWindow();
}

void OvCreateLinkPalette::onOkLinkToPageClicked()
{
    const int kind = mPageChoice->checkedId();
    if (kind == -1)
        return;
    // Only the page-number kind carries a target: with "2" selected the action gets 2, while the
    // other kinds pass 0. The list holds plain numbers, so toInt() can read its text directly.
    const int page = kind == OvGraphicsItemMoveToPageAction::PageIndex ? mPageNumber->currentText().toInt() : 0;
    emit definedAction(new OvGraphicsItemMoveToPageAction(kind, page));
    closeThisWindow();
}

void OvCreateLinkPalette::onOkLinkToWebClicked()
{
    // Trimmed as in updateOkButtons, so the button and this check agree on what is empty, and the
    // action gets the address without outer blanks.
    const QString address = mWebAddress->text().trimmed();
    if (address.isEmpty())
        return;
    emit definedAction(new OvGraphicsItemLinkToWebPageAction(address));
    closeThisWindow();
}

void OvCreateLinkPalette::closeThisWindow()
{
    hide();
}

// Only the first show places the palette, since the parent's size matters and may not be final at
// construction. The size is adjusted before the move because the position depends on it: half of
// the free width and a fifth of the free height. A palette of 400 by 200 in a parent of 1400 by
// 1200 lands at x 500, y 200.
void OvCreateLinkPalette::showEvent(QShowEvent *event)
{
    OvFloatingPalette::showEvent(event);
    if (!mFirstShow)
        return;
    adjustSizeAndPosition(true, true);
    if (const QWidget *parent = parentWidget())
        move((parent->width() - width()) / 2, (parent->height() - height()) / 5);
    // Placed once: later shows keep the place, wherever the user moved it.
    setCustomPosition(true);
    mFirstShow = false;
}
