// The banners' registration: the window creator of type 95 and the four parts, each making, updating,
// drawing and deleting its one global.
#include "client/windows/hud/BannerWindows.h"

#include "client/windows/InterfaceParts.h"
#include "client/windows/hud/cAchieveBannerList.h"
#include "client/windows/hud/cBossScene.h"
#include "client/windows/hud/cGlobalMessage.h"
#include "client/windows/hud/cPublicity.h"
#include "client/windows/hud/cRegionBanner.h"

#include "client/ui/WindowFactory.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts its own part hooks in as the interface host and registers the banners there. Host and
// window creator are process-wide, so both are saved and put back for other tests.
class BannerWindowsTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_pReplaced = UI::SetInterfaceHost(&m_kHooks);
        // Must be read before RegisterBannerWindows, which replaces the creator of this type.
        m_pfnSavedCreator = UI::GetWindowCreator(cPublicity::kWindowType);
        RegisterBannerWindows();
    }
    void TearDown() override
    {
        // Runs over all four parts whatever the test did, so parts never created or already
        // destroyed pass through DestroyPart too. Each part is destroyed before its registration
        // goes, while the hooks are still the host.
        for (int nPart : {UI::PART_BOSS_SCENE, UI::PART_GLOBAL_MESSAGE, UI::PART_BANNER_QUEUE, UI::PART_BANNER_PLAYER}) {
            m_kHooks.DestroyPart(nPart);
            UnregisterInterfacePart(nPart);
        }
        UI::RegisterWindowCreator(cPublicity::kWindowType, m_pfnSavedCreator);
        UI::SetInterfaceHost(m_pReplaced);
        FontTest::TearDown();
    }

    cInterfacePartHooks m_kHooks;
    UI::IInterfaceHost* m_pReplaced = nullptr;
    UI::WindowCreator m_pfnSavedCreator = nullptr;
};

TEST_F(BannerWindowsTest, TheBannerWindowIsMadeByItsType)
{
    // The creator returns a plain pointer that the caller owns, so the unique_ptr deletes the
    // window.
    std::unique_ptr<cBaseWindow> pWindow(UI::GetWindowCreator(cPublicity::kWindowType)());
    ASSERT_NE(dynamic_cast<cPublicity*>(pWindow.get()), nullptr);
    EXPECT_EQ(pWindow->GetWindowType(), 95);
}

// Creating a part fills its global, and destroying it sets the global back to null.
TEST_F(BannerWindowsTest, EachPartMakesUpdatesDrawsAndDeletesItsGlobal)
{
    m_kHooks.CreatePart(UI::PART_BOSS_SCENE);
    m_kHooks.CreatePart(UI::PART_GLOBAL_MESSAGE);
    m_kHooks.CreatePart(UI::PART_BANNER_QUEUE);
    m_kHooks.CreatePart(UI::PART_BANNER_PLAYER);
    ASSERT_NE(g_pBossScene, nullptr);
    ASSERT_NE(g_pGlobalMessage, nullptr);
    ASSERT_NE(g_pAchieveBannerList, nullptr);
    ASSERT_NE(g_pRegionBanner, nullptr);

    // With nothing queued, RenderPart reports false; the same calls return true once a banner and
    // a region name are set.
    EXPECT_FALSE(m_kHooks.RenderPart(UI::PART_BANNER_QUEUE, UI::LAYER_MAIN)) << "no achievement yet";
    EXPECT_FALSE(m_kHooks.RenderPart(UI::PART_BANNER_PLAYER, UI::LAYER_MAIN));
    g_pAchieveBannerList->AddBanner(L"Done");
    g_pRegionBanner->SetRegionName(L"Harbour", cRegionBanner::KIND_MAP);
    EXPECT_TRUE(m_kHooks.RenderPart(UI::PART_BANNER_QUEUE, UI::LAYER_MAIN));
    EXPECT_TRUE(m_kHooks.RenderPart(UI::PART_BANNER_PLAYER, UI::LAYER_MAIN));

    g_pBossScene->StartWarning(1000.0f);
    m_kHooks.UpdatePart(UI::PART_BOSS_SCENE, 0.5f);
    EXPECT_FLOAT_EQ(g_pBossScene->GetWarningTime(), 5.5f);
    m_kHooks.UpdatePart(UI::PART_BANNER_PLAYER, 0.5f);
    EXPECT_FLOAT_EQ(g_pRegionBanner->GetCurrent()->fAlpha, 0.5f);

    // Only two parts are destroyed here; TearDown takes care of the others.
    m_kHooks.DestroyPart(UI::PART_BOSS_SCENE);
    m_kHooks.DestroyPart(UI::PART_BANNER_PLAYER);
    EXPECT_EQ(g_pBossScene, nullptr);
    EXPECT_EQ(g_pRegionBanner, nullptr);
}

} // namespace
