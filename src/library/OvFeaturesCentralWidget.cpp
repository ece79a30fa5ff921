/*
 * Stacks the library's three pages above a strip that holds either the new-folder box or the scan
 * progress. Elements and pictures are handed down to the page concerned, and the scan signals
 * emitted on this widget are passed straight to the progress display. Showing or hiding the strip
 * also emits lockMainWidget, which only announces the lock; the pages are disabled when
 * setLockedExcludingAdditional is called.
 */
#include "library/OvFeaturesCentralWidget.h"

#include "app/OvLogging.h"
#include "library/OvFeatureProperties.h"
#include "library/OvFeaturesListView.h"
#include "library/OvFeaturesNavigatorWidget.h"
#include "library/OvFeaturesNewFolderDialog.h"
#include "library/OvFeaturesProgressInfo.h"
#include "library/OvFeaturesWebView.h"

#include <QDebug>
#include <QStackedWidget>
#include <QVBoxLayout>

// The strip's stack is the parent of the two boxes, so it must stay declared before them in the
// class: members are initialised in that order.
OvFeaturesCentralWidget::OvFeaturesCentralWidget(QWidget *parent)
    : QWidget(parent)
    , mMainStack(new QStackedWidget(this))
    , mNavigator(new OvFeaturesNavigatorWidget(this))
    , mProperties(new OvFeatureProperties(this))
    , mSearch(new OvFeaturesWebView(this))
    , mAdditionalData(new QStackedWidget(this))
    , mNewFolderDialog(new OvFeaturesNewFolderDialog(mAdditionalData))
    , mProgressInfo(new OvFeaturesProgressInfo(mAdditionalData))
{
    setObjectName(QStringLiteral("OvFeaturesCentralWidget"));
    setStyleSheet(QStringLiteral("background-color: #FFFFFF; margin: 0px; border: none; padding: 2px;"));
    mMainStack->setContentsMargins(0, 0, 0, 0);
    // Pages are addressed by index, so they must be added in the order of the Page values.
    mMainStack->addWidget(mNavigator);
    mMainStack->addWidget(mProperties);
    mMainStack->addWidget(mSearch);
    mMainStack->setCurrentIndex(ListPage);
    mAdditionalData->setObjectName(QStringLiteral("mAdditionalDataContainer"));
    // The same holds for the AddWidget values, which showAdditionalData uses as indexes.
    mAdditionalData->addWidget(mNewFolderDialog);
    mAdditionalData->addWidget(mProgressInfo);
    mAdditionalData->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    layout->addWidget(mMainStack, 1);
    layout->addWidget(mAdditionalData, 0);

    connect(mNewFolderDialog, &OvFeaturesNewFolderDialog::createNewFolder, this,
            &OvFeaturesCentralWidget::createNewFolderSlot);
    connect(mNewFolderDialog, &OvFeaturesNewFolderDialog::closeDialog, this,
            &OvFeaturesCentralWidget::hideAdditionalData);
    connect(this, &OvFeaturesCentralWidget::sendFileNameList, mNewFolderDialog,
            &OvFeaturesNewFolderDialog::setFileNameList);
    connect(this, &OvFeaturesCentralWidget::maxFilesCountEvaluated, mProgressInfo,
            &OvFeaturesProgressInfo::setProgressMax);
    connect(this, &OvFeaturesCentralWidget::increaseStatusBarValue, mProgressInfo,
            &OvFeaturesProgressInfo::increaseProgressValue);
    connect(this, &OvFeaturesCentralWidget::scanCategory, mProgressInfo, &OvFeaturesProgressInfo::setCommmonInfoText);
    connect(this, &OvFeaturesCentralWidget::scanPath, mProgressInfo, &OvFeaturesProgressInfo::setDetailedInfoText);
}

OvFeaturesListView *OvFeaturesCentralWidget::listView() const
{
    return mNavigator->listView();
}

void OvFeaturesCentralWidget::setSliderPosition(int value)
{
    mNavigator->setSliderPosition(value);
}

int OvFeaturesCentralWidget::currentView() const
{
    return mMainStack->currentIndex();
}

// An index without a page leaves the current one in front.
void OvFeaturesCentralWidget::switchTo(int page)
{
    mMainStack->setCurrentIndex(page);
}

// The page is filled before it comes to the front. Any other page number, ListPage included, does
// nothing.
void OvFeaturesCentralWidget::showElement(const OvFeature &element, int page)
{
    if (page == SearchPage) {
        mSearch->showElement(element);
        switchTo(SearchPage);
    } else if (page == PropertiesPage) {
        mProperties->showElement(element);
        switchTo(PropertiesPage);
    }
}

void OvFeaturesCentralWidget::setPropertiesPixmap(const QPixmap &pixmap)
{
    mProperties->setOrigPixmap(pixmap);
}

void OvFeaturesCentralWidget::setPropertiesThumbnail(const QPixmap &pixmap)
{
    mProperties->setThumbnail(pixmap);
}

// Asks the properties page whichever page is in front; an element shown on the search page is not
// reported here.
OvFeature OvFeaturesCentralWidget::currentFeature() const
{
    return mProperties->currentElement();
}

void OvFeaturesCentralWidget::setLockedExcludingAdditional(bool lock)
{
    // Only the pages are disabled, so a modal box in the strip can still be answered.
    mMainStack->setEnabled(!lock);
}

void OvFeaturesCentralWidget::showAdditionalData(AddWidget widget, AddWidgetState state)
{
    QWidget *shown = mAdditionalData->widget(widget);
    if (!shown) {
        qCDebug(lcLibrary) << "can't find widget specified by OvFeaturesCentralWidget::showAdditionalData(AddWidget "
                    "pWidgetType, AddWidgetState pState)";
        return;
    }
    // A stacked widget asks for the room of its largest page. With hints of 120 and 40, the
    // progress would otherwise claim 120; the limit holds it to 40.
    mAdditionalData->setMaximumHeight(shown->sizeHint().height());
    mAdditionalData->setCurrentWidget(shown);
    mAdditionalData->show();
    // A box that is not modal emits false, which also lifts a lock announced by an earlier modal
    // one.
    emit lockMainWidget(state == Modal);
    // What waits for the user's answer takes the keys typed next.
    if (state == Modal)
        shown->setFocus(Qt::OtherFocusReason);
}

// The name is passed on first, then the box is closed and the lock lifted; cancelling goes
// straight to hideAdditionalData.
void OvFeaturesCentralWidget::createNewFolderSlot(const QString &name)
{
    emit createNewFolderSignal(name);
    hideAdditionalData();
}

void OvFeaturesCentralWidget::hideAdditionalData()
{
    emit lockMainWidget(false);
    mAdditionalData->hide();
}

void OvFeaturesCentralWidget::scanStarted()
{
    // Shown as not modal, so the progress asks for no lock while the scan runs.
    showAdditionalData(ProgressBarWidget);
}

void OvFeaturesCentralWidget::scanFinished()
{
    // The new-folder box the user has open stays.
    if (mAdditionalData->currentWidget() == mProgressInfo)
        hideAdditionalData();
}
