/*
 * Tests how events travel from the queue to the listeners. Events are pushed to the end of a
 * queue, and a dispatch takes them from the head and calls the listeners registered for the
 * event's id, by priority and then by order of registration. The listeners here write to a shared
 * journal, so the tests can compare the exact order of calls. Further tests change, nest or
 * interrupt a dispatch from inside a listener. The last one covers the list that owns listeners
 * and keeps them registered with the manager's dispatcher.
 */
#include "gui/core/EventDispatcher.hpp"

#include "gui/core/ControllerManager.hpp"
#include "gui/core/StateListenerList.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::core::EventDispatcher;
using engine::core::make_state_event;
using engine::core::make_state_listener;
using engine::core::StateEvent;
using engine::core::StateEventPtr;
using engine::core::StateListener;

// Two kinds of events for the tests; each carries a label.
using Turn = StateListener<2, std::string const&>;
using Played = StateListener<3, std::string const&>;

// The label tells events of the same id apart in the journal.
StateEventPtr turn(std::string label) {
    return make_state_event<StateEvent<Turn>>(label);
}
StateEventPtr played(std::string label) {
    return make_state_event<StateEvent<Played>>(label);
}

// Listeners that write "<name>:<label>" into one shared journal.
class Journal {
public:
    // In the order of the calls, across all listeners made by this journal.
    std::vector<std::string> entries;

    // The callback keeps a pointer to this journal, so the journal must stay in place as long as
    // the listener can be called. The name is copied into the callback, since the parameter ends
    // with this call.
    template <class Listener>
    std::unique_ptr<Listener> listener(std::string name) {
        return make_state_listener<Listener>(
            [this, name](std::string const& label) { entries.push_back(name + ":" + label); });
    }
};

// A dispatcher with one listener of each kind, both at priority 0.
class TurnAndPlayListeners : public testing::Test {
protected:
    // The members are initialised before this body runs, so both listeners exist although they are
    // declared below it.
    TurnAndPlayListeners() {
        dispatcher.addListener(turns.get(), 0);
        dispatcher.addListener(plays.get(), 0);
    }

    EventDispatcher dispatcher;
    // Must be declared before the two listeners, whose initialisers call it.
    Journal journal;
    std::unique_ptr<Turn> turns = journal.listener<Turn>("turn");
    std::unique_ptr<Played> plays = journal.listener<Played>("played");
};

TEST(EventDispatcher, HigherPriorityFirstAndRegistrationOrderAmongEquals) {
    EventDispatcher dispatcher;
    Journal journal;
    auto a = journal.listener<Turn>("A");
    auto b = journal.listener<Turn>("B");
    auto c = journal.listener<Turn>("C");
    auto d = journal.listener<Turn>("D");
    dispatcher.addListener(a.get(), 0);
    dispatcher.addListener(b.get(), 5);
    dispatcher.addListener(c.get(), 0);
    dispatcher.addListener(d.get(), 5);
    dispatcher.dispatchEvent(turn("1"));
    // B and D have priority 5 and come first, in the order they were added; A and C follow with 0.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"B:1", "D:1", "A:1", "C:1"}));

    // Registered after a dispatch with an existing priority: called after it.
    auto e = journal.listener<Turn>("E");
    dispatcher.addListener(e.get(), 5);
    dispatcher.removeListener(b.get());
    journal.entries.clear();
    dispatcher.dispatchEvent(turn("2"));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"D:2", "E:2", "A:2", "C:2"}));
    EXPECT_FALSE(dispatcher.isRegistered(b.get()));
    EXPECT_TRUE(dispatcher.isRegistered(e.get()));
}

TEST_F(TurnAndPlayListeners, AnEventReachesOnlyTheListenersOfItsId) {
    dispatcher.dispatchEvent(played("x"));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"played:x"}));
}

TEST(EventDispatcher, NextEventIsTheHeadOrAnEmptyPointer) {
    EventDispatcher dispatcher;
    EXPECT_EQ(dispatcher.getNextEvent(), nullptr);
    dispatcher.pushEvent(played("a"));
    dispatcher.pushEvent(turn("b"));
    auto const* head = dispatcher.getNextEvent().get();
    // Looking at the head does not remove it: the second call gives the same event.
    EXPECT_EQ(dispatcher.getNextEvent().get(), head);
    // Id 3 belongs to the played event, which was pushed first.
    EXPECT_EQ(head->getId(), 3u);
}

