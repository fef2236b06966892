// The game flow's save on a table without a screen: what it saves reads back
// whatever faces the seats' nodes show, so that a game is never refused at
// the next launch.

#include "PacedTable.h"
#include "components/GameData.h"
#include "components/Preferences.h"

#include <gtest/gtest.h>

namespace {

using kartoval::PlayerProfile;

class SavedFlow : public gametest::PacedTable {
protected:
    void TearDown() override {
        panel->setStore(nullptr);
        PacedTable::TearDown();
    }
    // Holds the games only; the values it writes stay in the table's memory.
    kartoval::Preferences store;
};

TEST_F(SavedFlow, WhatTheFlowSavesReadsBackWithAFaceForEverySeat) {
    controller().demoGame(gametest::playableHands(5));
    panel->setStore(&store);
    // Only one seat's node shows a face yet.
    seats[2]->setProfile(PlayerProfile::AllProfiles[5]);
    panel->save();
    kartoval::GameData read;
    ASSERT_TRUE(read.parseThirteen(values.text(kartoval::data::SavedCountCardGame)));
    for (unsigned int seat = 0; seat < 4; ++seat) {
        const unsigned int expected = seat == 2 ? 5 : panel->getProfiles()[seat].getIndex();
        ASSERT_NE(read.getPlayerProfile(seat), nullptr);
        EXPECT_EQ(read.getPlayerProfile(seat)->getIndex(), expected) << "seat " << seat;
    }
    EXPECT_EQ(read.getThirteenState()->save(), state().save());
}

} // namespace
