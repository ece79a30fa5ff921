#pragma once

#include "palettes/OvFloatingPalette.h"

class QCheckBox;
class QWebView;
class OvWidgetOlvaneAPI;

// A floating palette of hints shown at start-up from a local page, while
// App/EnableStartupHints is on, with a "Visible next time" check box.
class OvStartupHintsPalette : public OvFloatingPalette
{
    Q_OBJECT

public:
    explicit OvStartupHintsPalette(QWidget *parent);

    QWebView *webView() const { return mWebView; }
    QCheckBox *showNextTimeBox() const { return mShowNextTime; }
    int border() const override;

public slots:
    void onShowNextTimeStateChanged(int state);
    void javaScriptWindowObjectCleared();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *mShowNextTime = nullptr;
    OvWidgetOlvaneAPI *mApi = nullptr;
    QWebView *mWebView = nullptr;
};
