#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace merge_lib {

class ObjectWalk;
class StreamSpool;

// One indirect object of a PDF file, kept as its unparsed text. References
// to other objects are links with the byte positions of the referenced
// number in the text; every splice keeps those positions in step, and
// renumbering rewrites the numbers in place. Objects never own each other:
// the document whose list holds an object deletes it.
class Object
{
public:
    using ReferencePositions = std::vector<std::size_t>;
    using ChildAndPositions = std::pair<Object *, ReferencePositions>;
    // Keyed by the child's number when it was linked, or the next free key.
    using Children = std::map<unsigned, ChildAndPositions>;
    // Begin and end of the stream data in the source file.
    using StreamBounds = std::pair<std::size_t, std::size_t>;
    // Object number to (bytes written, generation number).
    using ObjectSizes = std::map<unsigned, std::pair<std::size_t, unsigned>>;

    // Walks over the references throw beyond this depth: no real document
    // nests so deep, and a hostile one must not keep a walk going.
    static constexpr std::size_t maxWalkDepth = 50000;

    Object(unsigned objectNumber, unsigned generationNumber, const std::string &content,
           const std::string &fileName = std::string(), const StreamBounds &streamBounds = StreamBounds(0, 0),
           bool hasStream = false);
    virtual ~Object();
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    unsigned getObjectNumber() const { return mObjectNumber; }
    unsigned getGenerationNumber() const { return mGenerationNumber; }
    unsigned getOldNumber() const { return mOldNumber; }
    const std::string &getObjectContent() const { return mContent; }
    bool hasStream() const { return mHasStream; }
    const StreamBounds &getStreamBounds() const { return mStreamBounds; }
    void setStreamBounds(const StreamBounds &bounds) { mStreamBounds = bounds; }
    const std::string &getFileName() const { return mFileName; }
    const Children &getChildren() const { return mChildren; }
    const std::set<Object *> &getParents() const { return mParents; }

    // Once per walk: an object already passed keeps the number it got.
    void setObjectNumber(unsigned objectNumber);

    void setObjectContent(const std::string &content);
    void appendContent(const std::string &text);
    // References inside the erased range must have been unlinked before.
    void eraseContent(std::size_t pos, std::size_t length);
    void insertToContent(std::size_t pos, const std::string &text);
    void insertToContent(std::size_t pos, const char *bytes, std::size_t length);

    void addChild(Object *child, const ReferencePositions &positions);
    ReferencePositions removeChild(Object *child);
    std::vector<Object *> getChildrenByBounds(std::size_t begin, std::size_t end) const;
    // The children referenced in the range, in the order of their references.
    std::vector<Object *> getSortedByPositionChildren(std::size_t begin, std::size_t end) const;
    // The single position of a child referenced exactly once.
    std::size_t getChildPosition(const Object *child) const;
    void removeChildrenByBounds(std::size_t begin, std::size_t end);
    void removeFromParents();
    void removeChildrenFromParentsByBounds(std::size_t begin, std::size_t end);

    // Depth first from this object: the first whose text holds token.
    bool findObject(const std::string &token, Object *&foundObject, std::size_t &position);
    // This object or the first page-tree parent that holds pattern.
    Object *findPatternInObjOrParents(const std::string &pattern);
    // The value of key in content; an indirect value is taken from the child.
    std::string getValueOfKey(const std::string &content, const std::string &key, std::size_t from) const;

    // Numbers the tree below this object depth first from n; n ends as the
    // last number given.
    void recalculateObjectNumbers(unsigned &n);
    void retrieveMaxObjectNumber(unsigned &max);
    void resetIsPassed();
    // A deep copy of the tree below this object; the caller hands the copies
    // in newObjects to a document.
    Object *getClone(std::vector<std::unique_ptr<Object>> &newObjects);

    bool getStream(std::string &out);
    // The stream's /Length, stated or held by the object it references;
    // notFound when there is none that reads as a number.
    std::size_t getDeclaredStreamLength() const;
    void getHeader(std::string &out) const;
    void setHasStreamInContent();
    // Moves the data of a stream held in the text, as a merge makes them,
    // into spool: the object reads it from there from then on and writes the
    // same bytes. A text whose data does not run as its /Length says between
    // "stream" and "endstream" stays as it is.
    void moveStreamTo(StreamSpool &spool);
    // Writes this object and, depth first, every object below it that sizes
    // does not hold yet.
    void serialize(std::ostream &out, ObjectSizes &sizes);

private:
    friend class ObjectWalk;

    Children::iterator findChildEntry(const Object *child);
    Children::const_iterator findChildEntry(const Object *child) const;
    void checkRange(std::size_t pos, std::size_t length, const char *what) const;
    void shiftPositions(std::size_t from, std::size_t by, bool forward);
    void rewriteReferences();

    unsigned mObjectNumber;
    unsigned mGenerationNumber;
    unsigned mOldNumber;
    std::string mContent;
    std::set<Object *> mParents;
    Children mChildren;
    bool mIsPassed = false;
    StreamBounds mStreamBounds;
    std::string mFileName;
    // Where the data of a stream moved aside is read from, mFileName being
    // its path.
    const StreamSpool *mSpool = nullptr;
    bool mHasStream;
    bool mHasStreamInContent = false;
};

} // namespace merge_lib
