#pragma once

#include "TransformationDescription.h"

#include <string>

// One page of a merged file: its size, the base page drawn first (a page of
// a base document, or none) and the overlay page drawn over it, each placed
// by its own description. Copies own copies of every transformation.
class PageMergeDescription
{
public:
    PageMergeDescription(double outPageWidth, double outPageHeight, int basePageNumber,
                         const std::string &baseDocumentName,
                         const merge_lib::TransformationDescription &baseTransformation, int overlayPageNumber,
                         const merge_lib::TransformationDescription &overlayTransformation, bool skipOverlayPage,
                         bool skipBasePage);

    // In PDF points.
    double outPageWidth;
    double outPageHeight;
    // From 1; 0 without a base page.
    int basePageNumber;
    // The path the base document was loaded under.
    std::string baseDocumentName;
    merge_lib::TransformationDescription baseTransformation;
    // From 1.
    int overlayPageNumber;
    merge_lib::TransformationDescription overlayTransformation;
    bool skipOverlayPage;
    // Also set by the merge when the base page cannot be found.
    bool skipBasePage;
};
