#pragma once

// The content class of a MIME type: what kind of thing a file or URL holds.
// The values are fixed; no MIME type is of the class Group, which stands for
// a group of board items being copied.
enum class OvMimeType {
    RasterImage = 0,
    VectorImage = 1,
    AppleWidget = 2,
    W3CWidget = 3,
    Video = 4,
    Audio = 5,
    Flash = 6,
    PDF = 7,
    OvTool = 8,
    Group = 9,
    Bookmark = 10,
    Link = 11,
    Html = 12,
    Unknown = 13
};
