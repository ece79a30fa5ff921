#pragma once

#include "library/OvFeature.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress of the library's scan under its lists: "Loading <category>
// (n%)" on a bar of the elements the scan has listed.
class OvFeaturesProgressInfo : public QWidget
{
    Q_OBJECT

public:
    explicit OvFeaturesProgressInfo(QWidget *parent = nullptr);

    QProgressBar *progressBar() const { return mProgressBar; }

public slots:
    void setCommmonInfoText(const QString &text);
    void setDetailedInfoText(const QString &text);
    void setProgressMin(int value);
    void setProgressMax(int value);
    // The bar moves on by so many elements.
    void increaseProgressValue(int count = 1);

private:
    QProgressBar *mProgressBar;
    QLabel *mCommonInfoLabel;
    QLabel *mDetailedInfoLabel;
};
