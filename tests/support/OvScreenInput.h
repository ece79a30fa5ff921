#pragma once

// A user's mouse on the X server of the on-screen tests, through xdotool.

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

namespace OvScreenInput {

inline void xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
    process.waitForFinished(30000);
}

// Presses the first button at the first point, moves through the others
// and lets go at the last, at a hand's pace; then lets the program paint.
inline void drag(const QList<QPoint> &path)
{
    const auto at = [](const QPoint &point) {
        return QStringList{QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
    };
    xdotool(at(path.first()));
    QTest::qWait(100);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (const QPoint &point : path.mid(1)) {
        QTest::qWait(50);
        xdotool(at(point));
    }
    QTest::qWait(50);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(500);
}

} // namespace OvScreenInput