TEST_F(TurnAndPlayListeners, DispatchStopsAtTheFirstEventThePredicateRejects) {
    engine::core::StateEventList events;
    events.push_back(played("1"));
    events.push_back(played("2"));
    events.push_back(turn("3"));
    events.push_back(played("4"));
    dispatcher.pushEvents(std::move(events));
    // The predicate rejects the turn with id 2. It stays at the head, and "4" behind it has to
    // wait although the predicate would accept it: the order of the queue is kept.
    dispatcher.dispatchEvents([](StateEventPtr const& event) { return event->getId() != 2; });
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"played:1", "played:2"}));
    EXPECT_EQ(dispatcher.getNextEvent()->getId(), 2u);
    // An empty predicate accepts everything, so the turn that blocked the queue goes out now, and
    // then "4".
    dispatcher.dispatchEvents({});
    EXPECT_EQ(journal.entries.back(), "played:4");
    EXPECT_EQ(dispatcher.getNextEvent(), nullptr);
}

TEST(EventDispatcher, EventsPushedDuringADispatchFollowInTheSameCall) {
    EventDispatcher dispatcher;
    Journal journal;
    auto plays = journal.listener<Played>("played");
    auto turns = make_state_listener<Turn>([&](std::string const& label) {
        journal.entries.push_back("turn:" + label);
        // Only the first label pushes an event. The new one joins the end of the queue, behind
        // "queued", and the running call still delivers it.
        if (label == "1") {
            dispatcher.pushEvent(played("pushed"));
        }
    });
    dispatcher.addListener(turns.get(), 0);
    dispatcher.addListener(plays.get(), 0);
    dispatcher.pushEvent(turn("1"));
    dispatcher.pushEvent(played("queued"));
    dispatcher.dispatchEvents({});
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"turn:1", "played:queued", "played:pushed"}));
}

TEST(EventDispatcher, ClearEventsRemovesWithoutDispatching) {
    EventDispatcher dispatcher;
    Journal journal;
    auto plays = journal.listener<Played>("played");
    dispatcher.addListener(plays.get(), 0);
    dispatcher.pushEvent(played("1"));
    dispatcher.pushEvent(turn("2"));
    dispatcher.pushEvent(played("3"));
    // Here the predicate chooses what to remove, and the search does not stop at an event that it
    // rejects: "1" and "3" go, although the turn lies between them.
    dispatcher.clearEvents([](StateEventPtr const& event) { return event->getId() == 3; });
    EXPECT_EQ(dispatcher.getNextEvent()->getId(), 2u);
    dispatcher.clearEvents({});
    EXPECT_EQ(dispatcher.getNextEvent(), nullptr);
    EXPECT_TRUE(journal.entries.empty());
}

// A view that rebinds on a refresh removes and adds listeners from inside
// the dispatch: a listener removed there is not called any more, even later
// in the same walk, and one added there hears the next event, not this one.
TEST(EventDispatcher, ListenerChangesDuringADispatchTakeEffectAfterIt) {
    EventDispatcher dispatcher;
    Journal journal;
    auto late = journal.listener<Turn>("late");
    auto removed = journal.listener<Turn>("removed");
    auto rebinding = make_state_listener<Turn>([&](std::string const& label) {
        journal.entries.push_back("rebinding:" + label);
        // True only in the first dispatch, since a removed listener counts as unregistered at
        // once. Without this test the second dispatch would add late again, and adding a
        // registered listener aborts.
        if (dispatcher.isRegistered(removed.get())) {
            dispatcher.removeListener(removed.get());
            dispatcher.addListener(late.get(), 5);
        }
    });
    // The rebinding listener needs the higher priority: it must run before the one that it
    // removes, or that one would already have been called.
    dispatcher.addListener(rebinding.get(), 1);
    dispatcher.addListener(removed.get(), 0);
    dispatcher.dispatchEvent(turn("1"));
    EXPECT_FALSE(dispatcher.isRegistered(removed.get()));
    EXPECT_TRUE(dispatcher.isRegistered(late.get()));
    removed.reset(); // gone for good: nothing may call it
    dispatcher.dispatchEvent(turn("2"));
    // In the second dispatch late comes first, because its priority 5 is above the 1 of the
    // rebinding listener.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"rebinding:1", "late:2", "rebinding:2"}));
}

TEST(EventDispatcher, AListenerAddedAndRemovedInOneDispatchIsNeverCalled) {
    EventDispatcher dispatcher;
    Journal journal;
    auto passing = journal.listener<Turn>("passing");
    auto listener = make_state_listener<Turn>([&](std::string const&) {
        dispatcher.addListener(passing.get(), 0);
        dispatcher.removeListener(passing.get());
    });
    dispatcher.addListener(listener.get(), 0);
    dispatcher.dispatchEvent(turn("x"));
    EXPECT_FALSE(dispatcher.isRegistered(passing.get()));
    // The second dispatch adds and removes the same listener again, which works only if the first
    // round left no registration behind.
    dispatcher.dispatchEvent(turn("y"));
    EXPECT_TRUE(journal.entries.empty());
}

