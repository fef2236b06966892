// The end of a game: the seat that goes out first, frozen seats and the seat
// that compensates for them, penalties and their doubling, instant wins, and
// the sound score and casino endings.

#include "StateTestSupport.hpp"
#include "engine/thirteen/Evaluator.hpp"
#include "engine/thirteen/Fragmentor.hpp"
#include "engine/thirteen/Generator.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace test;
using engine::thirteen::Evaluator;
using engine::thirteen::Fragmentor;
namespace points = engine::thirteen::points;

// Each call fills a fresh list, so a test sees the events of that one action alone, while `state`
// changes in place and can be asked for its points afterwards.
StateEventList apply(State& state, Action const& action) {
    StateEventList events;
    state.applyAction(action, events);
    return events;
}

// Seat 1 leads its last card; seats 3, 2 and 0 keep 2, 5 and 7 cards with no
// Two and no bomb among them.
State seatOneGoesOut(PointMode mode, char const* last) {
    // Hands are listed by seat number from 0. `last` has to be a card that none of the other three
    // hands holds, as 7d and 3s are.
    return position(mode, {"3c 4d 6h 8s 9c Jd Kh", last, "5s 7s 9d Jc Qh", "10s As"},
                    {{"next_player_index", "1"}});
}

// Each loser produces three events: a change of zero, the charge with the new total, and the
// finish with the cards still held. Seat 3 pays 2, seat 2 pays 5 and seat 0 pays 7. The finisher
// is announced before them, but its gain of 2 + 5 + 7 = 14 depends on all three and so comes just
// before the end of the game.
TEST(Finishing, LosersPayOnePointPerCardInDescendingSeatOrder) {
    auto state = seatOneGoesOut(PointMode::CountCard, "7d");
    auto const events = apply(state, play("7d"));
    EXPECT_EQ(withoutStates(record(events)),
              (std::vector<Event>{played(1, "", "7d", ""), finished(1, PlayerRanking::First, ""),
                                  pointsChanged(3, 0, 0), pointsChanged(3, -2, -2),
                                  finished(3, PlayerRanking::Last, "10s As"),
                                  pointsChanged(2, 0, 0), pointsChanged(2, -5, -5),
                                  finished(2, PlayerRanking::Last, "5s 7s 9d Jc Qh"),
                                  pointsChanged(0, 0, 0), pointsChanged(0, -7, -7),
                                  finished(0, PlayerRanking::Last, "3c 4d 6h 8s 9c Jd Kh"),
                                  pointsChanged(1, 14, 14), gameOver()}));
    EXPECT_TRUE(state.isOver());
    // A game played out leaves the finisher as first player with no required cards. An instant
    // win, tested further down, leaves no first player and requires the Three of Spades.
    EXPECT_EQ(state.getFirstPlayerIndex(), 1u);
    EXPECT_TRUE(state.getNextRequiredCollection().isEmpty());
}

// The same hands that cost 2, 5 and 7 when seat 1 goes out on 7d cost 4, 10 and 14 here, and the
// winner's gain doubles with them to 28.
TEST(Finishing, GoingOutOnTheThreeOfSpadesDoublesEveryPenalty) {
    auto state = seatOneGoesOut(PointMode::CountCard, "3s");
    apply(state, play("3s"));
    EXPECT_EQ(state.getPoints(3), -4);
    EXPECT_EQ(state.getPoints(2), -10);
    EXPECT_EQ(state.getPoints(0), -14);
    EXPECT_EQ(state.getPoints(1), 28);
}

// The other seats hold one card each, so the winner gets 1 + 1 + 1 = 3. Doubling on any play that
// contains the Three of Spades would give 6.
TEST(Finishing, ThreeOfSpadesInsideALongerPlayDoublesNothing) {
    auto state = position(PointMode::CountCard, {"9c", "3s 4s 5s", "5c", "6c"},
                          {{"next_player_index", "1"}});
    apply(state, play("3s 4s 5s"));
    EXPECT_EQ(state.getPoints(1), 3);
}

