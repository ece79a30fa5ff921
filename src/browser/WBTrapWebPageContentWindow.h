#pragma once

#include <QDialog>
#include <QList>
#include <QUrl>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class OvLineEdit;
class Ui_MainWindow;
class WBWebView;

// The modal dialog of web content capture: the page in a view of its own,
// the list of its capturable objects, the name the capture gets and four
// buttons (the main window's capture actions) sending the chosen object to
// the library or the current page, downloaded or as a link. The capture
// logic is the controller's, which receives the dialog's signals.
class WBTrapWebPageContentWindow : public QDialog
{
    Q_OBJECT

public:
    // The controller has the slots selectHtmlObject(int), text_Changed(QString),
    // text_Edited(QString), addItemToLibrary(), addItemToBoard(),
    // addLinkToLibrary() and addLinkToBoard(); the form holds the actions
    // the buttons show.
    WBTrapWebPageContentWindow(QObject *controller, QWidget *parent, Ui_MainWindow *form);

    void setUrl(const QUrl &url);
    // Switches the buttons' actions, hence the main window's actions too.
    void setActionsEnabled(bool enabled);

    WBWebView *webView() const { return mWebView; }
    QComboBox *itemsComboBox() const { return mSelectContentComboBox; }
    OvLineEdit *applicationNameLineEdit() const { return mApplicationNameLineEdit; }
    const QList<QToolButton *> &toolButtons() const { return mToolButtons; }

private:
    void addButton(QAction *action, const QString &caption, const char *slot);

    QObject *mController;
    QList<QToolButton *> mToolButtons;
    QVBoxLayout *mTrapButtonsLayout = nullptr;
    QComboBox *mSelectContentComboBox = nullptr;
    WBWebView *mWebView = nullptr;
    OvLineEdit *mApplicationNameLineEdit = nullptr;
};
