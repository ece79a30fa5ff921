#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One sound input of the system, read as 16-bit little-endian PCM, two
// channels interleaved, 44,100 samples per second. The recorder reads it on
// a thread of its own; open, start, stop and close come from the thread that
// owns the recorder.
class OvAudioInput
{
public:
    using Factory = std::function<std::unique_ptr<OvAudioInput>()>;

    virtual ~OvAudioInput() = default;

    // Opens the named input; an empty name is the system's default input.
    // False, with the system's reason in error, when it cannot be opened.
    virtual bool open(const QString &device, QString *error) = 0;
    virtual bool start(QString *error) = 0;
    // Reads at most maxBytes, waiting until they came or a short while
    // passed; the number of bytes read (whole sample frames), 0 when none
    // came in that while, -1 when the input failed.
    virtual int read(char *data, int maxBytes, QString *error) = 0;
    // Stops capturing; what the input holds and was not read is dropped.
    virtual bool stop(QString *error) = 0;
    virtual bool close(QString *error) = 0;

    // A new input of the system's sound layer, or what the factory set makes.
    static std::unique_ptr<OvAudioInput> create();
    // The names of the system's sound inputs, in its order.
    static QStringList inputDeviceNames();
    // Replaces the system's sound layer for the inputs made from now on; an
    // empty factory sets it back. Tests feed the recorder through it.
    static void setFactory(Factory factory);
};
