// The event pump: waits return on their condition, on the quit flag and on
// time; they nest; a wake-up reaches a sleeping wait.
#include "platform/pump.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {

// The result keeps fractions of a millisecond, so a lower bound such as 50 is not passed by a wait
// that was rounded up.
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

class Pump : public ::testing::Test {
protected:
    // A quit flag that is still set would end every wait of the next test at once, so it is
    // cleared before each test as well as after.
    void SetUp() override { pump::ResetQuit(); }
    void TearDown() override {
        pump::ResetQuit();
        pump::DoEvents(); // nothing of one test leaks into the next
    }
};

} // namespace

TEST_F(Pump, DoEventsRunsPendingEventsWithoutBlocking) {
    bool ran = false;
    // The queued connection posts the lambda even on this same thread; a direct call would set ran
    // before the pump had done anything.
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    pump::DoEvents();
    EXPECT_TRUE(ran);
    const auto t0 = Clock::now();
    pump::DoEvents(); // nothing pending: returns at once
    EXPECT_LT(msSince(t0), 1000);
}

TEST_F(Pump, WaitUntilReturnsWhenATimerSetsTheFlag) {
    bool flag = false;
    QTimer::singleShot(60, [&] { flag = true; });
    const auto t0 = Clock::now();
    EXPECT_TRUE(pump::WaitUntil([&] { return flag; }));
    // The bound lies 5 ms under the timer's 60 to leave room for timer rounding.
    EXPECT_GE(msSince(t0), 55);
}

TEST_F(Pump, WaitUntilTimesOutAndWaitForLasts) {
    auto t0 = Clock::now();
    EXPECT_FALSE(pump::WaitUntil([] { return false; }, 50));
    EXPECT_GE(msSince(t0), 50);
    EXPECT_LT(msSince(t0), 5000);

    t0 = Clock::now();
    EXPECT_TRUE(pump::WaitFor(40));
    EXPECT_GE(msSince(t0), 40);

    // A condition that already holds returns without waiting.
    EXPECT_TRUE(pump::WaitUntil([] { return true; }, 100000));
}

TEST_F(Pump, QuitFlagEndsEveryWaitNowAndLater) {
    QTimer::singleShot(30, [] { pump::RequestQuit(); });
    EXPECT_FALSE(pump::WaitUntil([] { return false; }));
    EXPECT_TRUE(pump::QuitRequested());
    const auto t0 = Clock::now();
    // The two waits ask for 10 seconds each, so finishing both within one second shows that the
    // standing flag ends them, not their time.
    EXPECT_FALSE(pump::WaitFor(10000));
    EXPECT_FALSE(pump::WaitUntil([] { return false; }, 10000));
    EXPECT_LT(msSince(t0), 1000);
}

TEST_F(Pump, NestedWaitsEachReturnOnTheirOwnCondition) {
    bool outer = false, inner = false;
    std::vector<const char*> order;
    // The handler starts at about 10 ms, outer is set at 30 and inner at 70. The outer wait cannot
    // return at 30, because the handler it is running still waits on the stack above it.
    QTimer::singleShot(10, [&] {
        // A handler that waits, run from inside the outer wait.
        QTimer::singleShot(20, [&] { outer = true; }); // set while the inner wait runs
        QTimer::singleShot(60, [&] { inner = true; });
        EXPECT_TRUE(pump::WaitUntil([&] { return inner; }));
        order.push_back("inner");
    });
    EXPECT_TRUE(pump::WaitUntil([&] { return outer; }));
    order.push_back("outer");
    EXPECT_EQ(order, (std::vector<const char*>{"inner", "outer"}));
}

TEST_F(Pump, QuitEndsNestedWaits) {
    bool innerEnded = false;
    QTimer::singleShot(10, [&] {
        QTimer::singleShot(20, [] { pump::RequestQuit(); });
        EXPECT_FALSE(pump::WaitUntil([] { return false; }));
        innerEnded = true;
    });
    EXPECT_FALSE(pump::WaitUntil([] { return false; }, 10000));
    EXPECT_TRUE(innerEnded);
}

TEST_F(Pump, WakeReachesAWaitForAFlagSetOutsideAnyHandler) {
    // Atomic, because the setter thread writes it while the waiting thread reads it.
    std::atomic<bool> flag{false};
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The flag is set before the wake-up; the other way round, the woken wait could test a
        // false flag and go back to sleep.
        flag = true;
        pump::Wake();
    });
    const auto t0 = Clock::now();
    const bool ok = pump::WaitUntil([&] { return flag.load(); }, 20000);
    // The thread uses locals by reference and must be joined before they go; destroying a joinable
    // std::thread ends the program.
    setter.join();
    EXPECT_TRUE(ok);
    EXPECT_LT(msSince(t0), 10000) << "the wait slept through the wake-up";
}
