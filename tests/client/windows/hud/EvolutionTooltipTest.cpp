// The evolution slot tooltips: a slot of the player's partner (kind 4) and a slot of a given creature's
// tree (kind 30).
#include "CardTooltipSupport.h"
#include "ItemTooltipTables.h"

#include "client/table/CsQuestMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGameInput.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/cQuestProcess.h"
#include "client/world/quest/nQuest.h"

#include <utility>

namespace test {
namespace {

// The main id under which the tooltip adds a hot key line; with main id 0 the same slot shows
// none.
constexpr int kQuickEvol = 9;

enum eFORM : int32_t {
    FORM_BASE = 600,
    FORM_PLAIN = 601,    // no requirement, a ride of the second material only
    FORM_SPECIAL = 602,  // stage 12
    FORM_COSTLY = 603,   // a cost of 80
    FORM_ITEM = 604,     // state 4 with an item category
};

class EvolutionTooltipTest : public CardTooltipTest
{
protected:
    void SetUp() override
    {
        CardTooltipTest::SetUp();
        sTOOLTIP_TABLES kData;
        kData.kItems = {MakeItem(7203, L"Saddle", 12), MakeItem(7301, L"Plate", 13)};
        // Rides and slots name their material by category, not by item id, so these pairs lead
        // from 1203 to "Saddle" and from 1301 to "Plate".
        kData.kSubCategories = {{1203, 7203}, {1301, 7301}};
        kData.kQuestTitles = {{77, L"Trial"}};
        m_pTables = std::make_unique<TooltipTableSet>(kData);

        sCREATURE_TABLES kCreatures;
        kCreatures.kPelkos = {MakePelko(FORM_BASE, L"Base"), MakePelko(FORM_PLAIN, L"Plain"),
                              MakePelko(FORM_SPECIAL, L"Special", 12), MakePelko(FORM_COSTLY, L"Costly", 3),
                              MakePelko(FORM_ITEM, L"Plated")};
        // The second argument is the slot number in the tree, the same number the tests pass to
        // Slot.
        CsEvolutionMng::sEVO_SLOT kPlain = MakeSlot(FORM_PLAIN, 2);
        kPlain.nCol32 = 10;  // open level
        kPlain.nCol33 = 77;  // open quest
        CsEvolutionMng::sEVO_SLOT kItem = MakeSlot(FORM_ITEM, 5);
        kItem.nCol41 = 1301;  // item category
        kItem.nCol42 = 2;
        kItem.nCol39 = 77;  // the quest that holds the item
        kCreatures.kTrees = {{MakeSlot(FORM_BASE, 1), kPlain, MakeSlot(FORM_SPECIAL, 3), MakeSlot(FORM_COSTLY, 4), kItem}};
        CsPelkoMng::sRIDE kRide{};
        // Only the second material is filled, two pieces of category 1203. The first stays zero
        // from the initialiser and must not produce a line of its own.
        kRide.nId = FORM_PLAIN;
        kRide.aCol13[1] = {1203, 2};
        kCreatures.kRides = {kRide};
        m_pCreatures = std::make_unique<CreatureTableSet>(kCreatures);

        // Both lookups go through the creature tables, so the partner can be given its form only
        // after those are in place.
        m_kOwn.kPartner.SetCreature(FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(FORM_BASE)),
                                    g_pEvolutionMng->GetEvoInfo(FORM_BASE));
        // The level affects the soul cost: "Costly" shows 80 for this level 10 partner, but 83
        // when the tooltip works it out at level 1.
        m_kOwn.kPartner.GetBaseStat()->m_nLevel = 10;
        m_kOwn.kTamer.GetUserStat()->SetGauge2(0);
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, creatures before the items and quests.
        m_pCreatures.reset();
        m_pTables.reset();
        CardTooltipTest::TearDown();
    }
    // Writes the state into the partner's slot before the tooltip is built, since the tooltip
    // reads it from there. The position goes in as the fifth value and matters only together with
    // the quick evolution main id.
    std::unique_ptr<cTooltip> Slot(int nSlot, uint32_t nState, int nMainId = 0, int64_t nPosition = 0)
    {
        m_kOwn.kPartner.SetSlot(nSlot, nState, sEVOLUTION_SLOT{});
        return Show(cTooltip::KIND_EVOL_SLOT, nMainId, 0, {nSlot, 0, 0, 0, static_cast<int>(nPosition), 0});
    }

