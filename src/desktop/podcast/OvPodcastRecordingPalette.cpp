/*
 * Puts the main window's record and configuration actions on the bar, with the time label and the
 * level meter between them, and hangs the configuration menu on the tool buttons that carry its
 * action. Three slots then keep the bar current with the recording's state, its elapsed time and
 * the sound level. The state is written to the window's shared actions, so it shows wherever else
 * they are used.
 */
#include "desktop/podcast/OvPodcastRecordingPalette.h"

#include "app/OvApplication.h"
#include "desktop/podcast/OvVuMeter.h"
#include "mainwindow/OvMainWindow.h"

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

OvPodcastRecordingPalette::OvPodcastRecordingPalette(QWidget *parent)
    : OvActionPalette(Qt::Horizontal, parent)
{
    OvMainWindow *window = OvApplication::mainWindow;
    addAction(window->actionPodcastRecord);

    mTimerLabel = new QLabel(this);
    mTimerLabel->setStyleSheet(QStringLiteral("QLabel {color: white; font-size: 14px; font-weight: bold; "
                                              "font-family: Calibri; background-color: transparent; border: none}"));
    // The label starts as "  0:00", so it has its text before a recording reports any progress.
    recordingProgressChanged(0);
    layout()->addWidget(mTimerLabel);

    mLevelMeter = new OvVuMeter(this);
    mLevelMeter->setMinimumSize(6, 32);
    layout()->addWidget(mLevelMeter);

    addAction(window->actionPodcastConfig);
    // The list holds the widgets the action was added to, on this bar or elsewhere, so anything
    // that is no tool button is passed over.
    const QList<QWidget *> widgets = window->actionPodcastConfig->associatedWidgets();
    for (QWidget *widget : widgets) {
        auto *button = qobject_cast<QToolButton *>(widget);
        if (!button)
            continue;
        button->setIconSize(QSize(16, 16));
        // A button that has a menu keeps it; only bare ones get the menu built below.
        if (button->menu())
            continue;
        button->setObjectName(QStringLiteral("ovButtonMenu"));
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(this);
        menu->setStyleSheet(QStringLiteral("color: #EBEBEB"));
        OvPodcastController *controller = OvPodcastController::instance();
        menu->addActions(controller->audioInputMenuActions());
        menu->addSeparator();
        menu->addActions(controller->sizeMenuActions());
        menu->addSeparator();
        menu->addActions(controller->publishMenuActions());
        button->setMenu(menu);
    }
    recordingStateChanged(OvPodcastController::instance()->recordingState());
}

QString OvPodcastRecordingPalette::timeText() const
{
    return mTimerLabel->text();
}

QString OvPodcastRecordingPalette::timeTextFor(qint64 ms)
{
    // Minutes are padded with spaces and never carried into hours, seconds are padded with a zero,
    // and fractions of a second are dropped: 65999 ms gives "  1:05" and 3600000 ms gives "
    // 60:00".
    return QStringLiteral("%1:%2").arg(ms / 60000, 3).arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
}

void OvPodcastRecordingPalette::recordingStateChanged(OvPodcastController::RecordingState state)
{
    OvMainWindow *window = OvApplication::mainWindow;
    QAction *record = window->actionPodcastRecord;
    QAction *pause = window->actionPodcastPause;
    QAction *config = window->actionPodcastConfig;
    // Mirroring the state is no request to pause or resume.
    const QSignalBlocker blocker(pause);
    switch (state) {
    case OvPodcastController::Stopped:
        record->setChecked(false);
        record->setEnabled(true);
        pause->setChecked(false);
        pause->setEnabled(false);
        config->setEnabled(true);
        break;
    case OvPodcastController::Recording:
        record->setChecked(true);
        record->setEnabled(true);
        pause->setChecked(false);
        pause->setEnabled(true);
        // The configuration stays locked through pauses too; only Stopped enables it again.
        config->setEnabled(false);
        break;
    case OvPodcastController::Paused:
        record->setChecked(true);
        record->setEnabled(true);
        pause->setChecked(true);
        pause->setEnabled(true);
        config->setEnabled(false);
        break;
    default:
        // Stopping takes no further request: all three actions are disabled, and the check marks
        // stay as they were until the next state arrives.
        record->setEnabled(false);
        pause->setEnabled(false);
        config->setEnabled(false);
        break;
    }
}

void OvPodcastRecordingPalette::recordingProgressChanged(qint64 ms)
{
    mTimerLabel->setText(timeTextFor(ms));
}

void OvPodcastRecordingPalette::audioLevelChanged(quint8 level)
{
    mLevelMeter->setLevel(level);
}
