/*
 * Tests a type-keyed event bus. Subscribe binds an owner and a member function to the event type
 * that function takes. Publish gives a record made by EventManager::New to every handler of that
 * exact type, in subscription order, and then returns the record to the engine arena. Most tests
 * log handler calls as tagged strings in a shared vector and compare the whole log. ArenaBytes
 * snapshots taken after subscribing show that records, handler lists and map entries hand back
 * their memory. The fixture makes a fresh EventManager after noting arena usage, and the
 * exhaustion test swaps in its own arena through ScopedArena.
 */
#include "kv/ecs/EventManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using KV::Event;
using KV::EventManager;
using KV::MemoryManager;

// Takes its value in the constructor, so New<Ping>(n) forwards n, and the Listener writes it into
// each log entry.
struct Ping : Event
{
    explicit Ping(int value)
        : value(value)
    {
    }
    int value;
};

// Default-constructible, so New<Pong>() can make it and a caller sets value afterwards.
struct Pong : Event
{
    int value = 0;
};

// Owns a string, as the sound events do; counts how many were destroyed.
struct Named : Event
{
    explicit Named(std::string name)
        : name(std::move(name))
    {
    }
    // Counts destructions, so a test can tell that Publish ran the record's destructor and did not
    // only free its bytes.
    ~Named() override { ++destroyed; }
    std::string name;
    static inline int destroyed = 0;
};

// Derives from Ping so a test can show that a Ping handler does not receive it: dispatch goes by
// the exact published type.
struct PingChild : Ping
{
    using Ping::Ping;
};

// Equal readings before and after a step mean the step returned everything it took from the arena.
std::uint64_t ArenaBytes()
{
    return MemoryManager::Instance()->GetBytesInUse();
}

// Records every call it receives, tagged with its name.
struct Listener
{
    Listener(std::string tag, std::vector<std::string>& log)
        : tag(std::move(tag))
        , log(log)
    {
    }
    void OnPing(Ping* event)
    {
        log.push_back(tag + ":ping" + std::to_string(event->value));
        // Keeps the record's address so two listeners can show they were handed the very same
        // record.
        seen.push_back(event);
    }
    void OnPong(Pong* event) { log.push_back(tag + ":pong" + std::to_string(event->value)); }

    std::string tag;
    std::vector<std::string>& log;
    // These pointers are only compared and never dereferenced, because each record is freed once
    // delivery ends.
    std::vector<const Event*> seen;
};

class EventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the manager exists, so the teardown test can require usage to fall back to
        // exactly this figure.
        bytesBefore = ArenaBytes();
        events = std::make_unique<EventManager>();
    }

    std::uint64_t bytesBefore = 0;
    std::vector<std::string> log;
    std::unique_ptr<EventManager> events;
};

TEST_F(EventManagerTest, HandlersRunInSubscriptionOrderOnTheSameRecord)
{
    Listener a("A", log), b("B", log);
    events->Subscribe(&a, &Listener::OnPing);
    events->Subscribe(&b, &Listener::OnPing);
    // Read after subscribing, so the handler list's own storage is part of the baseline and only
    // records could change it.
    const std::uint64_t subscribed = ArenaBytes();

    events->Publish(EventManager::New<Ping>(1));
    events->Publish(EventManager::New<Ping>(2));

    // Event 1 reaches both handlers before event 2 starts, and within each event the order is the
    // subscription order.
    EXPECT_EQ(log, (std::vector<std::string>{"A:ping1", "B:ping1", "A:ping2", "B:ping2"}));
    ASSERT_EQ(a.seen.size(), 2u);
    // Equal pointer lists mean one record per Publish, shared by every handler rather than copied
    // for each.
    EXPECT_EQ(a.seen, b.seen);
    EXPECT_EQ(ArenaBytes(), subscribed) << "every record is given back after delivery";
}

TEST_F(EventManagerTest, HandlersHearOnlyTheirExactType)
{
    Listener a("A", log);
    events->Subscribe(&a, &Listener::OnPing);
    events->Subscribe(&a, &Listener::OnPong);
    // PingChild does not count as a Ping for dispatch, so only the Pong reaches A.
    events->Publish(EventManager::New<PingChild>(7));
    events->Publish(EventManager::New<Pong>());
    EXPECT_EQ(log, (std::vector<std::string>{"A:pong0"}));
}

TEST_F(EventManagerTest, LateSubscriberHearsOnlyLaterEvents)
{
    Listener a("A", log), late("Late", log);
    events->Subscribe(&a, &Listener::OnPing);
    events->Publish(EventManager::New<Ping>(1));
    events->Subscribe(&late, &Listener::OnPing);
    events->Publish(EventManager::New<Ping>(2));
    EXPECT_EQ(log, (std::vector<std::string>{"A:ping1", "A:ping2", "Late:ping2"}));
}

