#include "TuioSender.h"

#include "TuioObject.h"

#include <oscpack/ip/IpEndpointName.h>
#include <oscpack/ip/UdpSocket.h>
#include <oscpack/osc/OscOutboundPacketStream.h>

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

const char *const ObjectProfile = "/tuio/2Dobj";
const char *const CursorProfile = "/tuio/2Dcur";

// One buffer serves every bundle. It holds what one UDP datagram over IPv4
// can carry, 65,507 bytes: a fuller bundle would be refused by the network,
// so bundles are split before they outgrow it.
constexpr std::size_t MaxDatagramSize = 65507;
// Room for one set message (76 bytes) and the closing frame message (32).
constexpr std::size_t SetAndFrameSize = 108;

} // namespace

TuioSender::TuioSender(const TickClock &clock, int port) : m_buffer(MaxDatagramSize)
{
    try {
        m_socket = std::make_unique<UdpTransmitSocket>(IpEndpointName("127.0.0.1", port));
    } catch (const std::exception &) {
        std::cout << "could not create socket" << std::endl;
    }
    m_stream = std::make_unique<osc::OutboundPacketStream>(m_buffer.data(), MaxDatagramSize);

    // The frame time starts as the stamp of S milliseconds and the idle
    // seconds as S / 1000, S being the whole seconds of the clock: the first
    // frame therefore always carries an idle cursor bundle.
    const std::int32_t seconds = TuioStamp::now(clock).seconds;
    m_frameTime = TuioStamp::fromMilliseconds(static_cast<std::uint64_t>(seconds));
    m_lastCursorIdleSecond = seconds / 1000;
    m_lastObjectIdleSecond = seconds / 1000;

    if (!m_socket)
        return;
    sendBareBundle(CursorProfile, -1);
    sendBareBundle(ObjectProfile, -1);
    m_connected = true;
}

TuioSender::~TuioSender()
{
    m_connected = false;
    if (m_socket) {
        sendBareBundle(CursorProfile, -1);
        sendBareBundle(ObjectProfile, -1);
    }
    for (TUIO::TuioObject *object : m_objects)
        delete object;
}

void TuioSender::startFrame(const TuioStamp &time)
{
    m_frameTime = time;
    ++m_frameId;
}

TUIO::TuioObject *TuioSender::createObject(std::int32_t symbolId, float x, float y, float angle)
{
    auto *object = new TUIO::TuioObject(m_frameTime, ++m_lastSessionId, symbolId, x, y, angle);
    m_objects.push_back(object);
    m_objectsChanged = true;
    return object;
}

void TuioSender::moveObject(TUIO::TuioObject *object, float x, float y, float angle)
{
    if (!object || object->currentTime() == m_frameTime)
        return;
    object->update(m_frameTime, x, y, angle);
    m_objectsChanged = true;
}

void TuioSender::dropObject(TUIO::TuioObject *object)
{
    if (!object)
        return;
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
    delete object;
    m_objectsChanged = true;
}

void TuioSender::sendFrame()
{
    if (m_frameTime.seconds > m_lastCursorIdleSecond) {
        m_lastCursorIdleSecond = m_frameTime.seconds;
        sendBareBundle(CursorProfile, m_frameId);
    }
    if (m_objectsChanged) {
        sendObjectBundles();
    } else if (m_frameTime.seconds > m_lastObjectIdleSecond) {
        m_lastObjectIdleSecond = m_frameTime.seconds;
        sendIdleObjectBundle();
    }
    m_objectsChanged = false;
}

void TuioSender::sendBareBundle(const char *profile, std::int32_t frameId)
{
    m_stream->Clear();
    *m_stream << osc::BeginBundleImmediate << osc::BeginMessage(profile) << "alive"
              << osc::EndMessage;
    addFrame(profile, frameId);
    *m_stream << osc::EndBundle;
    send();
}

void TuioSender::sendObjectBundles()
{
    // Only a list of alive ids too long for one datagram could overflow the
    // stream; such a frame is dropped rather than sent half-built.
    try {
        m_stream->Clear();
        *m_stream << osc::BeginBundleImmediate;
        addObjectAlive();
        for (const TUIO::TuioObject *object : m_objects) {
            if (m_stream->Capacity() - m_stream->Size() < SetAndFrameSize) {
                addFrame(ObjectProfile, m_frameId);
                *m_stream << osc::EndBundle;
                send();
                m_stream->Clear();
                *m_stream << osc::BeginBundleImmediate;
                addObjectAlive();
            }
            if (object->currentTime() == m_frameTime)
                addObjectSet(*object);
        }
        addFrame(ObjectProfile, m_frameId);
        *m_stream << osc::EndBundle;
        send();
    } catch (const osc::Exception &) {
        m_stream->Clear();
    }
}

void TuioSender::sendIdleObjectBundle()
{
    try {
        m_stream->Clear();
        *m_stream << osc::BeginBundleImmediate;
        addObjectAlive();
        addFrame(ObjectProfile, m_frameId);
        *m_stream << osc::EndBundle;
        send();
    } catch (const osc::Exception &) {
        m_stream->Clear();
    }
}

void TuioSender::addObjectAlive()
{
    *m_stream << osc::BeginMessage(ObjectProfile) << "alive";
    for (const TUIO::TuioObject *object : m_objects)
        *m_stream << object->sessionId();
    *m_stream << osc::EndMessage;
}

void TuioSender::addObjectSet(const TUIO::TuioObject &object)
{
    *m_stream << osc::BeginMessage(ObjectProfile) << "set" << object.sessionId()
              << object.symbolId() << object.x() << object.y() << object.angle()
              << object.speedX() << object.speedY() << object.rotationSpeed()
              << object.motionAcceleration() << object.rotationAcceleration() << osc::EndMessage;
}

void TuioSender::addFrame(const char *profile, std::int32_t frameId)
{
    *m_stream << osc::BeginMessage(profile) << "fseq" << frameId << osc::EndMessage;
}

void TuioSender::send()
{
    if (!m_socket)
        return;
    try {
        m_socket->Send(m_stream->Data(), m_stream->Size());
    } catch (const std::exception &) {
        // A datagram that cannot go out is lost; the next frame goes as usual.
    }
}
