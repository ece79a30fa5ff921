#include "app/OvHeapSettings.h"

#include <QtTest>

#include <malloc.h>

#include <vector>

class tst_OvHeapSettings : public QObject
{
    Q_OBJECT

private slots:
    void smallFreedBlocksAreCombinedAsTheyAreFreed();
};

void tst_OvHeapSettings::smallFreedBlocksAreCombinedAsTheyAreFreed()
{
    OvHeapSettings::apply();
    // Far more blocks of each small size than the heap's per-thread cache
    // holds, freed in the order a page's history lets go of its strokes.
    std::vector<void *> blocks;
    for (int i = 0; i < 20000; ++i)
        blocks.push_back(malloc(size_t(16 + 8 * (i % 12))));
    for (void *block : blocks)
        free(block);
    // Nothing waits, uncombined, for the first large request.
    QCOMPARE(mallinfo2().fsmblks, size_t(0));
}

QTEST_APPLESS_MAIN(tst_OvHeapSettings)
#include "tst_OvHeapSettings.moc"