TEST_F(EventManagerTest, DoubleSubscriptionRunsTwiceInBothPositions)
{
    Listener a("A", log), b("B", log);
    events->Subscribe(&a, &Listener::OnPing);
    events->Subscribe(&b, &Listener::OnPing);
    // Subscribing the same owner and method again adds a second entry, so A runs in first and
    // third position.
    events->Subscribe(&a, &Listener::OnPing);
    events->Publish(EventManager::New<Ping>(3));
    EXPECT_EQ(log, (std::vector<std::string>{"A:ping3", "B:ping3", "A:ping3"}));
}

// Publishes a Pong from inside its Ping handler, and subscribes more handlers.
struct Relay
{
    // Relay is an aggregate: tests list events and log in braces, and recruit stays null unless a
    // third value is given.
    EventManager* events;
    std::vector<std::string>& log;
    Listener* recruit = nullptr;

    void OnPing(Ping* event)
    {
        log.push_back("Relay:ping" + std::to_string(event->value));
        auto* pong = EventManager::New<Pong>();
        pong->value = event->value * 10;
        // Delivery is synchronous and nested: A:pong40 must be logged before B:ping4, so the inner
        // Publish finishes before the outer one moves to the next handler.
        events->Publish(pong);
        if (recruit) {
            // Enough subscriptions that the list moves to new storage mid-delivery.
            for (int i = 0; i < 9; ++i)
                events->Subscribe(recruit, &Listener::OnPing);
            // Cleared so the nine extra subscriptions are made during the first Ping only.
            recruit = nullptr;
        }
    }
};

TEST_F(EventManagerTest, NestedDeliveryCompletesBeforeTheNextHandler)
{
    Listener a("A", log), b("B", log);
    Relay relay{events.get(), log};
    events->Subscribe(&relay, &Relay::OnPing);
    events->Subscribe(&b, &Listener::OnPing);
    events->Subscribe(&a, &Listener::OnPong);
    events->Publish(EventManager::New<Ping>(4));
    // The pong value is 4 × 10, set by the relay from the ping value.
    EXPECT_EQ(log, (std::vector<std::string>{"Relay:ping4", "A:pong40", "B:ping4"}));
}

TEST_F(EventManagerTest, HandlerSubscribedDuringDeliveryWaitsForTheNextEvent)
{
    Listener recruit("R", log), b("B", log);
    Relay relay{events.get(), log, &recruit};
    events->Subscribe(&relay, &Relay::OnPing);
    events->Subscribe(&b, &Listener::OnPing);

    events->Publish(EventManager::New<Ping>(1));
    // The nine R subscriptions made during this delivery do not run for it, and B still runs
    // although the list grew under the running loop.
    EXPECT_EQ(log, (std::vector<std::string>{"Relay:ping1", "B:ping1"}));

    log.clear();
    events->Publish(EventManager::New<Ping>(2));
    // On the second Ping, Relay and B keep their places and the nine R entries follow: 2 + 9 = 11
    // lines, with indices 2 to 10 all R.
    ASSERT_EQ(log.size(), 2u + 9u);
    EXPECT_EQ(log[0], "Relay:ping2");
    EXPECT_EQ(log[1], "B:ping2");
    EXPECT_EQ(log[10], "R:ping2");
}

TEST_F(EventManagerTest, UnsubscribedTypeGetsOneEmptyEntryAndRecordsAreFreed)
{
    // The first Publish of a type creates its map entry, so the baseline is taken after it.
    events->Publish(EventManager::New<Ping>(1));
    const std::uint64_t afterFirst = ArenaBytes();
    for (int i = 0; i < 100; ++i)
        events->Publish(EventManager::New<Ping>(i));
    // A hundred more records leave usage unchanged: each one is freed and no new entry is made.
    EXPECT_EQ(ArenaBytes(), afterFirst);
    ASSERT_EQ(events->GetHandlerMap().size(), 1u);
    EXPECT_EQ(events->GetHandlerMap().count(std::type_index(typeid(Ping))), 1u);
    // The entry exists but holds no handler list, so GetHandlers yields null.
    EXPECT_EQ(events->GetHandlers(typeid(Ping)), nullptr);
}

TEST_F(EventManagerTest, RecordAndWhatItOwnsAreReleasedAfterDelivery)
{
    struct Reader
    {
        std::string heard;
        void OnNamed(Named* event) { heard = event->name; }
    } reader;
    events->Subscribe(&reader, &Reader::OnNamed);
    const std::uint64_t subscribed = ArenaBytes();
    // Reset after subscribing so that only the published record's destruction is counted.
    Named::destroyed = 0;

    // A 200-character name is long enough for the string to keep its text in a separate
    // allocation, which must also be released with the record.
    events->Publish(EventManager::New<Named>(std::string(200, 'x')));

    EXPECT_EQ(reader.heard, std::string(200, 'x'));
    EXPECT_EQ(Named::destroyed, 1);
    EXPECT_EQ(ArenaBytes(), subscribed);
}

