// Fuzz target of the page reader: any bytes as a page file. The scene that
// comes of them is drawn, written with the page writer and read again.
// Nothing may crash, hang, leak or touch a file outside the document's folder.
#include "OvFuzzFixture.h"

#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OvFuzzFixture &fixture = OvFuzzFixture::instance();
    OvDocumentProxy document(fixture.folder());
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadSceneFromBytes(&document, bytes));
    if (scene) {
        // Drawn as a page thumbnail is: every item paints itself once.
        QImage thumbnail(64, 48, QImage::Format_ARGB32);
        QPainter painter(&thumbnail);
        scene->render(&painter);
        painter.end();
        scene->setModified(true);
        if (OvSvgSubsetAdaptor::persistScene(&document, scene.get(), 1))
            std::unique_ptr<OvGraphicsScene> again(OvSvgSubsetAdaptor::loadScene(&document, 1));
    }
    scene.reset();
    fixture.clean();
    return 0;
}
