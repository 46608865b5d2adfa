// The trade model while a trade starts and runs: the start result, the offers and their checks, the
// server's reports of both sides, the completion, the traders' chat lines, the adapter and the resets.
#include "TradeTestSupport.h"

#include "client/network/TradePayloads.h"
#include "client/shell/contents/AdaptTradeContents.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/cTrade.h"
#include "client/windows/common/cPopUpWindow.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace test {
namespace {

constexpr uint16_t kOfferPacket = 1508;
constexpr uint16_t kRefusePacket = 1506;

// Its helpers play the server and the user interface: each fills the payload of one event and
// fires it at the model. The tamer id in a payload decides which side of the trade it concerns.
class TradeContentsTest : public TradeTest
{
protected:
    static void Removed(uint16_t nUID, uint8_t nSlot)
    {
        net::sTRADE_REMOVED kRemoved;
        kRemoved.nTamerID = nUID;
        kRemoved.nSlot = nSlot;
        Fire(CTradeContents::EVENT_ITEM_REMOVED, &kRemoved);
    }
    static void Money(uint16_t nUID, uint32_t nAmount)
    {
        net::sTRADE_MONEY kMoney;
        kMoney.nTamerID = nUID;
        kMoney.nMoney = nAmount;
        Fire(CTradeContents::EVENT_MONEY, &kMoney);
    }
    static void Confirmed(uint16_t nUID)
    {
        net::sTRADE_RESULT kConfirmed{0, nUID};
        Fire(CTradeContents::EVENT_CONFIRMED, &kConfirmed);
    }
    static void Done(int32_t nResult)
    {
        Fire(CTradeContents::EVENT_DONE, &nResult);
    }
    static void Offer(int32_t nIndex) { Fire(CTradeContents::EVENT_OFFER_ITEM, &nIndex); }
    static void Chat(uint16_t nSpeaker, int32_t nType, const std::wstring& strText)
    {
        sCHAT_MSG kLine(nSpeaker, nType, strText);
        Fire(CTradeContents::EVENT_CHAT_LINE, &kLine);
    }
    bool IsLocked(int32_t nPos) const { return m_pData->IsLockedPos(nPos); }
};

// ---------------------------------------------------------------- the start

TEST_F(TradeContentsTest, ACodeInTheStartResultIsShownAndResets)
{
    // A code other than 0 is printed as it stands, and the two boxes of the request are closed
    // without running their cancel actions.
    StartResult(30021, 0);
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{30021});
    EXPECT_EQ(m_pPrinted->kClosed, (std::vector<int>{30018, 30019}));
    EXPECT_EQ(m_pPrinted->kClosedRunCancel, (std::vector<bool>{false, false})) << "without their actions";
    EXPECT_FALSE(m_pModel->IsTrading());
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(TradeContentsTest, AStartWithAnUnknownIdSaysSoAndResets)
{
    // The code says success here, but the id belongs to no tamer, so the model prints its own
    // message 30023 instead of opening the window.
    StartResult(0, kUnknownUID);
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{30023});
    EXPECT_FALSE(m_pModel->IsTrading());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(CTradeContents::kWindowType));
}

