// The size (155), enchant (156) and evolution (157) exchange pages over the page base, opened by the model.
#include "DataTradeTestSupport.h"

#include "client/table/CsEvolutionMng_records.h"
#include "client/ui/cImage.h"
#include "client/ui/cText.h"
#include "client/windows/RegisterWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradePelkoEvolution.h"
#include "client/windows/event/datatrade/DataTradePelkoScale.h"
#include "client/windows/event/datatrade/DataTradePelkoUpgrade.h"
#include "client/world/playerdata/CDataMng.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

using Model = DataTradeContents;
using Base = DataTradeBase;
using Evolution = DataTradePelkoEvolution;

// A missing text gives "(none)", so a comparison fails with a readable message where a null
// pointer would end the run.
std::wstring Text(const cText* pText)
{
    return pText != nullptr ? pText->GetInfo().GetText() : L"(none)";
}

class DataTradePagesTest : public DataTradeTest
{
protected:
    // The base registers test pages for windows 155 to 157. The real pages are registered after it
    // so that they take their place; the base's TearDown puts back the creators it saved before
    // either registration.
    void SetUp() override
    {
        DataTradeTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterWindow<DataTradePelkoScale>();
        RegisterWindow<DataTradePelkoUpgrade>();
        RegisterWindow<DataTradePelkoEvolution>();
        LoadTables();
    }
    // Goes through the model, as a click on the selection page would, and then fetches the window
    // the model opened. The result is null when no window is there or it is of another class, so
    // callers assert on it first.
    template <class T> T* Open(int nType)
    {
        m_pModel->SelectTradeType(nType);
        return dynamic_cast<T*>(Window(T::kWindowType));
    }
};

// --- the size page ---

TEST_F(DataTradePagesTest, TheSizePageShowsHeightScaleAndHatchLevelAndZerosForAnEmptySide)
{
    // SetPartner returns the live record in the player data, so fields set afterwards are seen by
    // the page without another call.
    sCHAR_INFO& kFirst = SetPartner(1, kSpecies, L"A");
    kFirst.nByte123 = 3;
    sCHAR_INFO& kSecond = SetPartner(2, kSpecies, L"B");
    kSecond.fScale = 1.5f;
    kSecond.nByte123 = 4;
    auto* pPage = Open<DataTradePelkoScale>(Model::DT_TYPE_SCALE);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetWindowName(), "DataTradePelkoScale");
    EXPECT_EQ(Text(pPage->GetInfoText(Base::ENTRY_LEFT)), L"H 0 S 0% L 0");

    DataTradePelkoScale::sSIZE_VALUES kValues;
    // The species' model number is the species plus 50000, the one model LoadTables writes. 12345
    // has no record, and the function then reports false.
    ASSERT_TRUE(DataTradePelkoScale::GetSizeValues(kFirst, static_cast<int>(kSpecies + 50000), kValues));
    EXPECT_EQ(kValues.nHeight, 180) << "1.5 x 100 x 1.2 x 1.0";
    EXPECT_EQ(kValues.nScale, 100);
    EXPECT_FALSE(DataTradePelkoScale::GetSizeValues(kFirst, 12345, kValues)) << "no model record";

    // QuickPlace takes a list index from 0 while partner slots count from 1, so index 0 is slot 1.
    // The first call fills the left side and the second the right.
    pPage->QuickPlace(0);
    pPage->QuickPlace(1);
    EXPECT_EQ(Text(pPage->GetInfoText(Base::ENTRY_LEFT)), L"H 180 S 100% L 3");
    // The height follows the partner's scale: 180 x 1.5 = 270.
    EXPECT_EQ(Text(pPage->GetInfoText(Base::ENTRY_RIGHT)), L"H 270 S 150% L 4");
    const cText* pRight = pPage->GetInfoText(Base::ENTRY_RIGHT);
    const Base::stDataTradeInfo* pSide = pPage->GetEntry(Base::ENTRY_RIGHT);
    EXPECT_EQ(pRight->GetClientPos(), (CsPoint{pSide->anRect[0] + 16, pSide->anRect[1] + 140}));

    pPage->ClearSide(Base::ENTRY_RIGHT, nullptr);
    EXPECT_EQ(Text(pPage->GetInfoText(Base::ENTRY_RIGHT)), L"H 0 S 0% L 0");
}

