/*
 * Builds the capture dialog and wires it to a controller that does the actual work. The
 * constructor lays out the preview side with the object list, the page view and the name line,
 * then a column of buttons made by addButton. User input leaves through signals connected to the
 * controller's slots, while setUrl and setActionsEnabled are the way in. The buttons show actions
 * owned by the main window's form, so the state of those actions is shared with the rest of that
 * window.
 */
#include "browser/WBTrapWebPageContentWindow.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvLogging.h"
#include "browser/WBWebView.h"
#include "mainwindow/Ui_MainWindow.h"
#include "palettes/OvLineEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used as icon size, minimum and maximum alike, which fixes each button at 140 by 85; the captions
// are capped at the same width.
const QSize buttonSize(140, 85);

QLabel *centredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

WBTrapWebPageContentWindow::WBTrapWebPageContentWindow(QObject *controller, QWidget *parent, Ui_MainWindow *form)
    : QDialog(parent)
    , mController(controller)
{
    setModal(true);
    resize(800, 600);
    setObjectName(QStringLiteral("WBTrapWebPageContentWindow"));
    // The selector names this one object, so the background is not applied to the child widgets.
    setStyleSheet(QStringLiteral("QWidget#WBTrapWebPageContentWindow{background-color: rgb(225, 225, 225);}"));

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(1, 1, 1, 1);
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->setSpacing(0);
    mainLayout->addLayout(horizontalLayout);
    mainLayout->addWidget(centredLabel(tr("Restriction and disclaimer. "), this));
    mainLayout->addWidget(centredLabel(tr("This feature is developed to work on the most common web pages."), this));
    mainLayout->addWidget(
        centredLabel(tr("Please respect copyrights for creating links or trapping content from the web."), this));

    auto *preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("WBWebTrapPreviewWidget"));
    // Only the bottom edge is drawn here; the button column adds its left and bottom edges, which
    // gives one line below both and one between them.
    preview->setStyleSheet(QStringLiteral("QWidget#WBWebTrapPreviewWidget{border: 2px solid #999999; "
                                          "border-left-style: none; border-top-style: none; "
                                          "border-right-style: none}"));
    preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(1, 3, 7, 7);
    previewLayout->setSpacing(1);
    horizontalLayout->addWidget(preview);

    auto *selectRow = new QHBoxLayout;
    selectRow->addWidget(new QLabel(tr("Select content to trap:"), preview));
    mSelectContentComboBox = new QComboBox(preview);
    mSelectContentComboBox->setMaxVisibleItems(15);
    mSelectContentComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selectRow->addWidget(mSelectContentComboBox);
    previewLayout->addLayout(selectRow);

    mWebView = new WBWebView(preview);
    mWebView->setMinimumSize(320, 240);
    mWebView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    previewLayout->addWidget(mWebView);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Application name"), preview));
    mApplicationNameLineEdit = new OvLineEdit(preview);
    nameRow->addWidget(mApplicationNameLineEdit);
    previewLayout->addLayout(nameRow);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("WBWebTrapButtonsLayoutWidget"));
    buttons->setStyleSheet(QStringLiteral("QWidget#WBWebTrapButtonsLayoutWidget{border: 2px solid #999999; "
                                          "border-top-style: none; border-right-style: none}"));
    // addButton takes the parent of its widgets from this layout, so the layout must be set on its
    // widget before the first call.
    mTrapButtonsLayout = new QVBoxLayout(buttons);
    mTrapButtonsLayout->setAlignment(Qt::AlignTop);
    mTrapButtonsLayout->setContentsMargins(7, 3, 7, 3);
    horizontalLayout->addWidget(buttons);

    // The order of these calls is the order from top to bottom and also that of toolButtons().
    addButton(form->actionWebTrapToLibrary, tr("Download to\nlibrary"), SLOT(addItemToLibrary()));
    addButton(form->actionWebTrapToCurrentPage, tr("Download to\ncurrent page"), SLOT(addItemToBoard()));
    addButton(form->actionWebTrapLinkToLibrary, tr("Add link to\nlibrary"), SLOT(addLinkToLibrary()));
    addButton(form->actionWebTrapLinkToPage, tr("Add link to\ncurrent page"), SLOT(addLinkToBoard()));

    // Pictures and embed code captured in this view go where those of a
    // browser tab go.
    if (OvApplicationController *application = OvApplication::applicationController) {
        // The application controller is the context of the connection, so the lambda is no longer
        // called once that object is destroyed.
        connect(mWebView, &WBWebTrapWebView::pixmapCaptured, application,
                [application](const QPixmap &pixmap, bool pageMode) { application->addCapturedPixmap(pixmap, pageMode); });
        connect(mWebView, &WBWebTrapWebView::embedCodeCaptured, application,
                &OvApplicationController::addCapturedEmbedCode);
    }
    // The controller is known only as a QObject, so its slots are found by name at run time:
    // renaming one still compiles and merely logs a warning when connecting. The index is -1 when
    // the list becomes empty.
    connect(mSelectContentComboBox, SIGNAL(currentIndexChanged(int)), mController, SLOT(selectHtmlObject(int)));
    // textChanged also reports names set by code, textEdited only those the user types, so typing
    // reaches both slots.
    connect(mApplicationNameLineEdit, SIGNAL(textChanged(QString)), mController, SLOT(text_Changed(QString)));
    connect(mApplicationNameLineEdit, SIGNAL(textEdited(QString)), mController, SLOT(text_Edited(QString)));
}

void WBTrapWebPageContentWindow::addButton(QAction *action, const QString &caption, const char *slot)
{
    auto *group = new QVBoxLayout;
    group->setAlignment(Qt::AlignVCenter);
    group->setContentsMargins(1, 0, 1, 0);
    group->setSpacing(0);

    auto *button = new QToolButton(mTrapButtonsLayout->parentWidget());
    // The button takes icon, tool tip and enabled state from the action and triggers it when
    // clicked, so no separate click connection is needed.
    button->setDefaultAction(action);
    button->setObjectName(QStringLiteral("WBWebTrapToolButton"));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(buttonSize);
    button->setMinimumSize(buttonSize);
    button->setMaximumSize(buttonSize);
    button->setStyleSheet(QStringLiteral("QToolButton#WBWebTrapToolButton{background-color: rgba(127, 127, 127, 20%)}"));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Capturing stays off until setActionsEnabled(true) is called; this also greys the action
    // wherever else it is shown.
    action->setEnabled(false);
    group->addWidget(button);

    auto *label = new QLabel(caption, button->parentWidget());
    label->setMaximumWidth(buttonSize.width());
    // The captions hold line breaks, which rich text would turn into spaces.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setAlignment(Qt::AlignHCenter);
    group->addWidget(label);

    mTrapButtonsLayout->addLayout(group);
    mToolButtons << button;
    // Connected to the action rather than the button, so triggering it from another place reaches
    // the controller too.
    connect(action, SIGNAL(triggered()), mController, slot);
}

// Loading leaves the buttons as they are; enabling them is a separate call.
void WBTrapWebPageContentWindow::setUrl(const QUrl &url)
{
    qCDebug(lcBrowser) << url.toString();
    mWebView->load(url);
}

void WBTrapWebPageContentWindow::setActionsEnabled(bool enabled)
{
    for (QToolButton *button : qAsConst(mToolButtons))
        button->defaultAction()->setEnabled(enabled);
}
