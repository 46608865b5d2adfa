// The store quantity and price dialog over stub owner windows (the NPC store 55, the personal store 56),
// with an inventory and an item table made by the test; the store events it fires, the printed codes and
// the tooltip request recorded.
#include "client/windows/system/cItemSeparate.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameTables.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/CursorClick.h"
#include "support/windows/TestGameWindow.h"
#include "support/windows/WindowsTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sPERSON_STORE_ADD_ITEM.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/CCursor.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPotion = 1001; // stacks by 100
constexpr uint32_t kStone = 1002;  // stacks by 5000
constexpr uint32_t kOther = 1003;

// The window type is a template argument, so one class serves both owners. The stub has no
// behaviour of its own: a change of its enabled state comes from the dialog or from the test.
template <int TYPE> class StubOwner : public cBaseWindow
{
public:
    int GetWindowType() const override { return TYPE; }
    void Destroy() override {}
    void Create(int) override { BeginCreate(); }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
};
// The creator table takes a plain function pointer, so each window type needs its own function,
// made here from the template argument.
template <int TYPE> cBaseWindow* MakeStub()
{
    return new StubOwner<TYPE>;
}

// The store events as their models would receive them.
class StoreEvents
{
public:
    // The event manager keeps this object's address for all three events, so the recorder has to
    // stay where it is until its destructor has removed them.
    StoreEvents()
    {
        g_pGameEventMng->AddEvent(GE_STORE_BUY_ITEM, this, &StoreEvents::OnStoreBuy);
        g_pGameEventMng->AddEvent(GE_PERSON_STORE_ADD_ITEM, this, &StoreEvents::OnPersonAdd);
        g_pGameEventMng->AddEvent(GE_PERSON_STORE_BUY_ITEM, this, &StoreEvents::OnPersonBuy);
    }
    ~StoreEvents()
    {
        // The manager is checked first because a recorder may be destroyed after it.
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->RemoveOwnerEvents(this);
    }
    // A copy would have an address the manager does not know and would record nothing, so copying
    // is ruled out.
    StoreEvents(const StoreEvents&) = delete;
    StoreEvents& operator=(const StoreEvents&) = delete;

    struct sFIRED
    {
        int nEvent;
        // The item is copied out of the payload, so a test can still read it after the dialog that
        // sent it is deleted.
        cItemData kItem;
        uint64_t nPrice; // 288 only
    };
    std::vector<sFIRED> kFired;

private:
    // The payload arrives untyped and the event decides the cast: both buy events carry a bare
    // item, so their price is recorded as 0.
    void OnStoreBuy(void* p) { kFired.push_back({GE_STORE_BUY_ITEM, *static_cast<cItemData*>(p), 0}); }
    void OnPersonBuy(void* p) { kFired.push_back({GE_PERSON_STORE_BUY_ITEM, *static_cast<cItemData*>(p), 0}); }
    void OnPersonAdd(void* p)
    {
        // The registering event carries a structure instead of a bare item, with the price of one
        // piece beside the item.
        const auto* pAdd = static_cast<sPERSON_STORE_ADD_ITEM*>(p);
        kFired.push_back({GE_PERSON_STORE_ADD_ITEM, pAdd->kItem, pAdd->nUnitPrice});
    }
};

cItemData Item(uint32_t nId, uint32_t nCount, int32_t nUsePeriod = 0)
{
    // Zeroing the item first leaves the end time at 0, which counts as no expiry. A use period
    // above 0 is what makes the dialog treat the item as one with a running time.
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nId, nCount);
    kItem.m_nUsePeriod = nUsePeriod;
    return kItem;
}

std::wstring BoxText(int nBox)
{
    const cEditBox* pBox = g_pItemSeparate->GetBox(nBox);
    return pBox != nullptr ? pBox->GetText() : L"<none>";
}

// Keys typed into the focused box, one frame each.
void Type(const wchar_t* pKeys)
{
    for (const wchar_t* p = pKeys; *p != L'\0'; ++p) {
        // The key goes into the input context and the focused box takes it over at once, so the
        // box's limits apply after each key and not once to the whole text.
        g_IMEContext.AppendText(p, 1);
        cEditBox::UpdateFocusEditBox();
    }
}

