// The stat tooltips: a stat of the tamer or the partner broken down (kind 5) and the explanations (6).
#include "CardTooltipSupport.h"
#include "ItemTooltipTables.h"

#include "client/table/CsSkillMng_records.h"

#include "support/client/FakeGameFormulaPlayer.h"

namespace test {
namespace {

// These are the stat numbers given as the tooltip's main id for the breakdown (kind 5). The
// explanations (kind 6) count differently: there attack is index 0, as the last test shows.
constexpr int kAttack = 5;
constexpr int kCritical = 6;
constexpr int kAttackSpeed = 10;

// Adds to the card-tooltip fixture the packing of 64-bit values, a search for stat icons, and the
// characters and buff lists the breakdown is checked against.
class StatTooltipTest : public CardTooltipTest
{
protected:
    // value1 .. value6 of a base and two window bonuses, each 64-bit.
    static std::vector<int> Values(int64_t nBase, int64_t nFirst = 0, int64_t nSecond = 0)
    {
        std::vector<int> kValues;
        // Each number becomes its low word, then its high word, so three numbers make six ints.
        // 100 gives 100 and 0, while -20 gives -20 and -1. Bonuses left out are sent as zeros.
        for (const int64_t n : {nBase, nFirst, nSecond}) {
            kValues.push_back(static_cast<int>(static_cast<uint32_t>(n)));
            kValues.push_back(static_cast<int>(static_cast<uint64_t>(n) >> 32));
        }
        return kValues;
    }
    // Whether a line holds the stat icon of the index.
    static bool HasIcon(cTooltip& kTooltip, int nIndex)
    {
        for (const cString* pLine : kTooltip.GetMainLines().GetList()) {
            for (const cString::sELEMENT* pElement : pLine->GetElements()) {
                const auto* pIcon = static_cast<const cString::sICON*>(pElement);
                // The type is tested before the kind and index, because the elements of a line are
                // mixed and those two fields belong to icons.
                if (pElement->GetType() == cString::ICON && pIcon->m_nKind == 33 && pIcon->m_nIndex == nIndex)
                    return true;
            }
        }
        return false;
    }

