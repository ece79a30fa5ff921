/*
 * Collects the steps that place a page and gives them out as cm operators or as lists of pointers.
 * The constructor adds the turn and the scale, addRotation may add a turn against the page's own,
 * and addBoxTranslation comes last, since it reads the final mAngle. Each cm in PDF acts before
 * those written earlier, so the step added last reaches the drawing first.
 */
#include "TransformationDescription.h"

#include "Rotation.h"
#include "Scaling.h"
#include "TokenUtils.h"
#include "Translation.h"

#include <iostream>

namespace merge_lib {

TransformationDescription::TransformationDescription(double x, double y, double scale, int angle)
    : mX(x)
    , mY(y)
    , mScale(scale)
    , mAngle(angle)
{
    if (angle != 0)
        mContentTransformations.push_back(std::make_unique<Rotation>(angle));
    // A scale of 0 adds no step; addBoxTranslation likewise counts it as 1, which also keeps it
    // from dividing by 0.
    if (!isEqual(scale, 1) && !isEqual(scale, 0))
        mContentTransformations.push_back(std::make_unique<Scaling>(scale));
}

TransformationDescription::TransformationDescription(const TransformationDescription &other)
    : mX(other.mX)
    , mY(other.mY)
    , mScale(other.mScale)
    , mAngle(other.mAngle)
{
    copyFrom(other);
}

TransformationDescription &TransformationDescription::operator=(const TransformationDescription &other)
{
    // Clearing the lists below would otherwise empty the source before it is copied.
    if (this == &other)
        return *this;
    mX = other.mX;
    mY = other.mY;
    mScale = other.mScale;
    mAngle = other.mAngle;
    // Destroys the old steps, so pointers handed out earlier by the list getters are no longer
    // valid.
    mContentTransformations.clear();
    mAnnotationTransformations.clear();
    copyFrom(other);
    return *this;
}

TransformationDescription::~TransformationDescription() = default;

void TransformationDescription::copyFrom(const TransformationDescription &other)
{
    // clone keeps the subclass of each step and gives this object its own copy.
    for (const auto &transformation : other.mContentTransformations)
        mContentTransformations.push_back(transformation->clone());
    for (const auto &transformation : other.mAnnotationTransformations)
        mAnnotationTransformations.push_back(transformation->clone());
}

void TransformationDescription::addRotation(int pageRotation)
{
    if (pageRotation == 0)
        return;
    // The remainder keeps the dividend's sign: -359 .. 359.
    mAngle = (mAngle - pageRotation) % 360;
    // With pageRotation 90 on an unturned page, mAngle becomes -90 and the step added is a turn of
    // 270, the same angle.
    mContentTransformations.push_back(std::make_unique<Rotation>(360 - pageRotation));
}

void TransformationDescription::addTransformation(const Transformation &transformation)
{
    mAnnotationTransformations.push_back(transformation.clone());
}

void TransformationDescription::addBoxTranslation(double width, double height)
{
    // The shift acts before the scaling, so offsets are divided by the scale in advance; width and
    // height are already in page units. With offset (10, 20), scale 0.5, angle 90 and height 800,
    // tx is 20 / 0.5 = 40 and ty is -10 / 0.5 - 800 = -820.
    const double s = isEqual(mScale, 0) ? 1 : mScale;
    double tx = 0;
    double ty = 0;
    switch (mAngle) {
    case 0:
        tx = mX / s;
        ty = mY / s;
        break;
    case 90:
    case -270:
        tx = mY / s;
        ty = -mX / s - height;
        break;
    case 180:
    case -180:
        tx = -mX / s - width;
        ty = -mY / s - height;
        break;
    case 270:
    case -90:
        tx = -mY / s - width;
        ty = mX / s;
        break;
    // Other angles leave both shifts at 0, so only the message results and no step is added.
    default:
        std::cerr << "Unsupported rotation parameter" << mAngle << "\n";
        break;
    }
    if (isEqual(tx, 0) && isEqual(ty, 0))
        return;
    mContentTransformations.push_back(std::make_unique<Translation>(tx, ty));
}

std::string TransformationDescription::getCMT() const
{
    std::string cmt;
    for (const auto &transformation : mContentTransformations)
        cmt += transformation->getMatrix().getCMT();
    return cmt;
}

TransformationList TransformationDescription::getContentTransformations() const
{
    // The pointers stay owned by this object and must not be used after it is assigned to or
    // destroyed.
    TransformationList list;
    for (const auto &transformation : mContentTransformations)
        list.push_back(transformation.get());
    return list;
}

TransformationList TransformationDescription::getAnnotsTransformations() const
{
    TransformationList list = getContentTransformations();
    for (const auto &transformation : mAnnotationTransformations)
        list.push_back(transformation.get());
    return list;
}

} // namespace merge_lib
