#pragma once

// How the C library's heap serves this program, set once at its start,
// before the toolkit allocates anything that lives long.
//
// A page of drawn ink is hundreds of thousands of small blocks, made while
// the pen moves and freed together when the page's history goes. Left to
// itself the heap keeps such freed blocks apart, uncombined, and combines and
// sorts all of them at the first large request after: the first page read
// after a full page was drawn took twice as long as the next. Small blocks
// are combined as they are freed instead.
class OvHeapSettings
{
public:
    static void apply();
};
