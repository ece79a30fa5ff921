/*
 * Fills in the description of one merged page from its arguments, storing each as given, without
 * checks.
 */
#include "PageMergeDescription.h"

// The flag for the overlay comes before the one for the base, the reverse of the page arguments;
// both are bool, so a swapped pair still compiles.
PageMergeDescription::PageMergeDescription(double outPageWidth, double outPageHeight, int basePageNumber,
                                           const std::string &baseDocumentName,
                                           const merge_lib::TransformationDescription &baseTransformation,
                                           int overlayPageNumber,
                                           const merge_lib::TransformationDescription &overlayTransformation,
                                           bool skipOverlayPage, bool skipBasePage)
    : outPageWidth(outPageWidth)
    , outPageHeight(outPageHeight)
    , basePageNumber(basePageNumber)
    , baseDocumentName(baseDocumentName)
    , baseTransformation(baseTransformation)
    , overlayPageNumber(overlayPageNumber)
    , overlayTransformation(overlayTransformation)
    , skipOverlayPage(skipOverlayPage)
    , skipBasePage(skipBasePage)
{
}
