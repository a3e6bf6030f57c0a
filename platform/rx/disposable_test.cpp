/*
 * Checks how often and when disposal runs by counting it in a Counter. The cases cover a single
 * handle and its copies, a bag, and the serial and single-assignment holders, including values
 * handed over after disposal.
 */
#include "platform/rx/disposable.h"

#include <exception>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/rx/composite_disposable.h"
#include "platform/rx/observer.h"
#include "platform/rx/serial_disposable.h"

namespace platform::rx {
namespace {

struct Counter {
    int disposed = 0;
    Disposable make() {
        // The action points at this Counter, which must therefore stay in place until the last
        // dispose().
        return Disposable::create([this] { ++disposed; });
    }
};

TEST(RxDisposable, RunsItsActionOnceAndReportsAFailingOne) {
    Counter c;
    Disposable d = c.make();
    Disposable copy = d;
    d.dispose();
    copy.dispose();
    EXPECT_EQ(c.disposed, 1);
    EXPECT_TRUE(copy.isDisposed());

    std::string reported;
    setUnhandledErrorHandler([&](std::exception_ptr e) { reported = describeError(e); });
    EXPECT_NO_THROW(Disposable::create([] { throw std::runtime_error("boom"); }).dispose());
    // The handler refers to the local `reported`, so it is replaced before the test returns.
    setUnhandledErrorHandler(nullptr);
    EXPECT_EQ(reported, "boom");
}

TEST(RxCompositeDisposable, DisposesItsItemsAndLaterAdditionsAtOnce) {
    Counter c;
    CompositeDisposable bag;
    c.make().addTo(bag);
    c.make().addTo(bag);
    EXPECT_EQ(bag.count(), 2u);
    bag.dispose();
    EXPECT_EQ(c.disposed, 2);
    // The bag is already disposed, so this third item is disposed inside add and never stored.
    c.make().addTo(bag);
    EXPECT_EQ(c.disposed, 3);
    EXPECT_EQ(bag.count(), 0u);
}

TEST(RxCompositeDisposable, RemoveDisposesTheItemAndClearKeepsTheBagUsable) {
    Counter c;
    CompositeDisposable bag;
    Disposable a = c.make();
    bag.add(a);
    bag.add(c.make());
    EXPECT_TRUE(bag.remove(a));
    EXPECT_FALSE(bag.remove(a));
    EXPECT_EQ(c.disposed, 1);
    bag.clear();
    EXPECT_EQ(c.disposed, 2);
    // Still held when the test ends: clear() did not dispose the bag, so the count stays at 2.
    bag.add(c.make());
    EXPECT_EQ(c.disposed, 2);
    EXPECT_FALSE(bag.isDisposed());
}

TEST(RxCompositeDisposable, ToleratesItemsThatTouchTheBagWhileBeingDisposed) {
    CompositeDisposable bag;
    Counter c;
    Disposable late = c.make();
    // By the time this action runs, the bag is marked disposed and its items are moved out. Adding
    // `late` disposes it (count 1), remove finds an empty list, and the next item brings the count
    // to 2.
    bag.add(Disposable::create([&] {
        bag.add(late);  // the bag is disposed by now: disposed at once
        bag.remove(late);
    }));
    bag.add(c.make());
    bag.dispose();
    EXPECT_EQ(c.disposed, 2);
}

TEST(RxSerialDisposable, DisposesThePreviousValueAndLaterOnes) {
    Counter c;
    SerialDisposable serial;
    serial.set(c.make());
    serial.set(c.make());
    // The second set disposed the first value; the second one is still held.
    EXPECT_EQ(c.disposed, 1);
    serial.dispose();
    EXPECT_EQ(c.disposed, 2);
    serial.set(c.make());
    EXPECT_EQ(c.disposed, 3);
}

TEST(RxSingleAssignmentDisposable, DisposesLateValueAndRefusesASecond) {
    Counter c;
    SingleAssignmentDisposable single;
    single.dispose();
    single.set(c.make());
    EXPECT_EQ(c.disposed, 1);
    // The set after dispose() used up the one assignment, although its value was disposed
    // immediately.
    EXPECT_THROW(single.set(c.make()), std::logic_error);
}

}  // namespace
}  // namespace platform::rx
