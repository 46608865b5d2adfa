// The world engine's installation: the map asks the player's quest data which quests are completed.
#include "client/app/WorldEngineSeam.h"
#include "client/map/sUDD.h"
#include "client/world/cData_Quest.h"

#include <gtest/gtest.h>

TEST(WorldEngineSeamTest, TheMapsQuestCheckIsThePlayersCompletedQuestsWhileInstalled)
{
    const CsGBQuestCheckFn pfnBefore = CsGBSetQuestCheck(nullptr);
    InstallWorldEngine();
    EXPECT_EQ(CsGBGetQuestCheck(), &IsQuestCompleted);
    RemoveWorldEngine();
    EXPECT_EQ(CsGBGetQuestCheck(), nullptr);
    CsGBSetQuestCheck(pfnBefore);
}