class ItemSeparateTest : public test::FontTest
{
protected:
    // The stub creators must be registered before the interface opens the two stores, or
    // OpenWindow would use the creators that were there before. The tables and the player data
    // follow, so that a test starts with 21 open and empty slots.
    void SetUp() override
    {
        FontTest::SetUp();
        m_kHost.pSecondFont = &m_kFont;
        cMoneyIF::CreateSharedSprites();
        cStringParser::Create();
        // Registration is global and returns the creator it replaces, which is kept so that
        // TearDown can put it back for other tests.
        m_pfnSaved55 = UI::RegisterWindowCreator(WT_STORE, &MakeStub<WT_STORE>);
        m_pfnSaved56 = UI::RegisterWindowCreator(WT_PERSON_STORE, &MakeStub<WT_PERSON_STORE>);
        cGameInterface::Create();
        g_pGameIF->OpenWindow(WT_STORE);
        g_pGameIF->OpenWindow(WT_PERSON_STORE);
        m_pEvents = std::make_unique<test::GameEventRecorder>();
        m_pStore = std::make_unique<StoreEvents>();
        // Only the potion's row gives a stack size, the closing 100. The test that needs stones in
        // stacks of 5000 replaces these tables with its own.
        m_pTables = std::make_unique<test::GameTables>(
            std::vector<test::GameTables::Item>{
                {static_cast<int32_t>(kPotion), 101, L"Potion", 0, 0, 0, 0, 0, "", 0, 0, 100},
                {static_cast<int32_t>(kStone), 102, L"Stone"},
                {static_cast<int32_t>(kOther), 103, L"Other"}},
            std::vector<test::GameTables::TimeGroup>{}, 0, 0);
        ASSERT_TRUE(m_pTables->Loaded());
        m_pSavedData = g_pDataMng;
        // The global is pointed at the fixture's own data, so what a test puts into its slots is
        // what the dialog counts.
        g_pDataMng = &m_kData;
        // The expected maxima rest on this number: 21 empty slots take 2100 potions, or 105000
        // stones in stacks of 5000.
        Inven().SetOpenSlotCount(21);
    }
    void TearDown() override
    {
        // The dialog goes first, while its owner windows, the tables and the player data still
        // exist. The rest is undone roughly in reverse, and the global data pointer is restored
        // before the member it points at is destroyed.
        cItemSeparate::DeleteInstance();
        g_pDataMng = m_pSavedData;
        m_pTables.reset();
        m_pStore.reset();
        m_pEvents.reset();
        cGameInterface::DestroyGameIF();
        UI::RegisterWindowCreator(WT_PERSON_STORE, m_pfnSaved56);
        UI::RegisterWindowCreator(WT_STORE, m_pfnSaved55);
        cStringParser::Destroy();
        cMoneyIF::DeleteSharedSprites();
        m_kHost.pSecondFont = nullptr;
        FontTest::TearDown();
    }

    cData_Inven& Inven() { return m_kData.GetInven(); }
    // The owner is looked up through the interface by type, so it must be open; SetUp opens both
    // stubs.
    static bool OwnerEnabled(int nType) { return g_pGameIF->GetWindow(nType)->IsEnableWindow(); }
    static bool Enabled(int nButton) { return g_pItemSeparate->GetButton(nButton)->IsEnable(); }
    // Every open slot holds the item at the count (the tables stack 0 as 1).
    void FillInven(uint32_t nId, uint32_t nCount)
    {
        // The bound matches the slots opened in SetUp. With one potion in each, 21 can be sold and
        // 21 x 99 = 2079 more fit in.
        for (int i = 0; i < 21; ++i)
            Inven().SetSlot(i, Item(nId, nCount));
    }

    test::FakeMessageBoxes m_kPrinted;
    std::unique_ptr<test::GameEventRecorder> m_pEvents;
    std::unique_ptr<StoreEvents> m_pStore;
    std::unique_ptr<test::GameTables> m_pTables;
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    UI::WindowCreator m_pfnSaved55 = nullptr;
    UI::WindowCreator m_pfnSaved56 = nullptr;
};

