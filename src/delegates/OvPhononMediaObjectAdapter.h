#pragma once

#include "delegates/OvMediaObjectAdapter.h"

#include <QPointer>

// The media controls' view of a Phonon media object, which it does not own:
// calls go through to it, and its signals come out of the adapter. Once the
// object is gone the adapter reports an error state and does nothing.
class OvPhononMediaObjectAdapter : public OvMediaObjectAdapter
{
    Q_OBJECT

public:
    explicit OvPhononMediaObjectAdapter(Phonon::MediaObject *media, QObject *parent = nullptr);

    Phonon::State state() const override;
    qint64 totalTime() const override;
    qint64 remainingTime() const override;
    bool isSeekable() const override;
    QString errorString() const override;
    void setTickInterval(qint32 milliseconds) override;
    void setCurrentSource(const QUrl &url) override;
    Phonon::MediaObject *phononObject() const override;

public slots:
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 milliseconds) override;

private:
    QPointer<Phonon::MediaObject> mMedia;
};
