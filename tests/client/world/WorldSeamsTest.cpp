// The world library's two upward seams: installing one hands back the one it replaces, and null
// restores the default that answers "absent"; the character seam is the newest character manager's while
// one lives.
#include "client/world/CCharMng.h"
#include "client/world/WorldHooks.h"
#include "client/world/cCharacterSeam.h"

#include <gtest/gtest.h>

TEST(WorldSeams, WorldHooksInstallReturnsThePreviousAndNullRestoresTheDefault)
{
    sWORLD_HOOKS& kDefault = GetWorldHooks();
    sWORLD_HOOKS kFirst;
    sWORLD_HOOKS kSecond;
    EXPECT_EQ(SetWorldHooks(&kFirst), nullptr);
    EXPECT_EQ(&GetWorldHooks(), &kFirst);
    EXPECT_EQ(SetWorldHooks(&kSecond), &kFirst);
    EXPECT_EQ(SetWorldHooks(nullptr), &kSecond);
    EXPECT_EQ(&GetWorldHooks(), &kDefault);
}

TEST(WorldSeams, TheDefaultCharacterSeamKnowsNoCharacter)
{
    cCharacterSeam& kDefault = GetCharacterSeam();
    EXPECT_EQ(kDefault.FindCharacter(2, 5), nullptr);
    kDefault.ClearPartnerPendingActions();

    cCharacterSeam kInstalled;
    EXPECT_EQ(SetCharacterSeam(&kInstalled), nullptr);
    EXPECT_EQ(&GetCharacterSeam(), &kInstalled);
    EXPECT_EQ(SetCharacterSeam(nullptr), &kInstalled);
    EXPECT_EQ(&GetCharacterSeam(), &kDefault);
}

TEST(WorldSeams, WithoutTheEnchantWindowNothingIsSentAndNoPartnerIsSelected)
{
    sWORLD_HOOKS& kHooks = GetWorldHooks();
    EXPECT_FALSE(kHooks.SendEnchantCard(3));
    EXPECT_FALSE(kHooks.IsEnchantPartnerSelected());
    kHooks.SetMiniMapArrow(false);
    kHooks.RefreshSmallMap();
    cCharacterSeam& kSeam = GetCharacterSeam();
    EXPECT_EQ(kSeam.AddTempPartner(NiPoint3(0.0f, 0.0f, 0.0f)), nullptr);
    EXPECT_EQ(kSeam.GetPartnerEnchantLevel(1), 0);
}

TEST(WorldSeams, TheNewestCharacterManagerAnswersTheCharacterSeamWhileItLives)
{
    cCharacterSeam& kDefault = GetCharacterSeam();
    {
        CCharMng kFirst;
        cCharacterSeam& kFirstSeam = GetCharacterSeam();
        EXPECT_NE(&kFirstSeam, &kDefault) << "the manager's own answers";
        {
            CCharMng kSecond;
            EXPECT_NE(&GetCharacterSeam(), &kFirstSeam) << "the newest manager's";
            cCharacterSeam kFake;
            EXPECT_EQ(SetCharacterSeam(&kFake), nullptr);
            EXPECT_EQ(&GetCharacterSeam(), &kFake) << "a test's fake stands in front of the managers";
            EXPECT_EQ(SetCharacterSeam(nullptr), &kFake);
        }
        EXPECT_EQ(&GetCharacterSeam(), &kFirstSeam) << "the older manager's again";
    }
    EXPECT_EQ(&GetCharacterSeam(), &kDefault) << "absent again without a manager";
}