// The maximum is the smaller of the given limit and what the inventory allows: the number held
// when selling or registering a sale, the free room when buying or registering a purchase. The
// count shown at the start is the slot's own count, cut to that maximum.
TEST_F(ItemSeparateTest, OpeningHoldsTheCountToTheLimitAndTheMaximumByMode)
{
    // Slots 0-1: 2 potions without expiry; slot 2: 4 with a running expiry; 18 empty slots. Room for
    // potions: 100 in each empty slot, 99 beside each unexpiring one.
    Inven().SetSlot(0, Item(kPotion, 1));
    Inven().SetSlot(1, Item(kPotion, 1));
    cItemData kTimed = Item(kPotion, 4);
    // A non-zero end time sets this stack apart: its 4 potions are not counted as held, and the 96
    // places left in it are not counted as room.
    kTimed.m_nEndTime = 5000;
    Inven().SetSlot(2, kTimed);

    struct sCASE
    {
        int nMode;
        uint32_t nSlotCount;
        int nLimit;
        int nMaximum;
        const wchar_t* pShown;
    };
    // The room is 18 x 100 + 2 x 99 = 1998, so a purchase of 2500 under a limit of 3000 is cut to
    // 1998. For a sale only the 2 potions without expiry count, which is below the limit of 10.
    const sCASE kCases[] = {
        {cItemSeparate::MODE_BUY, 5, 3, 3, L"3"},            // the slot's count held to the limit
        {cItemSeparate::MODE_REGISTER_SALE, 5, 10, 2, L"2"}, // held without expiry
        {cItemSeparate::MODE_SELL, 1, 10, 2, L"1"},
        {cItemSeparate::MODE_REGISTER_PURCHASE, 2500, 3000, 1998, L"1998"}, // the free room
        {cItemSeparate::MODE_BUY, 40, 5, 5, L"5"},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << kCase.nMode << " limit " << kCase.nLimit);
        const cItemData kSlot = Item(kPotion, kCase.nSlotCount);
        cItemSeparate::NewInstance(WT_STORE, 0, kCase.nMode, &kSlot, kCase.nLimit, sMONEY(), 0);
        ASSERT_NE(g_pItemSeparate, nullptr);
        EXPECT_EQ(g_pItemSeparate->GetMaxCount(), kCase.nMaximum);
        EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), kCase.pShown);
        EXPECT_FALSE(OwnerEnabled(WT_STORE)) << "the owner is disabled from Create";
        cItemSeparate::DeleteInstanceOf(WT_STORE, 0);
        // A disabled owner refuses a new dialog, so the next case would find no dialog at all
        // unless the store were enabled again here.
        g_pGameIF->GetWindow(WT_STORE)->SetEnableWindow(true);
    }
}

TEST_F(ItemSeparateTest, NoMaximumPassesTwentyThousand)
{
    // The old tables are released before the new ones are built. A plain assignment would build
    // the new set first and run the old set's destructor after it.
    m_pTables.reset();
    m_pTables = std::make_unique<test::GameTables>(
        std::vector<test::GameTables::Item>{
            {static_cast<int32_t>(kStone), 102, L"Stone", 0, 0, 0, 0, 0, "", 0, 0, 5000}},
        std::vector<test::GameTables::TimeGroup>{}, 0, 0);
    const cItemData kSlot = Item(kStone, 1);
    // Both the limit of 30000 and the free room lie above the fixed ceiling, so that ceiling alone
    // decides the maximum.
    cItemSeparate::NewInstance(WT_PERSON_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 30000, sMONEY(), 0);
    EXPECT_EQ(g_pItemSeparate->GetMaxCount(), cItemSeparate::kMaxCount) << "21 empty slots hold 105000";
    EXPECT_FALSE(OwnerEnabled(WT_PERSON_STORE));

    // The buttons reach 20000 where typing stops at four numerals.
    g_pItemSeparate->SetCount(g_pItemSeparate->GetMaxCount()); // what to-maximum does
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"20000");
    g_pItemSeparate->SetCount(1);
    Type(L"2345"); // behind the shown "1": "1234", then the box is full
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"1234");
}

