// The damage meter's model and window: who is counted, under which name and in which ranking, the DPS
// fights and their average, the order of a ranking, the tabs, the reset and the party's notifications.
#include "ChannelTestSupport.h"

#include "client/network/CombatRecords.h"
#include "client/shell/contents/UIContentsEventRounter.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cListBox.h"
#include "client/windows/hud/DamageMeterContents.h"
#include "client/windows/hud/cDamageMeter.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cType.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using Meter = DamageMeterContents;

// A monster as the meter sees it: its class only.
class Monster : public CsC_AvObject
{
public:
    explicit Monster(uint32_t nIDX) : m_nMonsterIDX(nIDX) {}
    int32_t GetClassID() const override { return CHAR_CLASS_MONSTER; }
    // The character type sits above the low 12 bits and the index inside them, so monster 2
    // becomes (MONSTER << 12) | 2. An index of 4096 or more would run into the type bits.
    int32_t GetID() override { return static_cast<int32_t>((static_cast<uint32_t>(cType::MONSTER) << 12) | m_nMonsterIDX); }

private:
    uint32_t m_nMonsterIDX;
};

// The world: the player's tamer "Me" (tamer 1) with its partner (partner 1), a party member "Ally"
// (tamer 2) with its partner (partner 2), a stranger "Other" (tamer 3) and two monsters (1, 2).
class World
{
public:
    // The previous manager is remembered before the body replaces the global, so the destructor
    // can put it back.
    World() : m_pPrevious(g_pCharMng)
    {
        m_kManager.InitTables();
        g_pCharMng = &m_kManager;
        Tamer(m_kMe, 1, L"Me");
        Tamer(m_kAlly, 2, L"Ally");
        Tamer(m_kOther, 3, L"Other");
        m_kManager.SetMyTamer(&m_kMe);
        // The partner's table index and its owner's index are separate values that happen to match
        // here. The owner index 1 is what leads from this partner to "Me", the name its damage is
        // expected under.
        m_kMyPartner.m_nIDX = 1;
        m_kMyPartner.SetOwnerTamerIDX(1);
        m_kManager.AddPelko(1, &m_kMyPartner);
        m_kManager.SetMyPelko(0, &m_kMyPartner);
        m_kAllyPartner.m_nIDX = 2;
        m_kAllyPartner.SetOwnerTamerIDX(2);
        m_kManager.AddPelko(2, &m_kAllyPartner);
        m_kManager.AddMonster(1, &m_kMonsterA);
        m_kManager.AddMonster(2, &m_kMonsterB);
    }
    ~World()
    {
        // The characters are members of this object, not heap objects handed to the manager. They
        // are taken out of its tables, and the two "my" pointers cleared, so the manager's own
        // destruction finds none of them.
        for (uint32_t i : {1u, 2u, 3u})
            m_kManager.Tamers().Remove(i);
        for (uint32_t i : {1u, 2u})
            m_kManager.Pelkos().Remove(i);
        for (uint32_t i : {1u, 2u})
            m_kManager.Monsters().Remove(i);
        m_kManager.SetMyTamer(nullptr);
        m_kManager.SetMyPelko(0, nullptr);
        g_pCharMng = m_pPrevious;
    }

    CTamerUser m_kMe;
    CTamer m_kAlly;
    CTamer m_kOther;
    CPelkoUser m_kMyPartner;
    CPelko m_kAllyPartner;
    Monster m_kMonsterA{1};
    Monster m_kMonsterB{2};

private:
    void Tamer(CTamer& kTamer, uint32_t nIDX, const wchar_t* szName)
    {
        // The index is set before the tamer is labelled and added, so the object and its table key
        // agree from the start.
        kTamer.m_nIDX = nIDX;
        kTamer.GetLabel()->Init(&kTamer, szName);
        m_kManager.AddTamer(nIDX, &kTamer);
    }

    CCharMng m_kManager;
    CCharMng* m_pPrevious;
};

class DamageMeterTest : public test::ChannelWindowsTest
{
protected:
    void SetUp() override
    {
        test::ChannelWindowsTest::SetUp();
        m_pWorld = std::make_unique<World>();
        // The party is keyed by object id, as GetID returns it, not by table index. Only the ally
        // and its partner go in: the player is counted without being listed, and "Other" stays a
        // stranger.
        m_pParty->kTamers.insert(static_cast<uint32_t>(m_pWorld->m_kAlly.GetID()));
        m_pParty->kPartners.insert(static_cast<uint32_t>(m_pWorld->m_kAllyPartner.GetID()));
        // The toggle flips the meter, so this relies on a fresh model starting switched off; the
        // assertion stops the test if it did not.
        Fire(Meter::EVENT_TOGGLE);
        ASSERT_TRUE(m_pMeter->IsMeterOn());
    }
    void TearDown() override
    {
        // The world goes first, so the global character manager is restored before the base
        // fixture takes down windows and models.
        m_pWorld.reset();
        test::ChannelWindowsTest::TearDown();
    }

