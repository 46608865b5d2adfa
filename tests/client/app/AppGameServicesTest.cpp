// The game services' set-up of the billboards and the quest arrow, from the files an installation holds.
#include "client/app/AppGameServices.h"

#include "client/app/GameServices.h"
#include "client/ui/CDamageNumberMng.h"
#include "client/ui/cQuestArrow.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/install/WorldMarkModels.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AppGameServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
        InstallGameServices();
    }
    void TearDown() override
    {
        GetGameServices().Release(CGameServices::BILLBOARDS);
        GetGameServices().Release(CGameServices::QUEST_ARROW);
        RemoveGameServices();
        EngineShutdown();
    }

    // Creates both and answers whether both are present.
    bool CreateBoth()
    {
        const bool bBillboards = GetGameServices().Create(CGameServices::BILLBOARDS);
        const bool bArrow = GetGameServices().Create(CGameServices::QUEST_ARROW);
        return bBillboards && bArrow;
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::MessageBoxRecorder m_kBoxes;
};

TEST_F(AppGameServicesTest, TheInstalledFilesMakeTheBillboardsAndTheArrowWithoutABox)
{
    ASSERT_TRUE(test::WriteBillboardFiles(m_kDir.Path()));

    ASSERT_TRUE(CreateBoth());

    EXPECT_EQ(0u, m_kBoxes.Count());
    ASSERT_NE(nullptr, g_pDamageNumberMng);
    EXPECT_TRUE(g_pDamageNumberMng->IsLoaded());
    EXPECT_NE(nullptr, g_pDamageNumberPool);
    for (int i = 0; i < CDamageNumberMng::kMotions; ++i) {
        EXPECT_NE(nullptr, g_pDamageNumberMng->GetMotion(i).spRoot) << "motion " << i;
        EXPECT_NE(nullptr, g_pDamageNumberMng->GetMotion(i).pInner) << "motion " << i;
    }
    ASSERT_NE(nullptr, g_pQuestArrow);
    EXPECT_NE(nullptr, g_pQuestArrow->GetNode());
}

TEST_F(AppGameServicesTest, WithoutTheFilesBothAreMadeAfterABoxEach)
{
    ASSERT_TRUE(CreateBoth());

    EXPECT_EQ(2u, m_kBoxes.Count()) << "one for the damage motion, one for the arrow";
    EXPECT_EQ(nullptr, g_pQuestArrow->GetNode());
}

TEST_F(AppGameServicesTest, ReleaseTakesBothAway)
{
    ASSERT_TRUE(test::WriteBillboardFiles(m_kDir.Path()));
    ASSERT_TRUE(CreateBoth());

    GetGameServices().Release(CGameServices::BILLBOARDS);
    GetGameServices().Release(CGameServices::QUEST_ARROW);

    EXPECT_FALSE(GetGameServices().IsPresent(CGameServices::BILLBOARDS));
    EXPECT_FALSE(GetGameServices().IsPresent(CGameServices::QUEST_ARROW));
    EXPECT_EQ(nullptr, g_pDamageNumberPool);
}

} // namespace
