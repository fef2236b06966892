/*
 * Answers questions about a game, lists the moves a seat may make, and carries out actions and
 * random play-out steps. Move listings go through forEachMove, which picks a finder by tag, adds
 * the rules for a seat that has passed and drops moves without the required cards; canPlay tests
 * one given collection instead. The bomb-round flag is worked out on demand from the table's
 * collection, so it has to be read through isBombRound. The notify methods serve the code that
 * ends a game and do nothing without an event list.
 */
#include "engine/thirteen/State.hpp"

#include "CardMasks.hpp"
#include "ReducedFinder.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/thirteen/PlayOutEngine.hpp"
#include "engine/utility/Assert.hpp"

#include <cstdint>
#include <random>

namespace engine::thirteen {

using core::Card;
using core::CardCollection;

PlayerState const& State::getPlayerState(SizeType playerIndex) const {
    ENGINE_ASSERT(playerIndex < playerStates_.size());
    return playerStates_[playerIndex];
}

CardCollection const& State::getCollection(SizeType playerIndex) const {
    return getPlayerState(playerIndex).getCardCollection();
}

// Gives write access without the range assertion of the const overload, so the caller must pass a
// valid seat.
CardCollection& State::getCollection(SizeType playerIndex) noexcept {
    return playerStates_[playerIndex].getCardCollection();
}

// Replaces the hand only. Opener and required card are not worked out again, so a change before
// the first lead needs placeFirstLead afterwards, as the builder and the assign command do.
void State::setCollection(SizeType playerIndex, CardCollection const& collection) {
    ENGINE_ASSERT(playerIndex < playerStates_.size());
    playerStates_[playerIndex].setCardCollection(collection);
}

bool State::isFinished(SizeType playerIndex) const {
    return getPlayerState(playerIndex).isFinished();
}

bool State::isPassed(SizeType playerIndex) const {
    return getPlayerState(playerIndex).isPassed();
}

PlayerRanking State::getRanking(SizeType playerIndex) const {
    return getPlayerState(playerIndex).getRanking();
}

InstantWin State::getInstantWin(SizeType playerIndex) const {
    return getPlayerState(playerIndex).getInstantWin();
}

PointType State::getPoints(SizeType playerIndex) const {
    return getPlayerState(playerIndex).getPoints();
}

SizeType State::countFinishedPlayers() const noexcept {
    SizeType count = 0;
    for (auto const& player : playerStates_) {
        count += player.isFinished() ? 1 : 0;
    }
    return count;
}

// Latches the flag: once it is true, the table is not looked at again here, even if a later
// collection is neither Twos nor a bomb.
void State::checkBombRound() const {
    if (bombRound_) {
        return;
    }
    // Asked after every move. Most tables hold fewer than four cards, not all
    // Twos: neither Twos nor a bomb, seen without classifying them.
    std::uint64_t const mask = winningCollection_.getMask();
    // Clearing three bits leaves nothing when at most three cards lie on the table. A pair of Twos
    // passes that test as well, so the second condition asks for a card that is not a Two: a pair
    // of Kings returns here, a pair of Twos goes on to the full check.
    if (clearLowestBit(clearLowestBit(clearLowestBit(mask))) == 0 &&
        (mask & ~detail::TwoCards) != 0) {
        return;
    }
    bombRound_ = Checker::isTwos(winningCollection_) || Checker::isBomb(winningCollection_);
}

bool State::isBombRound() const {
    checkBombRound();
    return bombRound_;
}

// Searches from the last seat down, so with several instant wins the highest seat's kind is
// returned.
InstantWin State::getInstantWin() const noexcept {
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        if (playerStates_[seat].isInstantWin()) {
            return playerStates_[seat].getInstantWin();
        }
    }
    return InstantWin::None;
}

// The number of seats already ranked is the index: 0 gives First, 1 to 3 give Last. A seat must be
// given its ranking before the next call, or two seats would both get First.
PlayerRanking State::getNextRanking() const {
    static constexpr PlayerRanking rankings[] = {PlayerRanking::First, PlayerRanking::Last,
                                                 PlayerRanking::Last, PlayerRanking::Last};
    SizeType ranked = 0;
    for (auto const& player : playerStates_) {
        auto const ranking = player.getRanking();
        ranked += ranking != PlayerRanking::None && ranking != PlayerRanking::Frozen &&
                          ranking != PlayerRanking::FrozenCompensating
                      ? 1
                      : 0;
    }
    ENGINE_ASSERT(ranked < PlayerCount);
    return rankings[ranked];
}

