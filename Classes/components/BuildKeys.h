#pragma once

// The secrets fixed for this build: the three cipher keys that start-up hands
// to the file layer, and the salts and seed of the chip-balance tag; and the
// links the app opens. They come
// from the build's settings; nothing may log or print them.

#include <cstdint>
#include <string>

namespace kartoval {

struct CipherKeys {
    std::string dataKey;
    std::string nameKey;
    std::string saveKey;
};

struct MoneyTagSecrets {
    std::string firstSalt;
    std::string secondSalt;
    std::uint32_t seed = 0;
};

// Links the app opens.
struct BuildLinks {
    std::string storePage; // the app's page in the store, where users rate it
    std::string fanPage;   // the maker's fan page
    std::string rating;    // the maker's rating link
    std::string moreGames; // the maker's other games; empty when there is none
};

const CipherKeys& getBuildCipherKeys();
const BuildLinks& getBuildLinks();
const MoneyTagSecrets& getBuildMoneyTagSecrets();

} // namespace kartoval
