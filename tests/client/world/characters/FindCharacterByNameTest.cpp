// The name search over the world's partners and tamers.
#include "CharMngTestSupport.h"

#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindCharacterByName.h"

#include <gtest/gtest.h>

#include <string>

using world_test::ScopedCharMng;
using world_test::TestCharacter;

namespace {

// Overrides GetName so the search compares a name chosen by the test. The returned pointer stays
// valid as long as the object, because the string is a member that is not changed after
// construction.
class NamedCharacter final : public TestCharacter
{
public:
    NamedCharacter(int32_t nClassID, uint32_t uKind, uint32_t nIDX, std::wstring strName)
        : TestCharacter(nClassID, uKind, nIDX), m_strName(std::move(strName))
    {
    }
    const wchar_t* GetName() override { return m_strName.c_str(); }

private:
    std::wstring m_strName;
};

class FindCharacterByNameTest : public testing::Test
{
protected:
    // Creates the character, leaves its ownership with kOwned and registers the raw pointer with
    // the manager, so a search returns the same pointer that the test holds.
    TestCharacter* Add(int32_t nClassID, uint32_t nIDX, const wchar_t* szName)
    {
        // Both partner classes get kind 1 and go to the partner table. Any other class gets kind
        // 2, so CHAR_CLASS_TAMER_USER lands in the tamer table.
        const uint32_t uKind = nClassID == CHAR_CLASS_PELKO || nClassID == CHAR_CLASS_PELKO_USER ? 1u : 2u;
        m_kChars.kOwned.push_back(std::make_unique<NamedCharacter>(nClassID, uKind, nIDX, szName));
        TestCharacter* pChar = m_kChars.kOwned.back().get();
        if (uKind == 1u)
            m_kChars.kManager.AddPelko(nIDX, pChar);
        else
            m_kChars.kManager.AddTamer(nIDX, pChar);
        return pChar;
    }

    ScopedCharMng m_kChars;
};

TEST_F(FindCharacterByNameTest, TamersAreFoundByTheirExactNameCaseIncluded)
{
    Add(CHAR_CLASS_TAMER, 3, L"Aria");
    TestCharacter* pSecond = Add(CHAR_CLASS_TAMER, 7, L"aria");
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_TAMER, L"aria"), pSecond);
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_TAMER, L"ARIA"), nullptr);
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_TAMER, L"Ari"), nullptr) << "a prefix is not the name";
}

TEST_F(FindCharacterByNameTest, TheFirstEqualNameInIndexOrderWins)
{
    // Both partners match the name, so only the order decides: index 2 comes before index 9.
    TestCharacter* pFirst = Add(CHAR_CLASS_PELKO, 2, L"Kiro");
    Add(CHAR_CLASS_PELKO, 9, L"Kiro");
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_PELKO, L"Kiro"), pFirst);
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_TAMER, L"Kiro"), nullptr) << "partners are not tamers";
}

TEST_F(FindCharacterByNameTest, OtherKindsFindNothingNotEvenThePlayersOwnTamer)
{
    TestCharacter* pOwn = Add(CHAR_CLASS_TAMER_USER, 1, L"Me");
    // Add has already put this tamer into the tamer table at index 1. That entry is what the
    // CHAR_CLASS_TAMER search below finds, while CHAR_CLASS_TAMER_USER as a kind finds nothing.
    m_kChars.kManager.SetMyTamer(pOwn);
    for (int32_t nKind : {0, 11, int32_t{CHAR_CLASS_TAMER_USER}, 15, 16})
        EXPECT_EQ(FindCharacterByName(nKind, L"Me"), nullptr) << "kind " << nKind;
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_TAMER, L"Me"), pOwn) << "the tamer table holds the own tamer too";
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_TAMER, nullptr), nullptr);
}

TEST(FindCharacterByName, WithoutACharacterManagerNothingIsFound)
{
    // A plain TEST without the fixture: no ScopedCharMng exists here, so the search has to cope
    // without a manager.
    EXPECT_EQ(FindCharacterByName(CHAR_CLASS_TAMER, L"Anyone"), nullptr);
}

} // namespace
