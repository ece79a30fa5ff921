#pragma once

#include "ui_intranetPodcastPublishingDialog.h"

#include <QDialog>

// Asks for the title, description and author of a podcast to publish on the
// intranet; "Publish" is offered once all three are filled.
class OvIntranetPodcastPublishingDialog : public QDialog, public Ui::IntranetPodcastPublishingDialog
{
    Q_OBJECT

public:
    explicit OvIntranetPodcastPublishingDialog(QWidget *parent = nullptr);

public slots:
    void updateUIState(const QString &);
    void updateUIState();
};
