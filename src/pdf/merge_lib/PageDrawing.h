#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace merge_lib {

class Object;

// What a page, or the form XObject a merge made of it, draws: its content
// decoded, and every resource it names with all the objects that resource
// reaches, written out with the object numbers left aside and streams by
// their size and fingerprint. The content is kept as its size and two
// checksums of different kinds, since a merge holds the drawing of every
// page until the merged file is read back. Two drawings compare equal when
// a merged file draws what its base page drew, however its objects were
// renumbered; a reference that came to name another object, a stream cut
// short or resources left behind make them differ.
class PageDrawing
{
public:
    // Follows the page tree for inherited resources. Throws when a stream
    // of the page is not read as its /Length says: its data would be lost.
    static PageDrawing ofPage(Object *page);
    static PageDrawing ofForm(Object *form);

    // Empty when both draw the same; else which part differs.
    std::string differenceFrom(const PageDrawing &other) const;

private:
    void readResources(Object *holder);
    void setContent(const std::string &content);

    std::size_t mContentBytes = 0;
    std::uint64_t mContentFingerprint = 0;
    unsigned long mContentChecksum = 0;
    // "/Font /F1" (or "/ProcSet") to what it names.
    std::map<std::string, std::string> mResources;
};

} // namespace merge_lib