TEST_F(DataTradePagesTest, ASizeResultRefreshesBothSidesAndBlinksThemFiveTimes)
{
    SetPartner(1, kSpecies, L"A");
    SetPartner(2, kSpecies, L"B");
    auto* pPage = Open<DataTradePelkoScale>(Model::DT_TYPE_SCALE);
    ASSERT_NE(pPage, nullptr);
    pPage->QuickPlace(0);
    pPage->QuickPlace(1);
    // The order of the writes is the order in which the result is read: the two slots, the two new
    // scales in ten-thousandths, then the two hatch levels. 12000 is a scale of 1.2, giving 180 x
    // 1.2 = 216 and 120%; 8000 gives 144 and 80%.
    ContentsStream kResult;
    kResult.WriteByte(1);
    kResult.WriteByte(2);
    kResult.WriteShort(12000);
    kResult.WriteShort(8000);
    kResult.WriteByte(5);
    kResult.WriteByte(6);
    Fire(Model::GE_DATA_TRADE_SCALE_RESULT, &kResult);
    EXPECT_EQ(Text(pPage->GetInfoText(Base::ENTRY_LEFT)), L"H 216 S 120% L 5");
    EXPECT_EQ(Text(pPage->GetInfoText(Base::ENTRY_RIGHT)), L"H 144 S 80% L 6");

    int nHidden = 0;
    bool bWasHidden = false;
    float fStep = 0.05f;
    // 60 steps of 0.05 make three seconds, one more than the blinking lasts, so the loop also sees
    // the texts come to rest. Each round draws and samples before it moves the time on.
    for (int i = 0; i < 60; ++i) {
        pPage->Render();
        const bool bHidden = pPage->GetInfoText(Base::ENTRY_LEFT)->GetSprite()->GetColor().a == 0.0f;
        EXPECT_EQ(pPage->GetInfoText(Base::ENTRY_RIGHT)->GetSprite()->GetColor().a == 0.0f, bHidden);
        // A hidden phase can last several steps, so only the change from shown to hidden is
        // counted.
        if (bHidden && !bWasHidden)
            ++nHidden;
        bWasHidden = bHidden;
        pPage->Update(&fStep);
    }
    EXPECT_EQ(nHidden, 5) << "hidden five times in two seconds";
    EXPECT_FALSE(bWasHidden) << "and shown at the end";
}

TEST_F(DataTradePagesTest, TheSendNotificationOfTheSizePageSendsItsSides)
{
    SetPartner(1, kSpecies, L"A");
    SetPartner(3, kSpecies, L"C");
    // Three pieces meet the cost of the default rows, so the exchange is not held back for want of
    // items.
    GiveItems(0, kCostItem, 3);
    auto* pPage = Open<DataTradePelkoScale>(Model::DT_TYPE_SCALE);
    ASSERT_NE(pPage, nullptr);
    pPage->QuickPlace(0);
    // Index 2 is slot 3. Slot 2 stays empty, so list indexes and slot numbers do not run on
    // without a gap.
    pPage->QuickPlace(2);
    // Called directly in place of playing the effect to its end. The model then notifies the page,
    // and the page answers by sending; the printed message is the visible sign of it.
    m_pModel->OnExchangeEffectEnd();
    EXPECT_EQ(Printed().back(), Model::MSG_SENDING) << "notification 9 made the page send slots 1 and 3";
}

// --- the enchant page ---

