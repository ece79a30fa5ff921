/*
 * Turns mouse flags and coordinates into kernel input events on a virtual pointer that lives as
 * long as the sink. The factory opens the device and declares its buttons and axes before
 * constructing the object, so a sink holds a descriptor whose pointer already exists. Each event
 * is then written as one record, and a sync report closes each group.
 */
#include "UinputMouseSink.h"

#include <linux/uinput.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

bool setUpPointer(int fd)
{
    // The kernel takes these capabilities only before UI_DEV_CREATE, so they are all declared
    // first; one refusal gives up the whole pointer.
    if (ioctl(fd, UI_SET_EVBIT, EV_KEY) < 0 || ioctl(fd, UI_SET_KEYBIT, BTN_LEFT) < 0
        || ioctl(fd, UI_SET_KEYBIT, BTN_RIGHT) < 0 || ioctl(fd, UI_SET_EVBIT, EV_ABS) < 0
        || ioctl(fd, UI_SET_ABSBIT, ABS_X) < 0 || ioctl(fd, UI_SET_ABSBIT, ABS_Y) < 0
        || ioctl(fd, UI_SET_EVBIT, EV_SYN) < 0)
        return false;
    for (int axis : {ABS_X, ABS_Y}) {
        uinput_abs_setup abs;
        std::memset(&abs, 0, sizeof abs);
        abs.code = static_cast<__u16>(axis);
        abs.absinfo.minimum = 0;
        // Positions are written unscaled, so this range is what lets the reader of the device map
        // them onto a screen: 32768 is about the middle.
        abs.absinfo.maximum = 65535;
        if (ioctl(fd, UI_ABS_SETUP, &abs) < 0)
            return false;
    }
    uinput_setup setup;
    std::memset(&setup, 0, sizeof setup);
    setup.id.bustype = BUS_VIRTUAL;
    // The copy stops one byte short of the zeroed field, so the name stays terminated.
    std::strncpy(setup.name, "Tactilink touch mouse", UINPUT_MAX_NAME_SIZE - 1);
    return ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
}

} // namespace

std::unique_ptr<MouseSink> UinputMouseSink::create(const char *uinputPath)
{
    const int fd = ::open(uinputPath, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "Tactilink: cannot open " << uinputPath
                  << " for mouse emulation: " << std::strerror(errno) << std::endl;
        return nullptr;
    }
    if (!setUpPointer(fd)) {
        // The reason is printed before the close, which could overwrite errno.
        std::cerr << "Tactilink: " << uinputPath
                  << " cannot make a virtual pointer: " << std::strerror(errno) << std::endl;
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MouseSink>(new UinputMouseSink(fd));
}

UinputMouseSink::UinputMouseSink(int fd) : m_fd(fd) {}

UinputMouseSink::~UinputMouseSink()
{
    ioctl(m_fd, UI_DEV_DESTROY);
    ::close(m_fd);
}

void UinputMouseSink::mouseEvent(unsigned flags, int x, int y)
{
    if (flags & Move) {
        emit(EV_ABS, ABS_X, x);
        emit(EV_ABS, ABS_Y, y);
        // X and Y share one report, so a diagonal move arrives as one step.
        emit(EV_SYN, SYN_REPORT, 0);
    }
    // Each button change is a report of its own, so that a down and an up
    // sent together still arrive as a click.
    const struct {
        Flag flag;
        int code;
        int value;
    } buttons[] = {{LeftDown, BTN_LEFT, 1},
                   {LeftUp, BTN_LEFT, 0},
                   {RightDown, BTN_RIGHT, 1},
                   {RightUp, BTN_RIGHT, 0}};
    // The table order puts the move first, then a down before the up of the same button.
    for (const auto &b : buttons) {
        if (flags & b.flag) {
            emit(EV_KEY, b.code, b.value);
            emit(EV_SYN, SYN_REPORT, 0);
        }
    }
}

void UinputMouseSink::emit(int type, int code, int value)
{
    input_event event;
    std::memset(&event, 0, sizeof event);
    event.type = static_cast<__u16>(type);
    event.code = static_cast<__u16>(code);
    event.value = value;
    // A full event queue loses the event; the next one goes as usual.
    const ssize_t written = ::write(m_fd, &event, sizeof event);
    (void)written;
}
