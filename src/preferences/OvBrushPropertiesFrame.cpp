/*
 * Fills a preferences page with two rows of colour pickers, one on a light and one on a dark
 * background. The constructor builds the form, colours the two frames and then calls fillRow once
 * for each; fillRow sets up the form's own picker for user 0 and creates the others in code.
 */
#include "preferences/OvBrushPropertiesFrame.h"

#include "app/OvSettings.h"
#include "palettes/OvColorPicker.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

OvBrushPropertiesFrame::OvBrushPropertiesFrame(QFrame *frame, const QList<QColor> &lightPalette,
                                               const QList<QColor> &darkPalette,
                                               const QList<QColor> &lightSelected,
                                               const QList<QColor> &darkSelected, QObject *receiver)
{
    // Must come first: it creates the labels, frames, layouts and first pickers used below.
    setupUi(frame);
    darkBackgroundLabel->hide();
    lightBackgroundLabel->hide();

    QPalette light = QApplication::palette();
    light.setColor(QPalette::Window, Qt::white);
    lightBackgroundFrame->setPalette(light);
    // Without this a child frame would not paint the Window colour set in its palette.
    lightBackgroundFrame->setAutoFillBackground(true);
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Window, Qt::black);
    // Light text keeps whatever is written on the black background readable.
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    darkBackgroundFrame->setPalette(dark);
    darkBackgroundFrame->setAutoFillBackground(true);
    darkBackgroundLabel->setPalette(dark);

    fillRow(lightBackgroundColorPicker0, lightBackgroundFrame, lightBackgroundLayout, lightPalette, lightSelected,
            lightPickers, receiver);
    fillRow(darkBackgroundColorPicker0, darkBackgroundFrame, darkBackgroundLayout, darkPalette, darkSelected,
            darkPickers, receiver);
}

OvBrushPropertiesFrame::~OvBrushPropertiesFrame() = default;

void OvBrushPropertiesFrame::fillRow(OvColorPicker *first, QFrame *row, QLayout *layout,
                                     const QList<QColor> &palette, const QList<QColor> &selected,
                                     QList<OvColorPicker *> &pickers, QObject *receiver)
{
    // User 0 always draws with the palette's first colour on this page.
    first->setColors(palette.mid(0, 1));
    first->setSelectedColorIndex(0);
    // Appending in user order, starting with user 0, is what makes the list index equal the split
    // user.
    pickers << first;
    for (int user = 1; user < OvSettings::splitUserCount; ++user) {
        // The row is the parent and deletes the picker, so the lists hold plain pointers.
        auto *picker = new OvColorPicker(row);
        picker->setMinimumSize(QSize(32, 32));
        picker->setFrameShape(QFrame::StyledPanel);
        picker->setFrameShadow(QFrame::Raised);
        layout->addWidget(picker);
        // The colours go in before the index, which counts within them.
        picker->setColors(palette);
        // A colour missing from the palette (or a short list) starts on the first one.
        picker->setSelectedColorIndex(qMax(0, palette.indexOf(selected.value(user))));
        pickers << picker;
        // Connected after the starting colour is set, so that setting it does not reach the
        // receiver as a choice. The slot is looked up by name at run time, so the receiver can be
        // any QObject that declares it.
        QObject::connect(picker, SIGNAL(colorSelected(QColor)), receiver, SLOT(colorSelected(QColor)));
    }
}
