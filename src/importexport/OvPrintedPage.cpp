/*
 * Holds a scene in its printing state for the life of one object: the constructor notes the
 * background and the modified flag and switches the scene over, the destructor switches it back,
 * so the scene has to outlive the object.
 */
#include "importexport/OvPrintedPage.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "scene/OvItem.h"

namespace {
constexpr int defaultResolution = 300;
} // namespace

OvPrintedPage::OvPrintedPage(OvGraphicsScene *scene, OvGraphicsScene::RenderTarget target, bool drawingMode)
    : mScene(scene)
    , mDark(scene->isDarkBackground())
    , mBackground(static_cast<OvPageBackground>(scene->backgroundStyle()))
    , mModified(scene->isModified())
    , mDrawingMode(drawingMode)
{
    mScene->setBackground(false, OvPageBackground::Plain);
    mScene->setRenderingQuality(OvItem::RenderingQualityHigh);
    mScene->setRenderTarget(target);
    if (mDrawingMode)
        mScene->setDrawingMode(true);
}

OvPrintedPage::~OvPrintedPage()
{
    if (mDrawingMode)
        mScene->setDrawingMode(false);
    mScene->setRenderTarget(OvGraphicsScene::Screen);
    mScene->setRenderingQuality(OvItem::RenderingQualityNormal);
    mScene->setBackground(mDark, mBackground);
    // Comes last, so that nothing the setters above do to the flag remains.
    mScene->setModified(mModified);
}

int OvPrintedPage::printResolution()
{
    bool isNumber = false;
    const int resolution = OvSettings::settings()->pdfResolution->get().toInt(&isNumber);
    // A setting of 600 gives 600; abc, 0 and -5 all give 300.
    return isNumber && resolution > 0 ? resolution : defaultResolution;
}

QRectF OvPrintedPage::pageRect(const OvGraphicsScene *scene)
{
    // A nominal size with either side at zero or below counts as none.
    const QSizeF size = scene->nominalSize().isEmpty() ? scene->primaryScreenRect().size()
                                                       : QSizeF(scene->nominalSize());
    // A 1280 by 960 page gives the rectangle from (-640, -480) to (640, 480).
    return QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
}
