#pragma once

#include "Transformation.h"
#include "TransformationMatrix.h"

#include <string>

namespace merge_lib {

class Object;

// A box named by its key (/MediaBox, /CropBox, /BBox, /Rect), read from
// object text and written back into it. The coordinates stay as written
// (lower left, upper right) and are not re-ordered after a transformation.
class Rectangle
{
public:
    explicit Rectangle(const std::string &name);
    // Reads the box that follows name in content; a missing name leaves the
    // zero box and says so on the error stream.
    Rectangle(const std::string &name, const std::string &content);

    void setNewRectangleName(const std::string &name) { mName = name; }
    const std::string &getName() const { return mName; }

    std::string getStringRepresentation(const std::string &delimiter) const;
    void appendRectangleToString(std::string &str, const std::string &delimiter) const;
    double getWidth() const { return x2 - x1; }
    double getHeight() const { return y2 - y1; }
    const TransformationMatrix &getMatrix() const { return mMatrix; }

    // The last transformation of the list acts first, as the cm operators
    // written in list order do on the content.
    void recalculateInternalRectangleCoordinates(const TransformationList &transformations);
    // Writes the box into the object of the tree below object that holds
    // the name, and moves its appearance streams' /Matrix along.
    void updateRectangle(Object *object, const std::string &delimiter) const;

    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

private:
    std::string mName;
    TransformationMatrix mMatrix;
};

} // namespace merge_lib
