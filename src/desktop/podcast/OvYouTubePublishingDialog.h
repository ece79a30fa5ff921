#pragma once

#include "ui_youTubePublishingDialog.h"

#include <QDialog>
#include <QMap>

// Asks for what a video is published with on the video site: its title,
// description, keywords and category, and the account to upload it to.
// "Upload" is offered once all of them are filled.
class OvYouTubePublishingDialog : public QDialog, public Ui::YouTubePublishingDialog
{
    Q_OBJECT

public:
    // The category the dialog opens on.
    static inline const QString defaultCategory = QStringLiteral("Education");

    explicit OvYouTubePublishingDialog(QWidget *parent = nullptr);

    // The site's category keys, each with the label the user sees.
    static QMap<QString, QString> categories();

public slots:
    void updateUIState(const QString &);
    void updateUIState();
    void updateCredentialPersistenceState();

private:
    void updatePersistenceCheckBox();
};
