// The partner status window's stats tab: the rows' texts and colours, the radar's vertices, the tooltips
// and the encyclopedia deck's effects on them.
#include "PelkoChipTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/table/CsTamerMng.h"
#include "client/ui/cText.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/playerdata/cData_Vokar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace test {
namespace {

using sSTAT_ROW = cPelkoStatus::sSTAT_ROW;
using sRADAR = cPelkoStatus::sRADAR;

// The values run in the order of the window's rows, so one value serves both as the index for
// GetStatText and as the factor in RowPoint. They are not the indices of SetValue: critical is row
// 4 but value 3, and block is row 7 but value 0.
enum eROW : int { ROW_HP, ROW_DS, ROW_AT, ROW_AS, ROW_CR, ROW_HT, ROW_DE, ROW_BL, ROW_EV };

// A null text yields a marker string, so a missing control shows up as a failed comparison with a
// readable message instead of a crash.
std::wstring TextOf(const cText* pText)
{
    return pText != nullptr ? std::wstring(pText->GetInfo().GetText()) : L"<none>";
}

// Unlike TextOf this needs a non-null text. The comparison is exact, with no tolerance, so a green
// of 1.0 does not count.
bool IsGreen(const cText* pText)
{
    const cText::sTEXTINFO& kInfo = pText->GetInfo();
    return kInfo.fRed == 0.0f && kInfo.fGreen == 0.98f && kInfo.fBlue == 0.0f;
}

// The encyclopedia content's answers, as a test sets them: the deck in use and its three effects.
class DeckAnswers
{
public:
    // Every handler is registered with this object as its owner, which is what lets the destructor
    // withdraw all four with one call. The answers therefore last exactly as long as the object's
    // scope.
    DeckAnswers()
    {
        g_pGameEventMng->AddEvent(EncyclopediaContents::EVENT_ASK_USE_DECK, this, &DeckAnswers::OnDeck);
        g_pGameEventMng->AddEvent(EncyclopediaContents::EVENT_ASK_ACTIVATION, this, &DeckAnswers::OnActivation);
        g_pGameEventMng->AddEvent(EncyclopediaContents::EVENT_ASK_EFFECT, this, &DeckAnswers::OnEffect);
        g_pGameEventMng->AddEvent(EncyclopediaContents::EVENT_ASK_VALUE, this, &DeckAnswers::OnValue);
    }
    ~DeckAnswers() { g_pGameEventMng->RemoveOwnerEvents(this); }
    // The events are bound to this object's address, so a copy would hold settings that no event
    // ever reads.
    DeckAnswers(const DeckAnswers&) = delete;
    DeckAnswers& operator=(const DeckAnswers&) = delete;