    static void Hit(CsC_AvObject& kAttacker, CsC_AvObject& kTarget, int32_t nAmount)
    {
        // The tally lives on the stack, so it is valid only while Fire runs. The amount keeps its
        // sign here; tests pass negative values to check that the meter takes the magnitude.
        net::sDAMAGE_TALLY kTally{static_cast<uint32_t>(kAttacker.GetID()), static_cast<uint32_t>(kTarget.GetID()),
                                  nAmount};
        Fire(Meter::EVENT_DAMAGE, &kTally);
    }
    // (name, ranking value) of a list in order.
    std::vector<std::pair<std::wstring, int64_t>> Ranking(int nTab) const
    {
        std::vector<std::pair<std::wstring, int64_t>> kRows;
        // Rows are copied in the list's own order without sorting, so a comparison checks the
        // order as well as the values. What GetRankValue yields depends on the entry: a total, or
        // for a DPS entry a rate.
        for (const auto& pEntry : m_pMeter->GetList(nTab))
            kRows.emplace_back(pEntry->strName, pEntry->GetRankValue());
        return kRows;
    }
    Meter::sDPSRankData* Fight(const wchar_t* szName) const
    {
        // Only the DPS list is searched, because its entries are the ones that may be cast to
        // sDPSRankData. The result points into the model, or is null when that name has no entry
        // yet.
        for (const auto& pEntry : m_pMeter->GetList(Meter::TAB_DPS))
            if (pEntry->strName == szName)
                return static_cast<Meter::sDPSRankData*>(pEntry.get());
        return nullptr;
    }
    static cDamageMeter* Window()
    {
        return dynamic_cast<cDamageMeter*>(g_pGameIF->GetWindow(cDamageMeter::kWindowType));
    }

    std::unique_ptr<World> m_pWorld;
};

using Rows = std::vector<std::pair<std::wstring, int64_t>>;

TEST_F(DamageMeterTest, OnlyThePlayerAndThePartyAreCountedAndPartnersCountForTheirTamers)
{
    World& w = *m_pWorld;
    Hit(w.m_kMonsterA, w.m_kMonsterB, 100);
    Hit(w.m_kOther, w.m_kMonsterA, 100);
    EXPECT_TRUE(m_pMeter->GetList(Meter::TAB_DONE).empty()) << "monsters and strangers count nothing";

    // The attacker is the partner, yet the row carries its tamer's name. The same hit also creates
    // a DPS entry and starts its fight, without any fight start event.
    Hit(w.m_kMyPartner, w.m_kMonsterA, 500);
    EXPECT_EQ(Ranking(Meter::TAB_DONE), (Rows{{L"Me", 500}}));
    ASSERT_NE(Fight(L"Me"), nullptr);
    EXPECT_EQ(Fight(L"Me")->nFightDamage, 500);
    EXPECT_EQ(Fight(L"Me")->bCounting, 1);

    // -INT32_MAX - 1 is -2147483648, whose magnitude is one more than an int32_t can hold.
    // Negating it in 32 bits would overflow, so the amount must be widened first.
    Hit(w.m_kMonsterA, w.m_kAllyPartner, -INT32_MAX - 1);
    EXPECT_EQ(Ranking(Meter::TAB_TAKEN), (Rows{{L"Ally", 2147483648LL}})) << "the magnitude, in 64 bits";
    EXPECT_EQ(Ranking(Meter::TAB_DONE).size(), 1u);

    cDamageMeter* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    // The window sits at (723, 456) on the 1024 x 768 screen, measured from the right and bottom
    // edges.
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{1024 - 301, 768 - 312}));
    Hit(w.m_kMonsterA, w.m_kMe, 5);
    EXPECT_EQ(Ranking(Meter::TAB_TAKEN), (Rows{{L"Ally", 2147483648LL}, {L"Me", 5}}));
    // Walks the tabs by NextTab, which the window must follow at once. After the third step the
    // tab has wrapped to 0, and the value checks after the loop rely on that.
    for (int nTab = 0; nTab < Meter::TAB_COUNT; ++nTab) {
        ASSERT_EQ(m_pMeter->GetTab(), nTab);
        const auto& kRows = pWindow->GetRows();
        int i = 0;
        for (const auto& pEntry : m_pMeter->GetList(nTab)) {
            // Yellow and white differ only in blue, so this one channel tells the player's row
            // from the others.
            const float fBlue = pEntry->strName == L"Me" ? 0.0f : 1.0f; // yellow (1, 1, 0) or white
            ASSERT_EQ(kRows.count(i), 1u);
            EXPECT_EQ(std::wstring(kRows.at(i).pName->m_kText.GetInfo().GetText()), pEntry->strName);
            EXPECT_FLOAT_EQ(kRows.at(i).pName->m_kText.GetInfo().fBlue, fBlue) << "tab " << nTab << " row " << i;
            EXPECT_FLOAT_EQ(kRows.at(i).pValue->m_kText.GetInfo().fBlue, fBlue) << "tab " << nTab << " row " << i;
            ++i;
        }
        // Two names have taken damage, "Ally" and "Me", while only "Me" has dealt any, which
        // leaves one row on the other tabs.
        EXPECT_EQ(i, nTab == Meter::TAB_TAKEN ? 2 : 1);
        m_pMeter->NextTab();
    }
    EXPECT_EQ(std::wstring(pWindow->GetRows().at(0).pValue->m_kText.GetInfo().GetText()), L"500");
    // Added to the 500 already dealt by the partner: 500 + 1234567 = 1235067, so tamer and partner
    // share one total.
    Hit(w.m_kMe, w.m_kMonsterA, 1234567);
    EXPECT_EQ(std::wstring(pWindow->GetRows().at(0).pValue->m_kText.GetInfo().GetText()), L"1,235,067")
        << "grouped by thousands";
}

