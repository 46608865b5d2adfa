// The world library's two upward seams: installing one hands back the one it replaces, and null
// restores the default that answers "absent"; the character seam is the newest character manager's while
// one lives.
#include "client/world/characters/CCharMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <gtest/gtest.h>

// SetWorldHost answers null, not the default's address, when the default was in place. A caller
// can therefore hand the answer straight back to SetWorldHost to restore what was there.
TEST(WorldSeams, WorldHostInstallReturnsThePreviousAndNullRestoresTheDefault)
{
    IWorldHost& kDefault = GetWorldHost();
    IWorldHost kFirst;
    IWorldHost kSecond;
    EXPECT_EQ(SetWorldHost(&kFirst), nullptr);
    EXPECT_EQ(&GetWorldHost(), &kFirst);
    EXPECT_EQ(SetWorldHost(&kSecond), &kFirst);
    EXPECT_EQ(SetWorldHost(nullptr), &kSecond);
    EXPECT_EQ(&GetWorldHost(), &kDefault);
}

TEST(WorldSeams, TheDefaultCharactersKnowsNoCharacter)
{
    ICharacters& kDefault = GetCharacters();
    EXPECT_EQ(kDefault.FindCharacter(2, 5), nullptr);
    // Nothing is expected of this call except that it returns with no character present.
    kDefault.ClearPartnerPendingActions();

    ICharacters kInstalled;
    EXPECT_EQ(SetCharacters(&kInstalled), nullptr);
    EXPECT_EQ(&GetCharacters(), &kInstalled);
    EXPECT_EQ(SetCharacters(nullptr), &kInstalled);
    EXPECT_EQ(&GetCharacters(), &kDefault);
}

// Relies on the defaults being in place, so a test that installs a seam must put null back before
// it ends.
TEST(WorldSeams, WithoutTheEnchantWindowNothingIsSentAndNoPartnerIsSelected)
{
    IWorldHost& kHooks = GetWorldHost();
    EXPECT_FALSE(kHooks.SendEnchantCard(3));
    EXPECT_FALSE(kHooks.IsEnchantPartnerSelected());
    kHooks.SetMiniMapArrow(false);
    kHooks.RefreshSmallMap();
    ICharacters& kSeam = GetCharacters();
    EXPECT_EQ(kSeam.AddTempPartner(NiPoint3(0.0f, 0.0f, 0.0f)), nullptr);
    EXPECT_EQ(kSeam.GetPartnerEnchantLevel(1), 0);
}

TEST(WorldSeams, TheNewestCharacterManagerAnswersTheCharactersWhileItLives)
{
    ICharacters& kDefault = GetCharacters();
    {
        CCharMng kFirst;
        ICharacters& kFirstSeam = GetCharacters();
        EXPECT_NE(&kFirstSeam, &kDefault) << "the manager's own answers";
        {
            CCharMng kSecond;
            EXPECT_NE(&GetCharacters(), &kFirstSeam) << "the newest manager's";
            ICharacters kFake;
            // Null although two managers live: the answer names an installed seam and leaves
            // managers out.
            EXPECT_EQ(SetCharacters(&kFake), nullptr);
            EXPECT_EQ(&GetCharacters(), &kFake) << "a test's fake stands in front of the managers";
            // Clearing the fake uncovers the managers again, and must happen before kFake goes out
            // of scope.
            EXPECT_EQ(SetCharacters(nullptr), &kFake);
        }
        // kSecond died with the inner block, so the managers behave like a stack: the answer falls
        // back to kFirst, and to the default once that is gone too.
        EXPECT_EQ(&GetCharacters(), &kFirstSeam) << "the older manager's again";
    }
    EXPECT_EQ(&GetCharacters(), &kDefault) << "absent again without a manager";
}
