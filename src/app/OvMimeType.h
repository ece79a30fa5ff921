#pragma once

// The content class of a MIME type: what kind of thing a file or URL holds.
// The values are fixed; 9 is not assigned.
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
    Bookmark = 10,
    Link = 11,
    Html = 12,
    Unknown = 13
};
