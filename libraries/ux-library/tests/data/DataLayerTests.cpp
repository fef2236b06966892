// The data layer: dispatch order, reads that stop at the first answer,
// nested writes, the text forms, and the faults it survives (handlers that
// come and go during a dispatch, reads of missing or unreadable values).

#include "UXData.h"
#include "stage/base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ux::DataHandler;

// The first argument is the id that handlers are given, the second the value type, and further
// ones are key types. Ids must differ, because a handler tells values apart by id and key text
// alone. A type without defaultValue() falls back to the empty value of its type: false, an empty
// string or 0.
struct Flag : ux::DataInfo<1, bool> {};
struct Name : ux::DataInfo<2, std::string> {};
struct Count : ux::DataInfo<3, int> {};
// A default other than 0 lets a test tell the declared default from a plain zero.
struct Chips : ux::DataInfo<4, long long> {
    static long long defaultValue() { return 20000; }
};
struct Best : ux::DataInfo<5, unsigned, unsigned> {};
struct Small : ux::DataInfo<6, unsigned> {
    static unsigned defaultValue() { return 9; }
};
// No enumerator is 0. The value is stored as its number, so Fast becomes "3".
enum class Speed { Slow = 1, Fast = 3 };
struct Pace : ux::DataInfo<7, Speed> {};

// A handler that keeps what it is told in a map and records every call as
// "<name>:<operation> <id><key>".
struct Store {
    // The signature of each lambda selects what it is set as: a const value means save, no value
    // means remove, and a writable value with a bool result means load. The save and load
    // callbacks hold this, so a Store must stay where it was built, and the journal has to outlive
    // it. With answers false no load callback is set.
    Store(std::string name, int priority, std::vector<std::string>& journal, bool answers = true)
        : handler(priority) {
        handler
            .setCallback([this, name, &journal](unsigned id, const std::string& key,
                                                const std::string& value) {
                journal.push_back(name + ":save " + std::to_string(id) + key + "=" + value);
                values[std::to_string(id) + key] = value;
            })
            .setCallback([name, &journal](unsigned id, const std::string& key) {
                // A removal is only noted; the map keeps its entry, so a later load would still
                // find the value.
                journal.push_back(name + ":remove " + std::to_string(id) + key);
            });
        if (answers) {
            handler.setCallback(
                [this, name, &journal](unsigned id, const std::string& key, std::string& value) {
                    journal.push_back(name + ":load " + std::to_string(id) + key);
                    auto found = values.find(std::to_string(id) + key);
                    if (found == values.end()) {
                        // False passes the read on to the next handler and leaves the text
                        // untouched.
                        return false;
                    }
                    value = found->second;
                    return true;
                });
        }
    }
    DataHandler handler;
    std::map<std::string, std::string> values;
};

// Handlers take part from their construction to their destruction, so each test makes its own as
// locals. Those go before the journal they write to, and none is left over for the next test.
class DataLayer : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    stage::LogCapture log;
};

TEST_F(DataLayer, WithoutHandlersWritesVanishAndReadsGiveTheDefaults) {
    // With no handler to keep it the 5 is lost, and the read of Count below gives 0.
    ux::set<Count>(5);
    EXPECT_EQ(ux::get<Name>(), "");
    EXPECT_FALSE(ux::get<Flag>());
    EXPECT_EQ(ux::get<Count>(), 0);
    EXPECT_EQ(ux::get<Chips>(), 20000);
    EXPECT_TRUE(log.contains("no handler answered the read of data id 4"));
}

// The stores are made in the reverse of the expected order, which shows that the priority decides
// and not the order of construction.
TEST_F(DataLayer, WritesAndRemovalsReachEveryHandlerInAscendingPriority) {
    Store low("low", DataHandler::LowestPriority, journal);
    Store five("five", 5, journal);
    Store zero("zero", 0, journal);
    ux::set<Count>(8);
    ux::detail::remove0(3, "");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"zero:save 3=8", "five:save 3=8", "low:save 3=8",
                                        "zero:remove 3", "five:remove 3", "low:remove 3"}));
}

