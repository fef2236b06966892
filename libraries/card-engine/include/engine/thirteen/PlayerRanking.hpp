#pragma once

namespace engine::thirteen {

// How a seat finished, in the values stored and reported for it.
enum class PlayerRanking : int {
    None = 0, // still playing
    First = 1,
    Second = 2,
    Third = 3,
    Last = 4, // still held cards when the game ended
    InstantWinner = 5,
    InstantLoser = 6,
    FirstWithFreeze = 7,    // went out first while frozen seats paid it
    Frozen = 8,             // still held all thirteen cards
    FrozenCompensating = 9, // the frozen seat that pays for every frozen seat
};

} // namespace engine::thirteen
