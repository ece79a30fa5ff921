#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next shown modal widget of type W from inside its own event
// loop, so the test that opens it never blocks: polls every 10 ms while an
// event loop runs and hands the first one found to answer, once.
template<typename W>
class OvModalAnswerer
{
public:
    explicit OvModalAnswerer(std::function<void(W *)> answer)
    {
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this, answer = std::move(answer)]() {
            auto *widget = qobject_cast<W *>(QApplication::activeModalWidget());
            if (!widget || !widget->isVisible())
                return;
            mTimer.stop();
            answer(widget);
        });
        mTimer.start(10);
    }

    OvModalAnswerer(const OvModalAnswerer &) = delete;
    OvModalAnswerer &operator=(const OvModalAnswerer &) = delete;

private:
    QTimer mTimer;
};
