/*
 * Builds the download list's widgets in code and gives them their texts. setupUi must run first,
 * once per dialog: it fills the public pointers that retranslateUi writes through, and calls
 * retranslateUi itself. The dialog is the parent of the widgets and deletes them, so the pointers
 * are valid only as long as it lives.
 */
#include "browser/Ui_DownloadDialog.h"

#include "browser/WBEditTableView.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>

void Ui_DownloadDialog::setupUi(QDialog *DownloadDialog)
{
    if (DownloadDialog->objectName().isEmpty())
        DownloadDialog->setObjectName(QStringLiteral("DownloadDialog"));
    DownloadDialog->resize(332, 252);
    gridLayout = new QGridLayout(DownloadDialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    downloadsView = new WBEditTableView(DownloadDialog);
    downloadsView->setObjectName(QStringLiteral("downloadsView"));
    // The table spans the three columns; the row below holds the button, the count and a spacer.
    gridLayout->addWidget(downloadsView, 0, 0, 1, 3);

    // Made without a parent: addLayout below hands it to the grid.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    cleanupButton = new QPushButton(DownloadDialog);
    cleanupButton->setObjectName(QStringLiteral("cleanupButton"));
    cleanupButton->setEnabled(false);
    horizontalLayout->addWidget(cleanupButton);
    horizontalLayout->addItem(new QSpacerItem(58, 24, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(horizontalLayout, 1, 0, 1, 1);

    itemCount = new QLabel(DownloadDialog);
    itemCount->setObjectName(QStringLiteral("itemCount"));
    gridLayout->addWidget(itemCount, 1, 1, 1, 1);
    gridLayout->addItem(new QSpacerItem(148, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2, 1, 1);

    retranslateUi(DownloadDialog);
    // Links slots of the dialog named on_object_signal, so the object names must be set by now.
    QMetaObject::connectSlotsByName(DownloadDialog);
}

void Ui_DownloadDialog::retranslateUi(QDialog *DownloadDialog)
{
    DownloadDialog->setWindowTitle(QCoreApplication::translate("DownloadDialog", "Downloads"));
    cleanupButton->setText(QCoreApplication::translate("DownloadDialog", "Clean Up"));
    itemCount->setText(QCoreApplication::translate("DownloadDialog", "0 Items"));
}