TEST(EventDispatcherDeathTest, ClearingOrDispatchingFromInsideADispatchAborts) {
    // Runs the action from a listener in the middle of a queue walk. Everything is created inside
    // the function, so it all happens in the child process of the death test. The second event
    // keeps the queue filled behind the one being delivered.
    auto const insideDispatch = [](auto&& action) {
        EventDispatcher dispatcher;
        auto listener =
            make_state_listener<Turn>([&](std::string const&) { action(dispatcher); });
        dispatcher.addListener(listener.get(), 0);
        dispatcher.pushEvent(turn("x"));
        dispatcher.pushEvent(turn("y"));
        dispatcher.dispatchEvents({});
    };
    // Clearing would remove the event that the running dispatch is still working on.
    EXPECT_DEATH(insideDispatch([](EventDispatcher& dispatcher) { dispatcher.clearEvents({}); }),
                 "not isDispatching_");
    // The outer walk still holds the head: a nested one would pop it.
    EXPECT_DEATH(
        insideDispatch([](EventDispatcher& dispatcher) { dispatcher.dispatchEvents({}); }),
        "not isDispatching_ && \"no dispatch from inside a listener\"");
    // Delivering a single event directly is refused as well, even though it would not touch the
    // queue.
    EXPECT_DEATH(
        insideDispatch([](EventDispatcher& dispatcher) { dispatcher.dispatchEvent(turn("z")); }),
        "not isDispatching_ && \"no dispatch from inside a listener\"");
    EXPECT_DEATH(
        {
            EventDispatcher dispatcher;
            dispatcher.addListener(nullptr, 0);
        },
        "listener != nullptr");
    // A different priority does not make it a different registration: a listener can be registered
    // once.
    EXPECT_DEATH(
        {
            EventDispatcher dispatcher;
            auto listener = make_state_listener<Turn>([](std::string const&) {});
            dispatcher.addListener(listener.get(), 0);
            dispatcher.addListener(listener.get(), 1);
        },
        "not isRegistered\\(listener\\)");
    // A null event is refused when it is pushed, not later when its turn comes. The pattern
    // follows the wording of the assert message in glibc.
    EXPECT_DEATH(EventDispatcher().pushEvent(nullptr), "Assertion `false' failed");
}

// A listener that throws leaves the dispatcher usable: the next dispatch runs.
TEST(EventDispatcher, AListenerThatThrowsLeavesTheDispatcherUsable) {
    EventDispatcher dispatcher;
    bool throwing = true;
    int calls = 0;
    auto listener = make_state_listener<Turn>([&](std::string const&) {
        ++calls;
        // Reads the flag and clears it in one step, so only the first call throws.
        if (std::exchange(throwing, false)) {
            throw std::runtime_error("view failed");
        }
    });
    dispatcher.addListener(listener.get(), 0);
    EXPECT_THROW(dispatcher.dispatchEvent(turn("x")), std::runtime_error);
    // Clearing aborts during a dispatch, so getting past this line shows that the exception also
    // ended the state of dispatching.
    dispatcher.clearEvents({});
    dispatcher.dispatchEvent(turn("y"));
    EXPECT_EQ(calls, 2);
}

TEST(StateListenerList, KeepsItsListenersRegisteredWithTheManagersDispatcherUntilCleared) {
    // This dispatcher is shared by the whole process, so a listener left behind would be called by
    // later tests with a dead capture.
    auto& dispatcher = *engine::core::ControllerManager::getInstance().getEventDispatcher();
    std::vector<std::string> heard;
    // Addresses only: the list owns the listeners, and after it is cleared these pointers are
    // merely looked up, not followed.
    std::vector<engine::core::detail::StateListenerBase const*> listeners;
    {
        engine::core::StateListenerList list;
        for (std::string name : {"a", "b", "c"}) {
            // The name is captured by value because the loop variable is gone by the time the
            // listener is called.
            listeners.push_back(&list.addListener<Turn>(
                [&heard, name](std::string const& label) { heard.push_back(name + label); }, 0));
        }
        for (auto const* listener : listeners) {
            EXPECT_TRUE(dispatcher.isRegistered(listener));
        }
        dispatcher.dispatchEvent(turn("!"));
        EXPECT_EQ(heard, (std::vector<std::string>{"a!", "b!", "c!"}));
        list.clear();
        EXPECT_TRUE(list.empty());
        for (auto const* listener : listeners) {
            EXPECT_FALSE(dispatcher.isRegistered(listener));
        }
        // A cleared list can be used again. This listener is left for the destructor to
        // unregister.
        list.addListener<Turn>([&heard](std::string const&) { heard.push_back("late"); }, 0);
    }
    // The destructor unregistered the last one too.
    dispatcher.dispatchEvent(turn("?"));
    // Still the three entries from "!": neither the cleared listeners nor "late" heard the "?".
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