// Names the opener of the next game. The outer loop tries one ranking on all seats before the
// next, so a compensating frozen seat comes before the winner. After an instant win no seat is
// named; the next deal then requires card 0 and its holder opens.
SizeType State::getFirstPlayerIndex() const {
    ENGINE_ASSERT(isOver());
    if (getInstantWin() != InstantWin::None) {
        return NullPlayerIndex;
    }
    for (auto const wanted : {PlayerRanking::FrozenCompensating, PlayerRanking::First}) {
        for (SizeType seat = PlayerCount; seat-- > 0;) {
            auto const ranking = playerStates_[seat].getRanking();
            if (ranking == wanted ||
                (wanted == PlayerRanking::First && ranking == PlayerRanking::FirstWithFreeze)) {
                return seat;
            }
        }
    }
    ENGINE_ASSERT(false);
    return NullPlayerIndex;
}

// An empty result keeps the opener named by getFirstPlayerIndex, since placeFirstLead returns at
// once when nothing is required.
CardCollection State::getNextRequiredCollection() const {
    ENGINE_ASSERT(isOver());
    return getInstantWin() != InstantWin::None ? CardCollection(Card(0)) : CardCollection();
}

// Gives the turn to the seat holding the required cards, so the hands must be set first. If no
// hand holds them, nextPlayerIndex_ keeps its value.
void State::placeFirstLead() {
    if (requiredCollection_.isEmpty()) {
        return;
    }
    CardCollection inPlay;
    for (auto const& player : playerStates_) {
        inPlay.insert(player.getCardCollection());
    }
    // If the required card is in no hand, the lowest card in play replaces it, so that some seat
    // can open. With all hands empty there is no inPlay[0] to read.
    if (not inPlay.contain(requiredCollection_) && not inPlay.isEmpty()) {
        requiredCollection_ = CardCollection(inPlay[0]);
    }
    for (SizeType seat = 0; seat < PlayerCount; ++seat) {
        if (playerStates_[seat].getCardCollection().contain(requiredCollection_)) {
            nextPlayerIndex_ = seat;
            return;
        }
    }
}

namespace {

// What lists a hand's moves: the reduced set straight from the masks, every
// combination through a generator.
detail::ReducedFinder finderFor(CardCollection const& hand, CardCollection const& table,
                                find_optimized_tag) {
    return detail::ReducedFinder(hand, table);
}

Generator finderFor(CardCollection const& hand, CardCollection const& table, find_all_tag) {
    return Generator(hand, table);
}

} // namespace

// Hands the moves to the callback one by one and stores none. The seat must be unfinished and hold
// cards; whether it is its turn is left to the caller.
template <class Tag, class Callback>
void State::forEachMove(SizeType playerIndex, Callback& callback, Tag tag) const {
    auto const& player = getPlayerState(playerIndex);
    ENGINE_ASSERT(not isFinished(playerIndex));
    auto const& collection = player.getCardCollection();
    ENGINE_ASSERT(not collection.isEmpty());
    // The tag's type selects the overload and so the finder's type; both finders offer the methods
    // called below.
    auto const finder = finderFor(collection, winningCollection_, tag);
    auto const reportPlay = [&callback](CardCollection const& move) {
        callback(Action::createPlayAction(move));
    };
    if (player.isPassed()) {
        // Only a bomb round asks a seat that passed again, and then only to
        // chop back in with four consecutive pairs; in an ordinary round it
        // stays out until the round ends.
        ENGINE_ASSERT(not getPlayerState(playerIndex).isPassedBomb());
        ENGINE_ASSERT(requiredCollection_.isEmpty());
        // Reported before the bomb-round test, so a passed seat has at least this one move in an
        // ordinary round too.
        callback(Action::createPassAction());
        if (not isBombRound()) {
            return;
        }
        // A bomb round's collections of eight cards or more are double sequences.
        if (winningCollection_.getSize() >= 8) {
            ENGINE_ASSERT(
                Checker::isDoubleSequence(getCards<MaxCardsPerPlayer>(winningCollection_)));
            finder.findBetterDoubleSequences(reportPlay, tag);
        } else {
            // The predicate counts cards, not pairs: 8 cards are four consecutive pairs. They are
            // accepted over any smaller table, so the search that makes no comparison is enough.
            auto const eightCards = [](SizeType count) {
                return count == 8;
            };
            finder.findDoubleSequences(reportPlay, tag, eightCards);
        }
        return;
    }
    if (requiredCollection_.isEmpty()) {
        finder.findLegalMoves([&callback](CardCollection const& move) { callback(Action(move)); },
                              tag);
        return;
    }
    finder.findLegalMoves(
        [&](CardCollection const& move) {
            // The finder knows nothing of the requirement, so its moves are filtered here: with
            // the three of spades required, a pair of threes without it is dropped.
            if (move.contain(requiredCollection_)) {
                callback(Action(move));
            }
        },
        tag);
}