// Minus and to-minimum need a count above 1. Plus and to-maximum need a count below the maximum
// and an item without a running time: at 3 of 5 all four work, but with a time of 60 only the two
// lowering buttons do.
TEST_F(ItemSeparateTest, TheButtonsFollowTheCountTheMaximumAndTheRemainingTime)
{
    struct sCASE
    {
        int nCount;
        int nMaximum;
        int32_t nRemainTime;
        bool bMinus, bToMin, bPlus, bToMax;
    };
    const sCASE kCases[] = {
        {1, 5, 0, false, false, true, true},
        {5, 5, 0, true, true, false, false},
        {3, 5, 0, true, true, true, true},
        {3, 5, 60, true, true, false, false},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.nCount << "/" << kCase.nMaximum << " time " << kCase.nRemainTime);
        const cItemData kSlot = Item(kPotion, 1, kCase.nRemainTime);
        cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, kCase.nMaximum,
                                   sMONEY(), 0);
        // The dialog opens with the slot's count of 1, so the count is set directly. This works
        // for an item with a running time too, although its plus button is off.
        g_pItemSeparate->SetCount(kCase.nCount);
        EXPECT_EQ(Enabled(cItemSeparate::BUTTON_MINUS), kCase.bMinus);
        EXPECT_EQ(Enabled(cItemSeparate::BUTTON_TO_MIN), kCase.bToMin);
        EXPECT_EQ(Enabled(cItemSeparate::BUTTON_PLUS), kCase.bPlus);
        EXPECT_EQ(Enabled(cItemSeparate::BUTTON_TO_MAX), kCase.bToMax);
        cItemSeparate::DeleteInstance();
        g_pGameIF->GetWindow(WT_STORE)->SetEnableWindow(true);
    }
}

TEST_F(ItemSeparateTest, TypedCountsAreHeldToTheMaximumAndZeroEmptiesTheBox)
{
    const cItemData kSlot = Item(kPotion, 1, 60); // a running time: only typing raises the count
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 3, sMONEY(), 0);
    // Typed keys reach only the focused box, so without this focus the typing below would test
    // nothing.
    ASSERT_TRUE(g_pItemSeparate->GetBox(cItemSeparate::BOX_COUNT)->HasFocus());
    EXPECT_EQ(g_IMEContext.m_bNumbersOnly, 1);
    g_IMEContext.Clear();
    Type(L"9");
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"3") << "above the maximum: rewritten";
    EXPECT_EQ(g_pItemSeparate->ReadCount(), 3);
    // The input context still holds the rewritten "3". Without clearing it the next key would make
    // "30", which is cut to 3 again, and the zero case would not be reached.
    g_IMEContext.Clear();
    Type(L"0");
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"");
    EXPECT_EQ(g_pItemSeparate->ReadCount(), 0);
    Type(L"a");
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"") << "numbers only";

    // The number-only switch belongs to the global input context, so one left on would also
    // restrict boxes outside this dialog.
    cItemSeparate::DeleteInstance();
    EXPECT_EQ(g_IMEContext.m_bNumbersOnly, 0) << "Destroy ends the number-only input";
}

TEST_F(ItemSeparateTest, TheTotalFollowsTheCountInTheBuyMode)
{
    const cItemData kSlot = Item(kPotion, 3);
    // One potion costs 1 mega and 500 bit, that is 1500. Three cost 4500, shown as 4 mega and 500
    // bit. The limit of 1000 is below the free room of 2100 and so becomes the maximum.
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 1000, sMONEY(0, 1, 500),
                               0);
    const cMoneyIF* pMoney = g_pItemSeparate->GetMoneyWidget();
    ASSERT_NE(pMoney, nullptr);
    EXPECT_EQ(g_pItemSeparate->GetMaxCount(), 1000);
    EXPECT_EQ(pMoney->GetMoney().nTera, 0);
    EXPECT_EQ(pMoney->GetMoney().nMega, 4);
    EXPECT_EQ(pMoney->GetMoney().nBit, 500);

    // 1000 x 1500 is 1,500,000, which carries over into 1 tera and 500 mega and leaves no bit.
    g_pItemSeparate->SetCount(1000);
    EXPECT_EQ(pMoney->GetMoney().nTera, 1);
    EXPECT_EQ(pMoney->GetMoney().nMega, 500);
    EXPECT_EQ(pMoney->GetMoney().nBit, 0);
    EXPECT_EQ(g_pItemSeparate->GetUnitPrice().GetTotal(), 1500) << "the unit price stays";
}

