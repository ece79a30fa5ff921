/*
 * Runs HidReportDescriptor::declaresTouchScreen over a table of raw HID report descriptors and
 * compares its answer with the one each row expects. Two byte strings, a touch screen and a mouse,
 * serve as building blocks, and join strings them together with each other or with stray bytes. A
 * row counts as a touch screen only when a Digitizers usage Touch Screen opens an Application
 * collection at the outermost level. The remaining rows bend one of those conditions at a time, or
 * cut the data short, which must give false.
 */
#include "HidReportDescriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A touch screen collection with report 2: one finger of status, contact id,
// X and Y.
const Bytes touchScreen = {
    0x05, 0x0D,       // usage page Digitizers
    0x09, 0x04,       // usage Touch Screen
    0xA1, 0x01,       // collection Application
    0x85, 0x02,       //   report id 2
    0x09, 0x22,       //   usage Finger
    0xA1, 0x02,       //   collection Logical
    0x09, 0x42,       //     usage Tip Switch
    0x15, 0x00,       //     logical minimum 0
    0x25, 0x01,       //     logical maximum 1
    0x75, 0x01,       //     report size 1
    0x95, 0x08,       //     report count 8
    0x81, 0x02,       //     input
    0x05, 0x01,       //     usage page Generic Desktop
    0x09, 0x30,       //     usage X
    0x26, 0xFF, 0x0F, //     logical maximum 4095
    0x75, 0x10,       //     report size 16
    0x95, 0x01,       //     report count 1
    0x81, 0x02,       //     input
    0xC0,             //   end collection
    0xC0,             // end collection
};

// The mouse has an Application collection with another one nested inside, so a parser has to
// balance both end items before the touch screen joined after it counts as top level again.
const Bytes mouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,
                     0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x81, 0x02, 0xC0, 0xC0};

struct DescriptorCase
{
    const char *name;
    Bytes descriptor;
    bool touchScreen;
};

// GoogleTest finds this overload through the type's namespace and prints the name on failure
// instead of dumping the descriptor bytes.
void PrintTo(const DescriptorCase &c, std::ostream *out)
{
    *out << c.name;
}

class Descriptor : public ::testing::TestWithParam<DescriptorCase>
{
};

TEST_P(Descriptor, findsTheTopLevelTouchScreen)
{
    const Bytes &d = GetParam().descriptor;
    EXPECT_EQ(HidReportDescriptor::declaresTouchScreen(d.data(), d.size()), GetParam().touchScreen);
}

// The four-byte usage 0x0B 04 00 0D 00 reads little-endian as 0x000D0004, so page 0x0D and usage 4
// come from one item and no usage page item is needed. The long item is 0xFE, data size 2, a tag
// and two data bytes, five in all to step over. The truncated one announces 16 data bytes that
// never follow.
INSTANTIATE_TEST_SUITE_P(
    Table, Descriptor,
    ::testing::Values(
        DescriptorCase{"touchScreenAlone", touchScreen, true},
        DescriptorCase{"touchScreenAfterAMouse", join({mouse, touchScreen}), true},
        DescriptorCase{"mouseAlone", mouse, false},
        DescriptorCase{"empty", {}, false},
        DescriptorCase{"penIsNoTouchScreen", {0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01, 0xC0}, false},
        DescriptorCase{"touchScreenUsageOfAnotherPage",
                       {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0xC0},
                       false},
        DescriptorCase{"logicalCollectionIsNoApplication",
                       {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x02, 0xC0},
                       false},
        DescriptorCase{"nestedTouchScreenIsNotTopLevel",
                       {0x05, 0x0D, 0x09, 0x05, 0xA1, 0x01, 0x09, 0x04, 0xA1, 0x01, 0xC0, 0xC0},
                       false},
        DescriptorCase{"fourByteUsageCarriesItsPage",
                       {0x0B, 0x04, 0x00, 0x0D, 0x00, 0xA1, 0x01, 0xC0},
                       true},
        DescriptorCase{"longItemIsSkipped",
                       join({{0xFE, 0x02, 0x10, 0xAA, 0xBB}, touchScreen}),
                       true},
        DescriptorCase{"truncatedLongItem", {0xFE, 0x10}, false},
        DescriptorCase{"collectionDataCutOff", {0x05, 0x0D, 0x09, 0x04, 0xA1}, false},
        DescriptorCase{"usageDataCutOff", {0x05, 0x0D, 0x0A, 0x04}, false},
        DescriptorCase{"strayEndCollections",
                       join({{0xC0, 0xC0}, touchScreen}),
                       true}),
    [](const ::testing::TestParamInfo<DescriptorCase> &info) {
        // GoogleTest accepts only letters, digits and underscores here, and each name must be
        // unique within the table.
        return std::string(info.param.name);
    });

} // namespace