TEST_F(TradeContentsTest, AStartWithAKnownIdOpensTheWindowAndEveryBagSilently)
{
    m_pData->GetInven().SetOpenSlotCount(42); // two bags
    cPopUpWindow kPopUp;
    kPopUp.Create();
    // The global points at a local object from here on and must be put back before the test ends,
    // or it would outlive its target.
    cPopUpWindow* pSavedPopUp = std::exchange(g_pPopUpWindow, &kPopUp);
    kPopUp.SetPopup(100, 100, 130, 0, cPopUpWindow::KIND_ACTION, 0, 0);
    ASSERT_TRUE(kPopUp.IsShown());
    // Hidden on purpose, so that the later check shows the start itself turning the interface on.
    g_pGameIF->SetInterfaceShown(false);
    InitInterfaceResources(); // the window sounds' files
    // Drops sounds played during the arrangement; the count of window-open sounds below covers the
    // start alone.
    m_kHost.kPlayed.clear();

    StartResult(0, kAnnUID);
    EXPECT_EQ(m_pModel->GetPartnerUID(), kAnnUID);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(CTradeContents::kWindowType));
    EXPECT_TRUE(g_pGameIF->IsShowWindow(50, 0));
    EXPECT_TRUE(g_pGameIF->IsShowWindow(50, 1));
    // With 42 open slots the player has bags 0 and 1, so a third one must stay shut.
    EXPECT_FALSE(g_pGameIF->IsShowWindow(50, 2));
    EXPECT_EQ(std::count(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(), GetInterfaceSoundFile(UI_SOUND_WINDOW_OPEN)), 1)
        << "the trade window's sound alone: the bags open silently";
    EXPECT_TRUE(g_pGameIF->IsInterfaceShown());
    EXPECT_FALSE(kPopUp.IsShown());
    EXPECT_EQ(m_pPrinted->kClosed, (std::vector<int>{30018, 30019}));
    EXPECT_EQ(m_pModel->GetMyName(), L"me");
    EXPECT_EQ(m_pModel->GetPartnerName(), L"Ann");
    g_pPopUpWindow = pSavedPopUp;
}

// ---------------------------------------------------------------- offers

TEST_F(TradeContentsTest, AnOfferIsCheckedInOrderBeforeItGoesOut)
{
    StartTrade();
    Put(3, kPotion, 7);
    cItemData& kBound = Put(4, kSword, 1);
    kBound.m_nBound = 1;
    struct sROW
    {
        const char* szName;
        std::function<void()> kArrange;
        int nKind;
        int32_t nIndex;
        int nCode;
    };
    // The rows share one trade and build on each other: each arrangement clears the obstacle of
    // the row before and sets up the next. They can't be reordered or run singly without changing
    // their arrangements.
    const sROW kRows[] = {
        {"a warehouse icon", [] {}, 2, 3, 11018},
        {"the own offer locked", [] { Locked(kOwnUID, 1); }, 1, 3, 11014},
        {"the own offer confirmed", [] { Locked(kOwnUID, 0); Confirmed(kOwnUID); }, 1, 3, 11014},
        {"five own slots full",
         [this] {
             // This unlock also has to drop the confirm left by the row before; otherwise 11014
             // would answer instead of 11037.
             Locked(kOwnUID, 0);
             // Fills offer slots 0 to 4 from inventory positions 10 to 14, which leaves position 3
             // itself free to be offered.
             for (uint8_t i = 0; i < 5; ++i)
                 Placed(kOwnUID, kRing, 1, i, static_cast<uint16_t>(10 + i));
         },
         1, 3, 11037},
        {"the partner ridden",
         [this] {
             // Frees the five slots again, so that the full offer no longer answers before the
             // riding check is reached.
             for (uint8_t i = 0; i < 5; ++i)
                 Removed(kOwnUID, i);
             m_pSeam->kRiding[&m_kPartner] = true;
         },
         1, 3, 30014},
        {"a bound item", [this] { m_pSeam->kRiding.kOf.clear(); }, 1, 4, 30025},
    };
    for (const sROW& kRow : kRows) {
        SCOPED_TRACE(kRow.szName);
        kRow.kArrange();
        // Cleared after the arrangement and before the drop, so the comparison sees just the one
        // code the drop printed.
        ClearRecords();
        m_pModel->DropItem(kRow.nKind, kRow.nIndex, 0);
        EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{kRow.nCode});
    }
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeContentsTest, TheOfferedCountIsTheStackUnlessAPartIsAsked)
{
    StartTrade();
    Put(3, kPotion, 7);
    Offer(3);
    m_kNet.ExpectNext(kOfferPacket, PayloadBuilder().U16(3).U16(7).Data());
    // The third argument asks for part of the stack. From a stack of 7, asking for 3 sends 3,
    // while asking for 9 is cut down to 7.
    m_pModel->DropItem(1, 3, 3);
    m_kNet.ExpectNext(kOfferPacket, PayloadBuilder().U16(3).U16(3).Data());
    m_pModel->DropItem(1, 3, 9);
    m_kNet.ExpectNext(kOfferPacket, PayloadBuilder().U16(3).U16(7).Data());
    EXPECT_EQ(m_pModel->GetMyItem(0), nullptr) << "the item shows only after the server's answer";
    EXPECT_FALSE(IsLocked(3));
}