// Fixes the callback to one type, so one explicit instantiation per tag is enough.
template <class Tag>
void State::findMoves(SizeType playerIndex, FindArgument callback, Tag tag) const {
    forEachMove(playerIndex, callback, tag);
}

template void State::findMoves(SizeType, FindArgument, find_optimized_tag) const;
template void State::findMoves(SizeType, FindArgument, find_all_tag) const;

// Empty when it is another seat's turn or the game is over. The test has to come before the
// search, which asserts an unfinished seat with cards.
std::vector<Action> State::getLegalMoves(SizeType playerIndex) const {
    std::vector<Action> moves;
    if (playerIndex == nextPlayerIndex_ && not isOver()) {
        findMoves(
            playerIndex, [&moves](Action const& move) { moves.push_back(move); },
            find_optimized_tag());
    }
    return moves;
}

// Lists the full set without looking at the turn, so a waiting seat can be asked about too.
std::vector<Action> State::getPossibleMoves(SizeType playerIndex) const {
    std::vector<Action> moves;
    findMoves(
        playerIndex, [&moves](Action const& move) { moves.push_back(move); }, find_all_tag());
    return moves;
}

// Mirrors the passed branch of forEachMove for a single collection; change both together, or plays
// would be accepted that are not listed. Over three consecutive pairs, 8 cards are accepted and 10
// are not.
bool State::mayPlayAfterItsPass(SizeType playerIndex, CardCollection const& collection) const {
    auto const& player = getPlayerState(playerIndex);
    if (not player.isPassed()) {
        return true;
    }
    if (player.isPassedBomb() || not isBombRound()) {
        return false;
    }
    // The move list's two cases: a better double sequence over one of eight
    // cards or more, else four consecutive pairs.
    return Checker::isDoubleSequence(getCards<MaxCardsPerPlayer>(collection)) &&
           (winningCollection_.getSize() >= 8 || collection.getSize() == 8);
}

// An empty table is a free lead, so the comparison runs only when there is something to beat. It
// also supplies the "better" that mayPlayAfterItsPass relies on over eight cards or more.
bool State::canPlay(SizeType playerIndex, CardCollection const& collection) const {
    return Checker::isCombination(collection) &&
           (winningCollection_.isEmpty() ||
            Checker::isGreaterThan(collection, winningCollection_)) &&
           collection.contain(requiredCollection_) && mayPlayAfterItsPass(playerIndex, collection);
}

std::vector<Action> State::getActions() const {
    return getLegalMoves(getNextPlayerIndex());
}

void State::applyAction(Action const& action) {
    play<false>(getNextPlayerIndex(), action, nullptr);
}

void State::applyAction(Action const& action, core::StateEventList& events) {
    play<true>(getNextPlayerIndex(), action, &events);
}

// One generator per thread, seeded at that thread's first call, so parallel play-outs share no
// generator state and need no lock.
std::minstd_rand& detail::playOutEngine() {
    thread_local std::minstd_rand generator = [] {
        std::random_device device("/dev/urandom");
        return std::minstd_rand(device());
    }();
    return generator;
}

