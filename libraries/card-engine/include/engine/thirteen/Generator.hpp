#pragma once

// Enumerates what one hand can play, on a free lead or against the
// collection on the table, reporting each collection to a callback in a fixed
// order. Two variants, chosen by tag: the full set (every combination and
// choice of suits, what the table scene offers as hints) and the reduced set
// (equivalent and dominated choices left out, what the tree search expands).
// A generator is built on the stack for one query; no finder allocates.

#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/InstantWin.hpp"
#include "engine/utility/FunctionRef.hpp"

namespace engine::thirteen {

namespace detail {
class ReducedFinder;
} // namespace detail

struct find_tag {};
struct find_all_tag : find_tag {};
struct find_optimized_tag : find_tag {};

// Called once per reported collection; the argument is a temporary.
using CollectionFunction = FunctionRef<void(core::CardCollection const&)>;
// Whether a sequence or double sequence of that many cards is reported. The
// reduced finders ask it only about counts that can form one (3 or more for
// sequences, 6 or more for double sequences).
using CountPredicate = FunctionRef<bool(SizeType)>;
// Both are non-owning references, which cost nothing in the search's
// play-outs. So that none can outlive what it refers to, the generator's
// finders take them as arguments made in the call, from a lambda or a named
// callable written there: a reference kept in a variable (which may already
// refer to a lambda that is gone) does not compile.
using CollectionArgument = FunctionArgument<void(core::CardCollection const&)>;
using CountArgument = FunctionArgument<bool(SizeType)>;

class Generator {
public:
    explicit Generator(core::CardCollection const& collection);
    Generator(core::CardCollection const& collection,
              core::CardCollection const& opponentCollection);

    // At least 3 cards.
    static CountPredicate getDefaultSequencePredicate();
    // An even count of at least 6 cards.
    static CountPredicate getDefaultDoubleSequencePredicate();

    // Every playable collection; against a collection the pass (the empty
    // collection) comes first.
    void findLegalMoves(CollectionArgument fn, find_optimized_tag) const;
    void findLegalMoves(CollectionArgument fn, find_all_tag) const;

    void findSinglesPairsTriplesFoaks(CollectionArgument fn, find_optimized_tag) const;
    void findSinglesPairsTriplesFoaks(CollectionArgument fn, find_all_tag) const;
    void findSingles(CollectionArgument fn, find_optimized_tag) const;
    void findSingles(CollectionArgument fn, find_all_tag) const;
    void findPairs(CollectionArgument fn, find_all_tag) const;
    void findTriples(CollectionArgument fn, find_all_tag) const;
    // Fours of Three to Ace; four Twos are not reported here.
    void findFoaks(CollectionArgument fn, find_tag) const;
    void findSequences(CollectionArgument fn, find_optimized_tag, CountArgument predicate) const;
    void findSequences(CollectionArgument fn, find_all_tag, CountArgument predicate) const;
    void findDoubleSequences(CollectionArgument fn, find_optimized_tag,
                             CountArgument predicate) const;
    void findDoubleSequences(CollectionArgument fn, find_all_tag, CountArgument predicate) const;

    // Collections that beat an opponent collection of the finder's kind.
    void findBetterSingles(CollectionArgument fn, find_optimized_tag) const;
    void findBetterSingles(CollectionArgument fn, find_all_tag) const;
    void findBetterPairs(CollectionArgument fn, find_optimized_tag) const;
    void findBetterPairs(CollectionArgument fn, find_all_tag) const;
    void findBetterTriples(CollectionArgument fn, find_optimized_tag) const;
    void findBetterTriples(CollectionArgument fn, find_all_tag) const;
    void findBetterFoaks(CollectionArgument fn, find_optimized_tag) const;
    void findBetterFoaks(CollectionArgument fn, find_all_tag) const;
    void findBetterSequences(CollectionArgument fn, find_optimized_tag) const;
    void findBetterSequences(CollectionArgument fn, find_all_tag) const;
    void findBetterDoubleSequences(CollectionArgument fn, find_optimized_tag) const;
    void findBetterDoubleSequences(CollectionArgument fn, find_all_tag) const;

    // The first instant win of the hand in test order, its cards in `out`.
    // `firstMatch` adds the two patterns that count only on a new game.
    InstantWin findInstantWinCombination(core::CardCollection& out, bool firstMatch) const;
    bool findDragonHead(core::CardCollection& out) const;
    bool findSixSequentialPairs(core::CardCollection& out) const;
    bool findSixPairs(core::CardCollection& out) const;
    bool findFiveSequentialPairs(core::CardCollection& out) const;
    bool findFourTriples(core::CardCollection& out) const;
    bool findTwoFoaks(core::CardCollection& out) const;
    bool findFourTwos(core::CardCollection& out) const;
    bool findSameColors(core::CardCollection& out) const;
    bool findFourThrees(core::CardCollection& out) const;
    bool findThreeSequentialPairs(core::CardCollection& out) const;

private:
    SizeType rankPattern(SizeType rank) const noexcept;
    // The reduced finders work on the two masks alone.
    detail::ReducedFinder reduced() const noexcept;
    // Fours of Three to Two: the full set offers four Twos as well.
    void findFoaksWithTwos(CollectionFunction fn) const;
    void extendSequence(SizeType last, core::CardCollection const& sequence, bool doubled,
                        CountPredicate const& predicate, CollectionFunction fn) const;
    void findFullSequences(bool doubled, CountPredicate const& predicate,
                           CollectionFunction fn) const;
    bool findDoubleSequenceOf(SizeType count, core::CardCollection& out) const;

    core::CardCollection collection_;
    core::CardCollection opponentCollection_;
    CardVector cards_;
    CardVector opponentCards_;
};

} // namespace engine::thirteen
