#pragma once

// The picture of a seat's finishing rank over its place at the table
// ("Thang.png" for a win, "Thoi.png" for a frozen seat, ...). The picture is
// the scene file's "sprStatus" sprite, hidden once the file is read and shown
// by `setRanking`.

#include "engine/thirteen/InstantWin.hpp"
#include "engine/thirteen/PlayerRanking.hpp"
#include "stage/render/Sprite.h"
#include "stage/scene/Node.h"
#include "stage/scenefile/NodeLoader.h"
#include "stage/scenefile/OwnerHooks.h"

namespace kartoval {

class FinishingAnimation : public stage::Node,
                           public stage::scenefile::NodeLoadedListener,
                           public stage::scenefile::MemberAssigner {
public:
    using BaseLoader = stage::scenefile::NodeLoader;

    static FinishingAnimation* create();

    // The picture of a ranking; null for the rankings that show none (none,
    // instant loser, compensating frozen seat: callers map the last two to
    // last and frozen).
    static const char* pictureName(engine::thirteen::PlayerRanking ranking);

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;

    // Shows the ranking's picture; a ranking without one changes nothing.
    void setRanking(engine::thirteen::PlayerRanking ranking, engine::thirteen::InstantWin kind);
    // Makes the picture visible when the node's actions next run.
    void showStatus(stage::Sprite* sprite);

    stage::Sprite* getStatusSprite() const { return sprStatus.get(); }
    void setStatusSprite(stage::Sprite* sprite) { sprStatus = sprite; }

private:
    stage::RefPtr<stage::Sprite> sprStatus;
};

} // namespace kartoval
