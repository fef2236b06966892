/*
 * Turns a list of game events into plain records that tests can compare and print. One listener of
 * each kind writes the arguments it receives into a single shared record. For each event the loop
 * resets that record, offers the event to every listener and stores a copy. The remaining helpers
 * work on the results: they join ids, strip saved states and print a record when an expectation
 * fails.
 */
#include "StateTestSupport.hpp"

#include "engine/thirteen/StateEvents.hpp"

namespace test {

using namespace engine::thirteen;

std::vector<Event> record(StateEventList const& events) {
    std::vector<Event> result;
    // Captured by reference in the lambdas below, so whichever listener accepts an event fills
    // this one record.
    Event current;
    NewGameListener const newGame([&](unsigned seat, Array<CardCollection> const& all) {
        current.seat = seat;
        current.collections.assign(all.begin(), all.end());
    });
    RoundOpeningListener const roundOpening([&](unsigned seat, CardCollection const& hand) {
        current.seat = seat;
        current.collections = {hand};
    });
    NextTurnListener const nextTurn([&](unsigned seat, bool passedBefore,
                                        CardCollection const& hand, CardCollection const& winning) {
        current.seat = seat;
        current.passed = passedBefore;
        current.collections = {hand, winning};
    });
    PlayListener const play([&](unsigned seat, CardCollection const& beaten,
                                CardCollection const& cardsPlayed, CardCollection const& hand) {
        current.seat = seat;
        current.collections = {beaten, cardsPlayed, hand};
    });
    PassListener const pass([&](unsigned seat, CardCollection const& hand) {
        current.seat = seat;
        current.collections = {hand};
    });
    FinishedListener const finish([&](unsigned seat, PlayerRanking ranking, InstantWin instantWin,
                                      CardCollection const& hand) {
        current.seat = seat;
        current.ranking = ranking;
        current.instantWin = instantWin;
        current.collections = {hand};
    });
    PointsChangedListener const points(
        [&](unsigned seat, float after, float change, State const& state) {
            current.seat = seat;
            current.points = after;
            current.change = change;
            current.state = state.save();
        });
    // The event carries no data, so nothing is written, but the listener must exist for the
    // dispatch count to reach one.
    GameOverListener const over([] {});
    RefreshListener const refresh([&](State const& state) { current.state = state.save(); });
    engine::core::detail::StateListenerBase const* const listeners[] = {
        &newGame, &roundOpening, &nextTurn, &play, &pass, &finish, &points, &over, &refresh};

    for (auto const& event : events) {
        // A new record for each event keeps fields of an earlier one, such as its ranking or
        // state, from showing up in the next.
        current = Event(event->getId());
        int dispatched = 0;
        for (auto const* listener : listeners) {
            if (event->canDispatch(listener)) {
                event->dispatch(listener);
                ++dispatched;
            }
        }
        // A wrong count marks the test as failed but does not stop it, so the result still has one
        // record per event.
        EXPECT_EQ(dispatched, 1) << "event " << event->getId();
        result.push_back(current);
    }
    return result;
}

std::string ids(StateEventList const& events) {
    std::string result;
    for (auto const& event : events) {
        result += std::to_string(event->getId());
    }
    return result;
}

// Works on its own copy, so the caller's records keep their states. An emptied state equals that
// of the expected events built in the header, which never set one.
std::vector<Event> withoutStates(std::vector<Event> events) {
    for (auto& event : events) {
        event.state.reset();
    }
    return events;
}

// GoogleTest finds this by argument lookup and uses it in failure messages. The saved state is not
// printed, so two records that differ only there look alike.
void PrintTo(Event const& event, std::ostream* stream) {
    *stream << "{" << event.id << " seat " << static_cast<int>(event.seat);
    for (auto const& collection : event.collections) {
        *stream << " [" << text(collection) << "]";
    }
    // The fields below mean something for one kind of event only, so each is printed just for its
    // id.
    if (event.id == 2) {
        *stream << (event.passed ? " passed" : " not passed");
    }
    if (event.id == 5) {
        *stream << " ranking " << static_cast<int>(event.ranking) << " instant win "
                << static_cast<int>(event.instantWin);
    }
    if (event.id == 6) {
        *stream << " points " << event.points << " change " << event.change;
    }
    *stream << "}";
}

} // namespace test
