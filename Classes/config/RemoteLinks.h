#pragma once

// Opening what the remote configuration names: its links and the apps it
// promotes. The answer is outside input, so a link opens only when it is a
// web address (http or https), and an app launches only when its package
// name belongs to an entry of the answer's promotions list; anything else is
// ignored with a log line. Main thread only.

#include <string>

namespace kartoval {

// Opens a link of the answer (notice, update, entry); false when refused.
bool openRemoteLink(const std::string& url);

// Whether the package is the bundle id of a promotion of the answer in force.
bool isPromotedPackage(const std::string& packageName);

// Launches a promoted app; false when it is no promoted package.
bool openPromotedApp(const std::string& packageName);

// What pressing the promotion with that id does: its app when it is a
// promoted package that is installed, else its link. False when nothing
// opened (no such promotion, or neither target acceptable).
bool openPromotion(int id);

} // namespace kartoval