TEST_F(ItemSeparateTest, TheMultiCurrencyTotalMultipliesTheFourCountersAndZeroesTheUnits)
{
    const cItemData kSlot = Item(kPotion, 3);
    // Four arguments fill the four extra counters instead of tera, mega and bit. Each is
    // multiplied on its own by the count of 3, without carrying: 2, 0, 7 and 1 become 6, 0, 21 and
    // 3.
    sMONEY kUnit(2, 0, 7, 1);
    // Multiplied like the counters, this would give a total of 27; the expected total of 0 shows
    // that the units are dropped.
    kUnit.nBit = 9; // not a price in this kind: the total carries no units
    cItemSeparate::NewInstance(WT_STORE, 42, 0, cItemSeparate::MODE_BUY, &kSlot, 10, kUnit,
                               cItemSeparate::kDisplayCurrency);
    ASSERT_NE(g_pItemSeparate, nullptr);
    EXPECT_EQ(g_pItemSeparate->GetExchangeKey(), 42) << "stored before Create";
    EXPECT_TRUE(g_pItemSeparate->IsOwner(WT_STORE, 0));
    const sMONEY& kShown = g_pItemSeparate->GetMoneyWidget()->GetMoney();
    EXPECT_EQ(kShown.aExtra[0], 6);
    EXPECT_EQ(kShown.aExtra[1], 0);
    EXPECT_EQ(kShown.aExtra[2], 21);
    EXPECT_EQ(kShown.aExtra[3], 3);
    EXPECT_EQ(kShown.GetTotal(), 0);
}

TEST_F(ItemSeparateTest, RegisteredPricesAreReadFromTheBoxesAndZeroesAreRefused)
{
    const cItemData kSlot = Item(kPotion, 2);
    // Two single potions in the inventory let the slot's count of 2 stand, so the first refusal
    // can only come from the empty price.
    Inven().SetSlot(0, Item(kPotion, 1));
    Inven().SetSlot(1, Item(kPotion, 1));
    cItemSeparate::NewInstance(WT_PERSON_STORE, 0, cItemSeparate::MODE_REGISTER_SALE, &kSlot, 10, sMONEY(),
                               0);
    EXPECT_EQ(BoxText(cItemSeparate::BOX_TERA), L"") << "a zero price shows empty";
    g_pItemSeparate->Confirm();
    EXPECT_EQ(m_kPrinted.kPrinted, (std::vector<int>{30363}));
    EXPECT_TRUE(g_pItemSeparate->IsShowWindow()) << "refused: it stays";

    // With a price in the boxes, the confirmation further down gets past the price check, and the
    // emptied count box becomes the reason for the second code.
    g_pItemSeparate->GetBox(cItemSeparate::BOX_MEGA)->SetText(L"999");
    g_pItemSeparate->GetBox(cItemSeparate::BOX_BIT)->SetText(L"999");
    const sMONEY kPrice = g_pItemSeparate->ReadPrice();
    EXPECT_EQ(kPrice.nTera, 0);
    EXPECT_EQ(kPrice.nMega, 999);
    EXPECT_EQ(kPrice.nBit, 999);

    g_pItemSeparate->GetBox(cItemSeparate::BOX_COUNT)->SetText(L"");
    g_pItemSeparate->Confirm();
    EXPECT_EQ(m_kPrinted.kPrinted, (std::vector<int>{30363, 30364}));
    EXPECT_TRUE(g_pItemSeparate->IsShowWindow());
    // Neither refusal may reach a model; the event would otherwise register an item with no price
    // or no count.
    EXPECT_TRUE(m_pStore->kFired.empty());
}

