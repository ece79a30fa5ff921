/*
 * Keeps each PDF object as text plus links: mChildren holds the linked objects together with the
 * offsets in mContent where their numbers stand. Edits through insertToContent and eraseContent
 * move these offsets, and rewriteReferences depends on them after a renumbering. Searching,
 * renumbering, cloning and writing are visitors run by ObjectWalk over this graph. All but the
 * writing one share the mIsPassed marks, which must be clear before a walk and are cleared after
 * it. Writing tells objects apart by number alone, so recalculateObjectNumbers has to come before
 * serialize.
 */
#include "Object.h"

#include "Exception.h"
#include "StreamSpool.h"
#include "TokenUtils.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <limits>

namespace merge_lib {

// Depth-first walks over the references, on a stack of their own so that a
// deep chain of objects costs heap, not the thread's stack, and bounded by
// Object::maxWalkDepth. A visitor says what to do on arriving at an object
// (visit), whether to go into a child (follow), when a child is done
// (childDone) and when all children of an object are done (leave).
class ObjectWalk
{
public:
    // Skip passes over the object and its children but still reports it to its parent as done.
    // Stop ends the whole walk at once, with no further leave or childDone.
    enum class Visit { Descend, Skip, Stop };

    // For A with children B and C the calls are visit A, visit B, leave B, childDone of A for B,
    // the same for C, then leave A. The root has no parent and so gets no childDone.
    template <typename Visitor>
    static void run(Object *root, Visitor &visitor, std::size_t depthLimit = Object::maxWalkDepth)
    {
        // next keeps the place among the children while deeper objects are handled, so a visitor
        // must not erase that entry. parent and entry are null for the root.
        struct Frame
        {
            Object *object;
            Object::Children::iterator next;
            Object *parent;
            Object::Children::value_type *entry;
        };
        std::vector<Frame> stack;
        // False when the visitor stops the walk.
        auto arrive = [&](Object *object, Object *parent, Object::Children::value_type *entry) {
            const Visit visit = visitor.visit(*object);
            if (visit == Visit::Stop)
                return false;
            if (visit == Visit::Skip) {
                if (parent)
                    visitor.childDone(*parent, *entry);
                return true;
            }
            // Checked after visit, so the object that breaks the limit is already marked; the
            // reset walk still reaches it through its marked parents. A limit of 3 allows A, B and
            // C in a chain and throws at a fourth object.
            if (stack.size() >= depthLimit)
                throw Exception("Object references are nested deeper than " + uIntToStr(depthLimit) + " levels");
            stack.push_back({object, object->mChildren.begin(), parent, entry});
            return true;
        };
        if (!arrive(root, nullptr, nullptr))
            return;
        while (!stack.empty()) {
            Frame &frame = stack.back();
            if (frame.next == frame.object->mChildren.end()) {
                // Copied, because pop_back destroys the frame that the reference points to.
                const Frame done = frame;
                stack.pop_back();
                visitor.leave(*done.object);
                if (done.parent)
                    visitor.childDone(*done.parent, *done.entry);
                continue;
            }
            // The iterator moves on and parent is copied before arrive, whose push_back may move
            // the stack and leave frame dangling.
            Object::Children::value_type &entry = *frame.next++;
            Object *parent = frame.object;
            // A child that is not followed is still reported as done; cloning needs this to link
            // objects it has copied already.
            if (!visitor.follow(*parent, entry)) {
                visitor.childDone(*parent, entry);
                continue;
            }
            if (!arrive(entry.second.first, parent, &entry))
                return;
        }
    }

