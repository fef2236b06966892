/*
 * Compares a member's name with a name from a scene file, ignoring underscores around the former:
 * "_title" and "title_" match "title".
 */
#include "stage/scenefile/OwnerHooks.h"

namespace stage::scenefile {

bool isMemberNamed(std::string_view memberName, std::string_view fileName) {
    const size_t first = memberName.find_first_not_of('_');
    if (first == std::string_view::npos) {
        // Underscores alone count as an empty name.
        return fileName.empty();
    }
    const size_t last = memberName.find_last_not_of('_');
    return memberName.substr(first, last - first + 1) == fileName;
}

} // namespace stage::scenefile