// The owner and the mode together choose the event. Registering a sale from the NPC store matches
// none: the dialog closes as usual but nothing is sent.
TEST_F(ItemSeparateTest, TheConfirmationTellsTheOwnersModel)
{
    // Registering a sale is limited by what is held, so without stock the count of 4 could not be
    // set in that mode.
    FillInven(kPotion, 1);
    struct sCASE
    {
        int nOwner;
        int nMode;
        int nEvent; // 0: nothing fired
    };
    const sCASE kCases[] = {
        {WT_STORE, cItemSeparate::MODE_BUY, GE_STORE_BUY_ITEM},
        {WT_PERSON_STORE, cItemSeparate::MODE_REGISTER_SALE, GE_PERSON_STORE_ADD_ITEM},
        {WT_PERSON_STORE, cItemSeparate::MODE_BUY, GE_PERSON_STORE_BUY_ITEM},
        {WT_STORE, cItemSeparate::MODE_REGISTER_SALE, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << "owner " << kCase.nOwner << " mode " << kCase.nMode);
        m_pStore->kFired.clear();
        const cItemData kSlot = Item(kPotion, 5);
        cItemSeparate::NewInstance(kCase.nOwner, 0, kCase.nMode, &kSlot, 10, sMONEY(1, 2, 3), 0);
        // The count is set to 4 while the slot's item says 5, so the event's count is shown to
        // come from the box and not from the item passed in.
        g_pItemSeparate->SetCount(4);
        g_pItemSeparate->Confirm();
        EXPECT_FALSE(g_pItemSeparate->IsShowWindow()) << "confirmed: closed";
        if (kCase.nEvent == 0) {
            EXPECT_TRUE(m_pStore->kFired.empty());
        } else {
            ASSERT_EQ(m_pStore->kFired.size(), 1u);
            EXPECT_EQ(m_pStore->kFired[0].nEvent, kCase.nEvent);
            // The type word packs the count above the item number: 4 shifted left by 17 bits, with
            // 1001 in the bits below.
            EXPECT_EQ(m_pStore->kFired[0].kItem.m_nType, (4u << 17) | kPotion) << "the count in bits 17-31";
            if (kCase.nEvent == GE_PERSON_STORE_ADD_ITEM) {
                EXPECT_EQ(m_pStore->kFired[0].nPrice, 1002003u) << "tera x 1,000,000 + mega x 1000 + bit";
            }
        }
        cItemSeparate::DeleteInstance();
        // A confirmation leaves the NPC store disabled, so it is enabled by hand for later cases.
        // The personal store needs no such line, as the dialog enables it itself.
        g_pGameIF->GetWindow(WT_STORE)->SetEnableWindow(true);
    }
}

TEST_F(ItemSeparateTest, ClosingEnablesTheOwnerAsEachPathSays)
{
    const cItemData kSlot = Item(kPotion, 1);
    FillInven(kPotion, 1);
    // Each path starts from an enabled owner, because a disabled one would refuse the dialog. A
    // closed dialog left over from the step before does not stop the new one from opening.
    const auto Open = [&](int nOwner) {
        g_pGameIF->GetWindow(nOwner)->SetEnableWindow(true);
        cItemSeparate::NewInstance(nOwner, 0, cItemSeparate::MODE_BUY, &kSlot, 5, sMONEY(0, 0, 1), 0);
        EXPECT_FALSE(OwnerEnabled(nOwner));
    };
    for (int nOwner : {WT_STORE, WT_PERSON_STORE}) {
        Open(nOwner);
        g_pItemSeparate->CloseByButton();
        EXPECT_TRUE(OwnerEnabled(nOwner)) << "the close button enables owner " << nOwner;
    }

    Open(WT_STORE);
    g_pItemSeparate->Confirm();
    EXPECT_FALSE(OwnerEnabled(WT_STORE)) << "the NPC store waits for its model";
    Open(WT_PERSON_STORE);
    g_pItemSeparate->Confirm();
    EXPECT_TRUE(OwnerEnabled(WT_PERSON_STORE));

    Open(WT_PERSON_STORE);
    // The result is true because the type and the number both match the owner of the open dialog.
    EXPECT_TRUE(cItemSeparate::DeleteInstanceOf(WT_PERSON_STORE, 0));
    EXPECT_TRUE(OwnerEnabled(WT_PERSON_STORE)) << "deleting it leaves the personal store enabled";

    // A held owner refuses a second dialog.
    Open(WT_STORE);
    // The pointer is kept to show that the second call neither replaces the open dialog nor
    // deletes it.
    cItemSeparate* pFirst = g_pItemSeparate;
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 5, sMONEY(), 0);
    EXPECT_EQ(g_pItemSeparate, pFirst);
}

TEST_F(ItemSeparateTest, OpeningClosesTheChatInputLineAndNamesTheItem)
{
    const cItemData kSlot = Item(kPotion, 1);
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 5, sMONEY(), 0);
    ASSERT_EQ(m_pEvents->kChatLines.size(), 1u);
    EXPECT_EQ(m_pEvents->kChatLines[0].nCode, 3345);
    EXPECT_EQ(m_pEvents->kChatLines[0].nFlag, 0);
    EXPECT_EQ(g_pItemSeparate->GetNameLines()->GetSize(), 1);
    cItemSeparate::DeleteInstance();

    // This number is in none of the table rows, so the dialog has to open without finding a record
    // for its item.
    const cItemData kUnknown = Item(4242, 1);
    g_pGameIF->GetWindow(WT_STORE)->SetEnableWindow(true);
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kUnknown, 5, sMONEY(), 0);
    EXPECT_EQ(g_pItemSeparate->GetNameLines()->GetSize(), 0) << "no table record: no name";
}

