#pragma once

#include "MouseSink.h"

#include <memory>

// Mouse events through a virtual absolute pointer made with the kernel's
// uinput device, for machines without an X display.
class UinputMouseSink final : public MouseSink
{
public:
    // A sink on a new virtual pointer, or null after saying on standard error
    // why the uinput device cannot make one.
    static std::unique_ptr<MouseSink> create(const char *uinputPath = "/dev/uinput");

    ~UinputMouseSink() override;

    void mouseEvent(unsigned flags, int x, int y) override;

private:
    explicit UinputMouseSink(int fd);
    void emit(int type, int code, int value);

    int m_fd;
};