TEST_F(EventManagerTest, RecordIsReleasedWhenAHandlerThrows)
{
    struct Thrower
    {
        void OnPing(Ping*) { throw std::runtime_error("handler failed"); }
    } thrower;
    events->Subscribe(&thrower, &Thrower::OnPing);
    const std::uint64_t subscribed = ArenaBytes();
    // The handler's exception leaves Publish, and usage still returns to the snapshot, so the
    // record is released on that path too.
    EXPECT_THROW(events->Publish(EventManager::New<Ping>(1)), std::runtime_error);
    EXPECT_EQ(ArenaBytes(), subscribed);
}

TEST_F(EventManagerTest, TeardownFreesEverythingAndCallsNothing)
{
    Listener a("A", log);
    for (int i = 0; i < 20; ++i)
        events->Subscribe(&a, &Listener::OnPing);
    events->Subscribe(&a, &Listener::OnPong);
    events->Publish(EventManager::New<Named>("unheard"));
    // The subscriptions and map entries still hold arena memory at this point.
    EXPECT_GT(ArenaBytes(), bytesBefore);

    // Destroying the manager must release every list and entry without calling any handler.
    events.reset();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ArenaBytes(), bytesBefore);
}

TEST_F(EventManagerTest, InheritedHandlerBindsToTheDerivedOwner)
{
    struct Base
    {
        int heard = 0;
        void OnPing(Ping* event) { heard = event->value; }
    };
    struct Derived : Base
    {
    } derived;
    events->Subscribe(&derived, &Derived::OnPing);
    // Explicit template arguments bind Base's member function to a Derived owner. Both forms
    // compile, and both subscriptions leave heard at 9.
    events->Subscribe<Derived, Ping>(&derived, &Derived::OnPing);
    events->Publish(EventManager::New<Ping>(9));
    EXPECT_EQ(derived.heard, 9);
}

// Puts a fresh engine arena in place for one test.
class ScopedArena
{
public:
    // Makes arena the instance behind MemoryManager's static calls. The member previous was
    // already read in its initializer, because members are initialised before the constructor body
    // runs.
    ScopedArena() { MemoryManager::SetInstance(&arena); }
    // Restores the prior instance so that later tests use the shared arena again.
    ~ScopedArena() { MemoryManager::SetInstance(previous); }

    // Takes every block the arena can still hand out, whatever its fragments.
    std::vector<void*> Fill()
    {
        std::vector<void*> blocks;
        // Failed allocations print, so that output is captured and thrown away.
        testing::internal::CaptureStdout();
        // Powers of two from Capacity down to 8 are inserted at the front, so the largest size is
        // tried first. The sizes 40 and 24 stay at the end to take leftover fragments; with a
        // Capacity of 64 the order would be 64, 32, 16, 8, 40, 24.
        std::vector<std::uint64_t> sizes{40, 24};
        for (std::uint64_t size = 8; size <= KV::VariadicMemoryManager::Capacity; size *= 2)
            sizes.insert(sizes.begin(), size);
        for (std::uint64_t size : sizes)
            while (void* block = MemoryManager::Allocate(size))
                blocks.push_back(block);
        testing::internal::GetCapturedStdout();
        return blocks;
    }

private:
    // Declared before arena, so it holds the shared instance from before the constructor replaces
    // it.
    KV::VariadicMemoryManager* previous = MemoryManager::Instance();
    KV::VariadicMemoryManager arena;
};

TEST(EventManagerExhaustion, NothingIsDeliveredOrSubscribedWithoutMemory)
{
    ScopedArena arena;
    {
        std::vector<std::string> log;
        Listener a("A", log);
        EventManager events;
        events.Subscribe(&a, &Listener::OnPing);
        // A is subscribed before the fill, so its handler list exists; after Fill no allocation
        // can succeed.
        const std::vector<void*> all = arena.Fill();

        testing::internal::CaptureStdout();
        // Without memory New returns null, and publishing that null delivers nothing.
        Ping* ping = EventManager::New<Ping>(1);
        events.Publish(ping);
        Listener b("B", log);
        // This subscription fails and prints a line containing "not subscribed".
        events.Subscribe(&b, &Listener::OnPing);
        const std::string output = testing::internal::GetCapturedStdout();

        EXPECT_EQ(ping, nullptr);
        EXPECT_TRUE(log.empty());
        EXPECT_NE(output.find("not subscribed"), std::string::npos) << output;

        // With the blocks returned, publishing works again and only A hears it, which shows B was
        // never added.
        for (void* block : all)
            MemoryManager::Free(block);
        events.Publish(EventManager::New<Ping>(2));
        EXPECT_EQ(log, (std::vector<std::string>{"A:ping2"}));
    }
}

} // namespace
