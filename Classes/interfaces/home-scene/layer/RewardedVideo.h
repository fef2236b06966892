#pragma once

// The first ad service with a rewarded video ready, or null. The home
// scene's free chips and the money dialog's video both start from it.

namespace kartoval {

class AdsInterface;

AdsInterface* firstRewardedVideoAds();
// The "no video now" notice, at the top level.
void showNoVideoNotice();
// The "you received N chips" notice at the level.
void showReceivedChipsNotice(long long amount, unsigned level);

} // namespace kartoval
