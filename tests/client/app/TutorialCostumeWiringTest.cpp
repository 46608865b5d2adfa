// Two answers of the application to the libraries below: the world asks whether the tutorial runs (the
// tutorial model of the contents registry answers), and the settings' interface defaults show the own
// tamer's hidden costume again.
#include "client/shell/IResistHost.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/eContentsID.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include "support/client/FakeContentsFactory.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

namespace {

bool g_bTutorialRuns = false;

// The tutorial model as the world's question sees it.
class StubTutorial final : public IUIContentBase, public ITutorialQuery
{
public:
    int GetContentsID() const override { return CONTENTS_TUTORIAL; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    bool IsTutorialRunning() const override { return g_bTutorialRuns; }
};

IUIContentBase* MakeTutorialOnly(int nContentsID)
{
    return nContentsID == CONTENTS_TUTORIAL ? new StubTutorial : nullptr;
}

} // namespace

TEST(TutorialCostumeWiring, TheWorldSeesTheTutorialModelRun)
{
    app_test::InstallWorldHost();
    g_bTutorialRuns = true;
    EXPECT_FALSE(GetWorldHost().IsTutorialRunning()) << "no contents registry: nothing runs";
    {
        test::FakeContentsFactory kFactory(&MakeTutorialOnly);
        ContentsSystem kContents;
        kContents.CreateAll();
        EXPECT_TRUE(GetWorldHost().IsTutorialRunning());
        g_bTutorialRuns = false;
        EXPECT_FALSE(GetWorldHost().IsTutorialRunning());
    }
    app_test::RemoveWorldHost();
}

TEST(TutorialCostumeWiring, TheInterfaceDefaultsShowTheOwnTamersHiddenCostume)
{
    app_test::InstallResistHost();
    CCharMng* pSavedManager = g_pCharMng;
    CCharMng kManager;
    kManager.InitTables();
    g_pCharMng = &kManager;
    CTamerUser kTamer;
    kTamer.SetCondition(CTamer::kHideCostume);
    ASSERT_TRUE(kTamer.HasCondition(CTamer::kHideCostume));
    kManager.SetMyTamer(&kTamer);
    {
        cResist kResist;
        kResist.SetInterfaceDefaults();
    }
    EXPECT_FALSE(kTamer.HasCondition(CTamer::kHideCostume)) << "the display flags cleared";
    EXPECT_EQ(kTamer.GetCondition(), 0u);
    kManager.SetMyTamer(nullptr);
    g_pCharMng = pSavedManager;
    app_test::RemoveResistHost();
}