// Seat 3 pays 6 for its cards, 7 for the four Sevens and 4 for the Two of Hearts, 17 in all. Seats
// 0 and 2 add one point each, which makes 19 for the winner.
TEST(Finishing, TwosAndBombsLeftInAHandAddToItsPenalty) {
    auto state = position(PointMode::CountCard, {"3c", "4c", "5c", "2h 7s 7c 7d 7h 9s"},
                          {{"next_player_index", "1"}});
    apply(state, play("4c"));
    EXPECT_EQ(state.getPoints(3), -17);
    EXPECT_EQ(state.getPoints(1), 19);
}

// Both hands have thirteen cards, the size at which the tests below expect a seat to be frozen.
// Neither holds a Two, a four or a run of pairs, so the doubled penalty is exactly 2 * 13 = 26.
// They share no card and can be dealt to two seats at once.
constexpr char const* ThirteenSpades = "3s 3c 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As";
constexpr char const* ThirteenHearts = "3h 3d 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh Ah";

// The frozen seat is settled before the winner's own finish is announced, because the winner's
// ranking depends on whether any seat was frozen. The remaining losers follow in descending order
// at one point per card: 26 + 2 + 3 = 31.
TEST(Finishing, OneFrozenSeatPaysItsDoubledPenaltyAndTheWinnerIsRankedWithFreeze) {
    auto state = position(PointMode::CountCard, {"5c 6c 8c", "4d", ThirteenSpades, "9d 10d"},
                          {{"next_player_index", "1"}});
    auto const events = apply(state, play("4d"));
    EXPECT_EQ(
        withoutStates(record(events)),
        (std::vector<Event>{
            played(1, "", "4d", ""), pointsChanged(2, 0, 0), pointsChanged(2, -26, -26),
            finished(2, PlayerRanking::Frozen, ThirteenSpades),
            finished(1, PlayerRanking::FirstWithFreeze, ""), pointsChanged(3, 0, 0),
            pointsChanged(3, -2, -2), finished(3, PlayerRanking::Last, "9d 10d"),
            pointsChanged(0, 0, 0), pointsChanged(0, -3, -3),
            finished(0, PlayerRanking::Last, "5c 6c 8c"), pointsChanged(1, 31, 31), gameOver()}));
    // A frozen seat that does not compensate leaves the lead with the winner; compare the
    // compensating case below.
    EXPECT_EQ(state.getFirstPlayerIndex(), 1u);
}

// Seats 2 and 3 both hold thirteen cards, so the two flags alone decide who pays for them. Seat 0
// holds two cards and is an ordinary loser, adding 2 to the winner's gain in each case.
State twoFrozenSeats(bool seatTwoCompensates, bool seatThreeCompensates) {
    return position(PointMode::CountCard, {"5c 6d", "4c", ThirteenHearts, ThirteenSpades},
                    {{"next_player_index", "1"},
                     {"player_2_should_compensate", seatTwoCompensates ? "1" : "0"},
                     {"player_3_should_compensate", seatThreeCompensates ? "1" : "0"}});
}

// Seat 3 is charged 26 for itself and 26 for seat 2, in a single change of -52. Seat 2 still gets
// its zero change and a finish as Frozen. With the 2 points of seat 0 the winner gets 54, the same
// total as when both frozen seats pay for themselves.
TEST(Finishing, TheFrozenSeatThatCouldHaveBeatenPaysForAllFrozenSeats) {
    auto state = twoFrozenSeats(false, true);
    auto const events = apply(state, play("4c"));
    EXPECT_EQ(
        withoutStates(record(events)),
        (std::vector<Event>{played(1, "", "4c", ""), pointsChanged(3, 0, 0), pointsChanged(2, 0, 0),
                            pointsChanged(3, -52, -52),
                            finished(3, PlayerRanking::FrozenCompensating, ThirteenSpades),
                            finished(2, PlayerRanking::Frozen, ThirteenHearts),
                            finished(1, PlayerRanking::FirstWithFreeze, ""), pointsChanged(0, 0, 0),
                            pointsChanged(0, -2, -2), finished(0, PlayerRanking::Last, "5c 6d"),
                            pointsChanged(1, 54, 54), gameOver()}));
    EXPECT_EQ(state.getPoints(2), 0);
    // The compensating seat leads the next deal.
    EXPECT_EQ(state.getFirstPlayerIndex(), 3u);
}

