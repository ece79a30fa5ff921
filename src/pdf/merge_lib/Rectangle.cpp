/*
 * Turns a box in object text into four numbers, moves them by a list of transformations and writes
 * them back over the old entry. One constructor parses the corners,
 * recalculateInternalRectangleCoordinates folds the list into mMatrix and applies it to both
 * corners, and updateRectangle puts the result into the object tree. Since updateRectangle also
 * writes mMatrix into appearance streams, the recalculation has to come before it.
 */
#include "Rectangle.h"

#include "Exception.h"
#include "Object.h"
#include "TokenUtils.h"

#include <iostream>
#include <locale>
#include <sstream>

namespace merge_lib {

Rectangle::Rectangle(const std::string &name)
    : mName(name)
{
}

Rectangle::Rectangle(const std::string &name, const std::string &content)
    : mName(name)
{
    const std::size_t pos = findToken(content, name, 0);
    if (pos == notFound) {
        std::cerr << "Unable to find rectangle name  " << name << " in content\n";
        return;
    }
    const std::size_t open = content.find('[', pos);
    const std::size_t close = content.find(']', pos);
    // Without a proper pair of brackets the box stays all zero, and no message is printed.
    if (open == notFound || close == notFound || close < open)
        return;
    std::istringstream numbers(content.substr(open + 1, close - open - 1));
    // The decimal mark is a point whatever locale the program runs in.
    numbers.imbue(std::locale::classic());
    // Reading stops at the first text that is not a number.
    double values[4] = {0, 0, 0, 0};
    for (double &value : values) {
        if (!(numbers >> value)) {
            // A number too large for a double leaves a huge value behind, so the slot is cleared.
            value = 0;
            break;
        }
    }
    x1 = values[0];
    y1 = values[1];
    x2 = values[2];
    y2 = values[3];
}

std::string Rectangle::getStringRepresentation(const std::string &delimiter) const
{
    return mName + " [" + doubleToStr(x1) + delimiter + doubleToStr(y1) + delimiter + doubleToStr(x2) + delimiter
           + doubleToStr(y2) + " ]\n";
}

void Rectangle::appendRectangleToString(std::string &str, const std::string &delimiter) const
{
    str += getStringRepresentation(delimiter);
}

void Rectangle::recalculateInternalRectangleCoordinates(const TransformationList &transformations)
{
    for (const Transformation *transformation : transformations) {
        TransformationMatrix matrix = transformation->getMatrix();
        matrix.add(mMatrix);
        mMatrix = matrix;
    }
    // Only two opposite corners move: a quarter turn takes 0 0 612 792 to about 0 0 -792 612, a
    // negative width. mMatrix keeps the product, so a second call would apply it to corners
    // already moved.
    mMatrix.recalculateCoordinates(x1, y1);
    mMatrix.recalculateCoordinates(x2, y2);
}

void Rectangle::updateRectangle(Object *object, const std::string &delimiter) const
{
    Object *holder = nullptr;
    std::size_t found = notFound;
    // A tree without the name is left as it is, while a name with no closing bracket after it
    // throws.
    if (!object->findObject(mName, holder, found))
        return;
    const std::string &text = holder->getObjectContent();
    const std::size_t start = text.find(mName);
    const std::size_t close = start == notFound ? notFound : text.find(']', start);
    if (close == notFound)
        throw Exception("Unable to update rectangle " + mName + " of object "
                        + uIntToStr(holder->getObjectNumber()));
    holder->eraseContent(start, close - start + 1);
    holder->insertToContent(start, getStringRepresentation(delimiter));

    // The appearance streams of an annotation are drawn in its rectangle;
    // their matrices move with it.
    const std::size_t appearance = findToken(holder->getObjectContent(), "/AP", 0);
    if (appearance == notFound)
        return;
    const std::size_t appearanceEnd = holder->getObjectContent().find(">>", appearance);
    if (appearanceEnd == notFound)
        return;
    for (Object *stream : holder->getChildrenByBounds(appearance, appearanceEnd)) {
        const std::string &streamText = stream->getObjectContent();
        const std::size_t matrix = findToken(streamText, "/Matrix", 0);
        // A stream that has no /Matrix is not given one.
        if (matrix == notFound)
            continue;
        const std::size_t open = streamText.find('[', matrix);
        const std::size_t end = open == notFound ? notFound : streamText.find(']', open);
        if (end == notFound)
            throw Exception("Unable to update /Matrix of object " + uIntToStr(stream->getObjectNumber()));
        // Both brackets are erased too, so the inserted value has to bring its own.
        stream->eraseContent(open, end - open + 1);
        stream->insertToContent(open, mMatrix.getValue());
    }
}

} // namespace merge_lib
