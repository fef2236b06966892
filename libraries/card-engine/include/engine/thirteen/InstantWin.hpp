#pragma once

namespace engine::thirteen {

// Hands that win at the deal, in the values stored and reported for them.
enum class InstantWin : int {
    None = 0,
    FourThrees = 1,           // counts only on the deal of a new game
    ThreeSequentialPairs = 2, // with the Three of Spades; only on a new game
    DragonHead = 3,
    SixPairs = 4,
    FiveSequentialPairs = 5,
    SixSequentialPairs = 6,
    FourTriples = 7,
    TwoFoaks = 8,
    FourTwos = 9,
    SameColors = 10,
};

} // namespace engine::thirteen