    std::unique_ptr<TooltipTableSet> m_pTables;
    std::unique_ptr<CreatureTableSet> m_pCreatures;
    OwnCharacters m_kOwn;
};

TEST_F(EvolutionTooltipTest, TitleOpenConditionsAndHotKeys)
{
    // State 0 is a closed slot: the title is grey and the open conditions are listed. Even at a
    // quick evolution position it shows no hot key.
    auto pClosed = Slot(2, 0, kQuickEvol, 3);
    const cText::sTEXTINFO* pTitle = LastTextOf(*pClosed, L"Plain");
    ASSERT_NE(pTitle, nullptr);
    EXPECT_FLOAT_EQ(pTitle->fRed, 0.5f);
    EXPECT_TRUE(HasLine(*pClosed, T(L"오픈레벨") + L"10"));
    const cText::sTEXTINFO* pQuest = LastTextOf(*pClosed, T(L"오픈퀘스트") + L"Trial");
    ASSERT_NE(pQuest, nullptr);
    EXPECT_FLOAT_EQ(pQuest->fRed, cTooltip::kRed[0]) << "the quest is not completed";
    EXPECT_EQ(FindLine(*pClosed, T(L"단축키")), nullptr);

    sMACRO_KEY kKeys{};
    // The binding is 16 plus the number shown: position 3 uses 16 + 3 = 19, and position 8, shown
    // as 5, uses 16 + 5 = 21.
    kKeys.aBinding[19].nKey = 'Q';
    kKeys.aBinding[21].nKey = 'E';
    cGameInput kInput;
    kInput.SetBindings(&kKeys);
    auto KeyName = [&](int nAction) {
        wchar_t szKey[64] = {};
        cGameInput::GetKeyName(&kKeys, nAction, szKey, std::size(szKey));
        return std::wstring(szKey);
    };
    // With equal names the checks below could not tell which binding was used.
    ASSERT_NE(KeyName(19), KeyName(21));
    auto pOpen = Slot(2, 1, kQuickEvol, 3);
    EXPECT_TRUE(HasLine(*pOpen, T(L"단축키") + KeyName(19)));
    EXPECT_FLOAT_EQ(LastTextOf(*pOpen, L"Plain")->fRed, cTooltip::kTitle[0]);
    EXPECT_EQ(FindLine(*pOpen, T(L"오픈레벨")), nullptr) << "an open slot has no open conditions";
    EXPECT_TRUE(HasLine(*Slot(2, 1, kQuickEvol, 8), T(L"단축키") + KeyName(21))) << "position 8 shows as 5";
    // Position 6 has no hot key, even for an open slot on the quick evolution bar.
    EXPECT_EQ(FindLine(*Slot(2, 1, kQuickEvol, 6), T(L"단축키")), nullptr);
    EXPECT_EQ(FindLine(*Slot(2, 1, 0, 3), T(L"단축키")), nullptr) << "not the quick evolution bar";
}

TEST_F(EvolutionTooltipTest, SoulCostLabelAndColour)
{
    const cText::sTEXTINFO* pFree = LastTextOf(*Slot(2, 1), T(L"테이머 DS"));
    ASSERT_NE(pFree, nullptr);
    EXPECT_STREQ(pFree->GetText(), L"0") << "a negative cost shows 0";
    EXPECT_FLOAT_EQ(pFree->fRed, cTooltip::kBody[0]);

    // A stage 12 form labels its cost differently from the other slots, so the line is searched
    // under its own text key.
    EXPECT_NE(FindLine(*Slot(3, 1), GetUIText("XEVOLUTION_TAMER_CONSUME_XG")), nullptr) << "stage 12";

    m_kOwn.kTamer.GetUserStat()->SetGauge2(50);
    const cText::sTEXTINFO* pShort = LastTextOf(*Slot(4, 1), T(L"테이머 DS"));
    ASSERT_NE(pShort, nullptr);
    EXPECT_STREQ(pShort->GetText(), L"80");
    EXPECT_FLOAT_EQ(pShort->fRed, 1.0f);
    EXPECT_FLOAT_EQ(pShort->fBlue, 0.0f);
    // A gauge of 80 equals the cost of 80 exactly, which counts as enough, so the value returns to
    // the normal body colour.
    m_kOwn.kTamer.GetUserStat()->SetGauge2(80);
    EXPECT_FLOAT_EQ(LastTextOf(*Slot(4, 1), T(L"테이머 DS"))->fBlue, cTooltip::kBody[2]);
}

TEST_F(EvolutionTooltipTest, RidingWithTheSecondMaterialOnly)
{
    auto pTooltip = Slot(2, 1);
    const cText::sTEXTINFO* pRide = LastTextOf(*pTooltip, T(L"라이딩 기능"));
    ASSERT_NE(pRide, nullptr);
    EXPECT_EQ(std::wstring(pRide->GetText()), T(L"이용 불가능"));
    EXPECT_FLOAT_EQ(pRide->fRed, cTooltip::kMessageRed[0]);
    // The name comes from category 1203 and the 2 from the ride's second material entry.
    EXPECT_TRUE(HasLine(*pTooltip, T(L"필요 아이템") + L"Saddle 2개"));
    EXPECT_EQ(FindLine(*pTooltip, L" "), nullptr) << "no second material line";
    // Bit 0x100 on top of state 1 marks the slot's ride as available; without it the same slot
    // reads as unavailable.
    EXPECT_TRUE(HasLine(*Slot(2, 1 | 0x100), T(L"라이딩 기능") + T(L"이용 가능")));
}

TEST_F(EvolutionTooltipTest, StateFourRequirements)
{
    // State 4 makes the tooltip list the item the slot needs. Two of "Plate" are required and none
    // is held, hence the red name and a held count of 0.
    auto pTooltip = Slot(5, 4);
    const cText::sTEXTINFO* pNeed = LastTextOf(*pTooltip, T(L"필요 아이템") + L"Plate");
    ASSERT_NE(pNeed, nullptr);
    EXPECT_FLOAT_EQ(pNeed->fRed, cTooltip::kRed[0]) << "none held of the two";
    EXPECT_TRUE(HasLine(*pTooltip, T(L"소유 개수") + L"0"));
    EXPECT_EQ(Slot(16, 1)->GetMainLines().GetSize(), 0) << "a slot the tree lacks";

    // With its item quest in the player's quest records both values turn grey.
    CreateQuestProcessPool();
    {
        // A local data manager takes the global's place, so the quest records the tooltip looks at
        // are the ones filled in here.
        CDataMng kData;
        CDataMng* pSaved = std::exchange(g_pDataMng, &kData);
        nQuest::cInfo kInfo;
        ASSERT_TRUE(kInfo.Begin(77));
        kData.GetQuest().Replace(kInfo);
        // Quest 77 is the one named in the item slot's nCol39. Its record goes in first, then the
        // quest is restored from the table, which makes it count as being processed.
        kData.GetQuest().RestoreQuest(*g_pQuestMng->FindQuest(77));
        ASSERT_TRUE(kData.GetQuest().IsProcessing(77));
        // Built anew, because the colours are chosen when the tooltip is made; the item is still
        // missing, so only the quest explains the change from red to grey.
        auto pHeld = Slot(5, 4);
        EXPECT_FLOAT_EQ(LastTextOf(*pHeld, T(L"필요 아이템") + L"Plate")->fRed, 0.5f);
        EXPECT_FLOAT_EQ(LastTextOf(*pHeld, T(L"소유 개수"))->fRed, 0.5f);
        // The running quest is cleared while the process pool still exists, since the pool is
        // destroyed right after this block.
        kData.GetQuest().ClearProcessing();
        g_pDataMng = pSaved;
    }
    DestroyQuestProcessPool();
}

TEST_F(EvolutionTooltipTest, SlotOfAGivenCreature)
{
    // For this kind the main id names the creature whose tree is used, and the first value is a
    // form id, not a slot number. The partner's slot states play no part, so no open conditions
    // appear.
    auto pTooltip = Show(cTooltip::KIND_EVOL_SLOT_OF, FORM_BASE, 0, {FORM_COSTLY});
    EXPECT_TRUE(HasLine(*pTooltip, L"Costly"));
    EXPECT_TRUE(HasLine(*pTooltip, T(L"테이머 DS") + L"83")) << "the cost at level 1";
    EXPECT_EQ(CountDividers(*pTooltip), 3) << "the card's own, then two";
    EXPECT_EQ(FindLine(*pTooltip, T(L"오픈레벨")), nullptr);
    // Form 9999 is not in the tree, and the result is an empty tooltip, just as for a slot number
    // the tree lacks.
    EXPECT_EQ(Show(cTooltip::KIND_EVOL_SLOT_OF, FORM_BASE, 0, {9999})->GetMainLines().GetSize(), 0);
}

} // namespace
} // namespace test