TEST_F(DataLayer, AReadStopsAtTheFirstHandlerThatAnswers) {
    Store first("first", 0, journal);
    Store second("second", 1, journal);
    // The two values differ so that the result shows who answered, while the journal shows that
    // the second store was not even asked.
    first.values["3"] = "11";
    second.values["3"] = "22";
    EXPECT_EQ(ux::get<Count>(), 11);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:load 3"}));
}

TEST_F(DataLayer, AHandlerWithoutALoadCallbackIsSkippedByReads) {
    Store observer("observer", 0, journal, false);
    // An empty callback takes the earlier one away, so the removal below passes the observer by as
    // well.
    observer.handler.setCallback(DataHandler::RemoveCallback());
    Store store("store", 1, journal);
    store.values["3"] = "4";
    EXPECT_EQ(ux::get<Count>(), 4);
    ux::detail::remove0(3, "");
    EXPECT_EQ(journal, (std::vector<std::string>{"store:load 3", "store:remove 3"}));
}

// One string goes by reference through the whole walk. The scribbler turns the empty text into "7"
// and declines, the appender makes it "75" and answers, and only then is it parsed as an int.
TEST_F(DataLayer, TheTextTravelsFromOneHandlerToTheNext) {
    DataHandler scribbler(0);
    scribbler.setCallback([](unsigned, const std::string&, std::string& value) {
        value += "7";
        return false;
    });
    DataHandler appender(1);
    appender.setCallback([](unsigned, const std::string&, std::string& value) {
        value += "5";
        return true;
    });
    EXPECT_EQ(ux::get<Count>(), 75);
}

// No handler answers, but one left its text: that text is the value.
TEST_F(DataLayer, TheTextAHandlerLeftIsReadWhenNoneAnswers) {
    DataHandler scribbler(0);
    scribbler.setCallback([](unsigned id, const std::string&, std::string& value) {
        // The same handler serves three types: "7" can be read as Count and as Chips, and Name
        // gets a text of its own.
        value = id == Name::Id ? "left" : "7";
        return false;
    });
    EXPECT_EQ(ux::get<Count>(), 7);
    EXPECT_EQ(ux::get<Name>(), "left");
    // The default of 20000 counts only when no text is left at all, so here 7 wins.
    EXPECT_EQ(ux::get<Chips>(), 7);
    EXPECT_FALSE(log.contains("no handler answered"));
}

TEST_F(DataLayer, ANestedWriteReachesEveryHandlerBeforeTheOuterWalkGoesOn) {
    Store first("first", 0, journal);
    DataHandler echo(1);
    echo.setCallback([&](unsigned id, const std::string&, const std::string&) {
        journal.push_back("echo:save " + std::to_string(id));
        // Without this test the write of Name would bring the callback back here and nest without
        // end.
        if (id == 3) {
            ux::set<Name>("inner");
        }
    });
    Store last("last", 2, journal);
    ux::set<Count>(1);
    // The inner write starts again at the first handler and runs through to the last one. Hence
    // last hears of id 2 before it hears of id 3, although the write of id 3 began earlier.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first:save 3=1", "echo:save 3", "first:save 2=inner",
                                        "echo:save 2", "last:save 2=inner", "last:save 3=1"}));
}

// Each part of a key is put behind three underscores, so 2 and "b" give "___2___b". The store
// files the value under the id followed by that text, here "5___2".
TEST_F(DataLayer, KeyedValuesCarryTheirKeyText) {
    EXPECT_EQ(ux::DataFormat<>::createKey(), "");
    EXPECT_EQ(ux::DataFormat<unsigned>::createKey(7u), "___7");
    EXPECT_EQ((ux::DataFormat<unsigned, std::string>::createKey(2u, "b")), "___2___b");
    Store store("store", 0, journal);
    // The value comes first and the key after it: 1200 is written for key 2, and key 3 stays at
    // the default.
    ux::set<Best>(1200, 2u);
    EXPECT_EQ(store.values.at("5___2"), "1200");
    EXPECT_EQ(ux::get<Best>(2u), 1200u);
    EXPECT_EQ(ux::get<Best>(3u), 0u);
}