TEST_F(DataTradePagesTest, TheEnchantPageShowsEntries012And4OfTheSecondArrayAndZerosWhenEmpty)
{
    sCHAR_INFO& kFirst = SetPartner(1, kSpecies, L"A");
    // The second array starts at index 6 and gets 11 to 16. The page shows its entries 0, 1, 2 and
    // 4, which are 11, 12, 13 and 15; a page that took the first four would show 14.
    for (int i = 0; i < 6; ++i)
        kFirst.anEnchant[6 + i] = static_cast<uint16_t>(11 + i);
    auto* pPage = Open<DataTradePelkoUpgrade>(Model::DT_TYPE_UPGRADE);
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetShownValues(0), (std::array<int, 4>{0, 0, 0, 0})) << "cell 0 for an empty side";
    pPage->QuickPlace(0);
    EXPECT_EQ(pPage->GetShownValues(0), (std::array<int, 4>{11, 12, 13, 15}));
    EXPECT_EQ(pPage->GetShownValues(1), (std::array<int, 4>{0, 0, 0, 0}));

    // Frame 2 is the right panel, matching side 1 in the label calls below; frame 1 is the left
    // one.
    const cWindow* pPanel = pPage->GetFrame(2);
    const int nMiddle = pPanel->GetClient().x + pPanel->GetSize().x / 2 + 16;
    const int y = pPanel->GetClient().y;
    // The positions are written out one by one because the left column is not straight: its two
    // labels are one pixel apart, at -102 and -103. The rows are 33 pixels apart.
    const CsPoint kExpected[4] = {{nMiddle - 102, y + 127}, {nMiddle + 22, y + 127}, {nMiddle - 103, y + 160},
                                  {nMiddle + 22, y + 160}};
    const wchar_t* kLabels[4] = {L"AT", L"DE", L"CR", L"EV"};
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(pPage->GetLabel(1, v)->GetClientPos(), kExpected[v]) << "label " << v;
        EXPECT_EQ(Text(pPage->GetLabel(1, v)), kLabels[v]);
    }
}

// --- the evolution page ---

constexpr int kOpenByLevel = 1 << 16; // open kind 1 in the word above the slot number

// Makes a slot that nothing holds back: every field not set here is zero, so it has no level
// demand, no block and no route. The low word of nSlotNumber is the number and the word above is
// the open kind, so slot 3 is stored as 0x10003. The links keep the order of the list, which
// CollectLinks depends on. The list must fit into aLink.
CsEvolutionMng::sEVO_SLOT Slot(int nNumber, int32_t nCreature, std::initializer_list<int> kLinks = {})
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = nCreature;
    kSlot.nSlotNumber = nNumber | kOpenByLevel;
    int l = 0;
    for (const int nLink : kLinks)
        kSlot.aLink[l++].nSlotNumber = static_cast<uint16_t>(nNumber == 0 ? 0 : nLink);
    kSlot.nCol30 = 120 * nNumber; // the tree position
    kSlot.nCol31 = 150;
    return kSlot;
}

class DataTradeEvolutionTest : public DataTradePagesTest
{
protected:
    void TearDown() override
    {
        // The global pointer goes back before the table it pointed to is emptied, so nothing can
        // reach the table through it afterwards.
        g_pEvolutionMng = m_pSavedEvolution;
        m_kEvolution.Delete();
        DataTradePagesTest::TearDown();
    }
    // The species' tree holds the slots.
    void LoadTree(const std::vector<CsEvolutionMng::sEVO_SLOT>& kSlots)
    {
        // The tree is written to disk and read by the real loader, so the page sees it as it would
        // see the client's own table. Call this before the partner is placed, because placing it
        // builds the tree. The layout is one tree with its species, a zero, the counted slots, and
        // an empty last section.
        TableFileWriter kFile;
        kFile.Count(1).I32(static_cast<int32_t>(kSpecies)).I32(0).Count(static_cast<int32_t>(kSlots.size()));
        for (const CsEvolutionMng::sEVO_SLOT& kSlot : kSlots)
            kFile.Record(kSlot);
        kFile.Count(0);
        TableFileSet().Add("PelkoEvo.bin", kFile.Str()).WriteLoose(m_kFolder.Path());
        const std::string kPath = m_kFolder.Narrow();
        ASSERT_TRUE(m_kEvolution.Load(kPath.c_str(), FT_FILE));
        g_pEvolutionMng = &m_kEvolution;
    }
    // Slots as a tree holds them, for the lines.
    static void AddSlots(CsEvolutionMng::sEVO_INFO& kInfo, const std::vector<CsEvolutionMng::sEVO_SLOT>& kSlots)
    {
        // The tree owns its slots, so each is copied. The caller's list may be a temporary.
        for (const CsEvolutionMng::sEVO_SLOT& kSlot : kSlots)
            kInfo.AddSlot(std::make_unique<CsEvolutionMng::sEVO_SLOT>(kSlot));
    }
    // CollectLinks passes over hidden slots, so the link tests open theirs by hand and need
    // neither a page nor a partner.
    static void Show(Evolution::Tree& kTree, std::initializer_list<int> kSlots)
    {
        for (const int k : kSlots)
            kTree[static_cast<size_t>(k)].nState = Evolution::STATE_OPEN;
    }