namespace {

// Uniform in [0, bound): the generator's value times the bound, split into a
// quotient and a remainder by its range, rejecting the few remainders that
// would favour some quotients. One multiplication per draw in the play-outs,
// where a division-based draw per reported move was the largest cost.
SizeType drawBelow(std::minstd_rand& generator, SizeType bound) {
    constexpr std::uint64_t Range = std::minstd_rand::max() - std::minstd_rand::min() + 1;
    auto product = std::uint64_t{generator() - std::minstd_rand::min()} * bound;
    if (product % Range < bound) {
        // The threshold is below bound, so the outer test avoids this division for nearly all
        // draws. Range is 2147483646: for bound 3 the threshold is 0 and nothing is rejected; for
        // bound 4 it is 2, which rejects two generator values and leaves 536870911 for each
        // result.
        auto const threshold = Range % bound;
        while (product % Range < threshold) {
            product = std::uint64_t{generator() - std::minstd_rand::min()} * bound;
        }
    }
    return static_cast<SizeType>(product / Range);
}

} // namespace

void State::playRandomMove(SizeType playerIndex) {
    auto& generator = detail::playOutEngine();
    Action chosen = Action::createPassAction();
    SizeType count = 0;
    // Reservoir sampling: every reported move is chosen with probability 1/n.
    auto pick = [&](Action const& move) {
        ++count;
        // The first move is taken without a draw and the nth replaces the choice with probability
        // 1/n. Of three moves, the first survives with 1/2 times 2/3, which is 1/3.
        if (count == 1 || drawBelow(generator, count) == 0) {
            chosen = move;
        }
    };
    forEachMove(playerIndex, pick, find_optimized_tag());
    // A seat to beat the table was offered the pass and then every move that
    // beats it: whether it could have beaten the table is known.
    if (chosen.getType() == Action::Type::Pass && not isPassed(playerIndex) &&
        requiredCollection_.isEmpty()) {
        // The count includes the pass itself, so more than 1 means a play was on offer. Under a
        // requirement the count covers only the filtered moves, hence the test for an empty one.
        passInPlayOut(playerIndex, count > 1);
    } else {
        play<false>(playerIndex, chosen, nullptr);
    }
}

core::StateEventPtr State::newGameEvent() const {
    if (not isNew()) {
        ENGINE_ASSERT(false);
        return nullptr;
    }
    Array<CardCollection> hands;
    for (SizeType seat = 0; seat < PlayerCount; ++seat) {
        hands[seat] = playerStates_[seat].getCardCollection();
    }
    return core::make_state_event<NewGameEvent>(nextPlayerIndex_, hands);
}

// Null once a played game is over, so callers must allow for no event. A round opening carries no
// winning collection, as there is none to beat.
core::StateEventPtr State::nextTurnEvent() const {
    if (not isNew() && isOver()) {
        return nullptr;
    }
    auto const& hand = getCollection(nextPlayerIndex_);
    if (isNew() || isNewRound()) {
        return core::make_state_event<RoundOpeningEvent>(nextPlayerIndex_, hand);
    }
    return core::make_state_event<NextTurnEvent>(nextPlayerIndex_, isPassed(nextPlayerIndex_), hand,
                                                 winningCollection_);
}

// Takes the total after the change, so the points must be added before the call. The finishing
// code passes its list pointer on unchecked, and null is handled here.
void State::notifyPointsChangedEvent(SizeType playerIndex, PointType points, PointType change,
                                     core::StateEventList* events) const {
    if (events != nullptr) {
        StateEventPusher<true>::push<PointsChangedEvent>(events, *this, playerIndex, points,
                                                         change);
    }
}

// The hand is read at the time of the call, so a losing seat is reported with the cards it was
// left with.
void State::notifyFinishedEvent(SizeType playerIndex, PlayerRanking ranking, InstantWin instantWin,
                                core::StateEventList* events) const {
    if (events != nullptr) {
        StateEventPusher<true>::push<FinishedEvent>(events, *this, playerIndex, ranking, instantWin,
                                                    getCollection(playerIndex));
    }
}

void State::notifyGameOverEvent(core::StateEventList* events) const {
    if (events != nullptr) {
        StateEventPusher<true>::push<GameOverEvent>(events, *this);
    }
}

} // namespace engine::thirteen