// The argument may have another type than the value: 2.9f becomes the int 2 before any text is
// made, so handlers see "2" and not "2.9".
TEST_F(DataLayer, AWriteConvertsToTheValueTypeFirst) {
    Store store("store", 0, journal);
    ux::set<Count>(2.9f);
    ux::set<Flag>(true);
    ux::set<Pace>(Speed::Fast);
    EXPECT_EQ(store.values.at("3"), "2");
    EXPECT_EQ(store.values.at("1"), "1");
    EXPECT_EQ(store.values.at("7"), "3");
    EXPECT_EQ(ux::get<Pace>(), Speed::Fast);
}

// The value is loaded, changed through the reference and saved again without a comparison, so even
// the empty function causes a save of 100. The observer is left out of the loads but hears both
// saves.
TEST_F(DataLayer, GetAndSetWritesBackEvenWhenNothingChanged) {
    Store store("store", 0, journal);
    Store observer("observer", 1, journal, false);
    store.values["4"] = "100";
    ux::getAndSet<Chips>([](long long&) {});
    ux::getAndSet<Chips>([](long long& chips) { chips += 50; });
    EXPECT_EQ(journal, (std::vector<std::string>{"store:load 4", "store:save 4=100",
                                                 "observer:save 4=100", "store:load 4",
                                                 "store:save 4=150", "observer:save 4=150"}));
}

TEST_F(DataLayer, SetPriorityMovesTheHandlerAndKeepsItOnce) {
    Store a("a", 0, journal);
    Store b("b", 1, journal);
    // This moves a from 0 to 2, behind b. Giving b the priority it already has must not enter it a
    // second time, or it would appear twice in the journal.
    a.handler.setPriority(2);
    b.handler.setPriority(1);
    ux::set<Count>(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:save 3=1", "a:save 3=1"}));
    EXPECT_FALSE(log.contains("Assert failed"));
}

// A stored text is outside input: what does not parse reads as the default.
TEST_F(DataLayer, AnUnreadableStoredTextReadsAsTheDefault) {
    // The three texts fail in different ways: one holds no number, one is too large for long long,
    // and 4294967296 is one more than a 32-bit unsigned can hold. In each case the type's own
    // default comes back: 0, 20000 and 9.
    Store store("store", 0, journal);
    store.values["3"] = "abc";
    store.values["4"] = "99999999999999999999999";
    store.values["6"] = "4294967296";
    EXPECT_EQ(ux::get<Count>(), 0);
    EXPECT_EQ(ux::get<Chips>(), 20000);
    EXPECT_EQ(ux::get<Small>(), 9u);
    EXPECT_TRUE(log.contains("data id 6 is not a value of its type (data_traits_unsigned_int)"));
    // Starting at -1 proves that the function ran and was handed the default 0.
    int changed = -1;
    ux::getAndSet<Count>([&](int& value) { changed = value; });
    EXPECT_EQ(changed, 0);
    // The write-back replaces the unreadable "abc" with the default, so the old text is gone after
    // a getAndSet.
    EXPECT_EQ(store.values.at("3"), "0");
}

TEST_F(DataLayer, AThrowingCallbackEndsTheDispatchAndLeavesTheLayerUsable) {
    DataHandler thrower(0);
    thrower.setCallback([](unsigned, const std::string&, const std::string&) {
        throw std::runtime_error("disk full");
    });
    Store after("after", 1, journal);
    // The exception passes through ux::set to the caller, and the handlers behind the thrower do
    // not hear of this write.
    EXPECT_THROW(ux::set<Count>(1), std::runtime_error);
    EXPECT_TRUE(journal.empty());
    // The empty callback silences the thrower. The store made and dropped on the next line then
    // joins and leaves normally, as the throw must not leave the layer in the middle of a
    // dispatch.
    thrower.setCallback(DataHandler::SaveCallback());
    { Store late("late", 2, journal); }
    ux::set<Count>(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"after:save 3=2"}));
    EXPECT_FALSE(log.contains("Assert failed"));
}

// Handlers that join or leave inside a dispatch: the change is reported, the
// walk stays on its feet, a leaver is never called again and a joiner takes
// part from the next dispatch on.
TEST_F(DataLayer, AHandlerThatJoinsDuringADispatchTakesPartFromTheNextOne) {
    std::unique_ptr<Store> joiner;
    DataHandler host(0);
    // The joiner's priority 1 lies behind the host's 0, so a walk over the live list would still
    // reach it. The empty journal after the first write shows that it does not.
    host.setCallback([&](unsigned, const std::string&, const std::string&) {
        if (!joiner) {
            joiner = std::make_unique<Store>("joiner", 1, journal);
        }
    });
    ux::set<Count>(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.contains("registered during a dispatch"));
    ux::set<Count>(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"joiner:save 3=2"}));
}

