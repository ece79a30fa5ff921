#pragma once

#include "browser/WBTrapWebPageContentWindow.h"
#include "web/OvWebKitUtils.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

class QWebFrame;
class QWidget;
class OvHttpGet;
class Ui_MainWindow;

// Drives the capture window of a browser window: lists the capturable
// objects of the browser's current page (the whole page, audio and video,
// frames, links, players and the videos the video site's oEmbed service
// knows), previews the chosen one and sends it under the name the user
// gives to the library or the current page, downloaded or as a link.
class OvTrapWebPageContentController : public QObject
{
    Q_OBJECT

public:
    // The parent (the browser window) is the window's parent; form holds
    // the capture actions, the main window's when none is given.
    explicit OvTrapWebPageContentController(QObject *parent, Ui_MainWindow *form = nullptr);

    void showTrapWindow();
    void hideTrapWindow();

    // Made on the first showing; null before.
    WBTrapWebPageContentWindow *trapWindow() const { return mWindow; }
    const QList<OvWebKitUtils::HtmlObject> &objects() const { return mObjects; }

    // The HTML that shows the content (an element or embed code) centred
    // on grey.
    static QString previewPage(const QString &content);
    // The oEmbed request about an object's address, and that address again
    // from the request.
    static QUrl oEmbedRequestUrl(const QString &source);
    static QString sourceOfOEmbedRequest(const QUrl &request);

public slots:
    void updateTrapContentFromPage(QWebFrame *frame);
    void text_Changed(const QString &text);
    void text_Edited(const QString &text);
    void addItemToLibrary();
    void addItemToBoard();
    void addLinkToLibrary();
    void addLinkToBoard();
    void selectHtmlObject(int index);
    void oEmbedRequestFinished(bool success, QUrl url, QString contentType, QByteArray data, QPointF pos, QSize size,
                               bool isBackground);

private:
    void fillDialog(const QList<OvWebKitUtils::HtmlObject> &objects);
    void preview(const OvWebKitUtils::HtmlObject &object);
    void setDownloadActionsEnabled(bool enabled);
    // The object of the list's current entry; false when there is none, or
    // when the dialog is not the one shown (the main window's actions reach
    // every browser window's controller).
    bool currentObject(OvWebKitUtils::HtmlObject &object) const;
    void addItem(int destination);
    void addLink(bool toLibrary);

    QWidget *mParentWidget;
    Ui_MainWindow *mForm;
    QPointer<QWebFrame> mCurrentFrame;
    QList<OvWebKitUtils::HtmlObject> mObjects;
    // List entry to index in mObjects; entry 0 and missing entries stand
    // for the whole page.
    QMap<int, int> mEntryObjects;
    QPointer<WBTrapWebPageContentWindow> mWindow;
    // The oEmbed questions about the page listed; a new list drops them.
    QList<QPointer<OvHttpGet>> mOEmbedRequests;
};