TEST_F(DamageMeterTest, APartnersFightStartsOnlyForAnEntryAndEndsWithItsBattle)
{
    World& w = *m_pWorld;
    Fire(Meter::EVENT_FIGHT_START, &w.m_kAllyPartner);
    EXPECT_EQ(Fight(L"Ally"), nullptr) << "no entry is made by a fight start";

    Hit(w.m_kMyPartner, w.m_kMonsterA, 300);
    // 300 damage over 1 second gives a DPS of 300. With no earlier average, ending the fight
    // stores that figure unchanged.
    m_pMeter->Update(1.0f);
    EXPECT_EQ(Fight(L"Me")->nDPS, 300);
    Fire(Meter::EVENT_FIGHT_END, &w.m_kMyPartner);
    EXPECT_EQ(Fight(L"Me")->bCounting, 0);
    EXPECT_EQ(Fight(L"Me")->nAverage, 300);

    // This start works where the ally's did not, because "Me" already has an entry from the first
    // fight.
    Fire(Meter::EVENT_FIGHT_START, &w.m_kMyPartner);
    EXPECT_EQ(Fight(L"Me")->bCounting, 1);
    Hit(w.m_kMyPartner, w.m_kMonsterA, 200);
    // The new fight counts only its own damage and time: 200 over 2 seconds is 100. Had the first
    // fight carried over, it would be 500 over 3 seconds. While it runs, the ranking already uses
    // the mean with the stored average.
    m_pMeter->Update(2.0f);
    EXPECT_EQ(Fight(L"Me")->GetRankValue(), (300 + 100) / 2);
    Fire(Meter::EVENT_FIGHT_END, &w.m_kMyPartner);
    EXPECT_EQ(Fight(L"Me")->nAverage, 200) << "300, then 100 halves with it";
}

TEST(DamageMeterRanks, AFightWithoutTimeOrDamageLeavesTheAverage)
{
    Meter::sDPSRankData kEntry;
    kEntry.nAverage = 250;
    // The damage starts a fight by itself, but no time passes, so there is no rate to work out
    // when it ends.
    kEntry.AddDamage(900);
    kEntry.EndFight();
    EXPECT_EQ(kEntry.nAverage, 250) << "no elapsed time";
    // The 900 from before must be gone by now. If it still counted, 900 over 3 seconds would be
    // 300 and the average would move to (250 + 300) / 2 = 275.
    kEntry.StartFight();
    kEntry.AdvanceTime(3.0f);
    kEntry.EndFight();
    EXPECT_EQ(kEntry.nAverage, 250) << "no damage";
    kEntry.EndFight();
    EXPECT_EQ(kEntry.nAverage, 250) << "not counting";
}

