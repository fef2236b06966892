#pragma once

// The banner ad around the home scene's dialogs: hidden on every ad service
// while the dialog shows, shown again on the first ad service once it has
// hidden. A dialog that opens another at its level in its place hands the
// new one the same callbacks, so the banner stays hidden under it.

namespace ux::dialog {
class Dialog;
}

namespace kartoval {

void showBannerOnFirstAds();
void hideBannerOnAllAds();
void attachBannerCallbacks(ux::dialog::Dialog* dialog);

} // namespace kartoval
