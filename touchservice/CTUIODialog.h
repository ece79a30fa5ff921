#pragma once

#include "TuioSender.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

class MouseSink;
class TickClock;
class TouchReportSource;

namespace TUIO {
class TuioObject;
}

// The centre of the touch service: owns the TUIO sender, the lock, the map
// from contact id to TUIO object, the touch screen and the reader thread, and
// turns the touch screen's reports into TUIO frames and, for the contact in
// the first record position, into mouse input.
class CTUIODialog
{
public:
    using DeviceOpener = std::function<std::unique_ptr<TouchReportSource>()>;

    enum class MouseKind { Press, Continue };

    static constexpr std::size_t ReportBufferSize = 64;
    static constexpr std::size_t SlotCount = 12;
    static constexpr int ReadWaitMs = 100;
    static constexpr std::uint64_t DoubleClickTimeMs = 500;
    static constexpr std::uint64_t HoldTimeMs = 2000;
    static constexpr int SnapDistance = 400;

    // mouse may be null: contacts then only go out as TUIO.
    CTUIODialog(const TickClock &clock, DeviceOpener openDevice, std::unique_ptr<MouseSink> mouse,
                int port = TuioSender::DefaultPort);
    ~CTUIODialog();

    CTUIODialog(const CTUIODialog &) = delete;
    CTUIODialog &operator=(const CTUIODialog &) = delete;

    // Makes the sender (whose empty bundles go out) and starts frame 0.
    bool OnInitDialog();

    // Ends a reader that still runs, opens the touch screen again and starts
    // a new reader. Returns a non-zero token for the reader, or 0 when no
    // touch screen was found.
    std::uint32_t startCapture();

    bool openTouchDevice();
    // The reader thread's loop: one read per turn until capture stops.
    void readReports();
    // One turn of the loop: one read of at most ReportBufferSize bytes.
    void readReport();
    // Handles the whole contact records inside the given bytes of one report.
    void processReport(const unsigned char *report, std::size_t length);
    void emulateMouse(MouseKind kind, int X, int Y);

    void addContact(unsigned int contactId, int X, int Y);
    void updateContact(unsigned int contactId, int X, int Y);
    void removeContact(unsigned int contactId);

private:
    void processRecord(std::size_t slot, const unsigned char *record);
    void releaseMouse(int X, int Y);
    void sendMouse(unsigned flags, int x, int y);
    bool canSend() const;
    // With the lock held: starts a frame for a known contact and gives its
    // object, or null, starting no frame, for an unknown one.
    TUIO::TuioObject *startContactFrame(unsigned int contactId);
    void stopReader();

    const TickClock &m_clock;
    DeviceOpener m_openDevice;
    std::unique_ptr<MouseSink> m_mouse;
    int m_port;

    std::atomic<bool> m_running{false};
    std::unique_ptr<TouchReportSource> m_device;
    std::thread m_reader;
    std::uint32_t m_captureToken = 0;
    bool m_readFailed = false;

    std::unique_ptr<TuioSender> m_sender;
    std::mutex m_lock;
    std::unordered_map<unsigned int, TUIO::TuioObject *> m_contacts;

    std::array<unsigned char, ReportBufferSize> m_report{};
    std::array<unsigned char, SlotCount> m_slotStatus{};

    bool m_leftHeld = false;
    int m_pressX = 0;
    int m_pressY = 0;
    std::uint64_t m_pressTime = 0;
    bool m_holdPending = false;
    bool m_clickArmed = false;

    std::atomic<bool> m_stop{false};
};
