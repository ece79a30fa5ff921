/*
 * Builds the widgets of a black form and lays them out in a grid of four rows and three columns.
 * The picture button and the text line share the middle column, while expanding spacers above,
 * below and beside the picture take up the spare room and keep it centred between them. setupUi()
 * has to run before retranslateUi(), because it creates the label whose text the latter sets; it
 * makes that call itself at its end, and a later change of language needs only retranslateUi()
 * again.
 */
#include "app/Ui_BlackoutWidget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QWidget>

void Ui_BlackoutWidget::setupUi(QWidget *BlackoutWidget)
{
    if (BlackoutWidget->objectName().isEmpty())
        BlackoutWidget->setObjectName(QStringLiteral("BlackoutWidget"));
    BlackoutWidget->resize(723, 838);

    QPalette palette;
    const QBrush black(QColor(0, 0, 0), Qt::SolidPattern);
    // All three colour groups are set, so the form stays black when its window loses the focus or
    // is disabled.
    palette.setBrush(QPalette::Active, QPalette::Window, black);
    palette.setBrush(QPalette::Inactive, QPalette::Window, black);
    palette.setBrush(QPalette::Disabled, QPalette::Window, black);
    BlackoutWidget->setPalette(palette);

    gridLayout = new QGridLayout(BlackoutWidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    verticalSpacerTop = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacerTop, 0, 1, 1, 1);

    iconButton = new QToolButton(BlackoutWidget);
    iconButton->setObjectName(QStringLiteral("iconButton"));
    QSizePolicy iconPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    iconPolicy.setHorizontalStretch(0);
    iconPolicy.setVerticalStretch(0);
    // The new policy replaces the button's own, so this flag is carried over from it.
    iconPolicy.setHeightForWidth(iconButton->sizePolicy().hasHeightForWidth());
    iconButton->setSizePolicy(iconPolicy);
    // Equal minimum and maximum pin the button at 512 by 512, so the Expanding policy cannot
    // stretch it when the column is wider.
    iconButton->setMinimumSize(QSize(512, 512));
    iconButton->setMaximumSize(QSize(512, 512));
    iconButton->setStyleSheet(QStringLiteral("background: url(:/images/bigOlvane.png); border: none;"));
    iconButton->setText(QString());
    gridLayout->addWidget(iconButton, 1, 1, 1, 1);

    verticalSpacerBottom = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacerBottom, 2, 1, 1, 1);

    // The label stands in row 3, below the expanding spacer of row 2, so the text sits near the
    // form's lower edge and not right under the picture.
    labelClickToReturn = new QLabel(BlackoutWidget);
    labelClickToReturn->setObjectName(QStringLiteral("labelClickToReturn"));
    labelClickToReturn->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
    QPalette labelPalette;
    const QBrush white(QColor(255, 255, 255), Qt::SolidPattern);
    labelPalette.setBrush(QPalette::Active, QPalette::WindowText, white);
    labelPalette.setBrush(QPalette::Inactive, QPalette::WindowText, white);
    labelPalette.setBrush(QPalette::Disabled, QPalette::WindowText, QBrush(QColor(113, 113, 113), Qt::SolidPattern));
    labelClickToReturn->setPalette(labelPalette);
    QFont font;
    font.setPointSize(20);
    labelClickToReturn->setFont(font);
    labelClickToReturn->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(labelClickToReturn, 3, 1, 1, 1);

    horizontalSpacerLeft = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(horizontalSpacerLeft, 1, 0, 1, 1);
    horizontalSpacerRight = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(horizontalSpacerRight, 1, 2, 1, 1);

    retranslateUi(BlackoutWidget);
}

void Ui_BlackoutWidget::retranslateUi(QWidget *BlackoutWidget)
{
    Q_UNUSED(BlackoutWidget);
    labelClickToReturn->setText(QCoreApplication::translate("BlackoutWidget", "Click to Return to Application"));
}