TEST_F(ItemSeparateTest, TheIconShowsTheItemTooltipWithTheTypedCount)
{
    FillInven(kPotion, 1);
    CCursor kCursor;
    cTooltipMng kTooltips;
    kTooltips.Create();
    const cItemData kSlot = Item(kPotion, 7);
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 10, sMONEY(), 0);
    // The count differs from the slot's 7, so the 4 expected in the tooltip's item can only come
    // from the box.
    g_pItemSeparate->SetCount(4);
    const CsPoint kRoot = g_pItemSeparate->GetRootClient();

    // The miss is tried first: once the icon has been hit, the request is set and could no longer
    // show that this place asks for nothing.
    kCursor.SetPos({kRoot.x + 60, kRoot.y + 60}); // beside the icon
    g_pItemSeparate->Update_ForMouse();
    EXPECT_FALSE(kTooltips.GetTooltip()->IsRequested());

    kCursor.SetPos({kRoot.x + 18, kRoot.y + 56});
    EXPECT_NE(g_pItemSeparate->Update_ForMouse(), 0);
    cTooltip* pTooltip = kTooltips.GetTooltip();
    EXPECT_TRUE(pTooltip->IsRequested());
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(pTooltip->GetMainId(), static_cast<int>(kPotion));
    EXPECT_EQ(pTooltip->GetSubId(), 0);
    EXPECT_EQ(pTooltip->GetMinWidth(), 310);
    EXPECT_EQ(g_pItemSeparate->GetTooltipItem().GetCount(), 4u) << "the box's count";
    EXPECT_EQ(g_pItemSeparate->GetTooltipItem().GetId(), kPotion);
    // The cursor and the tooltip manager are locals that end with the test body, before TearDown
    // runs, so the dialog is deleted while both still exist.
    cItemSeparate::DeleteInstance();
}

TEST_F(ItemSeparateTest, TheMouseDrivesTheButtons)
{
    CCursor kCursor;
    const cItemData kSlot = Item(kPotion, 2);
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 9, sMONEY(), 0);
    const CsPoint kRoot = g_pItemSeparate->GetRootClient();
    // The clicks go through the static call an owner makes for its dialog, not through the dialog
    // itself. That call also deletes a dialog that has closed, which is why the global is null
    // after OK and after the close button.
    const auto Click = [&](int x, int y) {
        return test::ClickFrames(kCursor, {kRoot.x + x, kRoot.y + y}, [] {
            return cItemSeparate::UpdateInstanceMouse(WT_STORE, 0);
        });
    };
    // The count starts at 2 and each click builds on the one before: 9, 8, 1 and 2 again, so the
    // order of the clicks matters.
    EXPECT_NE(Click(110, 160), 0) << "to-maximum: the dialog took the mouse";
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"9");
    Click(38, 160);  // minus
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"8");
    Click(20, 160);  // to-minimum
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"1");
    Click(95, 160);  // plus
    EXPECT_EQ(BoxText(cItemSeparate::BOX_COUNT), L"2");
    Click(270, 205);  // OK
    ASSERT_EQ(m_pStore->kFired.size(), 1u);
    EXPECT_EQ(m_pStore->kFired[0].kItem.GetCount(), 2u);
    EXPECT_EQ(g_pItemSeparate, nullptr) << "closed, then deleted by the owner's next mouse call";

    // OK left the NPC store disabled, and it must be enabled before it can own another dialog. The
    // root position taken above still serves, as the new dialog opens at the same place.
    g_pGameIF->GetWindow(WT_STORE)->SetEnableWindow(true);
    cItemSeparate::NewInstance(WT_STORE, 0, cItemSeparate::MODE_BUY, &kSlot, 9, sMONEY(), 0);
    Click(305, 12);  // the close button
    EXPECT_EQ(g_pItemSeparate, nullptr);
    EXPECT_TRUE(OwnerEnabled(WT_STORE));
    EXPECT_EQ(m_pStore->kFired.size(), 1u) << "closing delivers nothing";
}

