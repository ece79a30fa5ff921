#include "palettes/OvDownloadWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

OvDownloadWidget::OvDownloadWidget(QWidget *parent, const char *objectName)
    : QWidget(parent)
{
    setObjectName(QString::fromUtf8(objectName));
    setWindowTitle(tr("Downloading files"));
    resize(400, 300);

    auto *mainLayout = new QVBoxLayout(this);
    auto *tree = new QTreeWidget(this);
    tree->setRootIsDecorated(false);
    tree->setColumnCount(2);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree->header()->hide();
    mainLayout->addWidget(tree, 1);

    auto *buttonLayout = new QHBoxLayout();
    buttonLayout->addStretch();
    auto *cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("DockPaletteWidgetButton"));
    buttonLayout->addWidget(cancelButton);
    mainLayout->addLayout(buttonLayout);
}