    TempDir m_kFolder;
    CsEvolutionMng m_kEvolution;
    // Read when the fixture is constructed, before SetUp, so TearDown has the right pointer even
    // if SetUp stops early.
    CsEvolutionMng* m_pSavedEvolution = g_pEvolutionMng;
};

TEST_F(DataTradeEvolutionTest, TheCellStatesFollowTheBlockLevelAndOpenedBit)
{
    // Level 1 is met by a partner of level 40, so the block alone keeps this slot shut.
    CsEvolutionMng::sEVO_SLOT kBlocked = Slot(2, 31202);
    kBlocked.nCol34 = 1; // blocked until opened
    kBlocked.nCol32 = 1;
    // The target is kSpecies, which has records in the loaded tables, because its picture is
    // checked below.
    CsEvolutionMng::sEVO_SLOT kLevel = Slot(3, static_cast<int32_t>(kSpecies));
    kLevel.nCol32 = 41;
    CsEvolutionMng::sEVO_SLOT kNotOffered = Slot(4, 31204);
    kNotOffered.nSlotNumber = 4; // open kind 0
    LoadTree({Slot(1, 31201), kBlocked, kLevel, kNotOffered});

    sCHAR_INFO& kPartner = SetPartner(1, kSpecies, L"A");
    kPartner.nLevel = 40;
    auto* pPage = Open<Evolution>(Model::DT_TYPE_EVOLUTION);
    ASSERT_NE(pPage, nullptr);
    pPage->QuickPlace(0);
    // This refers to the page's own tree, so after BuildTree the same name shows the new states.
    const Evolution::Tree& kTree = pPage->GetTree(0);
    EXPECT_EQ(kTree[2].nState, Evolution::STATE_BLOCKED) << "blocked whatever the level";
    EXPECT_EQ(kTree[3].nState, Evolution::STATE_CLOSED) << "level 40 of 41";
    ASSERT_NE(kTree[3].pPicture, nullptr) << "the target's picture";
    EXPECT_EQ(kTree[3].pPicture->GetCurrentCell(), 2) << "the greyed cell";
    EXPECT_EQ(kTree[4].nState, Evolution::STATE_HIDDEN);
    EXPECT_EQ(kTree[3].anRect, (std::array<int, 4>{300, 100, 324, 124})) << "(360 / 1.2, 150 / 1.5), 24 x 24";

    kPartner.nLevel = 41;
    // aEvoSlot is indexed by the slot number, so entry 2 belongs to the blocked slot.
    kPartner.aEvoSlot[2].nFlags = 1; // opened
    // The record was changed behind the page's back, so the tree has to be rebuilt before the new
    // level and the opened bit count.
    pPage->BuildTree(0);
    EXPECT_EQ(kTree[3].nState, Evolution::STATE_OPEN);
    EXPECT_EQ(kTree[2].nState, Evolution::STATE_OPEN) << "opened: no longer blocked";
    EXPECT_EQ(pPage->GetTree(1)[3].nState, Evolution::STATE_HIDDEN) << "the empty right side builds nothing";
}

TEST_F(DataTradeEvolutionTest, ALinkIsLeftOutWhenAnEarlierLinkOfTheSlotLeadsThere)
{
    struct sCASE
    {
        std::initializer_list<int> kFirstLinks;
        std::vector<std::pair<int, int>> kLines;
    };
    // With links {2, 3}, slot 2 comes first and itself leads to 3, so the direct line from 1 to 3
    // is dropped. With {3, 2}, nothing before the link to 3 leads there, so it stays. The order of
    // the links decides, not the shape of the tree.
    const sCASE kCases[] = {
        {{2, 3}, {{1, 2}, {2, 3}}},
        {{3, 2}, {{1, 3}, {1, 2}, {2, 3}}},
    };
    for (const sCASE& kCase : kCases) {
        CsEvolutionMng::sEVO_INFO kInfo;
        AddSlots(kInfo, {Slot(1, 31201, kCase.kFirstLinks), Slot(2, 31202, {3}), Slot(3, 31203)});
        Evolution::Tree kTree;
        Show(kTree, {1, 2, 3});
        EXPECT_EQ(Evolution::CollectLinks(kTree, kInfo, 0), kCase.kLines);
    }
}

