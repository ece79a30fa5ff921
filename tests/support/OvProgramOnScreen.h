#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QProcess;

// Driving the built program on the test's X server, as a user does.
namespace OvProgramOnScreen {

// Runs an outside tool (xdotool, xmllint...) to its end and returns what it
// printed; ok tells whether it ran and succeeded.
QString runTool(const QString &tool, const QStringList &arguments, bool *ok = nullptr);

// Starts the built program with the arguments and waits until its main
// window shows; returns that window's id, empty when none showed.
QString startProgram(QProcess &program, const QStringList &arguments);

// Presses the first mouse button at the first point, moves through the
// others and lets go at the last, at a hand's pace; then lets the program
// paint.
void drag(const QList<QPoint> &path);

} // namespace OvProgramOnScreen