// Display kind 4 of the register modes: the price is typed into four native fields.
class ItemSeparateFieldTest : public ItemSeparateTest
{
protected:
    void SetUp() override
    {
        ItemSeparateTest::SetUp();
        // The native fields become children of the game window, so it has to exist before the
        // dialog is made.
        m_pGameWindow = std::make_unique<test::TestGameWindow>();
        FillInven(kPotion, 1);
        const cItemData kSlot = Item(kPotion, 1);
        cItemSeparate::NewInstance(WT_PERSON_STORE, 0, cItemSeparate::MODE_REGISTER_SALE, &kSlot, 5,
                                   sMONEY(0, 0, 0, 0), cItemSeparate::kDisplayCurrency);
        ASSERT_NE(g_pItemSeparate, nullptr);
    }
    void TearDown() override
    {
        // The dialog destroys its fields while their parent still exists. Were the parent
        // destroyed first, Windows would destroy the fields with it and leave the dialog with dead
        // handles.
        cItemSeparate::DeleteInstance();
        m_pGameWindow.reset();
        ItemSeparateTest::TearDown();
    }
    std::unique_ptr<test::TestGameWindow> m_pGameWindow;
};

TEST_F(ItemSeparateFieldTest, ACounterTypedOnlyIntoItsFieldIsAPrice)
{
    for (int i = 0; i < cItemSeparate::kFieldCount; ++i) {
        HWND hField = g_pItemSeparate->GetField(i);
        ASSERT_NE(hField, nullptr);
        // The control numbers run on from 6650 in the order of the counters, so field 1 is control
        // 6651 and fills the second counter.
        EXPECT_EQ(GetDlgCtrlID(hField), 6650 + i);
        EXPECT_EQ(GetParent(hField), m_pGameWindow->Get());
    }
    g_pItemSeparate->Confirm();
    EXPECT_EQ(m_kPrinted.kPrinted, (std::vector<int>{30363})) << "nothing typed anywhere";

    // One counter above 0 is enough for a price; the other three fields stay empty and the price
    // boxes are not used.
    SetWindowTextW(g_pItemSeparate->GetField(1), L"7");
    EXPECT_EQ(g_pItemSeparate->ReadPrice().aExtra[1], 7);
    g_pItemSeparate->Confirm();
    // The list still holds only the first refusal, so this confirmation added no code.
    EXPECT_EQ(m_kPrinted.kPrinted, (std::vector<int>{30363})) << "accepted";
    ASSERT_EQ(m_pStore->kFired.size(), 1u);
    EXPECT_EQ(m_pStore->kFired[0].nEvent, GE_PERSON_STORE_ADD_ITEM);
    EXPECT_FALSE(g_pItemSeparate->IsShowWindow());
}

TEST_F(ItemSeparateFieldTest, OwnFieldsAreColouredAndIgnoreUndo)
{
    HWND hField = g_pItemSeparate->GetField(0);
    // The digit is sent as a key because setting the text as a whole clears an edit control's undo
    // state, which would leave nothing to undo.
    SendMessageW(hField, WM_CHAR, L'5', 1);
    // A plain edit control would take the digit back and return a non-zero value; the 0 and the
    // text still there show that the message is swallowed.
    EXPECT_EQ(SendMessageW(hField, EM_UNDO, 0, 0), 0);
    wchar_t szText[16] = L"";
    GetWindowTextW(hField, szText, 16);
    EXPECT_EQ(std::wstring(szText), L"5");

    HDC hDC = GetDC(hField);
    EXPECT_EQ(cItemSeparate::OnCtlColorEdit(hField, hDC), g_pItemSeparate->GetBrush());
    EXPECT_NE(g_pItemSeparate->GetBrush(), nullptr);
    // Windows keeps colours with blue in the high byte, so 0x241000 is blue 0x24, green 0x10 and
    // no red.
    EXPECT_EQ(GetBkColor(hDC), 0x241000u);
    ReleaseDC(hField, hDC);
    // This edit control has the same parent but is not one of the dialog's fields, so the answer
    // depends on the field itself and not on its parent.
    HWND hForeign = CreateWindowExW(0, L"edit", L"", WS_CHILD, 0, 0, 10, 10, m_pGameWindow->Get(), nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(cItemSeparate::OnCtlColorEdit(hForeign, nullptr), nullptr);
    DestroyWindow(hForeign);

    // The handle was read earlier because the dialog can no longer be asked for it after its
    // deletion.
    cItemSeparate::DeleteInstance();
    EXPECT_FALSE(IsWindow(hField)) << "the fields go with the dialog";
}

} // namespace