// Going round from seat 1, seat 2 is met before seat 3. It takes the whole 52, and seat 3 is
// ranked plain Frozen and pays nothing although its flag is set too. Settling in the descending
// order used for ordinary losers would pick seat 3 instead.
TEST(Finishing, WithTwoCompensatingSeatsTheFirstRoundFromTheWinnerPays) {
    auto state = twoFrozenSeats(true, true);
    apply(state, play("4c"));
    EXPECT_EQ(state.getRanking(2), PlayerRanking::FrozenCompensating);
    EXPECT_EQ(state.getPoints(2), -52);
    EXPECT_EQ(state.getRanking(3), PlayerRanking::Frozen);
    EXPECT_EQ(state.getPoints(3), 0);
}

// Facing six cards in pairs, seat 2 passes holding only a lower run of four
// pairs, which chops them from any height. That move makes it a seat that
// compensates, and going round from the winner it comes before seat 3 (which
// passed over the Ace holding a Two).
TEST(Finishing, ALowerEightCardChopOfSixCardsInPairsMakesThePasserCompensate) {
    auto state = position(PointMode::CountCard,
                          {"3s 4h 5d 5h 6d 6h 7c 8h Ac Ad 2c 2d 2h",
                           "Ah Js Jc Qd Qh Kc Kd 9s 10s Jh Qs Ks As",
                           "7d 7h 8c 8d 9c 9d 10d 10h 3c 4c 5c 6c 3d",
                           "2s 4s 4d 5s 6s 7s 8s 9h 10c Jd Qc Kh 3h"});
    // Seat 0 leads, seat 1 beats it with the Ace and the other three pass, which gives the lead
    // back to seat 1. Seat 0 has now played a card, so it cannot end up frozen, while seats 2 and
    // 3 still hold all thirteen.
    for (auto const& move : {play("3s"), play("Ah"), pass(), pass(), pass()}) {
        apply(state, move);
    }
    // This leaves seat 1 with 9s 10s Jh Qs Ks As, a single sequence it can go out on once the
    // others have passed.
    apply(state, play("Js Jc Qd Qh Kc Kd"));
    // The move lists below are asked for seat 2, so the test stops here if the turn is elsewhere.
    ASSERT_EQ(state.getNextPlayerIndex(), 2u);
    // Compares whole collections, so a move that merely contains the wanted cards does not count.
    auto const offers = [](std::vector<Action> const& moves, std::string const& text) {
        return std::any_of(moves.begin(), moves.end(), [&text](Action const& move) {
            return move.getCollection() == cards(text);
        });
    };
    EXPECT_TRUE(offers(state.getPossibleMoves(2), "7d 7h 8c 8d 9c 9d 10d 10h"));
    // The search may play it too.
    EXPECT_TRUE(offers(state.getLegalMoves(2), "7d 7h 8c 8d 9c 9d 10d 10h"));
    for (auto const& move : {pass(), pass(), pass()}) {
        apply(state, move);
    }
    // The flag is read before the last play, to show that passing set it and not the settlement at
    // the end.
    EXPECT_TRUE(state.getPlayerState(2).shouldCompensate());
    apply(state, play("9s 10s Jh Qs Ks As"));
    ASSERT_TRUE(state.isOver());
    // Seats 2 and 3 both passed with a beating move in hand, and only the first one from the
    // winner is ranked as compensating.
    EXPECT_EQ(state.getRanking(2), PlayerRanking::FrozenCompensating);
    EXPECT_EQ(state.getRanking(3), PlayerRanking::Frozen);
    EXPECT_EQ(state.getPoints(3), 0);
}

