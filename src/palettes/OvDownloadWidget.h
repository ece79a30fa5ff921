#pragma once

#include <QWidget>

// The list of running downloads with a Cancel button; it does not yet follow the
// download queue (the list stays empty and Cancel has nothing to stop).
class OvDownloadWidget : public QWidget
{
    Q_OBJECT
public:
    OvDownloadWidget(QWidget *parent, const char *objectName);
};
