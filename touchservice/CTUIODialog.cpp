/*
 * Turns touch reports read from a device into TUIO contact frames and mouse events. startCapture
 * opens the device and starts a reader thread, which takes each report through processReport and
 * processRecord to the contact methods and, for slot 0, to the mouse. Slot statuses and mouse
 * state are used without a lock, which relies on the old reader being joined before a new one
 * starts; the sender and the contact map are guarded by m_lock. Until OnInitDialog has made the
 * sender, contacts are ignored, though mouse events still go out.
 */
#include "CTUIODialog.h"

#include "MouseSink.h"
#include "TickClock.h"
#include "TouchReportSource.h"
#include "TuioObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <iostream>

namespace {

constexpr unsigned char ContactReportId = 2;
constexpr unsigned char Touching = 0xC0;
constexpr unsigned char Lifted = 0x40;
constexpr unsigned char Empty = 0x00;
constexpr std::size_t RecordSize = 6;
constexpr int MaxCoordinate = 4095;

// Reads a 16-bit value, low byte first, and caps it: the bytes FF 0F give 4095, and 00 10, which
// is 4096, gives 4095 too.
int coordinate(const unsigned char *bytes)
{
    return std::min(int(bytes[0]) | (int(bytes[1]) << 8), MaxCoordinate);
}

float normalised(int coordinate)
{
    return static_cast<float>(coordinate / 4095.0);
}

// Distance between two absolute mouse points, rounded to a float and then
// truncated.
int distance(int x1, int y1, int x2, int y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return static_cast<int>(static_cast<float>(std::sqrt(dx * dx + dy * dy)));
}

} // namespace

CTUIODialog::CTUIODialog(const TickClock &clock, DeviceOpener openDevice,
                         std::unique_ptr<MouseSink> mouse, int port)
    : m_clock(clock), m_openDevice(std::move(openDevice)), m_mouse(std::move(mouse)), m_port(port)
{
}

// The reader is joined before m_lock is taken. It takes the same lock for its contacts, so joining
// while holding it could wait for ever.
CTUIODialog::~CTUIODialog()
{
    m_stop = true;
    stopReader();
    std::lock_guard<std::mutex> lock(m_lock);
    m_sender.reset();
    m_contacts.clear();
}

bool CTUIODialog::OnInitDialog()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_sender = std::make_unique<TuioSender>(m_clock, m_port);
    m_sender->startFrame(TuioStamp::now(m_clock));
    return true;
}

std::uint32_t CTUIODialog::startCapture()
{
    // Only one reader may use the device, the report buffer and the slot
    // statuses: the one still running ends and lets its device go first.
    stopReader();
    if (!openTouchDevice())
        return 0;
    // Set before the thread starts, or readReports could see false and end at once.
    m_running = true;
    m_reader = std::thread([this] {
        try {
            readReports();
        } catch (const std::exception &e) {
            std::cerr << "Tactilink: the touch screen reader stopped: " << e.what() << std::endl;
        }
    });
    // Zero tells the caller that the device did not open, so the token skips it when the counter
    // wraps round.
    if (++m_captureToken == 0)
        ++m_captureToken;
    return m_captureToken;
}

// The join comes before the device is let go, because the reader uses m_device without a lock. It
// waits until the read in progress has returned.
void CTUIODialog::stopReader()
{
    m_running = false;
    if (m_reader.joinable())
        m_reader.join();
    m_device.reset();
}

bool CTUIODialog::openTouchDevice()
{
    m_device = m_openDevice ? m_openDevice() : nullptr;
    m_readFailed = false;
    return m_device != nullptr;
}

void CTUIODialog::readReports()
{
    while (m_running) {
        readReport();
        if (m_stop)
            return;
    }
}

void CTUIODialog::readReport()
{
    if (!m_device)
        return;
    const int count = m_device->read(m_report.data(), m_report.size(), ReadWaitMs);
    if (count < 0) {
        // A device that is gone fails every read at once: wait as long as a
        // read would, rather than spin.
        if (!m_readFailed)
            std::cerr << "Tactilink: the touch screen cannot be read" << std::endl;
        m_readFailed = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(ReadWaitMs));
        return;
    }
    processReport(m_report.data(), std::min(std::size_t(count), m_report.size()));
}

void CTUIODialog::processReport(const unsigned char *report, std::size_t length)
{
    if (length < 1 || report[0] != ContactReportId)
        return;
    // Records start at byte 1; only whole records within the bytes read
    // count, and never more than there are slots.
    const std::size_t records =
        std::min(length >= 2 ? (length - 2) / RecordSize : std::size_t(0), SlotCount);
    // The count sets two bytes aside, so a report of 14 bytes gives (14 - 2) / 6 = 2 records, at
    // offsets 1 and 7.
    for (std::size_t k = 0; k < records; ++k)
        processRecord(k, report + 1 + k * RecordSize);
}

