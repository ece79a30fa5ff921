#pragma once

#include <QString>

// The application object; for now only the process-wide brand flag, not yet the
// single-instance start, the start-up and shut-down sequence or the process-wide pointers.
class OvApplication
{
public:
    // True when the program runs under the first brand's executable name; set by main.
    static inline bool brandFlag = false;

    // Formats of the in-program drag and clipboard payloads; their data is empty.
    static inline const QString mimeTypeOlvanePage = QStringLiteral("application/vnd.ferrolis-olvane-page");
    static inline const QString mimeTypeOlvanePageItem = QStringLiteral("application/vnd.ferrolis-olvane-page-item");
};
