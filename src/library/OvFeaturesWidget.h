#pragma once

#include <QWidget>

// The library page of the right dock. Not done yet: the folder tree, its
// views and every action on the library's content.
class OvFeaturesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvFeaturesWidget(QWidget *parent = nullptr);

    void showRootFolder();
    void showBookmarksFolder();
};