// nCol36 is the slot's route, and 0 in slot 1 ties it to none. The last argument of CollectLinks
// is the route taken: with 1, slot 2 of route 2 is left out; with 0, nothing is sorted out by
// route.
TEST_F(DataTradeEvolutionTest, ASlotOfTheOtherRouteIsNotLinked)
{
    CsEvolutionMng::sEVO_SLOT kRouteTwo = Slot(2, 31202);
    kRouteTwo.nCol36 = 2;
    CsEvolutionMng::sEVO_SLOT kRouteOne = Slot(3, 31203);
    kRouteOne.nCol36 = 1;
    CsEvolutionMng::sEVO_INFO kInfo;
    AddSlots(kInfo, {Slot(1, 31201, {2, 3}), kRouteTwo, kRouteOne});
    Evolution::Tree kTree;
    Show(kTree, {1, 2, 3});
    EXPECT_EQ(Evolution::CollectLinks(kTree, kInfo, 1), (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(Evolution::CollectLinks(kTree, kInfo, 0), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}))
        << "no route taken: both";
    kTree[3].nState = Evolution::STATE_HIDDEN;
    EXPECT_EQ(Evolution::CollectLinks(kTree, kInfo, 2), (std::vector<std::pair<int, int>>{{1, 2}}))
        << "a hidden slot is not linked";
}

TEST_F(DataTradeEvolutionTest, TheLinesFollowTheFourCases)
{
    using Piece = Evolution::sPIECE;
    constexpr int LR = Evolution::SPRITE_LINE_LR;
    constexpr int TB = Evolution::SPRITE_LINE_TB;
    EXPECT_EQ(Evolution::LinePieces({100, 50}, {200, 50}), (std::vector<Piece>{{LR, 124, 63, 76, 5}}));
    EXPECT_EQ(Evolution::LinePieces({100, 50}, {100, 150}), (std::vector<Piece>{{TB, 113, 74, 5, 76}}));
    // A slanted link becomes two level pieces joined by an upright one. The first ends at 124 + 23
    // = 147, the right edge of the upright piece at 142, and the second starts at 142, so the
    // corners overlap and leave no gap.
    EXPECT_EQ(Evolution::LinePieces({100, 50}, {200, 150}),
              (std::vector<Piece>{{LR, 124, 63, 23, 5}, {LR, 142, 163, 53, 5}, {TB, 142, 67, 5, 97}}));
    // Going up, the upright piece runs from 64 to 167 and so covers the lower corner too. That is
    // why it is 103 long and not 97.
    EXPECT_EQ(Evolution::LinePieces({100, 150}, {200, 50}),
              (std::vector<Piece>{{LR, 124, 163, 23, 5}, {LR, 142, 63, 53, 5}, {TB, 142, 64, 5, 103}}));
}

TEST_F(DataTradeEvolutionTest, TheSlotUnderTheMouseGetsTheEvolutionTooltip)
{
    // Slots 1 and 3 only: the tree is indexed by slot number, so the second record is still found
    // at index 3.
    LoadTree({Slot(1, 31201), Slot(3, static_cast<int32_t>(kSpecies))});
    SetPartner(1, kSpecies, L"A").nLevel = 50;
    auto* pPage = Open<Evolution>(Model::DT_TYPE_EVOLUTION);
    ASSERT_NE(pPage, nullptr);
    pPage->QuickPlace(0);
    const CsPoint kOrigin = pPage->GetTreeOrigin(0);
    const cWindow* pPanel = pPage->GetFrame(1);
    EXPECT_EQ(kOrigin, (CsPoint{pPanel->GetClient().x, pPanel->GetClient().y + 140}));
    const Evolution::ST_EVOL_INFO& kCell = pPage->GetTree(0)[3];
    // Cell rectangles are relative to the tree's origin, so the origin is added. 5 pixels in is
    // well inside the 24 pixel cell.
    Mouse({kOrigin.x + kCell.anRect[0] + 5, kOrigin.y + kCell.anRect[1] + 5}, CCursor::NONE);
    float fStep = 0.01f;
    // The slot under the mouse is looked up in Update, so the tooltip is not there before this
    // call.
    pPage->Update(&fStep);
    const cTooltip* pTooltip = m_pTooltips->GetTooltip();
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_EVOL_TARGET);
    EXPECT_EQ(pTooltip->GetMainId(), static_cast<int>(kSpecies));
    EXPECT_EQ(pTooltip->GetSubId(), 3);
}

} // namespace
} // namespace test