TEST_F(TradeContentsTest, NothingIsOfferedWithoutATradeOrFromAnEmptySlot)
{
    Put(3, kPotion, 7);
    // The slot holds an item but no trade runs yet. The two offers after the start have a trade
    // but no item: slot 6 is empty and -1 is no slot. None of the three prints or sends anything.
    Offer(3);
    StartTrade();
    Offer(6);
    Offer(-1);
    EXPECT_TRUE(m_kPrints.empty());
    m_kNet.ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- the server's reports

TEST_F(TradeContentsTest, APlacedItemGoesToTheSideOfItsIdAndLocksTheOwnPosition)
{
    StartTrade();
    // The arguments are the tamer, the item, the count, the offer slot and the inventory position,
    // so this puts four potions from position 3 into own slot 1.
    Placed(kOwnUID, kPotion, 4, 1, 3);
    Placed(kAnnUID, kRing, 1, 2, 77);
    // Bob is not part of this trade, and the next line names slot 5, one past the last of the
    // slots 0 to 4. Both reports are dropped, which is why the observer sees just two
    // notifications.
    Placed(kBobUID, kRing, 1, 3, 8);
    Placed(kOwnUID, kRing, 1, 5, 9);
    EXPECT_EQ(m_pObserver->kSeen, (std::vector<std::pair<int, int32_t>>{{3, 1}, {6, 2}}));
    ASSERT_NE(m_pModel->GetMyItem(1), nullptr);
    EXPECT_EQ(m_pModel->GetMyItem(1)->kItem.GetCount(), 4u);
    EXPECT_EQ(m_pModel->GetMyItem(1)->nPos, 3);
    EXPECT_TRUE(IsLocked(3));
    ASSERT_NE(m_pModel->GetPartnerItem(2), nullptr);
    EXPECT_EQ(m_pModel->GetPartnerItem(2)->nPos, -1) << "partner entries keep no position";
    EXPECT_FALSE(IsLocked(77));
    EXPECT_FALSE(IsLocked(8));
    EXPECT_FALSE(IsLocked(9));

    // Replacing an entry must release the position of the old one; otherwise position 3 would stay
    // locked with nothing offered from it.
    Placed(kOwnUID, kRing, 1, 1, 6); // the slot's entry is replaced
    EXPECT_FALSE(IsLocked(3));
    EXPECT_TRUE(IsLocked(6));
    Removed(kOwnUID, 1);
    Removed(kAnnUID, 2);
    // Slot 7 is out of range and is ignored, so the last notification remains the removal from the
    // partner's slot 2.
    Removed(kAnnUID, 7);
    EXPECT_FALSE(IsLocked(6));
    EXPECT_EQ(m_pModel->GetMyItem(1), nullptr);
    EXPECT_EQ(m_pModel->GetPartnerItem(2), nullptr);
    EXPECT_EQ(m_pObserver->kSeen.back(), (std::pair<int, int32_t>{7, 2}));
}

TEST_F(TradeContentsTest, MoneyAndLocksFollowTheirSide)
{
    StartTrade();
    Money(kOwnUID, 500);
    // The amount is above 2147483647, the largest signed 32-bit value, so it would come back wrong
    // if it passed through a signed integer.
    Money(kAnnUID, 4000000000u);
    EXPECT_EQ(m_pModel->GetMyMoney(), 500u);
    EXPECT_EQ(m_pModel->GetPartnerMoney(), 4000000000u);

    Locked(kOwnUID, 1);
    Confirmed(kOwnUID);
    Locked(kAnnUID, 1);
    Confirmed(kAnnUID);
    EXPECT_TRUE(m_pModel->IsMyLock());
    EXPECT_TRUE(m_pModel->IsPartnerConfirm());
    // The entries are own money, partner money, own lock, own confirm and partner lock. Both
    // sides' locks share id 0, so an observer has to ask the model which side changed.
    EXPECT_EQ(m_pObserver->kSeen, (std::vector<std::pair<int, int32_t>>{{2, -1}, {5, -1}, {0, -1}, {1, -1}, {0, -1}}))
        << "the partner's confirm tells nobody";

    Locked(kAnnUID, 1);
    EXPECT_TRUE(m_pModel->IsPartnerConfirm()) << "a lock leaves the confirm";
    Locked(kAnnUID, 0);
    EXPECT_FALSE(m_pModel->IsPartnerLock());
    EXPECT_FALSE(m_pModel->IsPartnerConfirm()) << "an unlock clears it";
    EXPECT_TRUE(m_pModel->IsMyConfirm());
}

TEST_F(TradeContentsTest, TheWindowsRequestsGoOutOnlyWhenTheyMeanSomething)
{
    m_pModel->SetLock(true);
    m_pModel->ConfirmTrade();
    m_kNet.ExpectNothingBeforeMarker();

    StartTrade();
    // Neither this nor the unlock after it sends anything, since the own side is not locked. The
    // next packet on the connection must therefore be the lock request 1532.
    m_pModel->ConfirmTrade(); // not locked yet
    m_pModel->SetLock(false);
    m_pModel->SetLock(true);
    m_kNet.ExpectNext(1532, {});
    EXPECT_FALSE(m_pModel->IsMyLock()) << "the flag waits for the server";
    // The server's report sets the flag, and from then on the same confirm call that was ignored
    // before sends 1503.
    Locked(kOwnUID, 1);
    m_pModel->ConfirmTrade();
    m_kNet.ExpectNext(1503, {});
    m_pModel->SetLock(false);
    m_kNet.ExpectNext(1505, {});

    Placed(kOwnUID, kPotion, 2, 4, 3);
    // Refused with 11014 because the own side is still locked as far as the model knows: the
    // unlock request went out, but no answer has arrived.
    m_pModel->RemoveMyItem(4);
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{11014});
    Locked(kOwnUID, 0);
    // Slot 0 holds nothing and slot 9 does not exist, so the first removal packet to appear must
    // carry slot 4.
    m_pModel->RemoveMyItem(0); // empty
    m_pModel->RemoveMyItem(9);
    m_pModel->RemoveMyItem(4);
    m_kNet.ExpectNext(1531, PayloadBuilder().U8(4).Data());

    m_pModel->CloseTrade();
    m_kNet.ExpectNext(kRefusePacket, PayloadBuilder().U16(kAnnUID).Data());
    EXPECT_TRUE(m_pModel->IsTrading()) << "the server's answer ends it";
    m_kNet.ExpectNothingBeforeMarker();
}