TEST_F(DataLayer, AHandlerThatLeavesDuringADispatchIsNotCalledAgain) {
    auto leaver = std::make_unique<Store>("leaver", 1, journal);
    DataHandler host(0);
    // The host runs first and destroys a handler whose turn is still to come; the walk has to skip
    // it and go on to last. In the second write the pointer is already null and the reset does
    // nothing.
    host.setCallback([&](unsigned, const std::string&, const std::string&) { leaver.reset(); });
    Store last("last", 2, journal);
    ux::set<Count>(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"last:save 3=1"}));
    EXPECT_TRUE(log.contains("unregistered during a dispatch"));
    ux::set<Count>(2);
    EXPECT_EQ(journal.back(), "last:save 3=2");
}

TEST_F(DataLayer, AHandlerMayDestroyItselfInItsOwnCallback) {
    auto self = std::make_unique<DataHandler>(0);
    // The lambda touches nothing after the reset, since the handler that holds it is being
    // destroyed while it runs.
    self->setCallback([&](unsigned, const std::string&, const std::string&) { self.reset(); });
    Store after("after", 0, journal);
    Store later("later", 1, journal);
    ux::set<Count>(1);
    ux::set<Count>(2);
    EXPECT_EQ(self, nullptr);
    // The counts fix just two things: the first walk goes on to the next priority, and the
    // neighbour of equal priority is there for the second write.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "later:save 3=1"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after:save 3=2"), 1);
}

// The host moves mover from 5 to -1 in the middle of the walk. A move counts as leaving and
// joining again, so neither the outer nor the nested write reaches mover, and the next write calls
// it exactly once.
TEST_F(DataLayer, HandlersThatComeAndGoWithinOneDispatchLeaveNoTrace) {
    Store mover("mover", 5, journal);
    DataHandler host(0);
    bool once = true;
    host.setCallback([&](unsigned id, const std::string&, const std::string&) {
        // The nested write comes with id 2 and returns at the first test. The exchange lets the
        // body run for the first save of id 3 alone, so the second write changes nothing.
        if (id != 3 || !std::exchange(once, false)) {
            return;
        }
        DataHandler passing(1); // joins and leaves inside the dispatch
        mover.handler.setPriority(-1);
        ux::set<Name>("nested"); // a nested dispatch does not apply the changes yet
    });
    ux::set<Count>(1);
    EXPECT_EQ(journal, (std::vector<std::string>{}));
    ux::set<Count>(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"mover:save 3=2"}));
}

