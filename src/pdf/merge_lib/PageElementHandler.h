#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace merge_lib {

class Object;

// One key of a page dictionary that must change when the page becomes a
// form XObject. Handlers form a chain that is walked twice over the page's
// text: first to read (processElement), then to edit (changeElement, or
// elementNotFound where the page lacks the key). Each handler owns the rest
// of the chain.
class PageElementHandler
{
public:
    explicit PageElementHandler(Object *page, const std::string &handlerName = std::string());
    virtual ~PageElementHandler();
    PageElementHandler(const PageElementHandler &) = delete;
    PageElementHandler &operator=(const PageElementHandler &) = delete;

    // Links next behind this handler, before what followed it; returns
    // next, so that a chain is written in its order.
    PageElementHandler *setNext(std::unique_ptr<PageElementHandler> next);

    void processObjectContent();
    void changeObjectContent();

    // The names that may stand as keys of a page or form dictionary.
    static bool isPageKey(const std::string &name);
    // Where the key at start of a dictionary's text ends with its value:
    // at the next key or the dictionary's ">>". Nested dictionaries, arrays
    // and strings are stepped over whole.
    static std::size_t findEndOfKeyAndValue(const std::string &text, std::size_t start);

protected:
    virtual void processElement(std::size_t start);
    virtual void changeElement(std::size_t start) = 0;
    virtual void elementNotFound();

    const std::string &pageContent() const;
    std::size_t findStartOfElement() const;
    // Where the element at start ends, so that a key inside a nested
    // dictionary (the /Type of a /Trans dictionary) does not cut it short.
    std::size_t findEndOfElementContent(std::size_t start) const;
    // The page forgets the references of the element and loses its text.
    void removeElement(std::size_t start);
    // Where the page lacks the key, takes it from the first page-tree node
    // above it that has it, inserts it and changes it as its own.
    void retrieveBoxFromParent();

    Object *mPage;
    std::string mHandlerName;

private:
    std::unique_ptr<PageElementHandler> mNext;
};

} // namespace merge_lib
