// The character manager's answers to the world's partner questions: what the player's partner keeps of
// its mercenary record.
#include "CharMngTestSupport.h"
#include "PelkoTestSupport.h"

#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/ICharacters.h"
#include "support/client/FakeWorld.h"

#include <gtest/gtest.h>

#include <memory>

using pelko_test::kPlain;
using world_test::ScopedCharMng;

namespace {

class CharactersPartner : public testing::Test
{
protected:
    ~CharactersPartner() override { DestroyCharacterPools(); }

    // The player's partner is never pooled: the test frees it once the manager let it go.
    struct sRELEASE
    {
        void operator()(CPelkoUser* pPartner) const
        {
            pPartner->PreDelete();
            pPartner->ResetObject();
            delete pPartner;
        }
    };

    pelko_test::PelkoTables m_kTables;
    test::FakeWorld m_kWorld;
};

} // namespace

TEST_F(CharactersPartner, ThePlayersPartnerAnswersWhatItsMercenaryRecordKeeps)
{
    std::unique_ptr<CPelkoUser, sRELEASE> pOwned;
    ScopedCharMng kScope;
    pOwned.reset(kScope.kManager.CreatePelkoUser(0, 3, kPlain, 100, 20, 0.0f, L"Main", kPlain));
    CPelkoUser* pPelko = pOwned.get();
    ASSERT_NE(pPelko, nullptr);
    ASSERT_NE(pPelko->GetEnchantStat(), nullptr);
    pPelko->GetUserStat()->m_nLevel = 41;
    pPelko->GetUserStat()->SetExp(9876543210LL);
    pPelko->SetScale(1.3f, true);
    pPelko->SetScale(2.0f, false); // a passing size: the record keeps the base scale
    for (int i = 0; i < CPelko::kEnchantWords; ++i)
        pPelko->GetEnchantStat()->anWord[i] = 100 + i;
    pPelko->SetRecordValue(-7);
    ASSERT_NE(pPelko->GetEvolSlot(4), nullptr);
    pPelko->GetEvolSlot(4)->nFlags = 77;

    sPARTNER_VALUES kValues;
    ASSERT_TRUE(GetCharacters().GetPartnerValues(pPelko, kValues));
    EXPECT_EQ(kValues.nLevel, 41);
    EXPECT_EQ(kValues.nExp, 9876543210ull);
    EXPECT_FLOAT_EQ(kValues.fScale, 1.3f);
    const uint16_t nLevels[4] = { 101, 102, 103, 104 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kValues.anEnchantLevel[i], nLevels[i]) << "enchant kind " << i;
    EXPECT_EQ(kValues.nPartnerValue, -7);
    EXPECT_EQ(kValues.aEvoSlot[4].nFlags, 77u);
    for (int i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i)
        EXPECT_EQ(kValues.aEvoSlot[i].nFlags, pPelko->GetEvolSlot(i)->nFlags) << "slot " << i;

    // Another player's partner and a missing object keep the values untouched.
    CPelko* pOther = kScope.kManager.CreatePelko(12, kPlain, 0, 0, 0.0f, L"Other");
    ASSERT_NE(pOther, nullptr);
    sPARTNER_VALUES kUntouched;
    kUntouched.nLevel = 9;
    EXPECT_FALSE(GetCharacters().GetPartnerValues(pOther, kUntouched));
    EXPECT_FALSE(GetCharacters().GetPartnerValues(nullptr, kUntouched));
    EXPECT_EQ(kUntouched.nLevel, 9);
}