    OwnCharacters m_kOwn;
    FakeGameFormulaPlayer m_kPlayer;
};

TEST_F(StatTooltipTest, TamerFormWithANegativeWindowBonus)
{
    // A base of 100 and a first bonus of -20 must give a total of 80, with the negative bonus
    // drawn in pure red.
    auto pTooltip = Show(cTooltip::KIND_STAT_DETAIL, kAttack, 0, Values(100, -20), &m_kOwn.kTamer);
    EXPECT_TRUE(HasLine(*pTooltip, T(L"공격력")));
    EXPECT_TRUE(HasLine(*pTooltip, L"100"));
    const cText::sTEXTINFO* pBonus = LastTextOf(*pTooltip, L"-20");
    ASSERT_NE(pBonus, nullptr);
    EXPECT_FLOAT_EQ(pBonus->fRed, 1.0f);
    EXPECT_FLOAT_EQ(pBonus->fGreen, 0.0f);
    EXPECT_TRUE(HasLine(*pTooltip, L"80")) << "the total below the base";
    // The same stat and base without a character leave the tooltip empty, so the character is
    // required and not just a source of extra lines.
    EXPECT_EQ(Show(cTooltip::KIND_STAT_DETAIL, kAttack, 0, Values(100))->GetMainLines().GetSize(), 0)
        << "no character: nothing";
}

TEST_F(StatTooltipTest, ValueForms)
{
    struct sCASE
    {
        int nStat;
        int64_t nValue;
        const wchar_t* pText;
    };
    // The unit depends on the stat. Attack speed is in thousandths (1500 is 1.500), critical and
    // stat 17 are in hundredths of a percent (1234 is 12.34%, 5 is padded to 0.05%), and attack is
    // a plain whole number.
    const sCASE kCases[] = {{kAttackSpeed, 1500, L"1.500"}, {kCritical, 1234, L"12.34%"}, {kAttack, 1500, L"1500"},
                            {17, 5, L"0.05%"}};
    for (const sCASE& kCase : kCases)
        EXPECT_TRUE(HasLine(*Show(cTooltip::KIND_STAT_DETAIL, kCase.nStat, 0, Values(kCase.nValue), &m_kOwn.kTamer),
                            kCase.pText))
            << kCase.nStat;
    EXPECT_EQ(Show(cTooltip::KIND_STAT_DETAIL, 9, 0, Values(1), &m_kOwn.kTamer)->GetMainLines().GetSize(), 0)
        << "a stat without a title";
}

TEST_F(StatTooltipTest, PartnerBuffEnchantSealAndFatigue)
{
    sTOOLTIP_TABLES kData;
    CsSkillMng::sINFO kBuffSkill = MakeSkill(3001);
    // Skill 3001 lowers attack by 5, so a base of 100 is shown as 100(-5) with a total of 95.
    SetApply(kBuffSkill, 0, kAttack, 0, -5, 101);
    kData.kSkills = {kBuffSkill};
    TooltipTableSet kTables(kData);
    IGameFormulaPlayer::sBUFF kBuff;
    kBuff.aSkillCode[0] = 3001;
    kBuff.nLevel = 1;
    m_kPlayer.avecBuffs[1] = {kBuff};

    auto pBuffed = Show(cTooltip::KIND_STAT_DETAIL, kAttack, 0, Values(100), &m_kOwn.kPartner);
    const cText::sTEXTINFO* pAttached = LastTextOf(*pBuffed, L"100(-5)");
    ASSERT_NE(pAttached, nullptr);
    EXPECT_FLOAT_EQ(pAttached->fRed, cTooltip::kMessageRed[0]);
    EXPECT_FLOAT_EQ(pAttached->fGreen, cTooltip::kMessageRed[1]);
    EXPECT_TRUE(HasLine(*pBuffed, L"95"));
    // The buff must go before the next checks, or its -5 would change the enchant and seal totals.
    m_kPlayer.avecBuffs[1].clear();

    // Word 1 decides whether the enchant line appears and word 5 how much is added. At level 0 the
    // icon is missing, yet 20% of 100 still makes the total 120. At level 2 the same 20 gets its
    // own line.
    m_kOwn.kPartner.Enchant().anWord[1] = 0;   // attack level 0
    m_kOwn.kPartner.Enchant().anWord[5] = 20;  // attack value 20
    auto pEnchant = Show(cTooltip::KIND_STAT_DETAIL, kAttack, 0, Values(100), &m_kOwn.kPartner);
    EXPECT_FALSE(HasIcon(*pEnchant, 8)) << "no enchant line at level 0";
    EXPECT_TRUE(HasLine(*pEnchant, L"120")) << "the total still counts 20% of 100";
    m_kOwn.kPartner.Enchant().anWord[1] = 2;
    auto pShown = Show(cTooltip::KIND_STAT_DETAIL, kAttack, 0, Values(100), &m_kOwn.kPartner);
    EXPECT_TRUE(HasIcon(*pShown, 8));
    EXPECT_TRUE(HasLine(*pShown, L"20"));
    // Without this reset the seal total below would be 127 instead of 107.
    m_kOwn.kPartner.Enchant().anWord[5] = 0;

    {
        QueryAnswers kAnswers;
        // The answer reads the stat from the first word and writes the bonus into the second.
        // Stats other than attack leave the payload as it came.
        kAnswers.Answer(236, [](int32_t* pPayload) {
            if (pPayload[0] == kAttack)
                pPayload[1] = 7;
        });
        auto pSeal = Show(cTooltip::KIND_STAT_DETAIL, kAttack, 0, Values(100), &m_kOwn.kPartner);
        EXPECT_TRUE(HasIcon(*pSeal, 15));
        const cText::sTEXTINFO* pSealValue = LastTextOf(*pSeal, L"7");
        ASSERT_NE(pSealValue, nullptr);
        EXPECT_FLOAT_EQ(pSealValue->fGreen, 1.0f);
        EXPECT_TRUE(HasLine(*pSeal, L"107"));
    }

    // Fatigue attaches half the base to attack speed: 1500 / 2 = 750, shown as +0.750. It is drawn
    // in the message red although the number has a plus sign.
    m_kOwn.kPartner.GetBaseStat()->m_bFatigue = 1;
    auto pTired = Show(cTooltip::KIND_STAT_DETAIL, kAttackSpeed, 0, Values(1500), &m_kOwn.kPartner);
    const cText::sTEXTINFO* pHalf = LastTextOf(*pTired, L"1.500(+0.750)");
    ASSERT_NE(pHalf, nullptr);
    EXPECT_FLOAT_EQ(pHalf->fRed, cTooltip::kMessageRed[0]);
    m_kOwn.kPartner.GetBaseStat()->m_bFatigue = 0;
    // The values sent are the same as before, so the attached half must come from the character's
    // flag.
    EXPECT_EQ(LastTextOf(*Show(cTooltip::KIND_STAT_DETAIL, kAttackSpeed, 0, Values(1500), &m_kOwn.kPartner),
                         L"1.500(+0.750)"),
              nullptr);
}

TEST_F(StatTooltipTest, Explanations)
{
    auto pFirst = Show(cTooltip::KIND_STAT_TEXT, 0, 0);
    EXPECT_TRUE(HasLine(*pFirst, T(L"공격력")));
    EXPECT_GE(pFirst->GetMainLines().GetSize(), 4);
    // Index 7, and a second id of 1 with a known index, both give an empty tooltip rather than a
    // heading alone.
    EXPECT_EQ(Show(cTooltip::KIND_STAT_TEXT, 7, 0)->GetMainLines().GetSize(), 0);
    EXPECT_EQ(Show(cTooltip::KIND_STAT_TEXT, 0, 1)->GetMainLines().GetSize(), 0);
}

} // namespace
} // namespace test
