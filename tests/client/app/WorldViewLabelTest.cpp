// The world-view seam the application installs: the overhead label of the character a talk balloon
// names takes the balloon's label alpha; other objects have no label to fade.
#include "client/app/services/WorldViewApp.h"
#include "client/object/CsC_AvObject.h"
#include "client/ui/IWorldView.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/cCharLabel.h"

#include "support/client/FakeCharacters.h"

#include "AppSeams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WorldViewLabelTest, TheLabelOfTheCharacterWithTheIdTakesTheAlpha)
{
    // The tamer at index 5 with its label; the seam records whose labels are asked for.
    CsC_AvObject kTamer;
    // Together with the 2 given to Place, this index makes up the id asked for below: 0x2005 ends
    // in 5 and finds this tamer, while 0x2006 differs only in the index and finds nobody.
    kTamer.m_nIDX = 5;
    cCharLabel kLabel;
    test::FakeCharacters kSeam;
    kSeam.Place(2, kTamer);
    kSeam.kLabel[&kTamer] = &kLabel;
    app_test::InstallWorldView();
    UI::IWorldView& kView = UI::GetWorldView();
    kView.SetLabelAlpha(UI::OBJECT_CHARACTER, 0x2005, 0.5f);
    kView.SetLabelAlpha(UI::OBJECT_SHOP, 0x2005, 1.0f);
    kView.SetLabelAlpha(UI::OBJECT_CHARACTER, 0x2006, 0.5f); // nobody there
    kView.SetLabelAlpha(UI::OBJECT_NPC, 0x2005, 0.5f);       // not a character
    // Four calls are made but only two reach the label lookup. OBJECT_CHARACTER and OBJECT_SHOP
    // with 0x2005 both end at the tamer, the empty index yields no character to ask about, and
    // OBJECT_NPC is turned away although its id would match.
    const std::vector<CsC_AvObject*> kExpected = {&kTamer, &kTamer};
    EXPECT_EQ(kSeam.kLabelsAsked, kExpected);

    app_test::RemoveWorldView();
    // GetWorldView still answers an object after the removal, so the call itself is valid. The
    // count staying at 2 shows that it no longer gets as far as the label lookup.
    UI::GetWorldView().SetLabelAlpha(UI::OBJECT_CHARACTER, 0x2005, 0.5f);
    EXPECT_EQ(kSeam.kLabelsAsked.size(), 2u) << "without the application's seam nothing is faded";
}

} // namespace

namespace {

TEST(WorldViewMoveInputTest, TheMovementInputReachesTheControlInUseAndNothingWithoutOne)
{
    // The test points this global first at null and then at a local control, so the old value has
    // to be back before that local goes out of scope.
    CMoveControl* pSaved = g_pMoveControl;
    app_test::InstallWorldView();
    UI::IWorldView& kView = UI::GetWorldView();
    g_pMoveControl = nullptr;
    EXPECT_FALSE(kView.HasMoveControl());
    EXPECT_FALSE(kView.IsControlSwitching());
    EXPECT_EQ(kView.GetKeyboardMove(), 0u);
    // These three calls have no result to check. They have to come back without a control to act
    // on.
    kView.SetKeyboardMove(CMoveControl::KEY_FORWARD); // nothing to steer
    kView.ClearMoveInput();
    kView.TurnCameraBehind();

    CMoveControl kControl;
    g_pMoveControl = &kControl;
    EXPECT_TRUE(kView.HasMoveControl());
    EXPECT_FALSE(kView.IsControlSwitching()) << "the camera shows the steered character";
    kView.SetKeyboardMove(CMoveControl::KEY_FORWARD);
    // The control exists here, so a 0 means that KEY_FORWARD was refused, not that there was
    // nothing to receive it.
    EXPECT_EQ(kView.GetKeyboardMove(), 0u) << "without an owner and an own tamer the keys are refused";

    app_test::RemoveWorldView();
    g_pMoveControl = pSaved;
}

} // namespace

namespace {

TEST(WorldViewOwnCharactersTest, ThePlayersTamerAndMainPartnerAreReportedWhenTheyExist)
{
    app_test::InstallWorldView();
    UI::IWorldView& kView = UI::GetWorldView();
    CCharMng* pSaved = g_pCharMng;
    g_pCharMng = nullptr;
    EXPECT_FALSE(kView.GetOwnCharacters().bTamer) << "no manager";
    {
        // The manager and the tamer live only in this block. The tamer is declared later and so is
        // destroyed first, which is why the manager drops its pointer and the global is put back
        // before the block ends.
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
    app_test::RemoveWorldView();
}

} // namespace
