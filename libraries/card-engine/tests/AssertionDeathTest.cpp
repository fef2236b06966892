/*
 * Checks that broken invariants stop the program with a useful message. Each table entry pairs a
 * function that breaks one rule with the text expected in the report, and a single parameterised
 * test runs it in a death test. Matching is by substring, so paths and full signatures may vary
 * around the given pieces.
 */
#include "TestCards.hpp"
#include "engine/thirteen/Action.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/utility/Assert.hpp"
#include "engine/utility/StaticVector.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using engine::StaticVector;
using testing::AllOf;
using testing::HasSubstr;

// One broken invariant: what breaks it, the expression text that must be
// reported and a piece of the function signature it must be reported in.
struct AssertionCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    char const* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*breakInvariant)();
    // Compared with the source text of the assertion, spaces included: rewording a condition in
    // the engine means changing it here too.
    char const* expression;
    char const* function;
    char const* file;
};

// GoogleTest finds this overload by the argument's namespace and prints the name in place of raw
// bytes.
void PrintTo(AssertionCase const& assertionCase, std::ostream* stream) {
    *stream << assertionCase.name;
}

class EngineAssertion : public testing::TestWithParam<AssertionCase> {};

TEST_P(EngineAssertion, ReportsFileLineFunctionAndExpressionThenAborts) {
    auto const& assertionCase = GetParam();
    std::string const expected =
        std::string("Assertion `") + assertionCase.expression + "' failed.";
    // The statement runs in a child process, so the abort doesn't end the test run. The pattern
    // asks for a line number between colons without fixing its value.
    EXPECT_DEATH(assertionCase.breakInvariant(),
                 AllOf(HasSubstr(assertionCase.file), HasSubstr(assertionCase.function),
                       HasSubstr(expected), testing::ContainsRegex(":[0-9]+: ")));
}

void failPlainAssertion() {
    // A variable, so that the reported expression has a name in it and can be told from its value.
    int const seats = 4;
    ENGINE_ASSERT(seats == 5);
}

// The {anonymous} in the first signature is how GCC spells an unnamed namespace; Clang writes it
// differently.
AssertionCase const assertionCases[] = {
    {"PlainExpression", failPlainAssertion, "seats == 5", "void {anonymous}::failPlainAssertion()",
     "AssertionDeathTest.cpp"},
    {"PushBeyondCapacity",
     [] {
         StaticVector<engine::core::Card, 13> cards;
         // Indices 0 to 12 fill the 13 places, and the push of index 13 is the one that fails.
         for (unsigned index = 0; index < 14; ++index) {
             cards.push_back(engine::core::Card(index));
         }
     },
     "size() < max_size()", "emplace_back", "StaticVector.hpp"},
    {"ListingMoreCardsThanTheCapacity",
     [] { (void)engine::getCards<13>(test::cards("3s 3c 3d 3h 4s 4c 4d 4h 5s 5c 5d 5h 6s 6c")); },
     "size() < max_size()", "emplace_back", "StaticVector.hpp"},
    {"FrontOfEmpty",
     [] {
         StaticVector<unsigned, 4> seats;
         (void)seats.front();
     },
     "not empty()", "front", "StaticVector.hpp"},
    {"BackOfEmpty",
     [] {
         // Being const, this goes through the const overload of back().
         StaticVector<unsigned, 4> const seats;
         (void)seats.back();
     },
     "not empty()", "back", "StaticVector.hpp"},
    {"IndexPastTheSize",
     [] {
         StaticVector<unsigned, 4> seats;
         // One element makes index 1 the first invalid one, though the capacity is 4: the size is
         // what limits access.
         seats.push_back(1);
         (void)seats[1];
     },
     "n < size()", "operator[]", "StaticVector.hpp"},
    {"PlayOfNothing",
     [] { (void)engine::thirteen::Action::createPlayAction(engine::core::CardCollection()); },
     "not collection.isEmpty()", "engine::thirteen::Action::createPlayAction(", "Action.cpp"},
    {"GeneratorForAnEmptyHand",
     [] { engine::thirteen::Generator const generator{engine::core::CardCollection()}; },
     "not collection.isEmpty()", "engine::thirteen::Generator::Generator(", "Generator.cpp"},
    {"ReducedPairsFromAHandHoldingTheTablePair",
     [] {
         // The hand holds both Sevens of the table, which can't happen in a real deal and breaks
         // the finder's precondition.
         engine::thirteen::Generator(test::cards("7s 7d 9c"), test::cards("7s 7d"))
             .findBetterPairs([](engine::core::CardCollection const&) {},
                              engine::thirteen::find_optimized_tag());
     },
     "not collection_.contain(opponentCollection_)", "findBetterPairs", "GeneratorBeating.cpp"},
    {"ReducedPairsWithThreeCardsAtTheTableRank",
     [] {
         // This hand lacks the Seven of Diamonds, so it doesn't contain the table pair and passes
         // the check of the case above. Its three Sevens then lead to a branch that asserts false.
         engine::thirteen::Generator(test::cards("7s 7c 7h"), test::cards("7s 7d"))
             .findBetterPairs([](engine::core::CardCollection const&) {},
                              engine::thirteen::find_optimized_tag());
     },
     "false", "findBetterPairs", "GeneratorBeating.cpp"},
    // Without a table the highest card below it would be found by a shift of -1.
    {"ReducedSinglesWithoutATable",
     [] {
         engine::thirteen::Generator(test::cards("7s 9c"))
             .findBetterSingles([](engine::core::CardCollection const&) {},
                                engine::thirteen::find_optimized_tag());
     },
     "not opponentCollection_.isEmpty()", "findBetterSingles", "ReducedFinder.hpp"},
};

// Names each test after its entry, so a failure shows which invariant it was and one case can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(CardEngine, EngineAssertion, testing::ValuesIn(assertionCases),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
