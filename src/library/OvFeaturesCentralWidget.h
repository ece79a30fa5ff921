#pragma once

#include "library/OvFeature.h"

#include <QStringList>
#include <QWidget>

class QPixmap;
class QStackedWidget;
class OvFeatureProperties;
class OvFeaturesListView;
class OvFeaturesNavigatorWidget;
class OvFeaturesNewFolderDialog;
class OvFeaturesProgressInfo;
class OvFeaturesWebView;

// The middle of the library's dock page: the element list (page 0), the
// properties page of one element (1) or the search page (2), and under them
// the new-folder box or the scan's progress when one of them is wanted.
class OvFeaturesCentralWidget : public QWidget
{
    Q_OBJECT

public:
    enum AddWidget { NewFolderDialog = 0, ProgressBarWidget = 1 };
    // A modal box locks the rest of the page.
    enum AddWidgetState { NonModal = 0, Modal = 1 };
    enum Page { ListPage = 0, PropertiesPage = 1, SearchPage = 2 };

    explicit OvFeaturesCentralWidget(QWidget *parent = nullptr);

    OvFeaturesListView *listView() const;
    void setSliderPosition(int value);
    int currentView() const;
    void switchTo(int page);
    // Shows the element on the properties page (1) or the search page (2).
    void showElement(const OvFeature &element, int page);
    void setPropertiesPixmap(const QPixmap &pixmap);
    void setPropertiesThumbnail(const QPixmap &pixmap);
    // A copy of the element the properties page shows; the empty element
    // when none.
    OvFeature currentFeature() const;
    void setLockedExcludingAdditional(bool lock);

    OvFeaturesNavigatorWidget *navigator() const { return mNavigator; }
    OvFeatureProperties *propertiesPage() const { return mProperties; }
    OvFeaturesWebView *searchPage() const { return mSearch; }
    OvFeaturesNewFolderDialog *newFolderDialog() const { return mNewFolderDialog; }
    OvFeaturesProgressInfo *progressInfo() const { return mProgressInfo; }
    QStackedWidget *additionalData() const { return mAdditionalData; }

public slots:
    void showAdditionalData(OvFeaturesCentralWidget::AddWidget widget,
                            OvFeaturesCentralWidget::AddWidgetState state = NonModal);
    void createNewFolderSlot(const QString &name);
    void hideAdditionalData();
    void scanStarted();
    void scanFinished();

signals:
    void lockMainWidget(bool lock);
    void createNewFolderSignal(const QString &name);
    void sendFileNameList(const QStringList &names);
    void maxFilesCountEvaluated(int count);
    void increaseStatusBarValue(int count);
    void scanCategory(const QString &displayName);
    void scanPath(const QString &path);

private:
    QStackedWidget *mMainStack;
    OvFeaturesNavigatorWidget *mNavigator;
    OvFeatureProperties *mProperties;
    OvFeaturesWebView *mSearch;
    QStackedWidget *mAdditionalData;
    OvFeaturesNewFolderDialog *mNewFolderDialog;
    OvFeaturesProgressInfo *mProgressInfo;
};
