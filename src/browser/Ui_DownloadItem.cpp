/*
 * Builds the widgets of one download entry: the icon on the left, the name, progress and info line
 * stacked in the middle, the buttons on the right. setupUi comes first, once per entry, and
 * creates what retranslateUi writes to. The entry widget owns its children; the public pointers
 * don't keep them alive.
 */
#include "browser/Ui_DownloadItem.h"

#include "browser/WBSqueezeLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

void Ui_DownloadItem::setupUi(QWidget *DownloadItem)
{
    if (DownloadItem->objectName().isEmpty())
        DownloadItem->setObjectName(QStringLiteral("DownloadItem"));
    DownloadItem->resize(423, 118);
    horizontalLayout = new QHBoxLayout(DownloadItem);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // Without margins of its own the entry fills the space it is given right to the edge.
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    fileIcon = new QLabel(DownloadItem);
    fileIcon->setObjectName(QStringLiteral("fileIcon"));
    fileIcon->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    horizontalLayout->addWidget(fileIcon);

    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    fileNameLabel = new WBSqueezeLabel(DownloadItem);
    fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    // The name asks for spare width, so the middle column grows when the entry is widened.
    fileNameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    verticalLayout_2->addWidget(fileNameLabel);
    progressBar = new QProgressBar(DownloadItem);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    verticalLayout_2->addWidget(progressBar);
    downloadInfoLabel = new WBSqueezeLabel(DownloadItem);
    downloadInfoLabel->setObjectName(QStringLiteral("downloadInfoLabel"));
    downloadInfoLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    verticalLayout_2->addWidget(downloadInfoLabel);
    horizontalLayout->addLayout(verticalLayout_2);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // This spacer and the one after openButton both expand, which keeps the buttons together in
    // the middle of the height.
    verticalLayout->addItem(new QSpacerItem(17, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    tryAgainButton = new QPushButton(DownloadItem);
    tryAgainButton->setObjectName(QStringLiteral("tryAgainButton"));
    // Starts disabled: the code using the form has to enable it when a retry is possible.
    tryAgainButton->setEnabled(false);
    verticalLayout->addWidget(tryAgainButton);
    stopButton = new QPushButton(DownloadItem);
    stopButton->setObjectName(QStringLiteral("stopButton"));
    verticalLayout->addWidget(stopButton);
    openButton = new QPushButton(DownloadItem);
    openButton->setObjectName(QStringLiteral("openButton"));
    verticalLayout->addWidget(openButton);
    verticalLayout->addItem(new QSpacerItem(17, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);

    retranslateUi(DownloadItem);
    // Matches slots by object name, so it has to follow the setObjectName calls.
    QMetaObject::connectSlotsByName(DownloadItem);
}

// Running this again puts the placeholder icon text and file name back and empties the info line,
// so the caller must then set the real ones once more.
void Ui_DownloadItem::retranslateUi(QWidget *DownloadItem)
{
    DownloadItem->setWindowTitle(QCoreApplication::translate("DownloadItem", "Form"));
    fileIcon->setText(QCoreApplication::translate("DownloadItem", "Ico"));
    fileNameLabel->setText(QCoreApplication::translate("DownloadItem", "Filename"));
    downloadInfoLabel->setText(QString());
    tryAgainButton->setText(QCoreApplication::translate("DownloadItem", "Try Again"));
    stopButton->setText(QCoreApplication::translate("DownloadItem", "Stop"));
    openButton->setText(QCoreApplication::translate("DownloadItem", "Open"));
}
