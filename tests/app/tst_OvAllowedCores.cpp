/*
 * Tests the core count with the thread's affinity mask narrowed, left alone and withheld. The
 * sched_getaffinity defined here stands before the C library's for the whole program. It forwards
 * each call unless a flag makes it fail, which lets one test play a system that gives no answer.
 */
#include "../OvFewCores.h"
#include "app/OvAllowedCores.h"

#include <QtTest>

#include <dlfcn.h>
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// While set, the system does not say which cores the process may run on.
std::atomic<bool> affinityUnknown{false};

} // namespace

int sched_getaffinity(pid_t pid, size_t size, cpu_set_t *mask) noexcept
{
    if (affinityUnknown) {
        errno = EINVAL;
        return -1;
    }
    using Get = int (*)(pid_t, size_t, cpu_set_t *);
    // RTLD_NEXT finds the definition after this one; calling by name would recurse.
    static const auto get = reinterpret_cast<Get>(dlsym(RTLD_NEXT, "sched_getaffinity"));
    return get(pid, size, mask);
}

// The cores the process may run on, against those the machine has.
class tst_OvAllowedCores : public QObject
{
    Q_OBJECT
private slots:
    void countsTheCoresTheProcessIsHeldTo_data();
    void countsTheCoresTheProcessIsHeldTo();
    void countsEveryCoreAllowed();
    void countsTheMachinesCoresWhereTheSystemDoesNotSay();
};

void tst_OvAllowedCores::countsTheCoresTheProcessIsHeldTo_data()
{
    QTest::addColumn<int>("cores");

    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

void tst_OvAllowedCores::countsTheCoresTheProcessIsHeldTo()
{
    QFETCH(int, cores);
    // Its destructor restores the mask even when a comparison fails, so row "three" does not start
    // from the 2 cores of row "two".
    OvFewCores few(cores);
    if (!few.held())
        QSKIP("this machine lets the test use fewer cores");
    QCOMPARE(OvAllowedCores::count(), cores);
    // The threads started meanwhile are held to them as well.
    int counted = 0;
    std::thread([&counted] { counted = OvAllowedCores::count(); }).join();
    QCOMPARE(counted, cores);
}

void tst_OvAllowedCores::countsEveryCoreAllowed()
{
    cpu_set_t allowed;
    QCOMPARE(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    QCOMPARE(OvAllowedCores::count(), CPU_COUNT(&allowed));
}

void tst_OvAllowedCores::countsTheMachinesCoresWhereTheSystemDoesNotSay()
{
    affinityUnknown = true;
    const int cores = OvAllowedCores::count();
    // Cleared before comparing, since a failing QCOMPARE returns at once and would leave the flag
    // set.
    affinityUnknown = false;
    // hardware_concurrency() may return 0, hence the floor of 1.
    QCOMPARE(cores, std::max(1, int(std::thread::hardware_concurrency())));
}

QTEST_GUILESS_MAIN(tst_OvAllowedCores)
#include "tst_OvAllowedCores.moc"
