// The buff tooltip (kind 15, with the achievement window's form), the deck tooltips (24, 25).
#include "CardTooltipSupport.h"
#include "ItemTooltipTables.h"

#include "client/shell/formula/StatTexts.h"
#include "client/table/CsAchieveMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/world/skills/cBuffList.h"

#include "base/StringFormat.h"

#include <cwchar>

namespace test {
namespace {

// The first two ids share skill 4001 and differ only in class, 1 against 2. The third has no skill
// at all, so its effect lines must come from somewhere other than the skill table.
constexpr uint16_t kMight = 40001;
constexpr uint16_t kWeakness = 40002;
constexpr uint16_t kSpecial = 50106;

// The zeroed record keeps the name terminated, since at most 63 characters are copied. nType
// becomes the class the tooltip words and colours by: 1 a buff, 2 a debuff, 3 a system buff. An
// nSkill of 0 leaves the buff without a skill.
CsBuffMng::sBUFF_INFO Buff(uint16_t nId, const wchar_t* pName, uint16_t nType, int32_t nSkill)
{
    CsBuffMng::sBUFF_INFO kBuff{};
    kBuff.nID = nId;
    std::wcsncpy(kBuff.szName, pName, 63);
    kBuff.nClass = nType;
    kBuff.nCol14 = nSkill;
    kBuff.nCol5 = 2100;
    return kBuff;
}

// Asks the same formatter for the name as the expected lines need, so the tests hold whatever
// wording it returns. The buffer starts zeroed, so a stat that writes nothing gives an empty text.
std::wstring Name(int nType)
{
    wchar_t szName[128] = {};
    GetStatName(nType, std::size(szName), szName, 0);
    return szName;
}

// nSign 0 gives the ending of a rise and 1 that of a fall; BuffAndDebuff checks that the two
// differ for kind 101.
std::wstring Suffix(int nKind, int nSign)
{
    wchar_t szSuffix[64] = {};
    GetStatSuffix(szSuffix, std::size(szSuffix), nKind, nSign);
    return szSuffix;
}

class BuffTooltipTest : public CardTooltipTest
{
protected:
    void SetUp() override
    {
        CardTooltipTest::SetUp();
        sTOOLTIP_TABLES kData;
        CsSkillMng::sINFO kSkill = MakeSkill(4001);
        // The effect line is built from these numbers: stat 5, value 10 and suffix kind 101, which
        // the tests expect as Name(5), then " 10 ", then Suffix(101, sign).
        SetApply(kSkill, 0, 5, 10, 0, 101);
        kData.kSkills = {kSkill};
        m_pTables = std::make_unique<TooltipTableSet>(kData);
        sCREATURE_TABLES kCreatures;
        CsBuffMng::sBUFF_INFO kMightBuff = Buff(kMight, L"Might", 1, 4001);
        std::wcsncpy(kMightBuff.szDesc, L"Stronger", 127);
        // Weakness uses the same skill as Might, so any difference between their effect lines
        // comes from the class alone.
        kCreatures.kBuffs = {kMightBuff, Buff(kWeakness, L"Weakness", 2, 4001), Buff(kSpecial, L"Odd", 3, 0)};
        CsPelkoMng::sBOOK_DECK kDeck{};
        kDeck.nId = 12;
        std::wcsncpy(kDeck.szName, L"Fang deck", 63);
        std::wcsncpy(kDeck.szDesc, L"Deck text", 511);
        kCreatures.kDecks = {kDeck};
        CsPelkoMng::sELEMENT kFury{};
        kFury.nId = 1;
        std::wcsncpy(kFury.szName, L"Fury", 63);
        std::wcsncpy(kFury.szDesc, L"Fury text", 511);
        kFury.nCol3 = 7;
        kCreatures.kEffects = {kFury};
        m_pCreatures = std::make_unique<CreatureTableSet>(kCreatures);
    }
    // The tables go in the reverse order of their making and before the base fixture is taken
    // down.
    void TearDown() override
    {
        m_pCreatures.reset();
        m_pTables.reset();
        CardTooltipTest::TearDown();
    }
    // Needs the buff table that SetUp installs. Each call rewrites the one shared instance, so a
    // test checks a tooltip before it shows the next. An nRemain of -1 stands for a permanent
    // buff.
    std::unique_ptr<cTooltip> ShowBuff(uint16_t nId, int32_t nRemain)
    {
        m_kInstance.pBuff = g_pBuffMng->FindBuff(nId);
        m_kInstance.nRemain = nRemain;
        m_kInstance.nLevel = 1;
        return Show(cTooltip::KIND_BUFF, nId, 0, {}, &m_kInstance);
    }

