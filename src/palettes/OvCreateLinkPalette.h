#pragma once

#include "palettes/OvFloatingPalette.h"

#include <QString>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class OvCreateLinkLabel;
class OvGraphicsItemAction;
class OvLineEdit;

// The palette in which the user defines the action of a board item: play a
// sound, go to a page of the document or open a web page. A first page
// offers the three kinds, each kind has a page of its own with a back
// button and "Ok", which is enabled once the page names what the action
// needs. "Ok" makes the action, hands it over by definedAction and hides the
// palette.
class OvCreateLinkPalette : public OvFloatingPalette
{
    Q_OBJECT

public:
    // The pages of the stacked widget, in order.
    enum Page { ChoicePage = 0, AudioPage = 1, LinkToPagePage = 2, LinkToWebPage = 3 };

    explicit OvCreateLinkPalette(QWidget *parent = nullptr);

    int currentPage() const;
    QString audioFilePath() const { return mAudioFilePath; }

signals:
    // A new action without parent; the receiver takes it over.
    void definedAction(OvGraphicsItemAction *action);

public slots:
    void onBackButtonClicked();
    void onPlayAudioClicked();
    void onAddLinkToPageClicked();
    void onAddLinkToWebClicked();
    void onOkAudioClicked();
    void onOkLinkToPageClicked();
    void onOkLinkToWebClicked();
    void onPageNumberCheckBoxClicked(bool checked);
    void onDroppedAudioFile(QString &path);
    void closeThisWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *createButton(const QString &icon, const QString &text);
    // A page with a back button on top and "Ok" at the bottom.
    QWidget *createPage(QVBoxLayout **layout, QPushButton **okButton);
    void createChoicePage();
    void createAudioPage();
    void createLinkToPagePage();
    void createLinkToWebPage();
    void showPage(Page page, int height);
    void updateOkButtons();

    QVBoxLayout *mMainLayout;
    QStackedWidget *mStackedWidget;
    OvLineEdit *mWebAddress = nullptr;
    QButtonGroup *mPageChoice = nullptr;
    QComboBox *mPageNumber = nullptr;
    OvCreateLinkLabel *mAudioLabel = nullptr;
    QPushButton *mAudioOk = nullptr;
    QPushButton *mPageOk = nullptr;
    QPushButton *mWebOk = nullptr;
    QString mAudioFilePath;
    bool mFirstShow = true;
    QPushButton *mCloseButton;
};