    // The member order matters, because the tests fill it by position: {5, 1, 10} is kind 5 under
    // condition 1 with 10 percent. Condition 1 applies at once, while condition 3 also asks for a
    // timed key in the tamer's buff list.
    struct sEFFECT
    {
        uint16_t nKind = 0;
        uint16_t nCondition = 1;
        uint16_t nValue = 0;
    };
    int32_t nDeck = 7;
    sEFFECT akEffect[3];

private:
    // {int32 effect index, then the 16-bit answer}
    struct sQUERY
    {
        // The payload arrives as an untyped pointer, so these members must keep the layout the
        // asking code uses: the index at offset 0 and the answer at offset 4.
        int32_t nIndex;
        uint16_t nAnswer;
    };
    void OnDeck(void* pPayload) { *static_cast<int32_t*>(pPayload) = nDeck; }
    void OnActivation(void* pPayload) { Answer(pPayload, &sEFFECT::nCondition); }
    void OnEffect(void* pPayload) { Answer(pPayload, &sEFFECT::nKind); }
    void OnValue(void* pPayload) { Answer(pPayload, &sEFFECT::nValue); }
    // The member pointer selects which of the three fields is returned, so the handlers share one
    // bounds check. An index outside 0 to 2 leaves the asker's preset answer untouched.
    void Answer(void* pPayload, uint16_t sEFFECT::*pField)
    {
        auto* pQuery = static_cast<sQUERY*>(pPayload);
        if (pQuery->nIndex >= 0 && pQuery->nIndex < 3)
            pQuery->nAnswer = akEffect[pQuery->nIndex].*pField;
    }
};

// ApplyDeckEffects changes the row it is given, so each check starts from a new one. Base and type
// bonus make 1100 together; ten percent turns that into 1210 and the share of 200 into 220, while
// the chipset bonus of 50 must not move.
sSTAT_ROW HPRow()
{
    sSTAT_ROW kRow;
    kRow.nApply = 3;
    kRow.nBase = 1000;
    kRow.nTypeBonus = 100;
    kRow.nChipset = 50;
    kRow.nShare = 200;
    return kRow;
}

class PelkoStatsTest : public PelkoChipTest {
protected:
    // The base class runs first because the partner whose stats are set here has to exist already.
    void SetUp() override
    {
        PelkoChipTest::SetUp();
        // The form's stats at level 10, size 1: the bases of the rows.
        CPelkoUser::sUSER_STAT& kStat = *m_pPartner->GetUserStat();
        kStat.SetMaxHP(1000);
        kStat.SetMaxKV(500);
        // Units differ by stat. Critical and evasion are hundredths of a percent, so 2000 reads as
        // 20%, while block is a whole percent, so 5 reads as 5%.
        kStat.SetValue(1, 700);    // attack
        kStat.SetValue(2, 40);     // defence
        kStat.SetValue(3, 2000);   // critical
        kStat.SetValue(4, 3000);   // evasion
        kStat.SetValue(5, 100);    // hit rate
        kStat.SetValue(0, 0);      // block
        // Milliseconds: the row shows 1500 as 1.500 and the radar takes it as 1.5 seconds.
        kStat.SetAttackSpeed(1500);
    }
    cPelkoStatus* OpenStatsTab()
    {
        if (OpenPelko() == nullptr)
            return nullptr;
        m_pPelko->SelectTab(cPelkoStatus::TAB_STATS);
        // A frame has to pass after the tab changes, so that the texts and the radar are up to
        // date when a test reads them.
        Frame();
        return m_pPelko;
    }
    // Rows are 27 pixels apart and the point lies 8 pixels into its row, in window coordinates.
    // Row 0 gives y 58 and row 2, the attack, gives 50 + 54 + 8 = 112.
    CsPoint RowPoint(int r) const { return {100, 50 + 27 * r + 8}; }
};

TEST_F(PelkoStatsTest, StatsAtTheirBasesAreAllGrey)
{
    OpenStatsTab();
    const wchar_t* kTexts[cPelkoStatus::kStatRows] = {L"1000", L"500", L"700", L"1.500", L"20%",
                                                       L"100",  L"40",  L"0%",  L"30%"};
    for (int r = 0; r < cPelkoStatus::kStatRows; ++r) {
        EXPECT_EQ(TextOf(m_pPelko->GetStatText(r)), kTexts[r]) << "row " << r;
        EXPECT_FALSE(IsGreen(m_pPelko->GetStatText(r))) << "row " << r;
    }
}

TEST_F(PelkoStatsTest, EachRowTurnsGreenByItsOwnRule)
{
    OpenStatsTab();
    CPelkoUser::sUSER_STAT& kStat = *m_pPartner->GetUserStat();
    // Each value probes one side of a rule: critical falls below its base, attack speed gets
    // shorter, block leaves zero, and attack rises by a single point, which is already enough for
    // green.
    kStat.SetValue(3, 1234);
    kStat.SetAttackSpeed(1400);
    kStat.SetValue(0, 5);
    kStat.SetValue(1, 701);
    Frame();
    EXPECT_EQ(TextOf(m_pPelko->GetStatText(ROW_CR)), L"12%") << "1234 / 100, truncated";
    EXPECT_FALSE(IsGreen(m_pPelko->GetStatText(ROW_CR))) << "below its base of 2000";
    EXPECT_EQ(TextOf(m_pPelko->GetStatText(ROW_AS)), L"1.400");
    EXPECT_TRUE(IsGreen(m_pPelko->GetStatText(ROW_AS))) << "a shorter time than the base's 1.5 s";
    EXPECT_EQ(TextOf(m_pPelko->GetStatText(ROW_BL)), L"5%");
    EXPECT_TRUE(IsGreen(m_pPelko->GetStatText(ROW_BL)));
    EXPECT_TRUE(IsGreen(m_pPelko->GetStatText(ROW_AT)));

    // Both rows were green a frame ago and must lose the colour again, so it has to be worked out
    // anew from the current values rather than kept once set.
    kStat.SetAttackSpeed(1600);
    kStat.SetValue(0, 0);
    Frame();
    EXPECT_FALSE(IsGreen(m_pPelko->GetStatText(ROW_AS))) << "a longer time";
    EXPECT_FALSE(IsGreen(m_pPelko->GetStatText(ROW_BL))) << "block 0";
}

// RadarPolygons is static and gets the place, screen size and values as arguments, so this needs
// neither a window nor the fixture.
TEST(PelkoRadar, TheVerticesFollowTheBasesAndTheCurrentValues)
{
    constexpr float W = 1024.0f;
    constexpr float H = 768.0f;
    // The vertices are fractions of the screen, so the centre at pixel (251, 162) of the window is
    // divided by the screen's width and height.
    const NiPoint2 C(251.0f / W, 162.0f / H);
    // Takes an axis end as a pixel offset from the centre and the part of the axis to go. At(0,
    // -43.5, 0.5) lies 21.75 pixels above the centre.
    const auto At = [&](float dx, float dy, float f) { return NiPoint2(C.x + dx / W * f, C.y + dy / H * f); };
    const auto Near = [](const NiPoint2& a, const NiPoint2& b) {
        // A millionth of the screen's width is about a thousandth of a pixel, enough to absorb
        // float rounding and nothing more.
        return std::abs(a.x - b.x) < 1e-6f && std::abs(a.y - b.y) < 1e-6f;
    };
    // Filled by position; the first four are attack, attack speed in seconds, block and defence,
    // the same order as vertices 1 to 4.
    sRADAR kBase{700, 1.5f, 0, 40, 3000, 2000};
    sRADAR kCurrent = kBase;
    cPelkoStatus::RadarVertices akBase{};
    cPelkoStatus::RadarVertices akCurrent{};
    cPelkoStatus::RadarPolygons({0, 0}, 1024, 768, kBase, kCurrent, akBase, akCurrent);
    EXPECT_TRUE(Near(akBase[0], C));
    EXPECT_TRUE(Near(akBase[1], At(0.0f, -43.5f, 1.0f))) << "attack 700: the whole axis";
    // A shorter time reaches further out: 1500 ms leaves 2900 of 4400, about 0.66 of the axis.
    EXPECT_TRUE(Near(akBase[2], At(-62.0f, -35.0f, (4400.0f - 1500.0f) / 4400.0f)));
    EXPECT_TRUE(Near(akBase[3], C)) << "the white block vertex stays at the centre";
    EXPECT_TRUE(Near(akBase[4], At(0.0f, 43.5f, 0.5f))) << "defence 40 of 80: half the axis";
    EXPECT_TRUE(Near(akBase[5], At(37.5f, 21.5f, 1.0f)));
    EXPECT_TRUE(Near(akBase[6], At(37.5f, -21.5f, 1.0f)));
    EXPECT_TRUE(Near(akBase[7], akBase[1])) << "vertex 7 closes the fan";
    // No bonuses: red over white but on the attack speed and block axes.
    for (int v : {0, 1, 4, 5, 6, 7})
        EXPECT_TRUE(Near(akCurrent[v], akBase[v])) << "vertex " << v;
    EXPECT_TRUE(Near(akCurrent[3], C)) << "block 0";

    // The base alone stops at the end of the axis, but the bonus is added beyond it: 650 of 1300
    // puts the current vertex at 1.5 axis lengths.
    kBase.nAttack = 1400;
    kCurrent = kBase;
    kCurrent.nAttack = 1400 + 650;
    kCurrent.nBlock = 50;
    // Five seconds exceed the 4.4 of the scale, so the factor becomes -600 / 4400, about -0.14,
    // and the vertex crosses to the far side of the centre.
    kCurrent.fAttackSpeed = 5.0f;
    cPelkoStatus::RadarPolygons({0, 0}, 1024, 768, kBase, kCurrent, akBase, akCurrent);
    EXPECT_TRUE(Near(akBase[1], At(0.0f, -43.5f, 1.0f))) << "1400: held to the axis";
    EXPECT_TRUE(Near(akCurrent[1], At(0.0f, -43.5f, 1.5f))) << "650 of 1300 beyond the base vertex";
    EXPECT_TRUE(Near(akCurrent[7], akCurrent[1]));
    EXPECT_TRUE(Near(akCurrent[3], At(-37.5f, 21.5f, 0.5f))) << "block 50 of 100";
    EXPECT_TRUE(Near(akCurrent[2], At(-62.0f, -35.0f, (4400.0f - 5000.0f) / 4400.0f))) << "not held to the axis";

    // The window's place moves the centre.
    cPelkoStatus::RadarPolygons({100, 100}, 1024, 768, kBase, kCurrent, akBase, akCurrent);
    EXPECT_TRUE(Near(akBase[0], NiPoint2(351.0f / W, 262.0f / H)));
}

TEST_F(PelkoStatsTest, TheWindowsRadarIsThePartners)
{
    OpenStatsTab();
    const CsPoint kRoot = m_pPelko->GetRootClient();
    const cPelkoStatus::RadarVertices& akBase = m_pPelko->GetRadarBase();
    EXPECT_NEAR(akBase[0].x, (kRoot.x + 251.0f) / 1024.0f, 1e-6f);
    EXPECT_NEAR(akBase[1].y, (kRoot.y + 162.0f - 43.5f) / 768.0f, 1e-6f) << "attack base 700";
    EXPECT_NEAR(akBase[4].y, (kRoot.y + 162.0f + 21.75f) / 768.0f, 1e-6f) << "defence base 40";
    ASSERT_NE(m_pPelko->GetRadar(), nullptr);
    const NiScreenElementsData* pData = m_pPelko->GetRadar()->GetScreenData();
    ASSERT_NE(pData, nullptr);
    // A single fan: the centre, six axis vertices and the repeated first one make 8 vertices, and
    // each neighbouring pair forms one of the 6 triangles with the centre.
    EXPECT_EQ(pData->GetPolygonCount(), 1);
    EXPECT_EQ(pData->GetPolygon(0)->m_usNumVertices, 8);
    EXPECT_EQ(pData->GetPolygon(0)->m_usNumTriangles, 6);
}

TEST_F(PelkoStatsTest, HoveringShowsTheStatsPartsAndTheAxesExplanation)
{
    OpenStatsTab();
    PelkoMouse(RowPoint(ROW_HP), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_STAT_DETAIL);
    EXPECT_EQ(MainTooltip().GetMinWidth(), 190);
    // The main id is the stat's own code, the one a row keeps in nApply, and not the row number:
    // HP is 3, attack speed 10.
    EXPECT_EQ(MainTooltip().GetMainId(), 3);
    EXPECT_EQ(MainTooltip().GetRequestValue(0), 1000) << "HP base of the form, no evolution-type share";
    EXPECT_EQ(MainTooltip().GetRequestValue(1), 0);

    PelkoMouse(RowPoint(ROW_AS), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetMainId(), 10);
    EXPECT_EQ(MainTooltip().GetRequestValue(0), 1500) << "base seconds x 1000";
    EXPECT_EQ(MainTooltip().GetRequestValue(4), 0) << "no tamer's share";

    PelkoMouse(RowPoint(ROW_BL), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetMainId(), 17);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(MainTooltip().GetRequestValue(i), 0) << i;

    // The order of the points is part of the check, since each index must come back as the
    // tooltip's main id. The third point, at the upper right, has to answer 2.
    const CsPoint kAxes[cPelkoStatus::kRadarAxes] = {{240, 65}, {170, 215}, {320, 100},
                                                     {320, 215}, {240, 260}, {170, 100}};
    for (int a = 0; a < cPelkoStatus::kRadarAxes; ++a) {
        PelkoMouse(kAxes[a], CCursor::NONE);
        EXPECT_EQ(MainTooltip().GetKind(), cTooltip::KIND_STAT_TEXT) << a;
        EXPECT_EQ(MainTooltip().GetMinWidth(), 310);
        EXPECT_EQ(MainTooltip().GetMainId(), a);
    }
}

TEST_F(PelkoStatsTest, TheChipsetBonusSumsTheDeviceChipsThatSuitThePartner)
{
    m_pTamer->GetUserStat()->m_nLevel = 20;
    const auto Chip = [](uint32_t nId) {
        cItemData kItem{};
        kItem.m_nType = cItemData::PackType(nId, 1);
        // The rate scales a chip's value in percent, so a chip worth 50 adds 40.
        kItem.m_nRate = 80;
        return kItem;
    };
    cData_Vokar& kDevice = m_pData->GetVokar();
    *kDevice.GetChip(0) = Chip(kChipsetFamily);     // family 7: truncate(50 x 80 x 0.01 + 0.0001) = 40
    *kDevice.GetChip(3) = Chip(kChipsetAny);        // family 17: 80
    *kDevice.GetChip(11) = Chip(kChipsetHighLevel); // asks for a tamer of level 99
    OpenStatsTab();
    PelkoMouse(RowPoint(ROW_AT), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetMainId(), 5);
    // 40 + 80 from the first two chips; the third is left out because the tamer is only level 20.
    EXPECT_EQ(MainTooltip().GetRequestValue(2), 120);
    EXPECT_EQ(MainTooltip().GetRequestValue(3), 0);
    PelkoMouse(RowPoint(ROW_HP), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetRequestValue(2), 0) << "no chip touches HP";
    // Only the level changes here. Moving back onto the attack row must sum the chips again, and
    // the third one adds its 80 to the 120.
    m_pTamer->GetUserStat()->m_nLevel = 99;
    PelkoMouse(RowPoint(ROW_AT), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetRequestValue(2), 200) << "the third chip's level is met";
}

TEST_F(PelkoStatsTest, TheTamersShareIsTheFriendshipsPercentOfTheTamersStat)
{
    CsTamerMng::sTAMER kRecord{};
    // The record has to carry the id of the tamer's model and the right type, or the lookup would
    // find no base and every share would be 0.
    kRecord.nTamerID = static_cast<int32_t>(m_pTamer->GetModelID());
    kRecord.nType = kTamerKind;
    TamerTable kTamers({kRecord});
    ASSERT_TRUE(kTamers.Loaded());
    m_pTamer->GetUserStat()->m_nLevel = 20;
    m_pPartner->GetUserStat()->SetLastValue(50);  // the friendship
    OpenStatsTab();
    PelkoMouse(RowPoint(ROW_AT), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetRequestValue(4), 500) << "half of the tamer's 1000";
    PelkoMouse(RowPoint(ROW_HP), CCursor::NONE);
    // The same 50 percent applies to HP, so a share of 1000 stands for a tamer's HP of 2000.
    EXPECT_EQ(MainTooltip().GetRequestValue(4), 1000);
    PelkoMouse(RowPoint(ROW_CR), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetRequestValue(4), 0) << "critical takes no share";
    m_pTamer->GetUserStat()->m_nLevel = 21;
    PelkoMouse(RowPoint(ROW_AT), CCursor::NONE);
    EXPECT_EQ(MainTooltip().GetRequestValue(4), 0) << "no base record for level 21";
}

TEST_F(PelkoStatsTest, TheDeckRaisesHPAndQuickensTheAttackByItsPercent)
{
    // Without the encyclopedia nothing answers: the preset "no deck" stands.
    sSTAT_ROW kRow = HPRow();
    // This must run before DeckAnswers is declared, because from then on the events are answered.
    cPelkoStatus::ApplyDeckEffects(kRow);
    EXPECT_EQ(kRow.nBase + kRow.nTypeBonus, 1100);

    DeckAnswers kDeck;
    // The effect sits at index 1 rather than 0, so the result also shows that the later effects
    // are read.
    kDeck.akEffect[1] = {5, 1, 10};
    kRow = HPRow();
    cPelkoStatus::ApplyDeckEffects(kRow);
    EXPECT_EQ(kRow.nBase + kRow.nTypeBonus, 1210) << "1100 + 110";
    EXPECT_EQ(kRow.nChipset, 50) << "the chipset bonus stays";
    EXPECT_EQ(kRow.nShare, 220);

    kDeck.akEffect[1].nCondition = 3;
    kRow = HPRow();
    cPelkoStatus::ApplyDeckEffects(kRow);
    EXPECT_EQ(kRow.nBase + kRow.nTypeBonus, 1100) << "a timed effect the tamer does not carry";
    // The key is the effect's index, 1, which is how the timed effect is matched to what the tamer
    // carries.
    m_pTamer->GetBuffList()->SetTimedKey(1, 1000);
    kRow = HPRow();
    cPelkoStatus::ApplyDeckEffects(kRow);
    EXPECT_EQ(kRow.nBase + kRow.nTypeBonus, 1210) << "the tamer carries effect 1";

    // The effect and the tamer's timed key both still hold, so the deck's absence alone must
    // switch the bonus off.
    kDeck.nDeck = EncyclopediaContents::kNoDeck;
    kRow = HPRow();
    cPelkoStatus::ApplyDeckEffects(kRow);
    EXPECT_EQ(kRow.nBase + kRow.nTypeBonus, 1100) << "no deck in use";

    kDeck.nDeck = 7;
    // Clearing effect 1 leaves only effect 2 active, so the HP bonus cannot blur the attack
    // speed's result.
    kDeck.akEffect[1] = {};
    kDeck.akEffect[2] = {6, 1, 20};
    sSTAT_ROW kSpeed;
    kSpeed.nApply = 10;
    kSpeed.nBase = 1500;
    cPelkoStatus::ApplyDeckEffects(kSpeed);
    // Attack speed is a time, so its 20 percent is taken away instead of added.
    EXPECT_EQ(kSpeed.nBase, 1200) << "1500 - 300";
    kRow = HPRow();
    cPelkoStatus::ApplyDeckEffects(kRow);
    EXPECT_EQ(kRow.nBase, 1000) << "kind 6 touches only the attack speed";

    // Through the window: the HP row's tooltip with effect 0 of kind 5 at 10 %.
    kDeck.akEffect[0] = {5, 1, 10};
    OpenStatsTab();
    PelkoMouse(RowPoint(ROW_HP), CCursor::NONE);
    // 1000 plus ten percent; effect 2 is still set but does not reach HP. The answers stay
    // registered until the test ends, so the window gets them while it builds the tooltip.
    EXPECT_EQ(MainTooltip().GetRequestValue(0), 1100);
}

} // namespace
} // namespace test