// ---------------------------------------------------------------- completion

TEST_F(TradeContentsTest, CompletionExchangesTheGoodsAndEndsTheTrade)
{
    StartTrade();
    m_pData->GetInven().SetMoney(10000, false);
    Put(3, kPotion, 7);
    Put(4, kRing, 1);
    Money(kOwnUID, 1000);
    Money(kAnnUID, 250);
    Placed(kOwnUID, kPotion, 5, 0, 3);
    Placed(kOwnUID, kRing, 1, 1, 4);
    // The slot changes after the ring was offered from it, so completion has to compare the item
    // and not just trust the stored position.
    Put(4, kTicket, 2); // the ring's slot now holds another item
    Placed(kAnnUID, kSword, 1, 0, 0);
    Placed(kAnnUID, kTicket, 3, 4, 0);
    m_kHost.kPlayed.clear();
    ClearRecords();

    Done(0);
    cData_Inven& kInven = m_pData->GetInven();
    // The own offer is paid and the partner's is received, which makes 9250.
    EXPECT_EQ(kInven.GetMoney().GetTotal(), 10000 - 1000 + 250);
    EXPECT_EQ(kInven.GetSlot(3)->GetCount(), 2u);
    EXPECT_EQ(kInven.GetSlot(4)->GetId(), kTicket) << "another item is left alone";
    EXPECT_EQ(kInven.GetCount(kSword, false), 1u);
    // Two tickets were already in slot 4 and the partner adds three.
    EXPECT_EQ(kInven.GetCount(kTicket, false), 5u);
    EXPECT_EQ(m_pPrinted->kPrinted, std::vector<int>{30020});
    EXPECT_NE(std::find(m_kHost.kPlayed.begin(), m_kHost.kPlayed.end(), "System\\Tactics_done.wav"),
              m_kHost.kPlayed.end());
    // The effect plays on both traders, so each character is checked by its own record.
    EXPECT_EQ(m_kOwn.kEffects, std::vector<std::string>{"system\\TradeEnd.nif 1.000000"});
    EXPECT_EQ(m_kAnn.kEffects, std::vector<std::string>{"system\\TradeEnd.nif 1.000000"});
    EXPECT_FALSE(m_pModel->IsTrading());
    EXPECT_FALSE(IsLocked(3));
    EXPECT_FALSE(IsLocked(4));
    EXPECT_EQ(m_pModel->GetMyMoney(), 0u);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(CTradeContents::kWindowType));
}

