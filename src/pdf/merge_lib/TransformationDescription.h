#pragma once

#include "Transformation.h"

#include <memory>
#include <vector>

namespace merge_lib {

// Where and how one page is laid onto a merged page: the offset of its
// lower left corner on the output page, its scale and its turn, as the list
// of transformations whose cm operators stand in front of its drawing.
// Annotation rectangles also go through a list of their own, which acts on
// them before the content transformations do.
class TransformationDescription
{
public:
    TransformationDescription(double x = 0, double y = 0, double scale = 1, int angle = 0);
    TransformationDescription(const TransformationDescription &other);
    TransformationDescription &operator=(const TransformationDescription &other);
    virtual ~TransformationDescription();

    // Undoes the page's own /Rotate: the total angle goes back by it.
    void addRotation(int pageRotation);
    // For annotation rectangles only.
    void addTransformation(const Transformation &transformation);
    // The translation that, acting before all other content
    // transformations, lands the page's box (its own units) at (x, y).
    void addBoxTranslation(double width, double height);

    // The cm operators of the content transformations, in list order.
    std::string getCMT() const;
    // The content transformations, then the annotation ones; not owning.
    TransformationList getAnnotsTransformations() const;
    TransformationList getContentTransformations() const;

    double getX() const { return mX; }
    double getY() const { return mY; }
    double getScale() const { return mScale; }
    int getAngle() const { return mAngle; }

private:
    void copyFrom(const TransformationDescription &other);

    double mX;
    double mY;
    double mScale;
    int mAngle;
    std::vector<std::unique_ptr<Transformation>> mContentTransformations;
    std::vector<std::unique_ptr<Transformation>> mAnnotationTransformations;
};

} // namespace merge_lib