    static bool &passed(Object &object) { return object.mIsPassed; }
    static Object::Children &children(Object &object) { return object.mChildren; }
};

namespace {

using Visit = ObjectWalk::Visit;

// The parts of a visitor that most walks leave alone.
struct VisitorBase
{
    // These need not be virtual: run is a template, so a visitor's own childDone or leave hides
    // them.
    void childDone(Object &, Object::Children::value_type &) {}
    void leave(Object &) {}
};

// Walks over the passed marks clear them afterwards, also when they throw.
class PassedMarksReset
{
public:
    // root must be the object the walk starts from, since the clearing spreads from there through
    // marked objects only.
    explicit PassedMarksReset(Object *root)
        : mRoot(root)
    {
    }
    ~PassedMarksReset() { mRoot->resetIsPassed(); }
    PassedMarksReset(const PassedMarksReset &) = delete;
    PassedMarksReset &operator=(const PassedMarksReset &) = delete;

private:
    Object *mRoot;
};

// Follows only the children this walk has not reached yet.
struct UnpassedChildren : VisitorBase
{
    bool follow(Object &, Object::Children::value_type &entry) { return !ObjectWalk::passed(*entry.second.first); }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// With hasStream the data lies in the file at streamBounds, not in content, until
// setHasStreamInContent is called. mOldNumber starts equal to the number.
Object::Object(unsigned objectNumber, unsigned generationNumber, const std::string &content,
               const std::string &fileName, const StreamBounds &streamBounds, bool hasStream)
    : mObjectNumber(objectNumber)
    , mGenerationNumber(generationNumber)
    , mOldNumber(objectNumber)
    , mContent(content)
    , mStreamBounds(streamBounds)
    , mFileName(fileName)
    , mHasStream(hasStream)
{
}

Object::~Object() = default;

// Only the first call in a walk takes effect; the mark blocks the others until it is cleared. The
// number before it is kept in mOldNumber, because the texts of the parents still contain it.
void Object::setObjectNumber(unsigned objectNumber)
{
    if (mIsPassed)
        return;
    mIsPassed = true;
    mOldNumber = mObjectNumber;
    mObjectNumber = objectNumber;
}

// The recorded reference positions are not adjusted. They have to fit the new text, or a later
// renumbering throws.
void Object::setObjectContent(const std::string &content)
{
    mContent = content;
}

// Text added at the end moves no reference, so no positions need shifting.
void Object::appendContent(const std::string &text)
{
    mContent.append(text);
}

// Subtracts instead of adding pos and length, so a huge length cannot wrap past the check. In a
// text of 10 characters position 8 allows length 2 but not 3, and position 10 allows length 0.
void Object::checkRange(std::size_t pos, std::size_t length, const char *what) const
{
    if (pos > mContent.size() || length > mContent.size() - pos)
        throw Exception(std::string(what) + " outside the text of object " + uIntToStr(mObjectNumber));
}

// from itself is included. When moving back, each position from there on must be at least by, or
// it would wrap below zero.
void Object::shiftPositions(std::size_t from, std::size_t by, bool forward)
{
    for (auto &child : mChildren) {
        for (std::size_t &position : child.second.second) {
            if (position >= from)
                position = forward ? position + by : position - by;
        }
    }
}

// All references are checked before anything changes, so a throw leaves the object as it was.
// Erasing 5 characters at 10 throws for a reference at 12, moves one at 15 to 10 and leaves one at
// 9.
void Object::eraseContent(std::size_t pos, std::size_t length)
{
    checkRange(pos, length, "Erase");
    for (const auto &child : mChildren) {
        for (std::size_t position : child.second.second) {
            if (position >= pos && position < pos + length)
                throw Exception("Erase over a linked reference in object " + uIntToStr(mObjectNumber));
        }
    }
    // What follows the range moves back, a reference just after it too.
    shiftPositions(pos + length, length, false);
    mContent.erase(pos, length);
}

void Object::insertToContent(std::size_t pos, const std::string &text)
{
    insertToContent(pos, text.data(), text.size());
}

void Object::insertToContent(std::size_t pos, const char *bytes, std::size_t length)
{
    checkRange(pos, 0, "Insertion");
    // A reference that starts at pos now follows the inserted text.
    shiftPositions(pos, length, true);
    mContent.insert(pos, bytes, length);
}

// The key is the child's number, or the next free one if that is taken: two children numbered 4
// get the keys 4 and 5. A key is therefore not proof of a child's number.
void Object::addChild(Object *child, const ReferencePositions &positions)
{
    child->mParents.insert(this);
    unsigned key = child->mObjectNumber;
    while (mChildren.count(key))
        ++key;
    mChildren.emplace(key, ChildAndPositions(child, positions));
}

// Children are looked up as objects, not by number: numbers change when the
// tree is renumbered, and two documents may both have an object numbered 4.
Object::Children::iterator Object::findChildEntry(const Object *child)
{
    // The quick way, right when the key still equals the number and belongs to this very object.
    // Otherwise all entries are searched.
    auto entry = mChildren.find(child->mObjectNumber);
    if (entry != mChildren.end() && entry->second.first == child)
        return entry;
    return std::find_if(mChildren.begin(), mChildren.end(),
                        [child](const Children::value_type &e) { return e.second.first == child; });
}

Object::Children::const_iterator Object::findChildEntry(const Object *child) const
{
    // The cast is sound because the other overload changes nothing.
    return const_cast<Object *>(this)->findChildEntry(child);
}

// Returns the positions the child was linked at, so that a caller can link another object there;
// empty if it was no child. The text and the child's mParents stay as they are.
Object::ReferencePositions Object::removeChild(Object *child)
{
    const auto entry = findChildEntry(child);
    if (entry == mChildren.end())
        return ReferencePositions();
    // Copied first, as the erase destroys the entry.
    ReferencePositions positions = entry->second.second;
    mChildren.erase(entry);
    return positions;
}

// Both bounds are inclusive, and a child with several references in the range is listed once.
std::vector<Object *> Object::getChildrenByBounds(std::size_t begin, std::size_t end) const
{
    std::vector<Object *> found;
    for (const auto &child : mChildren) {
        const ReferencePositions &positions = child.second.second;
        if (std::any_of(positions.begin(), positions.end(),
                        [=](std::size_t p) { return p >= begin && p <= end; }))
            found.push_back(child.second.first);
    }
    return found;
}

std::vector<Object *> Object::getSortedByPositionChildren(std::size_t begin, std::size_t end) const
{
    // Each child, in key order, goes just after the last one before it whose
    // reference comes earlier; done as one sort, so that a /Kids array of a
    // hundred thousand pages is not quadratic.
    struct Reference
    {
        Object *child;
        std::size_t position;
        std::size_t order;
    };
    std::vector<Reference> references;
    for (const auto &child : mChildren) {
        const ReferencePositions &positions = child.second.second;
        // Just the first recorded position inside the bounds counts for the order.
        const auto first = std::find_if(positions.begin(), positions.end(),
                                        [=](std::size_t p) { return p >= begin && p <= end; });
        if (first != positions.end())
            references.push_back({child.second.first, *first, references.size()});
    }
    // Placing a child asks the position of every child placed before it, so
    // one referenced twice throws unless nothing follows it.
    for (std::size_t i = 0; i + 1 < references.size(); ++i)
        getChildPosition(references[i].child);
    // For the text "/Kids [7 0 R 5 0 R]" the references stand at 7 and 13, so child 7 comes before
    // child 5 although its key is higher. The order field settles equal positions.
    std::sort(references.begin(), references.end(), [](const Reference &a, const Reference &b) {
        return a.position != b.position ? a.position < b.position : a.order > b.order;
    });
    std::vector<Object *> sorted;
    sorted.reserve(references.size());
    for (const Reference &reference : references)
        sorted.push_back(reference.child);
    return sorted;
}

// Requires a child linked at exactly one place; an unknown child throws just like one referenced
// twice.
std::size_t Object::getChildPosition(const Object *child) const
{
    const auto entry = findChildEntry(child);
    if (entry == mChildren.end() || entry->second.second.size() != 1)
        throw Exception("Internal error or wrong document (some reference is found twise)");
    return entry->second.second.front();
}

// One position in the range is enough to drop the whole entry, together with any positions outside
// it. The text is not touched.
void Object::removeChildrenByBounds(std::size_t begin, std::size_t end)
{
    for (auto entry = mChildren.begin(); entry != mChildren.end();) {
        const ReferencePositions &positions = entry->second.second;
        if (std::any_of(positions.begin(), positions.end(), [=](std::size_t p) { return p >= begin && p <= end; }))
            entry = mChildren.erase(entry);
        else
            ++entry;
    }
}

void Object::removeFromParents()
{
    // removeChild leaves mParents alone, which keeps this loop's iterator valid.
    for (Object *parent : mParents)
        parent->removeChild(this);
}

// Takes the children out of all their recorded parents, not just this one. The loop runs over a
// separate list, because the calls erase entries of mChildren.
void Object::removeChildrenFromParentsByBounds(std::size_t begin, std::size_t end)
{
    for (Object *child : getChildrenByBounds(begin, end))
        child->removeFromParents();
}

// Looks at this object first, then depth first through the children. foundObject and position are
// written only on success.
bool Object::findObject(const std::string &token, Object *&foundObject, std::size_t &position)
{
    struct Finder : UnpassedChildren
    {
        const std::string &token;
        Object *found = nullptr;
        std::size_t position = notFound;

        explicit Finder(const std::string &t)
            : token(t)
        {
        }
        Visit visit(Object &object)
        {
            // Marked on arrival, so that a link back to an object still on the stack is not
            // followed; otherwise a cycle would run into the depth limit.
            ObjectWalk::passed(object) = true;
            position = findToken(object.getObjectContent(), token, 0);
            if (position == notFound)
                return Visit::Descend;
            found = &object;
            return Visit::Stop;
        }
    } finder(token);
    {
        PassedMarksReset reset(this);
        ObjectWalk::run(this, finder);
    }
    if (!finder.found)
        return false;
    foundObject = finder.found;
    position = finder.position;
    return true;
}

// Climbs the /Parent links, as for attributes that a page inherits. Gives null when the chain
// ends, loops, or a /Parent value does not hold exactly one linked object.
Object *Object::findPatternInObjOrParents(const std::string &pattern)
{
    if (findToken(mContent, pattern, 0) != notFound)
        return this;
    // A parent chain that leads back to itself ends the search.
    std::set<const Object *> seen{this};
    const Object *current = this;
    for (;;) {
        const std::string &text = current->mContent;
        const std::size_t parentKey = text.find("/Parent");
        if (parentKey == notFound)
            return nullptr;
        // The reference may be split by any white space: its value ends
        // at the next key or closer.
        const std::size_t referenceEnd = findEndOfValue(text, parentKey + 7);
        if (referenceEnd == notFound)
            return nullptr;
        const std::vector<Object *> parents = current->getChildrenByBounds(parentKey, referenceEnd);
        if (parents.size() != 1 || !seen.insert(parents.front()).second)
            return nullptr;
        Object *parent = parents.front();
        if (parent->mContent.find(pattern) != notFound)
            return parent;
        current = parent;
    }
}

// One word is returned as it stands; three words ending in R are a reference, answered with the
// trimmed text of that child. With "/Length 12 0 R" and a child 12 that holds 345 the result is
// 345. If the child is absent, the first word is returned.
std::string Object::getValueOfKey(const std::string &content, const std::string &key, std::size_t from) const
{
    const std::string text = getKeyValueText(content, key, from);
    std::vector<std::string> words;
    std::string word;
    for (std::size_t pos = 0; getNextWord(word, text, pos);)
        words.push_back(word);
    if (words.empty())
        return std::string();
    std::string value = words.front();
    if (words.size() == 2) {
        std::cerr << "Error:undefined word" << words[1] << "\n";
    } else if (words.size() == 3 && words[2] != "R") {
        std::cerr << "Error:undefined format of token " << text << "\n";
    } else if (words.size() == 3) {
        const unsigned number = static_cast<unsigned>(strToIntSkippingZeros(words.front()));
        // Looks up by key, which addChild took from the number at linking time. Renumbering
        // changes the text but not the keys, so this has to be called before it.
        const auto child = mChildren.find(number);
        if (child == mChildren.end()) {
            std::cerr << "Error::child object with number " << number << "is absent\n";
        } else {
            value = child->second.first->mContent;
            trim(value);
        }
    }
    return value;
}

// Numbers objects in the order they are reached, starting with n for this one. From 2, a root with
// children A and B, where A comes first and has a child C, gives A 3, C 4 and B 5. n ends as the
// last number given.
void Object::recalculateObjectNumbers(unsigned &n)
{
    struct Renumbering : VisitorBase
    {
        unsigned &n;
        explicit Renumbering(unsigned &counter)
            : n(counter)
        {
        }
        Visit visit(Object &object)
        {
            object.setObjectNumber(n);
            return Visit::Descend;
        }
        bool follow(Object &, Object::Children::value_type &entry)
        {
            if (ObjectWalk::passed(*entry.second.first))
                return false;
            // Counts before the walk arrives at the child, whose visit then takes this value.
            ++n;
            return true;
        }
        // By now each child has its new number, even a /Parent still on the stack, because numbers
        // are given on arrival.
        void leave(Object &object) { object.rewriteReferences(); }
    } renumbering(n);
    PassedMarksReset reset(this);
    ObjectWalk::run(this, renumbering);
}

// Writes each child's new number over its old one at every recorded
// position, growing or shrinking the text and moving the later positions.
void Object::rewriteReferences()
{
    for (auto &child : mChildren) {
        const std::string newNumber = uIntToStr(child.second.first->mObjectNumber);
        const std::string oldNumber = uIntToStr(child.second.first->mOldNumber);
        ReferencePositions &positions = child.second.second;
        for (std::size_t &position : positions) {
            // The text there must be the old number, or the rewrite would
            // corrupt the object.
            const std::size_t end = position + oldNumber.size();
            // A digit next to the number means the position points into a longer one, such as a 2
            // inside 12.
            if (position > mContent.size() || oldNumber.size() > mContent.size() - position
                || mContent.compare(position, oldNumber.size(), oldNumber) != 0
                || (position > 0 && isDigit(mContent[position - 1]))
                || (end < mContent.size() && isDigit(mContent[end])))
                throw Exception("Wrong reference to object " + oldNumber + " in object "
                                + uIntToStr(mObjectNumber));
            // To turn 9 into 12 at position 20, a 2 is inserted at 21, which reads 92, and the
            // loop below then overwrites the 9 with 1. To turn 12 into 9, the 2 is erased and the
            // 1 overwritten.
            if (newNumber.size() > oldNumber.size()) {
                const std::size_t grow = newNumber.size() - oldNumber.size();
                // Starting at position + 1 keeps this reference in place and moves only those
                // after it, in the lists of all children.
                shiftPositions(position + 1, grow, true);
                mContent.insert(end, newNumber, oldNumber.size(), grow);
            } else if (newNumber.size() < oldNumber.size()) {
                const std::size_t shrink = oldNumber.size() - newNumber.size();
                shiftPositions(position + 1, shrink, false);
                mContent.erase(position + newNumber.size(), shrink);
            }
        }
        const std::size_t common = std::min(oldNumber.size(), newNumber.size());
        for (std::size_t position : positions)
            mContent.replace(position, common, newNumber, 0, common);
    }
}

// Raises max but does not reset it, so the caller's starting value counts; Document::write sets it
// to 0 first.
void Object::retrieveMaxObjectNumber(unsigned &max)
{
    struct Maximum : UnpassedChildren
    {
        unsigned &max;
        explicit Maximum(unsigned &m)
            : max(m)
        {
        }
        Visit visit(Object &object)
        {
            ObjectWalk::passed(object) = true;
            max = std::max(max, object.getObjectNumber());
            return Visit::Descend;
        }
    } maximum(max);
    PassedMarksReset reset(this);
    ObjectWalk::run(this, maximum);
}

// Runs in the destructor of PassedMarksReset, where an exception leaving it would end the program;
// the depth limit must therefore not apply here.
void Object::resetIsPassed()
{
    struct Reset : VisitorBase
    {
        Visit visit(Object &object)
        {
            ObjectWalk::passed(object) = false;
            return Visit::Descend;
        }
        bool follow(Object &, Object::Children::value_type &entry) { return ObjectWalk::passed(*entry.second.first); }
    } reset;
    // Each object is cleared before its children are looked at, so this
    // walk meets every object once and needs no depth bound.
    ObjectWalk::run(this, reset, std::numeric_limits<std::size_t>::max());
}

// Copies this object and all it reaches, cycles included, and returns the copy of this one.
// newObjects receives ownership of every copy, ordered by number; copies with equal numbers keep
// the order in which they were reached.
Object *Object::getClone(std::vector<std::unique_ptr<Object>> &newObjects)
{
    struct Cloning : UnpassedChildren
    {
        // Keyed by the original object: distinct objects may share a number.
        std::map<const Object *, Object *> copies;
        std::vector<std::unique_ptr<Object>> made;

        Visit visit(Object &object)
        {
            ObjectWalk::passed(object) = true;
            auto copy = std::make_unique<Object>(object.mObjectNumber, object.mGenerationNumber, object.mContent,
                                                 object.mFileName, object.mStreamBounds, object.mHasStream);
            copy->mHasStreamInContent = object.mHasStreamInContent;
            // The copy reads its stream from the same spool, so no stream data is duplicated, and
            // the spool must outlive the copy too.
            copy->mSpool = object.mSpool;
            copies.emplace(&object, copy.get());
            made.push_back(std::move(copy));
            return Visit::Descend;
        }
        // A child passed before (a /Parent link back, a shared resource) is
        // linked to its one copy, which closes the cycle in the copy too.
        void childDone(Object &parent, Object::Children::value_type &entry)
        {
            // Both copies exist at this point, as visit makes them on arrival. The link keeps its
            // old key instead of going through addChild, so the child order is unchanged and the
            // copies' mParents stay empty.
            ObjectWalk::children(*copies.at(&parent))
                .emplace(entry.first, Object::ChildAndPositions(copies.at(entry.second.first), entry.second.second));
        }
    } cloning;
    {
        PassedMarksReset reset(this);
        ObjectWalk::run(this, cloning);
    }
    Object *clone = cloning.copies.at(this);
    std::stable_sort(cloning.made.begin(), cloning.made.end(),
                     [](const std::unique_ptr<Object> &a, const std::unique_ptr<Object> &b) {
                         return a->mObjectNumber < b->mObjectNumber;
                     });
    for (auto &copy : cloning.made)
        newObjects.push_back(std::move(copy));
    return clone;
}

// Gives the number after /Length, or the one in the object it refers to; notFound if there is none
// or it is not a plain number.
std::size_t Object::getDeclaredStreamLength() const
{
    const std::size_t key = findKey(mContent, "/Length", 0);
    if (key == notFound)
        return notFound;
    TokenWalker walker(mContent, key + 7);
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string words[3];
    std::size_t firstBegin = notFound;
    int count = 0;
    for (; count < 3 && walker.next(begin, end); ++count) {
        if (count == 0)
            firstBegin = begin;
        words[count] = mContent.substr(begin, end - begin);
    }
    if (count == 0)
        return notFound;
    std::string number = words[0];
    // The child is found by where its reference stands, not by its number, which may differ from
    // its key. If none is linked there, number stays empty and the result is notFound.
    if (count == 3 && words[2] == "R") {
        number.clear();
        for (const auto &child : mChildren) {
            const ReferencePositions &positions = child.second.second;
            if (std::find(positions.begin(), positions.end(), firstBegin) != positions.end()) {
                number = child.second.first->mContent;
                trim(number);
            }
        }
    }
    // At most 15 digits, so stoull cannot overflow.
    if (number.empty() || number.size() > 15 || number.find_first_not_of(digits) != notFound)
        return notFound;
    return static_cast<std::size_t>(std::stoull(number));
}

// Reads the raw, still filtered data from the object's own text, the spool or the file. Returns
// false without touching out when there is no stream; a failed read from the file throws.
bool Object::getStream(std::string &out)
{
    if (!mHasStream && !mHasStreamInContent)
        return false;
    if (mHasStreamInContent) {
        const std::size_t keyword = mContent.find("stream");
        if (keyword == notFound)
            return false;
        std::size_t begin = keyword + 6;
        // Skips the end of line after the keyword, but the one before endstream stays with the
        // data: "stream\r\nabc\nendstream" gives abc and a line feed.
        while (begin < mContent.size() && mContent[begin] == '\r')
            ++begin;
        if (begin < mContent.size() && mContent[begin] == '\n')
            ++begin;
        const std::size_t end = mContent.find("endstream", begin);
        if (end == notFound)
            return false;
        out = mContent.substr(begin, end - begin);
        return true;
    }
    const std::size_t begin = mStreamBounds.first;
    const std::size_t end = mStreamBounds.second;
    if (mSpool) {
        out = mSpool->read(begin, end - begin);
        return true;
    }
    const std::size_t fileSize = getFileSize(mFileName);
    // Checked before the size is computed, since with begin past end the subtraction would wrap to
    // a huge length.
    if (begin > end || end > fileSize)
        throw Exception("Stream of object " + uIntToStr(mObjectNumber) + " lies outside the file " + mFileName);
    std::ifstream file(mFileName, std::ios::binary);
    // Read into a separate string, so out keeps its old value if the read fails.
    std::string data(end - begin, '\0');
    if (!file || !file.seekg(static_cast<std::streamoff>(begin))
        || !file.read(&data[0], static_cast<std::streamsize>(data.size())))
        throw Exception("File " + mFileName + " is absent");
    out.swap(data);
    return true;
}

// If the keyword is absent, find returns npos and substr takes the whole text.
void Object::getHeader(std::string &out) const
{
    out = mHasStream ? mContent.substr(0, mContent.find("stream")) : mContent;
}

void Object::setHasStreamInContent()
{
    mHasStream = true;
    mHasStreamInContent = true;
}

// Moves stream data out of memory if the text ends exactly as /Length says; in other cases the
// object stays as it was. With 300 characters and length 100 the data lies from 189 to 289, after
// 8 characters of opening and before 11 of closing.
void Object::moveStreamTo(StreamSpool &spool)
{
    static const std::string opening = "\nstream\n";
    static const std::string closing = "\nendstream\n";
    if (!mHasStreamInContent)
        return;
    const std::size_t length = getDeclaredStreamLength();
    // Also keeps the subtractions below from wrapping.
    if (length == notFound || mContent.size() < opening.size() + length + closing.size())
        return;
    const std::size_t dataEnd = mContent.size() - closing.size();
    const std::size_t dataBegin = dataEnd - length;
    if (mContent.compare(dataEnd, closing.size(), closing) != 0
        || mContent.compare(dataBegin - opening.size(), opening.size(), opening) != 0)
        return;
    // A reference at or past the start of the data would lose its text in the cut below.
    for (const auto &child : mChildren) {
        for (std::size_t position : child.second.second) {
            if (position >= dataBegin)
                return;
        }
    }
    // The end of line before endstream goes with the data, as it does for
    // the streams of a parsed file.
    const std::size_t spooled = length + 1;
    // Comes before the text is cut, because it reads from mContent; if it throws, the object is
    // still unchanged.
    const std::size_t offset = spool.append(mContent.data() + dataBegin, spooled);
    // The text now ends with the stream keyword and its line feed; serialize adds the data and
    // endstream after it.
    mContent.resize(dataBegin);
    mContent.shrink_to_fit();
    mFileName = spool.path();
    // Just the address is kept, so the spool has to live as long as this object may still read its
    // stream.
    mSpool = &spool;
    mStreamBounds = StreamBounds(offset, offset + spooled);
    mHasStreamInContent = false;
}

// Writes in the order in which recalculateObjectNumbers counts, as both walks go depth first
// through mChildren. Document::write depends on this when it adds up the sizes in number order to
// get the offsets.
void Object::serialize(std::ostream &out, ObjectSizes &sizes)
{
    struct Writing : VisitorBase
    {
        std::ostream &out;
        ObjectSizes &sizes;
        Writing(std::ostream &o, ObjectSizes &s)
            : out(o)
            , sizes(s)
        {
        }
        Visit visit(Object &object)
        {
            // sizes doubles as the list of numbers already written, which ends cycles without the
            // passed marks. Two objects with the same number would be written as one.
            if (sizes.count(object.mObjectNumber))
                return Visit::Skip;
            std::string stream;
            // A stream inside mContent is written with the text; one in a file or spool is added
            // here, with the closing keyword that the text lacks.
            if (object.mHasStream && !object.mHasStreamInContent && object.getStream(stream))
                stream += "endstream\n";
            const std::string head = uIntToStr(object.mObjectNumber) + " " + uIntToStr(object.mGenerationNumber)
                                     + " obj\n";
            static const std::string tail = "endobj\n";
            // Must equal the bytes written below, or the later offsets are wrong. Object 5 with
            // generation 0 and 5 characters of text takes 8 + 5 + 7 = 20 bytes.
            sizes[object.mObjectNumber] = {head.size() + object.mContent.size() + stream.size() + tail.size(),
                                           object.mGenerationNumber};
            out << head << object.mContent << stream << tail;
            out.flush();
            return Visit::Descend;
        }
        bool follow(Object &, Object::Children::value_type &) { return true; }
    } writing(out, sizes);
    ObjectWalk::run(this, writing);
}

} // namespace merge_lib
