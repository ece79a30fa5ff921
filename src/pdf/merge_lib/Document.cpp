#include "Document.h"

#include "Exception.h"
#include "Object.h"
#include "Page.h"
#include "SaveFile.h"

#include <cstdio>
#include <iterator>
#include <locale>
#include <sstream>

namespace merge_lib {

namespace {

// The start of every merged file: the version line and object 1, the
// information dictionary. Offsets of the objects that follow are counted
// from its length.
const std::string fileHeader = "%PDF-1.4\n"
                               "1 0 obj\n<<\n/Title ()/Creator ()/Producer (Olvane " OV_VERSION
                               ")/CreationDate (D:20090424120829)\n>>\nendobj\n";
// Object 1 comes right after the version line.
const char infoEntries[] = "0000000000 65535 f \n"
                           "0000000009 00000 n \n";
// The catalog's number; the objects it reaches follow.
constexpr unsigned firstObjectNumber = 2;

// One 20-byte cross-reference entry of an object in use.
std::string usedEntry(std::size_t offset, unsigned generation)
{
    char entry[32];
    std::snprintf(entry, sizeof(entry), "%010zu %05u n \n", offset, generation);
    return entry;
}

} // namespace

Document::Document(const std::string &name)
    : mDocumentName(name)
{
}

Document::~Document()
{
    mAllObjects.clear();
    mPages.clear();
}

Page *Document::getPage(unsigned pageNumber) const
{
    const auto page = mPages.find(pageNumber);
    return page == mPages.end() ? nullptr : page->second.get();
}

void Document::addPage(std::unique_ptr<Page> page)
{
    const unsigned number = page->getPageNumber();
    mPages[number] = std::move(page);
}

void Document::addObjects(std::vector<std::unique_ptr<Object>> &objects)
{
    mAllObjects.insert(mAllObjects.end(), std::make_move_iterator(objects.begin()),
                       std::make_move_iterator(objects.end()));
    objects.clear();
}

void Document::saveAs(const std::string &path)
{
    SaveFile file(path);
    if (!file.open())
        throw Exception("Access denied on file " + path);
    write(file.stream());
    if (!file.commit())
        throw Exception("Cannot write the file " + path);
}

std::size_t Document::write(std::ostream &out)
{
    if (!mRoot)
        throw Exception("Document " + mDocumentName + " has no catalog to save");
    unsigned number = firstObjectNumber;
    mRoot->recalculateObjectNumbers(number);
    mMaxObjectNumber = 0;
    mRoot->retrieveMaxObjectNumber(mMaxObjectNumber);

    out << fileHeader;
    Object::ObjectSizes sizes;
    mRoot->serialize(out, sizes);

    const std::size_t count = sizes.size() + firstObjectNumber;
    // The table below lists the numbers 2 .. count - 1 without a gap.
    if (sizes.empty() || sizes.begin()->first != firstObjectNumber || sizes.rbegin()->first != count - 1)
        throw Exception("Internal error");
    // Numbers in PDF text never take a reader's digit grouping; the objects
    // write theirs without the stream's locale.
    std::ostringstream table;
    table.imbue(std::locale::classic());
    table << "xref\n0 " << count << "\n" << infoEntries;
    // Objects were written in increasing number order, so each one's offset
    // is the sum of what came before it.
    std::size_t offset = fileHeader.size();
    for (const auto &size : sizes) {
        table << usedEntry(offset, size.second.second);
        offset += size.second.first;
    }
    table << "trailer\n<<\n/Size " << count << "\n/Info 1 0 R\n/Root " << mRoot->getObjectNumber()
          << " 0 R\n >>\nstartxref\n" << offset << "\n%%EOF";
    const std::string tail = table.str();
    out << tail;
    return offset + tail.size();
}

} // namespace merge_lib