// Compares the slot's new status with its last one to tell a new touch from a moving one. Contacts
// are known by their id, but the mouse follows slot 0 alone.
void CTUIODialog::processRecord(std::size_t slot, const unsigned char *record)
{
    const unsigned char status = record[0];
    const unsigned int contactId = record[1];
    const int X = coordinate(record + 2);
    const int Y = coordinate(record + 4);
    const unsigned char previous = m_slotStatus[slot];

    switch (status) {
    case Empty:
        // Returns without storing the status, so a slot that was Touching before an Empty record
        // goes on as the same touch afterwards.
        return;
    case Touching:
        if (previous == Empty || previous == Lifted) {
            if (slot == 0)
                emulateMouse(MouseKind::Press, X, Y);
            addContact(contactId, X, Y);
        } else if (previous == Touching) {
            if (slot == 0)
                emulateMouse(MouseKind::Continue, X, Y);
            updateContact(contactId, X, Y);
        }
        break;
    case Lifted:
        if (slot == 0 && m_leftHeld)
            releaseMouse(X, Y);
        removeContact(contactId);
        break;
    default:
        break;
    }
    m_slotStatus[slot] = status;
}

// Mouse points are the coordinates times 16, so 4095 becomes 65520. A press soon after an armed
// one and near it reuses the stored point and disarms; it sets neither m_pressTime nor
// m_holdPending, so it starts no new hold. Moving further than SnapDistance from the press also
// ends the chance of a double click.
void CTUIODialog::emulateMouse(MouseKind kind, int X, int Y)
{
    const int x = X * 16;
    const int y = Y * 16;
    const std::uint64_t now = m_clock.milliseconds();
    const std::uint64_t elapsed = now - m_pressTime;

    if (kind == MouseKind::Press) {
        if (m_clickArmed && elapsed <= DoubleClickTimeMs
            && distance(x, y, m_pressX, m_pressY) < SnapDistance) {
            // The second click of a double click lands on the first one.
            m_clickArmed = false;
            m_leftHeld = true;
            sendMouse(MouseSink::Move | MouseSink::LeftDown, m_pressX, m_pressY);
        } else {
            m_clickArmed = true;
            m_leftHeld = true;
            sendMouse(MouseSink::Move | MouseSink::LeftDown, x, y);
            m_pressX = x;
            m_pressY = y;
            m_holdPending = true;
            m_pressTime = now;
        }
        return;
    }

    if (!m_leftHeld) {
        m_leftHeld = true;
        sendMouse(MouseSink::Move | MouseSink::LeftDown, x, y);
        return;
    }
    sendMouse(MouseSink::Move, x, y);
    const int fromPress = distance(x, y, m_pressX, m_pressY);
    if (m_holdPending) {
        if (fromPress > SnapDistance)
            m_holdPending = false;
        if (elapsed > HoldTimeMs) {
            // A long hold is a right click; the left button stays down.
            m_holdPending = false;
            sendMouse(MouseSink::RightDown | MouseSink::RightUp, x, y);
        }
    }
    if (m_clickArmed && fromPress > SnapDistance)
        m_clickArmed = false;
}

// Leaves m_clickArmed as it is, since the next press needs it to recognise a double click.
void CTUIODialog::releaseMouse(int X, int Y)
{
    m_leftHeld = false;
    m_holdPending = false;
    sendMouse(MouseSink::LeftUp, X * 16, Y * 16);
}

void CTUIODialog::sendMouse(unsigned flags, int x, int y)
{
    if (m_mouse)
        m_mouse->mouseEvent(flags, x, y);
}

bool CTUIODialog::canSend() const
{
    return m_sender && m_sender->isConnected();
}

void CTUIODialog::addContact(unsigned int contactId, int X, int Y)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!canSend())
        return;
    m_sender->startFrame(TuioStamp::now(m_clock));
    // A contact whose lift was never seen still has its object: it goes in
    // the same frame, so that it does not stay alive for ever.
    const auto existing = m_contacts.find(contactId);
    if (existing != m_contacts.end())
        m_sender->dropObject(existing->second);
    TUIO::TuioObject *object =
        m_sender->createObject(int(contactId), normalised(X), normalised(Y), 1.0f);
    m_sender->sendFrame();
    // Overwrites the pointer to an object dropped above, so that later moves reach the new one.
    m_contacts[contactId] = object;
}

void CTUIODialog::updateContact(unsigned int contactId, int X, int Y)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (TUIO::TuioObject *object = startContactFrame(contactId)) {
        m_sender->moveObject(object, normalised(X), normalised(Y), 1.0f);
        m_sender->sendFrame();
    }
}

// While the sender is not connected the entry stays in m_contacts; addContact drops its object if
// the id comes back.
void CTUIODialog::removeContact(unsigned int contactId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (TUIO::TuioObject *object = startContactFrame(contactId)) {
        m_sender->dropObject(object);
        m_sender->sendFrame();
        m_contacts.erase(contactId);
    }
}

// Callers already hold m_lock, and a std::mutex must not be locked twice by one thread, so it is
// not taken here. A frame is opened only when the contact has an object, and the caller then
// finishes it with sendFrame. Null means there is nothing to send, as for a touch that began while
// the sender was not connected.
TUIO::TuioObject *CTUIODialog::startContactFrame(unsigned int contactId)
{
    if (!canSend())
        return nullptr;
    const auto it = m_contacts.find(contactId);
    if (it == m_contacts.end())
        return nullptr;
    m_sender->startFrame(TuioStamp::now(m_clock));
    return it->second;
}
