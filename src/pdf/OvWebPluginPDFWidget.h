#pragma once

#include "web/OvWebPluginWidget.h"

#include <memory>

class QAction;
class QToolButton;
class XPDFRenderer;

// A PDF document shown one page at a time inside a browser page: the page
// centred horizontally at an adjustable scale, two buttons (and the Left and
// Right keys) to turn pages.
class OvWebPluginPDFWidget : public OvWebPluginWidget
{
    Q_OBJECT

public:
    OvWebPluginPDFWidget(const QUrl &url, QWidget *parent = nullptr);
    ~OvWebPluginPDFWidget() override;

    QString title() const override;
    double scale() const { return mScale; }
    int pageNumber() const { return mPageNumber; }
    // Where the page lies in the widget, in widget pixels.
    QRectF pageRect() const;

public slots:
    virtual void zoomIn();
    virtual void zoomOut();
    virtual bool previousPage();
    virtual bool nextPage();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void handleFile(const QString &filePath) override;

private:
    static constexpr double zoomFactor = 1.41;

    QToolButton *mPreviousPageButton;
    QToolButton *mNextPageButton;
    QAction *mPreviousPageAction;
    QAction *mNextPageAction;
    std::unique_ptr<XPDFRenderer> mRenderer;
    double mScale = 1.5;
    int mPageNumber = 1;
};
