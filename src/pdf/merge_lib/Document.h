#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace merge_lib {

class Object;
class Page;

// A parsed PDF file: it owns all its objects and its pages. Objects of one
// document may link to objects of another (base pages hung into the overlay).
class Document
{
public:
    using Pages = std::map<unsigned, std::unique_ptr<Page>>;

    explicit Document(const std::string &name);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // The catalog, named by /Root in the trailer.
    Object *getRoot() const { return mRoot; }
    void setRoot(Object *root) { mRoot = root; }
    // Pages count from 1 in page-tree order; null for any other number.
    Page *getPage(unsigned pageNumber) const;
    void addPage(std::unique_ptr<Page> page);
    const Pages &getPages() const { return mPages; }
    // Takes the objects over; objects is left empty.
    void addObjects(std::vector<std::unique_ptr<Object>> &objects);

    // Writes what the catalog reaches as a PDF 1.4 file with one
    // cross-reference table, the objects renumbered from 2 (1 is a fixed
    // information dictionary). The file at path is replaced only by a
    // complete one; throws "Access denied on file <path>" when it cannot be
    // written, and lets stream read errors through.
    void saveAs(const std::string &path);
    // The same file into out; the number of bytes it has. Whether they all
    // arrived is out's to tell.
    std::size_t write(std::ostream &out);

    const std::string &getDocumentName() const { return mDocumentName; }
    unsigned getMaxObjectNumber() const { return mMaxObjectNumber; }
    void setMaxObjectNumber(unsigned number) { mMaxObjectNumber = number; }

private:
    Object *mRoot = nullptr;
    Pages mPages;
    std::vector<std::unique_ptr<Object>> mAllObjects;
    std::string mDocumentName;
    unsigned mMaxObjectNumber = 0;
};

} // namespace merge_lib