TEST(Finishing, FrozenSeatsWithoutACompensatingSeatEachPayTheirOwn) {
    auto state = twoFrozenSeats(false, false);
    auto const events = apply(state, play("4c"));
    // In these strings 3 is a play, 5 a finish, 6 a change of points and 7 the end of the game.
    // Here the play is followed by two changes for each frozen seat and their two finishes, then
    // the winner's finish, then seat 0 with two changes and a finish, then the winner's gain and
    // the end.
    EXPECT_EQ(ids(events), "3666655"
                           "5"
                           "665"
                           "67");
    EXPECT_EQ(state.getPoints(3), -26);
    EXPECT_EQ(state.getPoints(2), -26);
    // Two frozen seats at 26 each and 2 from seat 0 make 54.
    EXPECT_EQ(state.getPoints(1), 54);
}

// Sets up freshly dealt hands with no play made. The tests call `checkInstantWin` on the result
// themselves.
State deal(PointMode mode, Array<CardCollection> const& collections) {
    return StateBuilder(mode).setCardCollections(collections).setDealSeeds({}).build();
}

TEST(InstantWin, TheFirstWinnerFromTheStartingSeatWinsAndEveryOtherSeatPays) {
    auto state = deal(PointMode::CountCard, twoDragonHeads());
    StateEventList events;
    state.checkInstantWin(true, 0, &events);
    auto const kind = InstantWin::DragonHead;
    auto const& dealt = twoDragonHeads();
    // A loser's finish carries its complete dealt hand and the kind of instant win that ended the
    // game, so the text is taken from the deal instead of being written out.
    auto const loser = [&](SizeType seat, PointType penalty) {
        return std::vector<Event>{
            pointsChanged(seat, 0, 0), pointsChanged(seat, penalty, penalty),
            finished(seat, PlayerRanking::InstantLoser, text(dealt[seat]), kind)};
    };
    std::vector<Event> expected = loser(3, -17); // 13 cards and the Two of Hearts
    // Seats are reported from 3 down to 0, so the winner's finish falls between the losers. Its
    // points have to wait for the rest: 17 + 18 + 13 = 48.
    expected.push_back(finished(2, PlayerRanking::InstantWinner, text(dealt[2]), kind));
    for (auto const& event : loser(1, -18)) { // 13 cards, the Twos of Clubs and Diamonds
        expected.push_back(event);
    }
    for (auto const& event : loser(0, -13)) {
        expected.push_back(event);
    }
    expected.push_back(pointsChanged(2, 48, 48));
    expected.push_back(gameOver());
    EXPECT_EQ(withoutStates(record(events)), expected);
    EXPECT_TRUE(state.isOver());
    EXPECT_EQ(state.getInstantWin(3), InstantWin::DragonHead);
    // No seat is set to lead after an instant win, and the Three of Spades is required again.
    EXPECT_EQ(state.getFirstPlayerIndex(), NullPlayerIndex);
    EXPECT_EQ(state.getNextRequiredCollection(), cards("3s"));
}

