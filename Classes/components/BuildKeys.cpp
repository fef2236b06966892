/*
 * Turns the build's compile definitions into three constant objects for the rest of the program.
 * Compilation stops if any of the ten definitions is absent. Each object is built on the first
 * call of its getter, and later calls return the same reference.
 */
#include "components/BuildKeys.h"

// The values are compile definitions of this source alone (Classes/CMakeLists.txt).
#if !defined(THIRTEEN_DATA_KEY) || !defined(THIRTEEN_NAME_KEY) || !defined(THIRTEEN_SAVE_KEY) ||   \
    !defined(THIRTEEN_MONEY_SALT_1) || !defined(THIRTEEN_MONEY_SALT_2) ||                          \
    !defined(THIRTEEN_MONEY_SEED) || !defined(THIRTEEN_STORE_URL) ||                               \
    !defined(THIRTEEN_FAN_PAGE_URL) || !defined(THIRTEEN_RATING_URL) ||                            \
    !defined(THIRTEEN_MORE_GAMES_URL)
#error "the build settings of the cipher keys and the tag secrets are missing"
#endif

namespace kartoval {

const CipherKeys& getBuildCipherKeys() {
    // The values are matched by position, so their order must follow the fields of CipherKeys;
    // naming the macros gives no check.
    static const CipherKeys keys{THIRTEEN_DATA_KEY, THIRTEEN_NAME_KEY, THIRTEEN_SAVE_KEY};
    return keys;
}

const MoneyTagSecrets& getBuildMoneyTagSecrets() {
    static const MoneyTagSecrets secrets{THIRTEEN_MONEY_SALT_1, THIRTEEN_MONEY_SALT_2,
                                         THIRTEEN_MONEY_SEED};
    return secrets;
}

const BuildLinks& getBuildLinks() {
    // Here too the order of the four links must agree with BuildLinks.
    static const BuildLinks links{THIRTEEN_STORE_URL, THIRTEEN_FAN_PAGE_URL, THIRTEEN_RATING_URL,
                                  THIRTEEN_MORE_GAMES_URL};
    return links;
}

} // namespace kartoval
