#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>

// Batches the saves of its parent: the parent reports each change, and the
// saver calls the parent's slot "save()" once the changes have stopped for
// three seconds, or at the latest fifteen seconds after the first unsaved one.
class OvAutoSaver : public QObject
{
    Q_OBJECT

public:
    static constexpr int quietMs = 3000;
    static constexpr int longestWaitMs = 15000;

    explicit OvAutoSaver(QObject *parent);
    ~OvAutoSaver() override;

    // Saves now when a save is pending; owners call it before they go away.
    void saveIfNecessary();

public slots:
    void changeOccurred();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer mTimer;
    // Runs from the first unsaved change; invalid while nothing is pending.
    QElapsedTimer mFirstChange;
};
