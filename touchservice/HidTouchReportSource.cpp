/*
 * Finds the touch screen among the HID devices with the supported vendor and product ids, opens it
 * and reads its reports through hidapi. A candidate is accepted by the usage hidapi lists for it
 * or, failing that, by its report descriptor. The source that open() returns owns the device
 * handle and closes it when destroyed.
 */
#include "HidTouchReportSource.h"

#include "HidReportDescriptor.h"

#include <hidapi.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr unsigned short VendorId = 0x13FF;
constexpr unsigned short ProductId = 0x0008;
constexpr unsigned short DigitizersPage = 0x0D;
constexpr unsigned short TouchScreenUsage = 0x04;

// hidapi names only the first top-level collection of a hidraw node, so a
// device whose touch screen is a later collection is recognised from its
// report descriptor, which sysfs lets everyone read.
bool descriptorDeclaresTouchScreen(const std::string &devicePath)
{
    // The node name is the last part of the path: "/dev/hidraw3" gives "hidraw3", and a path
    // without a slash is taken whole.
    const std::string::size_type slash = devicePath.rfind('/');
    const std::string node = devicePath.substr(slash == std::string::npos ? 0 : slash + 1);
    std::ifstream file("/sys/class/hidraw/" + node + "/device/report_descriptor",
                       std::ios::binary);
    // An unreadable descriptor counts as no match, so the search goes on with the next device.
    if (!file)
        return false;
    const std::vector<unsigned char> descriptor((std::istreambuf_iterator<char>(file)),
                                                std::istreambuf_iterator<char>());
    return HidReportDescriptor::declaresTouchScreen(descriptor.data(), descriptor.size());
}

bool isTouchScreen(const hid_device_info &info)
{
    if (info.usage_page == DigitizersPage && info.usage == TouchScreenUsage)
        return true;
    return info.path && descriptorDeclaresTouchScreen(info.path);
}

} // namespace

std::unique_ptr<TouchReportSource> HidTouchReportSource::open()
{
    if (hid_init() != 0) {
        std::cerr << "Tactilink: the HID library cannot start; no touch screen" << std::endl;
        return nullptr;
    }
    hid_device_info *devices = hid_enumerate(VendorId, ProductId);
    bool matched = false;
    for (hid_device_info *info = devices; info; info = info->next) {
        if (!isTouchScreen(*info))
            continue;
        // Remembers that a touch screen was present even if it cannot be opened, so that an access
        // failure is not also reported as "not found".
        matched = true;
        if (hid_device *device = hid_open_path(info->path)) {
            // The list owns info->path, so it is freed only once the open call has used the path.
            hid_free_enumeration(devices);
            return std::unique_ptr<TouchReportSource>(new HidTouchReportSource(device));
        }
        std::cerr << "Tactilink: cannot open the touch screen " << info->path
                  << "; check the access rights of the device node" << std::endl;
    }
    hid_free_enumeration(devices);
    if (!matched)
        std::cerr << "Tactilink: no touch screen found (USB 13ff:0008 with a touch screen "
                     "collection)"
                  << std::endl;
    return nullptr;
}

HidTouchReportSource::HidTouchReportSource(hid_device *device) : m_device(device) {}

HidTouchReportSource::~HidTouchReportSource()
{
    hid_close(m_device);
}

int HidTouchReportSource::read(unsigned char *buffer, std::size_t size, int timeoutMs)
{
    // Passes on hidapi's result, which follows the base class contract: byte count, 0 on timeout,
    // -1 on error.
    return hid_read_timeout(m_device, buffer, size, timeoutMs);
}