    std::unique_ptr<TooltipTableSet> m_pTables;
    std::unique_ptr<CreatureTableSet> m_pCreatures;
    // A member rather than a local of ShowBuff, because the tooltip is given its address and is
    // returned to the test.
    cBuffList::sBUFF m_kInstance;
};

// Shows one skill through a buff and a debuff: the sign of the suffix and the title colour follow
// the class, and the time line appears only for a positive remaining time.
TEST_F(BuffTooltipTest, BuffAndDebuff)
{
    auto pBuff = ShowBuff(kMight, 90);
    EXPECT_FLOAT_EQ(LastTextOf(*pBuff, L"Might")->fGreen, 1.0f);
    EXPECT_TRUE(HasLine(*pBuff, T(L"타입") + T(L"버프")));
    EXPECT_TRUE(HasLine(*pBuff, T(L"남은시간") + GetTimeLeftText(90, 0, 0)));
    const std::wstring kRise = T(L"버프효과") + Name(5) + L" 10 " + Suffix(101, 0);
    EXPECT_TRUE(HasLine(*pBuff, kRise));
    EXPECT_TRUE(HasLine(*pBuff, L"Stronger"));

    auto pDebuff = ShowBuff(kWeakness, -1);
    EXPECT_FLOAT_EQ(LastTextOf(*pDebuff, L"Weakness")->fRed, cTooltip::kRed[0]);
    const std::wstring kFall = T(L"버프효과") + Name(5) + L" 10 " + Suffix(101, 1);
    // Without this check, equal suffixes would let the debuff pass while showing the text of a
    // rise.
    EXPECT_NE(kRise, kFall);
    EXPECT_TRUE(HasLine(*pDebuff, kFall));
    EXPECT_EQ(FindLine(*pDebuff, T(L"남은시간")), nullptr) << "a permanent debuff";
    // Zero remaining time drops the line just as -1 does. The temporary tooltip lives until the
    // comparison ends, which is long enough as the line is only compared with null.
    EXPECT_EQ(FindLine(*ShowBuff(kMight, 0), T(L"남은시간")), nullptr);
}

// The record's skill is 0, yet two effect lines are expected: stat 15 rising and stat 13 falling,
// both by 50. Here the suffix follows the number without the space that the skill's lines have.
TEST_F(BuffTooltipTest, SpecialBuffWithoutSkill)
{
    auto pTooltip = ShowBuff(kSpecial, -1);
    EXPECT_TRUE(HasLine(*pTooltip, T(L"버프효과") + Name(15) + L" 50" + Suffix(106, 0)));
    EXPECT_TRUE(HasLine(*pTooltip, T(L"버프효과") + Name(13) + L" 50" + Suffix(106, 1)));
    EXPECT_FLOAT_EQ(LastTextOf(*pTooltip, L"Odd")->fBlue, 0.0f) << "a system buff is yellow";
}

// The same tooltip kind is given an achievement record in place of a buff instance, with main id
// 999, which the buff table lacks. The buff is reached through nCol22: its type is shown, but the
// title is the achievement's text, without an icon and in the body colour.
TEST_F(BuffTooltipTest, AchievementForm)
{
    CsAchieveMng::sINFO kAchieve{};
    std::wcsncpy(kAchieve.szText3, L"Champion", 63);
    kAchieve.nCol22 = kMight;
    auto pTooltip = Show(cTooltip::KIND_BUFF, 999, 0, {}, &kAchieve);
    const cString* pTitle = FindLine(*pTooltip, L"Champion");
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(CountElements(pTitle, cString::ICON), 0);
    EXPECT_FLOAT_EQ(TextElement(pTitle, 0)->fGreen, cTooltip::kBody[1]);
    EXPECT_EQ(TextElement(pTitle, 0)->nFontSize, 9);
    EXPECT_TRUE(HasLine(*pTooltip, T(L"타입") + T(L"버프")));
    EXPECT_EQ(FindLine(*pTooltip, L"Might"), nullptr);
}

TEST_F(BuffTooltipTest, DeckEffects)
{
    // The deck record sets no effects, so this first call fixes what remains without them: the
    // name, an empty line and the description.
    auto pBare = Show(cTooltip::KIND_DECK_EFFECTS, 12, 0);
    EXPECT_EQ(Texts(*pBare), (std::vector<std::wstring>{L"Fang deck", L"", L"Deck text"}))
        << "three effects of kind 0: name and description only";

    // From here on the test's own event bus answers the queries, so the same deck now shows an
    // effect.
    QueryAnswers kAnswers;
    int nDeck = 0;
    kAnswers.Answer(151, [&](int32_t* p) { nDeck = p[0]; });
    const std::map<int, int> kAnswer = {{167, 1}, {164, 3}, {168, 30}, {165, 1}, {166, 2500}, {169, 12}};
    // The init capture copies the value, as a structured binding cannot be captured by name in
    // C++17.
    for (const auto& [nEvent, nValue] : kAnswer)
        kAnswers.Answer(nEvent, [nValue = nValue](int32_t* p) {
            // The first number is the key asked for and the second takes the answer. Other keys
            // leave the payload as it came, which is why only one of the deck's three effects is
            // shown.
            if (p[0] == 100 || p[0] == 1)
                p[1] = nValue;
        });
    auto pDeck = Show(cTooltip::KIND_DECK_EFFECTS, 12, 0);
    EXPECT_EQ(nDeck, 12);
    std::wstring kChance;
    // The answer to event 166 is in hundredths of a percent: 2500 is shown as 25.0.
    FormatW(kChance, T(L"%.1f%%확률로 발동").c_str(), 25.0);
    std::wstring kDamage;
    FormatW(kDamage, T(L" %d%% 추가 피해").c_str(), 30);
    std::wstring kDuration;
    FormatW(kDuration, T(L"발동후 %d초간 지속").c_str(), 12);
    EXPECT_TRUE(HasLine(*pDeck, T(L"발동조건") + T(L"일반 공격시") + kChance));
    EXPECT_TRUE(HasLine(*pDeck, T(L"발동효과") + T(L"공격력") + kDamage));
    EXPECT_TRUE(HasLine(*pDeck, T(L"지속시간") + kDuration));
    EXPECT_EQ(CountDividers(*pDeck), 2) << "one effect of three";

    auto pOne = Show(cTooltip::KIND_DECK_EFFECT, 1, 0);
    EXPECT_TRUE(HasLine(*pOne, L"Fury" + T(L"(덱)")));
    EXPECT_TRUE(HasLine(*pOne, T(L"지속시간") + kDuration));
    EXPECT_TRUE(HasLine(*pOne, L"Fury text"));
    // Effect 2 matches neither key the answers accept, so its kind stays 0 and the tooltip has no
    // lines.
    EXPECT_EQ(Show(cTooltip::KIND_DECK_EFFECT, 2, 0)->GetMainLines().GetSize(), 0) << "kind 0 has no record";
    EXPECT_EQ(Show(cTooltip::KIND_DECK_EFFECTS, 13, 0)->GetMainLines().GetSize(), 0) << "no such deck";
}

} // namespace
} // namespace test
