#pragma once

// A document the built program stored itself, for tests that need several
// pages: a first start draws a stroke on the one page it makes, and the
// program's own page writer adds blank pages after it. Header-only, as the
// page writer sits above the test support's level.

#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QFileInfo>
#include <QTest>

namespace OvStoredDocumentFixture {

// Starts and quits the program once; true when it stored one drawn page and
// the blank pages were written, so that the document has pageCount pages.
inline bool storeDrawnDocument(int pageCount)
{
    ProgramRun program;
    if (OvProgramOnScreen::startProgram(program, {}).isEmpty())
        return false;
    QTest::qWait(1500);
    OvProgramOnScreen::drag({{300, 300}, {340, 310}, {380, 320}, {420, 330}});
    if (!OvProgramOnScreen::quit(program))
        return false;
    const QStringList pages = OvProgramOnScreen::storedPages();
    if (pages.size() != 1)
        return false;
    OvTestEnvironment environment;
    OvDocumentProxy document(QFileInfo(pages.first()).absolutePath());
    for (int index = 1; index < pageCount; ++index) {
        OvGraphicsScene blank(&document, false);
        if (!OvSvgSubsetAdaptor::persistScene(&document, &blank, index))
            return false;
    }
    return true;
}

} // namespace OvStoredDocumentFixture
