#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWebView>

class QWebElement;
class QWebHitTestResult;

// A web view on which the user picks a page element to capture. While
// capture mode is on, a press on the page does not reach the page: the view
// finds the element under the pointer, classifies it, remembers a selector
// for it and frames it, green when it can be captured, red when not.
class WBWebTrapWebView : public QWebView
{
    Q_OBJECT

public:
    // What the last picked element is.
    enum ContentType { NoContent = 0, PictureContent = 1, EmbedCodeContent = 2, PluginContent = 3, ElementContent = 4 };

    explicit WBWebTrapWebView(QWidget *parent = nullptr);
    ~WBWebTrapWebView() override;

    void setIsTrapping(bool isTrapping);
    bool isTrapping() const { return mIsTrapping; }

    void highlightElementAtPos(const QPoint &pos);
    // The embed snippet an input or text area at the point holds (a text
    // naming both a width and a height), else an empty text.
    QString potentialEmbedCodeAtPos(const QPoint &pos);
    void trapElementAtPos(const QPoint &pos);
    void trapElementAtPos(const QWebHitTestResult &hit);
    bool isOutsideScrollBars(const QPoint &pos) const;

    int currentContentType() const { return mCurrentContentType; }
    // The selector of the last picked element of kind ElementContent.
    QString currentContent() const { return mCurrentContent; }
    QRect highlightRect() const { return mWebElementRect; }

    // The selector of an element: tag and id when that finds it first in its
    // document, else the path of tag steps from below the root element.
    static QString selectorOf(const QWebElement &element);

signals:
    void pixmapCaptured(const QPixmap &pixmap, bool pageMode);
    void objectCaptured(const QUrl &url, const QString &type, int width, int height);
    void embedCodeCaptured(const QString &embedCode);
    void webElementCaptured(const QUrl &url, const QString &selector);

public slots:
    void viewLoadFinished(bool ok);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The text of a script run in the current frame for the element at the point.
    QString elementScript(const QString &script, const QPoint &pos) const;
    void trapPlugin(const QPoint &pos, const QRect &bounds);

    QRect mWebElementRect;
    QRect mHighlightRect;
    QString mCurrentContent;
    int mCurrentContentType = NoContent;
    bool mIsTrapping = false;
    bool mPassThrough = false;
};