TEST(DamageMeterRanks, TheOrderIsLargestFirstAndTiesPutTheLaterEntryFirst)
{
    Meter::RankList kList;
    // Two pairs of ties, 9 for b and e, 5 for a and c. A plain stable sort would give "beacd";
    // putting the later entry first gives "ebcad".
    const std::pair<const wchar_t*, uint64_t> kEntries[] = {{L"a", 5}, {L"b", 9}, {L"c", 5}, {L"d", 1}, {L"e", 9}};
    for (const auto& [szName, nTotal] : kEntries) {
        auto pEntry = std::make_unique<Meter::sRankData>();
        pEntry->strName = szName;
        pEntry->nTotal = nTotal;
        kList.push_back(std::move(pEntry));
    }
    Meter::SortRanking(kList);
    std::wstring strOrder;
    for (const auto& pEntry : kList)
        strOrder += pEntry->strName;
    EXPECT_EQ(strOrder, L"ebcad");
}

TEST_F(DamageMeterTest, TheTabsWrapBothWaysAndTheResetEmptiesEverything)
{
    // Each step holds the direction and the tab expected after it: 0, 1, 2, 0 going forward, then
    // 0, 2, 1, 0 going back. Ending on tab 0 matters, since the item counts further down are read
    // from it.
    const struct
    {
        bool bNext;
        int nTab;
    } kSteps[] = {{true, 1}, {true, 2}, {true, 0}, {false, 2}, {false, 1}, {false, 0}};
    cDamageMeter* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    for (const auto& kStep : kSteps) {
        kStep.bNext ? m_pMeter->NextTab() : m_pMeter->PreviousTab();
        EXPECT_EQ(m_pMeter->GetTab(), kStep.nTab);
        EXPECT_EQ(std::wstring(pWindow->GetTabName()->GetInfo().GetText()),
                  GetUIText(cDamageMeter::TabNameKey(kStep.nTab)));
    }

    World& w = *m_pWorld;
    Hit(w.m_kMe, w.m_kMonsterA, 10);
    Hit(w.m_kAlly, w.m_kMonsterA, 20);
    Hit(w.m_kMonsterA, w.m_kMe, 30);
    EXPECT_EQ(Ranking(Meter::TAB_DONE), (Rows{{L"Ally", 20}, {L"Me", 10}}));
    EXPECT_EQ(pWindow->GetList()->GetItemCount(), 2);
    // The reset has to empty the model's three lists and also the open window, both its row map
    // and its list box.
    m_pMeter->ResetRanking();
    for (int nTab = 0; nTab < Meter::TAB_COUNT; ++nTab)
        EXPECT_TRUE(m_pMeter->GetList(nTab).empty());
    EXPECT_EQ(pWindow->GetList()->GetItemCount(), 0);
    EXPECT_TRUE(pWindow->GetRows().empty());
}

TEST_F(DamageMeterTest, LeavingThePartyEndsEveryFightButTheOwnAndEscOnlySwitchesCountingOff)
{
    World& w = *m_pWorld;
    Hit(w.m_kMe, w.m_kMonsterA, 10);
    Hit(w.m_kAlly, w.m_kMonsterA, 20);
    // The ally is still in the fake party's sets here, so it is the notification itself that ends
    // the fight.
    g_pContentsRouter->NotifyId(Meter::ROUTER_PARTY_LEFT);
    EXPECT_EQ(Fight(L"Me")->bCounting, 1);
    EXPECT_EQ(Fight(L"Ally")->bCounting, 0);

    // The payload is read in the order written, the name first and then the flag byte. With a flag
    // of 0 the named member's fight goes on.
    ContentsStream kStream;
    kStream.WriteWString(L"Me");
    kStream.WriteByte(0);
    g_pContentsRouter->Notify(Meter::ROUTER_MEMBER_FLAG, kStream);
    EXPECT_EQ(Fight(L"Me")->bCounting, 1) << "flag not set";

    ASSERT_TRUE(Window()->OnEscape());
    EXPECT_FALSE(m_pMeter->IsMeterOn());
    EXPECT_EQ(Fight(L"Me")->bCounting, 1) << "Esc ends no fight";
    // With the meter off, this hit changes neither the rows nor the damage: "Me" stays at 10
    // instead of 20.
    Hit(w.m_kMe, w.m_kMonsterA, 10);
    EXPECT_EQ(Ranking(Meter::TAB_DONE).size(), 2u);
    EXPECT_EQ(Fight(L"Me")->nFightDamage, 10) << "nothing counted while off";
}

} // namespace