// The hands are near misses: seats 0 and 2 have runs from Three to Queen but no King or Ace, and
// seat 3 lacks a Four and a Five. An empty event list and no finished seat together show that the
// check changed nothing.
TEST(InstantWin, NothingHappensWithoutAnInstantWin) {
    auto state = deal(PointMode::CountCard, hands({"3c 3d 4c 5c 5d 6c 7c 8c 8d 9c 10c Jc Qc",
                                                   "4d 6d 7d 9d 10d Jd Qd Kc Kd Ac Ad 2c 2d",
                                                   "3s 4s 5s 6s 7s 8s 9s 10s Js Qs 2s 4h 5h",
                                                   "3h As 6h 7h 8h 9h 10h Jh Qh Kh Ah 2h Ks"}));
    StateEventList events;
    state.checkInstantWin(true, 0, &events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(state.countFinishedPlayers(), 0u);
}

// Seat 0 holds six sequential pairs; the others hold bombs worth 10, 7 and 11.
Array<CardCollection> sixSequentialPairs() {
    // Seat 1 has two Twos for 1 + 2 and four Nines for 7. Seat 2 has a Two for 3 and the pairs of
    // Five to Seven for 4. Seat 3 has five pairs from Ten to Ace, which count as an eight-card run
    // for 11.
    return hands(
        {"3s 3c 4s 4c 5s 5c 6s 6c 7s 7c 8s 8c 2h", "2s 2c 9s 9c 9d 9h 10s Js Qs Ks As 3d 4d",
         "2d 3h 4h 5d 5h 6d 6h 7d 7h 10c Jc Qc Kc", "8d 8h 10d 10h Jd Jh Qd Qh Kd Kh Ac Ad Ah"});
}

// Losers pay for bombs but not for their thirteen cards, and each finish comes before its change
// of points. The losers' 11 + 7 + 10 make 28, and the winner gets 6 more, included in both the
// change and the total.
TEST(InstantWin, ScoreModeSixSequentialPairsTakesEveryLosersBombPoints) {
    auto state = deal(PointMode::Score, sixSequentialPairs());
    StateEventList events;
    state.checkInstantWin(true, 0, &events);
    auto const& dealt = sixSequentialPairs();
    auto const kind = InstantWin::SixSequentialPairs;
    EXPECT_EQ(withoutStates(record(events)),
              (std::vector<Event>{finished(3, PlayerRanking::InstantLoser, text(dealt[3]), kind),
                                  pointsChanged(3, -11, -11),
                                  finished(2, PlayerRanking::InstantLoser, text(dealt[2]), kind),
                                  pointsChanged(2, -7, -7),
                                  finished(1, PlayerRanking::InstantLoser, text(dealt[1]), kind),
                                  pointsChanged(1, -10, -10),
                                  finished(0, PlayerRanking::InstantWinner, text(dealt[0]), kind),
                                  pointsChanged(0, 34, 34), gameOver()}));
}

TEST(InstantWin, CasinoChargesEveryLoserOnePointAndAnnouncesIt) {
    auto state = deal(PointMode::Casino, twoDragonHeads());
    StateEventList events;
    state.checkInstantWin(true, 0, &events);
    // Each loser gives a finish and one change of points, and the lone 5 is the winner in its
    // place in the seat order. The Twos that cost seats 3 and 1 extra in the card-counting mode
    // cost nothing here.
    EXPECT_EQ(ids(events), "56"
                           "5"
                           "56"
                           "56"
                           "67");
    EXPECT_EQ(state.getPoints(2), 3);
    for (SizeType seat : {0u, 1u, 3u}) {
        EXPECT_EQ(state.getPoints(seat), -1);
    }
}

// Both states get identical hands, with four Threes at seat 0, so the flag is the only difference.
// No events are looked at, and the list is passed as null.
TEST(InstantWin, FirstDealOnlyKindsCountOnlyWithTheFirstMatchFlag) {
    auto const collections = hands(
        {"3s 3c 3d 3h 5s 6c 8d 9h Js Kc 2d 6h 10c", "4s 4c 5c 5d 7s 7c 8s 9s 10s Jc Qd Ks 2h",
         "4d 4h 5h 6s 6d 7d 8c 9c 10d Jd Qs Kd Ah", "7h 8h 9d 10h Jh Qc Qh Kh As Ac Ad 2s 2c"});
    auto continued = deal(PointMode::CountCard, collections);
    continued.checkInstantWin(false, 0, nullptr);
    EXPECT_FALSE(continued.isOver());
    auto fresh = deal(PointMode::CountCard, collections);
    fresh.checkInstantWin(true, 0, nullptr);
    EXPECT_EQ(fresh.getRanking(0), PlayerRanking::InstantWinner);
    EXPECT_EQ(fresh.getInstantWin(), InstantWin::FourThrees);
}

// Score and casino endings: losers pay for their cards and bombs, the seat
// that went out gains what they pay plus its ranking points, and nothing
// else appears or vanishes.
struct EndingCase {
    PointMode mode;
    // Price of one card. It also scales the bomb points, which are computed in score units.
    PointType cardValue;
    // What the finisher gets on top of the losers' payments; zero when counting cards.
    PointType rankingPoints;
};

class SoundEnding : public testing::TestWithParam<EndingCase> {};

TEST_P(SoundEnding, LosersPayAndTheWinnerGainsWhatTheyPay) {
    auto const [mode, cardValue, rankingPoints] = GetParam();
    auto state =
        position(mode, {"3c", "4c", "5c 6c", "2h 7s 7c 7d 7h 9s"}, {{"next_player_index", "1"}});
    auto const events = record(apply(state, play("4c")));
    // The Two of Hearts is worth 4 and the four Sevens 7, so this is 11. With six cards seat 3
    // pays 17, or 8.5 in casino.
    auto const bombs = Fragmentor<points::ScorePoints>::evaluate(cards("2h 7s 7c 7d 7h 9s"));
    PointType const scale = cardValue; // casino halves every value
    EXPECT_EQ(state.getPoints(3), -(6 + bombs) * scale);
    EXPECT_EQ(state.getPoints(2), -2 * scale);
    EXPECT_EQ(state.getPoints(0), -1 * scale);
    // The losers pay 17 + 2 + 1 = 20, or 10 in casino. With ranking points the finisher ends at 23
    // in score, 12 in casino and 20 when counting cards.
    PointType const paid = (6 + bombs + 2 + 1) * scale;
    EXPECT_EQ(state.getPoints(1), paid + rankingPoints);
    PointType sum = 0;
    for (auto const& event : events) {
        sum += event.change;
        if (event.id == 6 && event.seat != 1) {
            EXPECT_LE(event.change, 0) << "a losing seat gained";
        }
    }
    // The finisher's ranking points are in its points, not in the change.
    EXPECT_EQ(sum, 0) << "what the losers pay is what the finisher gains";
    // Searching from the back finds the finisher's gain, which has to come after all the losers'
    // changes. The assertion below guards the dereference.
    auto const last = std::find_if(events.rbegin(), events.rend(),
                                   [](auto const& event) { return event.id == 6; });
    ASSERT_NE(last, events.rend());
    EXPECT_EQ(last->seat, 1u);
    EXPECT_EQ(last->change, paid);
    EXPECT_EQ(last->points, paid + rankingPoints);
    // The state is replaced by a new position before the play, so nothing carries over from the
    // ending above. The order of events is the same in all three modes.
    EXPECT_EQ(ids(apply(state = seatOneGoesOut(mode, "7d"), play("7d"))), "35665665665"
                                                                          "67");
}

INSTANTIATE_TEST_SUITE_P(Modes, SoundEnding,
                         testing::Values(EndingCase{PointMode::Score, 1, 3},
                                         EndingCase{PointMode::Casino, 0.5f, 2},
                                         EndingCase{PointMode::CountCard, 1, 0}),
                         [](auto const& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // mode's number serves as the suffix.
                             return std::to_string(static_cast<int>(info.param.mode));
                         });

// The winner gets just what is paid, 26 + 2 + 3 = 31. Ranked First it would have had 3 more.
TEST(SoundEnding, AFrozenSeatInScoreModePaysTheWinnerWhoGetsNoRankingPoints) {
    auto state = position(PointMode::Score, {"5c 6c 8c", "4d", ThirteenSpades, "9d 10d"},
                          {{"next_player_index", "1"}});
    apply(state, play("4d"));
    EXPECT_EQ(state.getRanking(1), PlayerRanking::FirstWithFreeze);
    EXPECT_EQ(state.getPoints(2), -26);
    EXPECT_EQ(state.getPoints(1), 31);
}

TEST(Evaluator, ChopValuesOfBeatenCollections) {
    using Score = Evaluator<points::ScorePoints>;
    using Casino = Evaluator<points::CasinoPoints>;
    using CountCard = Evaluator<points::CountCardPoints>;
    // The evaluator object is passed only to carry its type; the call itself is static.
    auto const value = [](auto evaluator, char const* text) {
        return decltype(evaluator)::evaluate(engine::getCards<13>(cards(text)));
    };
    EXPECT_EQ(value(Score(), "2d"), 3);
    EXPECT_EQ(value(CountCard(), "2d"), 3);
    EXPECT_EQ(value(Casino(), "2d"), 1.5f);
    // Twos add up by suit: spades 1 and hearts 4 make 5. Casino values are half the score values
    // throughout.
    EXPECT_EQ(value(Score(), "2s 2h"), 5);
    EXPECT_EQ(value(Score(), "7s 7c 7d 7h"), 7);
    EXPECT_EQ(value(Casino(), "7s 7c 7d 7h"), 3.5f);
    EXPECT_EQ(value(Score(), "3s 3c 4s 4c 5s 5c"), 4);
    EXPECT_EQ(value(Casino(), "3s 3c 4s 4c 5s 5c 6s 6c"), 5.5f);
    EXPECT_EQ(value(CountCard(), "3s 3c 4s 4c 5s 5c 6s 6c"), 11);
    // Five pairs can only be dealt by hand; they count as four.
    EXPECT_EQ(value(CountCard(), "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c"), 11);
    // Nothing below a Two has a value unless it is a four or a run of at least three pairs.
    for (char const* nothing : {"", "As", "As Ah", "9s 9c 9d", "3s 4c 5d", "Ks"}) {
        EXPECT_EQ(value(Score(), nothing), 0) << nothing;
    }
}

TEST(Fragmentor, BombPointsOfAHand) {
    using CountCard = Fragmentor<points::CountCardPoints>;
    // The single Six adds nothing to the three pairs; a second Six turns them into a run of four
    // pairs and the value jumps from 4 to 11.
    EXPECT_EQ(CountCard::evaluate(cards("3s 3c 4s 4c 5d 5h 6s")), 4);
    EXPECT_EQ(CountCard::evaluate(cards("3s 3c 4s 4c 5d 5h 6s 6h")), 11);
    // Four Twos count one by one, 1 + 2 + 3 + 4 = 10, and not as a four for 7.
    EXPECT_EQ(CountCard::evaluate(cards("2s 2c 2d 2h")), 10);
    EXPECT_EQ(CountCard::evaluate(cards("")), 0);
    // A third card of a rank is ignored; a single card breaks the run.
    EXPECT_EQ(CountCard::evaluate(cards("3s 3c 3d 4s 4c 5d 5h")), 4);
    EXPECT_EQ(CountCard::evaluate(cards("3s 3c 4s 5d 5h 6s 6h 7s 7d")), 4);
    // A four is set aside and breaks a run of pairs through it.
    EXPECT_EQ(CountCard::evaluate(cards("3s 3c 4s 4c 4d 4h 5s 5c 6s 6c 7s 7c")), 11);
    // Taking out the four Fives leaves pairs of Three, Four and Six, too few in a row for a run,
    // so 7 is all that counts.
    EXPECT_EQ(CountCard::evaluate(cards("3s 3c 4s 4c 5s 5c 5d 5h 6s 6c")), 7);
}

TEST(Evaluator, RankingPoints) {
    using engine::thirteen::PlayerState;
    PlayerState score;
    EXPECT_EQ(score.finish<points::ScorePoints>(PlayerRanking::First), 3);
    EXPECT_EQ(score.getPoints(), 3);
    // Finishing also marks the seat as having passed, for ordinary plays and for bombs.
    EXPECT_TRUE(score.isPassed() && score.isPassedBomb() && score.isFinished());
    PlayerState casino;
    // The return value is the change for that ranking, while the total accumulates: -1 + 3 + 0 =
    // 2.
    EXPECT_EQ(casino.addPoints<points::CasinoPoints>(PlayerRanking::Third), -1);
    EXPECT_EQ(casino.addPoints<points::CasinoPoints>(PlayerRanking::InstantWinner), 3);
    EXPECT_EQ(casino.addPoints<points::CasinoPoints>(PlayerRanking::FrozenCompensating), 0);
    EXPECT_EQ(casino.getPoints(), 2);
    PlayerState countCard;
    EXPECT_EQ(countCard.finish<points::CountCardPoints>(PlayerRanking::First), 0);
    // This variant records the ranking and leaves the points alone.
    countCard.finishInCC<points::ScorePoints>(PlayerRanking::Last);
    EXPECT_EQ(countCard.getPoints(), 0);
    EXPECT_EQ(countCard.getRanking(), PlayerRanking::Last);
}

} // namespace
