/*
 * Shows a scan's progress on one bar whose own text names the category. A scan first sets the
 * range, which sends the bar back to its minimum, and then adds counts of elements.
 */
#include "library/OvFeaturesProgressInfo.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

OvFeaturesProgressInfo::OvFeaturesProgressInfo(QWidget *parent)
    : QWidget(parent)
    , mProgressBar(new QProgressBar(this))
    , mCommonInfoLabel(new QLabel(this))
    , mDetailedInfoLabel(new QLabel(this))
{
    mProgressBar->setMinimum(0);
    mProgressBar->setMaximum(100000);
    mProgressBar->setValue(0);
    mProgressBar->setStyleSheet(QStringLiteral("background:white"));
    // The bar says it all; the labels stay hidden.
    mCommonInfoLabel->hide();
    mDetailedInfoLabel->setAlignment(Qt::AlignRight);
    mDetailedInfoLabel->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mCommonInfoLabel);
    layout->addWidget(mDetailedInfoLabel);
    layout->addWidget(mProgressBar);
}

void OvFeaturesProgressInfo::setCommmonInfoText(const QString &text)
{
    // QProgressBar replaces %p with the percentage: "Audio" at 500 of 1000 reads "Loading Audio
    // (50%)".
    mProgressBar->setFormat(tr("Loading ") + text + QStringLiteral(" (%p%)"));
}

void OvFeaturesProgressInfo::setDetailedInfoText(const QString &text)
{
    mDetailedInfoLabel->setText(text);
}

void OvFeaturesProgressInfo::setProgressMin(int value)
{
    mProgressBar->setMinimum(value);
}

void OvFeaturesProgressInfo::setProgressMax(int value)
{
    // A new scan starts from nothing.
    mProgressBar->setMaximum(value);
    mProgressBar->setValue(mProgressBar->minimum());
}

void OvFeaturesProgressInfo::increaseProgressValue(int count)
{
    // QProgressBar ignores a value outside its range, so a count too large is cut: at 95 of 100,
    // ten more give 100 instead of leaving 95.
    mProgressBar->setValue(qMin(mProgressBar->value() + count, mProgressBar->maximum()));
}
