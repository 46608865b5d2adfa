// The world library's two upward seams: installing one hands back the one it replaces, and null
// restores the default that answers "absent".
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
