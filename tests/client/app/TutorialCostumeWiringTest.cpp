// Two answers of the application to the libraries below: the world asks whether the tutorial runs (the
// tutorial model of the contents registry answers), and the settings' interface defaults show the own
// tamer's hidden costume again.
#include "client/shell/IResistHost.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/eContentsID.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include "support/client/FakeContentsFactory.h"
#include "support/client/TutorialStandIn.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

namespace {

// Answers null for all other ids, so CreateAll builds a registry that holds the tutorial model
// alone.
IUIContentBase* MakeTutorialOnly(int nContentsID)
{
    return nContentsID == CONTENTS_TUTORIAL ? new test::TutorialStandIn : nullptr;
}

} // namespace

TEST(TutorialCostumeWiring, TheWorldSeesTheTutorialModelRun)
{
    app_test::InstallWorldHost();
    // The flag is static and is set before any registry exists, so the false answer below is due
    // to the missing registry and not to the flag.
    test::TutorialStandIn::Running() = true;
    EXPECT_FALSE(GetWorldHost().IsTutorialRunning()) << "no contents registry: nothing runs";
    {
        // Declared before the registry, so the factory is in place for CreateAll and outlives the
        // models it made.
        test::FakeContentsFactory kFactory(&MakeTutorialOnly);
        ContentsSystem kContents;
        kContents.CreateAll();
        EXPECT_TRUE(GetWorldHost().IsTutorialRunning());
        test::TutorialStandIn::Running() = false;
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
    // The settings reach the tamer through the global manager, so the local one takes its place
    // for this test.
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
    // The whole condition word is zero, not just the costume bit.
    EXPECT_EQ(kTamer.GetCondition(), 0u);
    // The manager must let go of the tamer, a local that is destroyed before it.
    kManager.SetMyTamer(nullptr);
    g_pCharMng = pSavedManager;
    app_test::RemoveResistHost();
}
