// The world-view seam the application installs: the overhead label of the character a talk balloon
// names takes the balloon's label alpha; other objects have no label to fade.
#include "client/app/AppWorldViewHooks.h"
#include "client/object/CsC_AvObject.h"
#include "client/ui/WorldViewHooks.h"
#include "client/world/CCharMng.h"
#include "client/world/CMoveControl.h"
#include "client/world/cCharLabel.h"

#include "support/client/FakeCharacterSeam.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WorldViewLabelTest, TheLabelOfTheCharacterWithTheIdTakesTheAlpha)
{
    // The tamer at index 5 with its label; the seam records whose labels are asked for.
    CsC_AvObject kTamer;
    kTamer.m_nIDX = 5;
    cCharLabel kLabel;
    test::FakeCharacterSeam kSeam;
    kSeam.Place(2, kTamer);
    kSeam.kLabel[&kTamer] = &kLabel;
    InstallWorldViewHooks();
    UI::WorldViewHooks& kView = UI::GetWorldViewHooks();
    kView.SetLabelAlpha(UI::OBJECT_CHARACTER, 0x2005, 0.5f);
    kView.SetLabelAlpha(UI::OBJECT_SHOP, 0x2005, 1.0f);
    kView.SetLabelAlpha(UI::OBJECT_CHARACTER, 0x2006, 0.5f); // nobody there
    kView.SetLabelAlpha(UI::OBJECT_NPC, 0x2005, 0.5f);       // not a character
    const std::vector<CsC_AvObject*> kExpected = {&kTamer, &kTamer};
    EXPECT_EQ(kSeam.kLabelsAsked, kExpected);

    RemoveWorldViewHooks();
    UI::GetWorldViewHooks().SetLabelAlpha(UI::OBJECT_CHARACTER, 0x2005, 0.5f);
    EXPECT_EQ(kSeam.kLabelsAsked.size(), 2u) << "without the application's seam nothing is faded";
}

} // namespace

namespace {

TEST(WorldViewMoveInputTest, TheMovementInputReachesTheControlInUseAndNothingWithoutOne)
{
    CMoveControl* pSaved = g_pMoveControl;
    InstallWorldViewHooks();
    UI::WorldViewHooks& kView = UI::GetWorldViewHooks();
    g_pMoveControl = nullptr;
    EXPECT_FALSE(kView.HasMoveControl());
    EXPECT_FALSE(kView.IsControlSwitching());
    EXPECT_EQ(kView.GetKeyboardMove(), 0u);
    kView.SetKeyboardMove(CMoveControl::KEY_FORWARD); // nothing to steer
    kView.ClearMoveInput();
    kView.TurnCameraBehind();

    CMoveControl kControl;
    g_pMoveControl = &kControl;
    EXPECT_TRUE(kView.HasMoveControl());
    EXPECT_FALSE(kView.IsControlSwitching()) << "the camera shows the steered character";
    kView.SetKeyboardMove(CMoveControl::KEY_FORWARD);
    EXPECT_EQ(kView.GetKeyboardMove(), 0u) << "without an owner and an own tamer the keys are refused";

    RemoveWorldViewHooks();
    g_pMoveControl = pSaved;
}

} // namespace

namespace {

TEST(WorldViewOwnCharactersTest, ThePlayersTamerAndMainPartnerAreReportedWhenTheyExist)
{
    InstallWorldViewHooks();
    UI::WorldViewHooks& kView = UI::GetWorldViewHooks();
    CCharMng* pSaved = g_pCharMng;
    g_pCharMng = nullptr;
    EXPECT_FALSE(kView.GetOwnCharacters().bTamer) << "no manager";
    {
        CCharMng kManager;
        kManager.InitTables();
        g_pCharMng = &kManager;
        CsC_AvObject kTamer;
        kTamer.m_vPos = NiPoint3(10.0f, 20.0f, 0.0f);
        kManager.SetMyTamer(&kTamer);
        const UI::sOWN_CHARACTERS kOwn = kView.GetOwnCharacters();
        EXPECT_TRUE(kOwn.bTamer);
        EXPECT_EQ(kOwn.kTamerPos, NiPoint3(10.0f, 20.0f, 0.0f));
        EXPECT_FALSE(kOwn.bPartner) << "no partner yet";
        kManager.SetMyTamer(nullptr);
        g_pCharMng = pSaved;
    }
    RemoveWorldViewHooks();
}

} // namespace
