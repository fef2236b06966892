// thirteen-selfplay: plays games of four computer seats through the
// controller manager and the Thirteen controller, in count-card mode with
// continued deals, and prints one line per game and a summary.

#include "Options.hpp"
#include "SelfPlay.hpp"

#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    auto const options = selfplay::parseOptions(argc, argv, error);
    if (not options && error.empty()) {
        std::cout << selfplay::usage();
        return 0;
    }
    if (not options) {
        std::cerr << error << '\n' << selfplay::usage();
        return 2;
    }
    selfplay::SelfPlay selfPlay(*options, std::cout);
    selfPlay.run().printSummary(std::cout);
    return 0;
}
