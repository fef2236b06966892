#pragma once

#include "StateTestSupport.hpp"

namespace test {

// Seat 0 moves and holds a whole suit, a dragon that was given by hand: no
// redeal of the other hands can clear that instant win.
inline State selfWinningPosition() {
    return position(PointMode::CountCard, {"3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 2s",
                                           "3c 4c 5c 6c 7c 8c 9c 10c Jc Qc Kc Ac 2c",
                                           "3d 4d 5d 6d 7d 8d 9d 10d Jd Qd Kd Ad 2d",
                                           "3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh Ah 2h"});
}

} // namespace test
