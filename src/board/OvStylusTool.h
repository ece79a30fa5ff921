#pragma once

// The tool ids a split user's drawing controller holds.
namespace OvStylusTool {
enum Tool {
    Pen = 0,
    Eraser = 1,
    Marker = 2,
    Selector = 3,
    Play = 4,
    Hand = 5,
    ZoomIn = 6,
    ZoomOut = 7,
    Pointer = 8,
    Line = 9,
    Text = 10,
    Capture = 11,
    RichText = 12,
    Fill = 13,
    ShapeDrawing = 14
};
}