TEST_F(TradeContentsTest, AStackGivenWholeEmptiesItsSlotAndOtherResultsDoNothing)
{
    StartTrade();
    Put(3, kPotion, 7);
    Placed(kOwnUID, kPotion, 7, 0, 3);
    // A result other than 0 leaves the trade running, and the same goods can still be completed by
    // the next report.
    Done(1);
    EXPECT_TRUE(m_pModel->IsTrading());
    Done(0);
    // Giving 7 of 7 must clear the whole packed value, not leave an item id with a count of zero.
    EXPECT_EQ(m_pData->GetInven().GetSlot(3)->m_nType, 0u);
}

// ---------------------------------------------------------------- chat

TEST_F(TradeContentsTest, OnlyTheTradersLinesOfTheChatTypesReachTheWindow)
{
    Chat(kOwnUID, 0, L"before"); // not heard before the trade
    StartTrade();
    struct sROW
    {
        const char* szName;
        uint16_t nSpeaker;
        int32_t nType;
        const wchar_t* szText;
        const wchar_t* szShown; // null: dropped
        float r, g, b;
    };
    // With a speaker id, the name comes from that tamer and is put in front of the text. With id
    // 0, the name is taken from the part before " : " and the text is shown unchanged; in "To.Ann
    // : psst" the name starts after the dot. A line is dropped when its speaker is neither trader
    // or its type is not relayed.
    const sROW kRows[] = {
        {"the own tamer's line", kOwnUID, 0, L"hi", L"me : hi", 0.98f, 0.98f, 0.98f},
        {"the partner's party line", kAnnUID, 1, L"yo", L"Ann : yo", 0.043f, 0.933f, 1.0f},
        {"a guild line by name", 0, 2, L"Ann : hey", L"Ann : hey", 0.106f, 0.914f, 0.349f},
        {"a whisper named after its dot", 0, 3, L"To.Ann : psst", L"To.Ann : psst", 224.0f / 255.0f, 0.4f, 1.0f},
        {"the whisperer's line", 0, 3349, L"From.me : ok", L"From.me : ok", 224.0f / 255.0f, 0.4f, 1.0f},
        {"a shout", kAnnUID, 4, L"sale", L"Ann : sale", 247.0f / 255.0f, 211.0f / 255.0f, 0.6f},
        {"a line without a separator", 0, 0, L"Ann says hi", nullptr, 0, 0, 0},
        {"type 5", kAnnUID, 5, L"hi", nullptr, 0, 0, 0},
        {"a third tamer", kBobUID, 0, L"hi", nullptr, 0, 0, 0},
        {"a third tamer by name", 0, 0, L"Bob : hi", nullptr, 0, 0, 0},
        {"a speaker gone", kUnknownUID, 0, L"hi", nullptr, 0, 0, 0},
    };
    for (const sROW& kRow : kRows) {
        SCOPED_TRACE(kRow.szName);
        m_pObserver->kChat.clear();
        m_pObserver->kChatColors.clear();
        Chat(kRow.nSpeaker, kRow.nType, kRow.szText);
        if (kRow.szShown == nullptr) {
            EXPECT_TRUE(m_pObserver->kChat.empty());
            continue;
        }
        // Stops the test if no line arrived, since the colour checks below read element 0.
        ASSERT_EQ(m_pObserver->kChat, std::vector<std::wstring>{kRow.szShown});
        EXPECT_FLOAT_EQ(m_pObserver->kChatColors[0][0], kRow.r);
        EXPECT_FLOAT_EQ(m_pObserver->kChatColors[0][1], kRow.g);
        EXPECT_FLOAT_EQ(m_pObserver->kChatColors[0][2], kRow.b);
    }
    m_pModel->ResetTrade();
    m_pObserver->kChat.clear();
    Chat(kOwnUID, 0, L"after");
    EXPECT_TRUE(m_pObserver->kChat.empty()) << "the relay stops with the trade";
}