// An object made before the data layer is first used, which makes a handler
// later, is destroyed at exit after everything made after it: its handler
// must still find the registry when it leaves. The process that exits here
// is a fresh one, in which nothing else has used the data layer yet.
TEST(DataLayerExitDeathTest, AHandlerOfAnObjectMadeFirstLeavesCleanlyAtExit) {
    // std::exit runs the destructors of static objects, so the handler leaves during exit. A crash
    // there would end the process with something other than code 0. GoogleTest runs suites named
    // DeathTest before the others, which keeps the data layer unused until now.
    EXPECT_EXIT(
        {
            struct Owner {
                std::unique_ptr<DataHandler> handler;
            };
            static Owner owner;
            owner.handler = std::make_unique<DataHandler>(0);
            owner.handler->setCallback([](unsigned, const std::string&, const std::string&) {});
            ux::set<Count>(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Blanks before the number are skipped and the parse ends at the first character that does not
// fit. No number at all throws invalid_argument, and a number beyond the type throws out_of_range.
// The limits themselves still load: 4294967295 is read, and one more is refused.
TEST(DataTraits, IntegerParsesFollowTheStandardConversions) {
    EXPECT_EQ(ux::DataTraits<int>::load("12x"), 12);
    EXPECT_EQ(ux::DataTraits<int>::load("  -42"), -42);
    EXPECT_THROW(ux::DataTraits<int>::load("abc"), std::invalid_argument);
    EXPECT_THROW(ux::DataTraits<int>::load(""), std::invalid_argument);
    EXPECT_THROW(ux::DataTraits<int>::load("2147483648"), std::out_of_range);
    EXPECT_EQ(ux::DataTraits<long long>::load("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ux::DataTraits<unsigned long long>::load("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(ux::DataTraits<unsigned>::load("4294967295"), 4294967295u);
    try {
        ux::DataTraits<unsigned>::load("4294967296");
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        // The same text appears in the log line for an unreadable data id, so changing it affects
        // that message too.
        EXPECT_STREQ(error.what(), "data_traits_unsigned_int");
    }
    EXPECT_EQ(ux::DataTraits<long long>::store(-5), "-5");
}

// The whole text is compared and not parsed: "01" and " 1" would be 1 as integers but are false
// here. Unlike the numeric types, an odd text does not throw.
TEST(DataTraits, OnlyExactlyOneIsTrue) {
    for (const char* text : {"0", "true", "01", " 1", "", "2"}) {
        EXPECT_FALSE(ux::DataTraits<bool>::load(text)) << '"' << text << '"';
    }
    EXPECT_TRUE(ux::DataTraits<bool>::load("1"));
    EXPECT_EQ(ux::DataTraits<bool>::store(false), "0");
}

// Values below the normal range included: they are stored ("1e-40") and
// must read back.
TEST(DataTraits, FloatingPointTextsReadBackTheSameValue) {
    for (double value : {0.1, -2.5e-300, 1e300, 3.0, 1e-310, -4.9e-324,
                         std::numeric_limits<double>::denorm_min()}) {
        SCOPED_TRACE(ux::DataTraits<double>::store(value));
        // The comparison is exact, so the stored text must carry enough digits to give back the
        // very same bits.
        EXPECT_EQ(ux::DataTraits<double>::load(ux::DataTraits<double>::store(value)), value);
    }
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before
    // it is stored.
    for (float value : {0.1f, 16777217.0f, -1.5e-38f, 1e-40f, -1e-45f,
                        std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(ux::DataTraits<float>::store(value));
        EXPECT_EQ(ux::DataTraits<float>::load(ux::DataTraits<float>::store(value)), value);
    }
    EXPECT_EQ(ux::DataTraits<float>::store(1e-40f), "1e-40");
    // Strings are taken as they are, without trimming the blanks.
    EXPECT_EQ(ux::DataTraits<std::string>::load(" as is "), " as is ");
}

// The standard string-to-float parse otherwise: blanks before, the rest after
// the number ignored, a text without a number or beyond the type refused.
TEST(DataTraits, FloatingPointParsesFollowTheStandardConversions) {
    EXPECT_EQ(ux::DataTraits<double>::load("  2.5x"), 2.5);
    EXPECT_EQ(ux::DataTraits<float>::load("-0.25 and more"), -0.25f);
    // A written zero is a valid value; it must not be mistaken for a number that was too small.
    EXPECT_EQ(ux::DataTraits<double>::load("0"), 0.0);
    const struct {
        // The last two rows are too large and too small even for a double. A number too small is
        // refused and not rounded to 0, though the tiny values of the test above are accepted.
        const char* text;
        bool invalid; // otherwise out of range
    } refused[] = {{"", true}, {"abc", true}, {"  ", true}, {"1e999", false}, {"1e-999", false}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.text);
        if (row.invalid) {
            EXPECT_THROW(ux::DataTraits<double>::load(row.text), std::invalid_argument);
            EXPECT_THROW(ux::DataTraits<float>::load(row.text), std::invalid_argument);
        } else {
            EXPECT_THROW(ux::DataTraits<double>::load(row.text), std::out_of_range);
            EXPECT_THROW(ux::DataTraits<float>::load(row.text), std::out_of_range);
        }
    }
    // Both numbers fit a double but not a float, whose range ends near 3.4e38 and, at the small
    // end, near 1.4e-45.
    EXPECT_THROW(ux::DataTraits<float>::load("1e39"), std::out_of_range);
    EXPECT_THROW(ux::DataTraits<float>::load("1e-50"), std::out_of_range);
}

} // namespace
