#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include "OvProgramOnScreen.h"

// The built program on a real X server, used through xdotool as a person
// uses it, and looked at on the screen.
class ProgramOnScreen
{
public:
    // Starts the program and waits for its window, laid out and painted,
    // which then has the focus.
    bool start(QProcess &program)
    {
        mWindow = OvProgramOnScreen::startProgram(program, QStringList());
        return !mWindow.isEmpty();
    }

    // The main window of the program started last.
    QString window() const { return mWindow; }

    // Quits with the program's own key and waits for its end.
    bool quit(QProcess &program) { return OvProgramOnScreen::quit(program, mWindow); }

    // The left button pressed at the first point, moved along the others and released.
    void drag(const QList<QPoint> &path) { OvProgramOnScreen::drag(path); }

    void key(const QString &name) { OvProgramOnScreen::key(name, mWindow); }

    static QString run(const QString &tool, const QStringList &arguments, bool *ok = nullptr)
    {
        return OvProgramOnScreen::runTool(tool, arguments, ok);
    }

    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    // Keeps a screenshot in the build folder, for a look after a failure.
    static bool keep(const QImage &shot, const QString &name)
    {
        const QString file = QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name);
        qInfo("screenshot: %s", qPrintable(file));
        return shot.save(file);
    }

    // Points along a segment, for a drag.
    static QList<QPoint> path(const QLineF &line)
    {
        QList<QPoint> points;
        for (int step = 0; step <= 8; ++step)
            points << line.pointAt(step / 8.0).toPoint();
        return points;
    }

    // Whether ink lies along the whole segment on the screen.
    static bool inkAlong(const QImage &shot, const QLineF &segment)
    {
        for (int step = 1; step < 10; ++step) {
            const QPoint point = segment.pointAt(step / 10.0).toPoint();
            bool dark = false;
            for (int dy = -3; dy <= 3 && !dark; ++dy) {
                for (int dx = -3; dx <= 3 && !dark; ++dx)
                    dark = qGray(shot.pixel(point + QPoint(dx, dy))) < 100;
            }
            if (!dark)
                return false;
        }
        return true;
    }

    static bool blankAlong(const QImage &shot, const QLineF &segment)
    {
        for (int step = 1; step < 10; ++step) {
            if (qGray(shot.pixel(segment.pointAt(step / 10.0).toPoint())) < 200)
                return false;
        }
        return true;
    }

private:
    QString mWindow;
};
