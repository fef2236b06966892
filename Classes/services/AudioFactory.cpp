/*
 * Turns type 1 into the audio service; for other numbers, 0 included, callers must expect a null
 * pointer.
 */
#include "services/AudioFactory.h"

#include "services/CommonAudio.h"

namespace kartoval {

std::unique_ptr<AudioInterface> AudioFactory::create(int type) {
    if (type == Common) {
        return std::make_unique<CommonAudio>();
    }
    return nullptr;
}

} // namespace kartoval
