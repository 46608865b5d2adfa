// The banners as the running game wires them: content 41 from the contents factory, the boss scene's
// and the announcements' packets through the windows port, the achievement effect through the windows
// hooks and the boss model's load request through the world hooks.
#include "client/app/AppInstall.h"
#include "client/network/GamePayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/object/sTCUnit.h"
#include "client/shell/contents/eContentsID.h"
#include "client/windows/hud/CNeonDisplayContents.h"
#include "client/windows/hud/cBossScene.h"
#include "client/windows/hud/cGlobalMessage.h"
#include "client/world/IWorldHost.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "base/StringConvert.h"
#include "AppSeams.h"
#include "ProgramRegistries.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the banner objects from outside, through the contents factory and the global ports, and
// reads the outcome back from the objects themselves. The factory test needs no more than the
// registered contents. The fixture's tests need a running engine, the text and windows ports and
// the two global banner objects that the port's calls end up in. The constructor builds these in
// order and the destructor takes them down in reverse, so no test sees the bosses or messages of
// another.
TEST(BannerWiring, ContentFortyOneIsTheAnnouncementBannersModel)
{
    const app_test::ProgramContents kProgramContents;
    std::unique_ptr<IUIContentBase> pContents(CreateContentsObject(CONTENTS_NEON_DISPLAY));
    ASSERT_NE(dynamic_cast<CNeonDisplayContents*>(pContents.get()), nullptr);
    EXPECT_EQ(pContents->GetContentsID(), 41);
}

class BannerPortWiring : public testing::Test
{
protected:
    BannerPortWiring()
    {
        // The holder is a member, so it is made before this body runs and is destroyed after the
        // destructor's body, which keeps it alive past EngineShutdown.
        EngineStartup(m_pHolder.get());
        InstallAppText();
        app_test::InstallGameWindowsPort();
        g_pBossScene = new cBossScene;
        g_pGlobalMessage = new cGlobalMessage;
    }
    ~BannerPortWiring() override
    {
        delete g_pGlobalMessage;
        g_pGlobalMessage = nullptr;
        delete g_pBossScene;
        g_pBossScene = nullptr;
        app_test::RemoveGameWindowsPort();
        RemoveAppText();
        sTCUnit::DestroyPools(); // the load requests given back, made by this engine, go with it
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
};

TEST_F(BannerPortWiring, TheBossPacketsReachTheBossScene)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    sBOSS_ENTRY kListed;
    kListed.nBossID = 501;
    kListed.nValue = 9;
    kListed.nCount = 4;
    kPort.ClearBossList();
    kPort.AddBoss(kListed);
    // Asserted before the reads below, since at() throws when the key is missing.
    ASSERT_EQ(g_pBossScene->GetEntries().count(501), 1u);
    EXPECT_EQ(g_pBossScene->GetEntries().at(501).nCount, 4);

    // Boss 502 is not listed yet, so this one call has to create the entry as well as fill it.
    kPort.AddGuildMark(502, 7, 5); // 1059: monster, value, count
    EXPECT_EQ(g_pBossScene->GetEntries().at(502).nCount, 5);
    EXPECT_EQ(g_pBossScene->GetEntries().at(502).nValue, 7u);
    kPort.AddMark(502, 3); // 1060 on this map and channel
    // The entry stays in the list and its count drops from 5 to 0; the 3 that was passed does not
    // become the count.
    EXPECT_EQ(g_pBossScene->GetEntries().at(502).nCount, 0) << "the boss is out";
    kPort.RemoveMark(502); // 1061
    EXPECT_EQ(g_pBossScene->GetEntries().count(502), 0u);

    kPort.StartWarning(2000.0f); // 1111
    EXPECT_EQ(g_pBossScene->GetWarningState(), cBossScene::WARNING_ALARM);
    EXPECT_FLOAT_EQ(g_pBossScene->GetWarningTime(), 4.0f);
    // Boss 501 is still listed here, as RemoveMark took out 502 alone, so the clear has something
    // to remove.
    kPort.ClearBossList();
    EXPECT_TRUE(g_pBossScene->GetEntries().empty());
}

TEST_F(BannerPortWiring, TheAnnouncementsReachTheGlobalMessageInUtf16)
{
    net::IGameWindows& kPort = net::GetGameWindows();
    kPort.AddGlobalMessage(1606, "", "", "", "");
    EXPECT_TRUE(g_pGlobalMessage->GetMessages().empty()) << "an empty first text announces nothing";
    kPort.AddGlobalMessage(1606, "\xB1\xE8", "", "", ""); // a Hangul syllable in code page 949
    EXPECT_EQ(g_pGlobalMessage->GetMessages().size(), 1u);
}

TEST_F(BannerPortWiring, TheBossModelsLoadRequestGoesBackToItsListWithoutALoader)
{
    app_test::InstallWorldHost();
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_KFM, 0);
    // Counted after Alloc, which may itself draw on the pool, so the unit coming back shows as
    // exactly one more.
    const size_t nPooled = sTCUnit::GetPooledCount();
    GetWorldHost().QueueLoaderUnit(pUnit);
    EXPECT_EQ(sTCUnit::GetPooledCount(), nPooled + 1);
    app_test::RemoveWorldHost();
}

} // namespace