// ---------------------------------------------------------------- adapter and resets

TEST_F(TradeContentsTest, TheAdapterBindsOnlyTheTradeAndAnswersWhetherOneRuns)
{
    AdaptTradeContents kAdapter;
    // Stands in for a different content, and changing its nID tries a second id. The adapter must
    // refuse both and stay unbound, so IsTrading answers false with no model behind it.
    TradeTutorial kOther;
    EXPECT_FALSE(kAdapter.SetContents(&kOther)) << "content 36";
    kOther.nID = CONTENTS_FRIEND_LIST;
    EXPECT_FALSE(kAdapter.SetContents(&kOther)) << "content 23";
    EXPECT_FALSE(kAdapter.IsTrading());
    ASSERT_TRUE(kAdapter.SetContents(m_pModel));
    // False for another reason than before: the model is bound now, but no trade runs.
    EXPECT_FALSE(kAdapter.IsTrading());
    StartTrade();
    EXPECT_TRUE(kAdapter.IsTrading());
}

TEST_F(TradeContentsTest, LeavingTheGameForgetsTheTradeWithoutRequestOrWindow)
{
    StartTrade();
    Placed(kOwnUID, kPotion, 2, 0, 3);
    Locked(kAnnUID, 1);
    // Clears the trade locally: the offered position is unlocked and the partner's lock is
    // forgotten, but no packet goes to the server and the window stays open.
    m_pModel->OnGameLeave();
    EXPECT_FALSE(m_pModel->IsTrading());
    EXPECT_FALSE(IsLocked(3));
    EXPECT_FALSE(m_pModel->IsPartnerLock());
    EXPECT_TRUE(g_pGameIF->IsShowWindow(CTradeContents::kWindowType)) << "the flow's end takes the windows";
    m_pObserver->kChat.clear();
    Chat(kOwnUID, 0, L"after");
    EXPECT_TRUE(m_pObserver->kChat.empty()) << "the relay stops";
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(TradeContentsTest, ClosingWithoutATradeResetsAtOnce)
{
    // The window is opened directly, without a trade behind it. With no partner to notify,
    // CloseTrade shuts it at once instead of sending a request and waiting for an answer.
    ASSERT_NE(g_pGameIF->OpenWindow(CTradeContents::kWindowType), nullptr);
    m_pModel->CloseTrade();
    EXPECT_FALSE(g_pGameIF->IsShowWindow(CTradeContents::kWindowType));
    m_kNet.ExpectNothingBeforeMarker();
}

} // namespace
} // namespace test
