#pragma once

#include "TuioStamp.h"

#include <cstdint>
#include <memory>
#include <vector>

class TickClock;
class UdpTransmitSocket;

namespace osc {
class OutboundPacketStream;
}

namespace TUIO {
class TuioObject;
}

// Sends the tracked objects as TUIO 1.1 frames: OSC bundles over UDP to the
// local machine. Every object is a "/tuio/2Dobj" object; the "/tuio/2Dcur"
// profile is announced but never carries a cursor. Not safe for concurrent
// use: the caller serialises every call.
class TuioSender
{
public:
    static constexpr int DefaultPort = 3333;

    explicit TuioSender(const TickClock &clock, int port = DefaultPort);
    ~TuioSender();

    TuioSender(const TuioSender &) = delete;
    TuioSender &operator=(const TuioSender &) = delete;

    bool isConnected() const { return m_connected; }
    std::int32_t frameId() const { return m_frameId; }

    void startFrame(const TuioStamp &time);
    TUIO::TuioObject *createObject(std::int32_t symbolId, float x, float y, float angle);
    void moveObject(TUIO::TuioObject *object, float x, float y, float angle);
    void dropObject(TUIO::TuioObject *object);
    void sendFrame();

private:
    // A bundle with an alive message without ids and the frame message.
    void sendBareBundle(const char *profile, std::int32_t frameId);
    void sendObjectBundles();
    void sendIdleObjectBundle();
    void addObjectAlive();
    void addObjectSet(const TUIO::TuioObject &object);
    void addFrame(const char *profile, std::int32_t frameId);
    void send();

    std::vector<TUIO::TuioObject *> m_objects;
    std::unique_ptr<UdpTransmitSocket> m_socket;
    std::vector<char> m_buffer;
    std::unique_ptr<osc::OutboundPacketStream> m_stream;
    std::int32_t m_frameId = -1;
    TuioStamp m_frameTime;
    std::int32_t m_lastSessionId = -1;
    bool m_objectsChanged = false;
    std::int32_t m_lastCursorIdleSecond = 0;
    std::int32_t m_lastObjectIdleSecond = 0;
    bool m_connected = false;
};
