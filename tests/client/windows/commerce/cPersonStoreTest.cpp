// The personal store window: the title rule, the main button, rows and their block mark, items offered
// by a drop or a bag right-click, a customer's row click, closing by mode, the checks of every frame,
// opening at a shop owner, and the server's answers through the protocol handlers.
#include "PersonStoreTestSupport.h"

#include "client/network/ShopPayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/WindowsGameInterface.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cItemSeparate.h"

#include <windows.h>

#include <string>
#include <vector>

namespace test {
namespace {

constexpr uint16_t kShopActionPacket = 1510;
constexpr uint16_t kOpenPersonalPacket = 1511;
constexpr uint16_t kClosePacket = 1512;
constexpr uint16_t kAskShopPacket = 1515;
constexpr uint32_t kOwnerIDX = 33;
// The kind stands above the low 12 bits and the index within them: 2 * 4096 + 33 = 8225 for the
// tamer, 7 * 4096 + 33 = 28705 for the keeper. Both share the index, so the kind alone tells them
// apart.
constexpr uint16_t kTamerUID = (2u << 12) | kOwnerIDX;
constexpr uint16_t kKeeperUID = (7u << 12) | kOwnerIDX;

class cPersonStoreTest : public PersonStoreTest
{
protected:
    // Mode 0 with one gem listed, the title text typed over.
    cPersonStore& SetUpShop(const wchar_t* szTitle)
    {
        cPersonStore& kWindow = Open(Model::MODE_PERSONAL_SETUP);
        // The title cases come through here several times with the same window, so the gem is
        // listed only when the list is empty. A second one would change the expected packet.
        if (m_pModel->GetEntryCount() == 0)
            List(Item(kGem, 1), 10);
        kWindow.GetTitleEdit()->SetText(szTitle);
        Printed().clear();
        return kWindow;
    }
    // A browsed shop's owner at a distance from the player, its shop open.
    void PlaceOwner(ShopCharacter& kOwner, float fDistance)
    {
        kOwner.SetPos(fDistance, 0.0f, 0.0f);
        // The frame check takes a browsed tamer without this flag for a shop that has closed, so
        // it must be set before the first frame.
        kOwner.kFlags.Set(cStateFlags::SHOP_OPEN);
        m_pWorld->Place(kOwner);
    }
    cPersonStore& Browse(int nMode, ShopCharacter& kOwner)
    {
        OpenPersonStoreAt(nMode, &kOwner);
        cPersonStore* pWindow = Window();
        EXPECT_NE(pWindow, nullptr);
        // Messages from the opening are dropped, so the tests see just what happens while
        // browsing.
        Printed().clear();
        return *pWindow;
    }
    static void Frame(cPersonStore& kWindow)
    {
        // No time passes, so what a test sees comes from the checks of the frame and not from a
        // timer.
        float fElapsed = 0.0f;
        kWindow.Update(&fElapsed);
    }
    static bool Enabled() { return Window() != nullptr && Window()->IsEnableWindow(); }

    ShopCharacter m_kTamer{ShopCharacter::kTamer, kOwnerIDX, L"Matt"};
    ShopCharacter m_kKeeper{ShopCharacter::kKeeper, kOwnerIDX, L"Keeper"};
};

// ---------------------------------------------------------------- the title

TEST_F(cPersonStoreTest, TheTitleMustBeLettersNumeralsAndSpacesWithoutForbiddenWords)
{
    struct sCASE
    {
        const wchar_t* szTitle;
        int nMessage; // 0: the shop opens
    };
    // Hangul, a forbidden word and an underscore are refused as a bad title, while blanks alone
    // count as an empty one. The accepted title stands last, because it leaves the window disabled
    // and waiting for the server.
    const sCASE kCases[] = {
        {L"\xD55C\xAE00 shop", cPersonStore::MSG_BAD_TITLE},
        {L"my evil shop", cPersonStore::MSG_BAD_TITLE},
        {L"Shop_1", cPersonStore::MSG_BAD_TITLE},
        {L"   ", cPersonStore::MSG_EMPTY_TITLE},
        {L"  Shop 1  ", 0},
    };
    for (const sCASE& kCase : kCases) {
        cPersonStore& kWindow = SetUpShop(kCase.szTitle);
        kWindow.OnMainButton();
        if (kCase.nMessage != 0) {
            EXPECT_EQ(Printed(), std::vector<int>{kCase.nMessage}) << "title \"" << kCase.szTitle << "\"";
            EXPECT_TRUE(kWindow.IsEnableWindow());
            // A refused title must not reach the server, and the window stays enabled so that the
            // player can correct it.
            m_kNet.ExpectNothingBeforeMarker();
            continue;
        }
        EXPECT_TRUE(Printed().empty());
        EXPECT_FALSE(kWindow.IsEnableWindow()) << "the window waits for the answer";
        EXPECT_FALSE(kWindow.GetTitleEdit()->HasFocus());
        EXPECT_EQ(std::wstring(kWindow.GetTitleEdit()->GetText()), L"  Shop 1  ") << "the edit keeps its text";
        PayloadBuilder kPayload;
        // The blanks at both ends are cut for the packet alone, while the edit keeps them. The
        // packet holds the title, the number of entries and then the entries.
        kPayload.Str(L"Shop 1").I32(1).Rec(sSHOP_ITEM::Make(Item(kGem, 1), 10));
        m_kNet.ExpectNext(kOpenPersonalPacket, kPayload.Data());
    }
}

TEST_F(cPersonStoreTest, AnEighteenthCharacterCannotBeTyped)
{
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_SETUP);
    ASSERT_TRUE(kWindow.GetTitleEdit()->HasFocus()) << "a set-up starts with the title in hand";
    EXPECT_NE(std::wstring(kWindow.GetTitleEdit()->GetText()).find(L"Tai"), std::wstring::npos)
        << "the first title names the player's tamer";
    // The default title is removed first, so the typed letters have the whole length to
    // themselves.
    kWindow.GetTitleEdit()->SetText(L"");
    // Eighteen letters, a to r. The r is dropped, so 17 is the most the title takes.
    for (const wchar_t ch : std::wstring(L"abcdefghijklmnopqr"))
        g_IMEContext.AppendText(&ch, 1);
    // The letters went into the input context, so the edit does not have them until this copy has
    // run.
    cEditBox::UpdateFocusEditBox();
    EXPECT_EQ(std::wstring(kWindow.GetTitleEdit()->GetText()), L"abcdefghijklmnopq");
}

TEST_F(cPersonStoreTest, TheFeeLineShowsTheRateOfTheSetUpsShop)
{
    struct sCASE
    {
        int nMode;
        const wchar_t* szPercent;
        bool bShown;
    };
    // The set-ups show their rate, 5 for a personal shop and 10 for a union shop. An open shop
    // shows 0, and a browsed one has the same text but hidden.
    for (const sCASE kCase : {sCASE{Model::MODE_PERSONAL_SETUP, L" 5 %", true},
                              sCASE{Model::MODE_UNION_SETUP, L" 10 %", true},
                              sCASE{Model::MODE_PERSONAL_OPEN, L" 0 %", true},
                              sCASE{Model::MODE_BROWSE_UNION, L" 0 %", false}}) {
        cPersonStore& kWindow = Open(kCase.nMode);
        ASSERT_NE(kWindow.GetFeeText(), nullptr);
        const std::wstring kLine = kWindow.GetFeeText()->GetInfo().GetText();
        // The space before the number belongs to the search: without it, "0 %" would also be found
        // in "10 %".
        EXPECT_NE(kLine.find(kCase.szPercent), std::wstring::npos) << kCase.nMode;
        EXPECT_EQ(kLine.find(L"%%"), std::wstring::npos);
        EXPECT_EQ(kWindow.GetFeeText()->IsVisible(), kCase.bShown) << kCase.nMode;
        // Closed in each round, so that the next mode starts with a window opened for it.
        g_pGameIF->CloseWindow(cPersonStore::kWindowType, 0, true);
        ManagerPass();
    }
}

TEST_F(cPersonStoreTest, TheOwnerNameAndANewListsTitleAreShown)
{
    PlaceOwner(m_kTamer, 10.0f);
    cPersonStore& kWindow = Browse(Model::MODE_BROWSE_PERSONAL, m_kTamer);
    EXPECT_EQ(kWindow.GetOwnerText(), nullptr) << "made on first use";
    std::wstring kOwner = L"Matt";
    // The event carries the address of a std::wstring. The name's text is made when this first
    // arrives, and the window adds the angle brackets.
    Fire(Model::EVENT_OWNER_NAME, &kOwner);
    ASSERT_NE(kWindow.GetOwnerText(), nullptr);
    EXPECT_EQ(std::wstring(kWindow.GetOwnerText()->GetInfo().GetText()), L"< Matt >");
    std::wstring kTitle = L"Bargains";
    Fire(Model::EVENT_NEW_LIST, &kTitle);
    EXPECT_EQ(std::wstring(kWindow.GetTitleEdit()->GetText()), L"Bargains");
}

// ---------------------------------------------------------------- main button and rows

TEST_F(cPersonStoreTest, TheSetUpButtonWaitsForAnEntryAndBrowsingHasNone)
{
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_SETUP);
    EXPECT_TRUE(kWindow.GetMainButton()->IsVisible());
    EXPECT_FALSE(kWindow.GetMainButton()->IsEnable());
    List(Item(kGem, 1), 10);
    EXPECT_TRUE(kWindow.GetMainButton()->IsEnable());
    // One entry leaves nothing to scroll in five rows, and the range maximum is then 1 rather than
    // 0.
    EXPECT_EQ(kWindow.GetScrollBar()->GetRangeMax(), 1);

    m_pModel->SetMode(Model::MODE_BROWSE_PERSONAL);
    // The mode was changed on the model alone, so the button has to be told to look at it again.
    kWindow.RefreshMainButton();
    EXPECT_FALSE(kWindow.GetMainButton()->IsVisible());
}

TEST_F(cPersonStoreTest, RowsBeyondTheShopKindsLimitShowTheBlockMark)
{
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_SETUP);
    List(Item(kGem, 1), 10);
    List(Item(kPotion, 1), 10);
    std::vector<bool> kBlocked;
    for (int i = 0; i < cPersonStore::kRows; ++i)
        kBlocked.push_back(kWindow.IsRowBlocked(i));
    // A personal set-up takes four entries, so of five rows the last is blocked. Rows 2 and 3 are
    // empty yet not blocked: the mark follows the limit, not the content.
    EXPECT_EQ(kBlocked, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(m_pModel->GetEntry(2), nullptr);
    EXPECT_EQ(m_pModel->GetEntry(3), nullptr);

    m_pModel->SetMode(Model::MODE_BROWSE_UNION);
    // The limit is worked out from the current mode, so the same row 4 is free once the mode is
    // browsing.
    EXPECT_EQ(kWindow.GetRowLimit(), cPersonStore::kBrowseLimit);
    EXPECT_FALSE(kWindow.IsRowBlocked(4));
}

TEST_F(cPersonStoreTest, ASetUpRowClickTakesTheEntryBackAndFreesATimedItemsSlots)
{
    constexpr int32_t kEnd = 1900000000;
    // The end time is the same in the bag slot and in the entry below, so both are the same timed
    // item and listing it locks slot 3.
    Give(3, Item(kPotion, 2, kEnd));
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_SETUP);
    List(Item(kGem, 1), 10);
    List(Item(kPotion, 1, kEnd), 10);
    ASSERT_TRUE(m_pData->IsLockedPos(3));
    // Row 1 is the second entry, the potion. Taking it back frees slot 3 and leaves the gem
    // listed.
    kWindow.OnRowClick(1);
    EXPECT_EQ(m_pModel->GetEntryCount(), 1);
    EXPECT_FALSE(m_pData->IsLockedPos(3));
    EXPECT_EQ(kWindow.GetScrollBar()->GetRangeMax(), 1);
    kWindow.OnRowClick(3);
    EXPECT_EQ(m_pModel->GetEntryCount(), 1) << "an empty row does nothing";
}

TEST_F(cPersonStoreTest, ACustomersRowClickOpensTheCountDialogWithTheEntrysPrice)
{
    // 100 is well within the browsing distance of 500, so distance plays no part here.
    PlaceOwner(m_kTamer, 100.0f);
    cPersonStore& kWindow = Browse(Model::MODE_BROWSE_PERSONAL, m_kTamer);
    List(Item(kGem, 1), 10);
    List(Item(kPotion, 5), 200);
    kWindow.SetEnableWindow(true); // as the list's answer leaves it
    kWindow.OnRowClick(1);
    ASSERT_NE(g_pItemSeparate, nullptr);
    EXPECT_EQ(g_pItemSeparate->GetOwnerType(), cPersonStore::kWindowType);
    EXPECT_EQ(g_pItemSeparate->GetMode(), cItemSeparate::MODE_BUY);
    // The dialog takes its unit price and its highest count from the clicked entry, 200 and 5, and
    // the model keeps the entry's index.
    EXPECT_EQ(g_pItemSeparate->GetUnitPrice().GetTotal(), 200);
    EXPECT_EQ(g_pItemSeparate->GetMaxCount(), 5);
    EXPECT_EQ(g_pItemSeparate->GetItem().GetId(), static_cast<uint32_t>(kPotion));
    EXPECT_EQ(m_pModel->GetSelectedEntry(), 1);
}

// ---------------------------------------------------------------- items offered for the list

TEST_F(cPersonStoreTest, ADropOfUnitsAllListedIsRefused)
{
    Give(0, kGem, 10);
    Give(1, kQuestItem, 1);
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_SETUP);
    List(Item(kGem, 10), 5);
    Printed().clear();
    // The drop is answered with true even when it is refused, since the window has dealt with it.
    // All 10 gems held are already listed, so none is left to offer and no count dialog opens.
    EXPECT_TRUE(kWindow.OnDropIcon(CCursor::ICON_INVENTORY, 0, 10));
    EXPECT_EQ(Printed(), std::vector<int>{cPersonStore::MSG_ALL_LISTED});
    EXPECT_EQ(g_pItemSeparate, nullptr);

    Printed().clear();
    EXPECT_TRUE(kWindow.OnDropIcon(CCursor::ICON_INVENTORY, 1, 1));
    EXPECT_EQ(Printed(), std::vector<int>{30025}) << "the item may not be handed over";
    EXPECT_FALSE(kWindow.OnDropIcon(CCursor::ICON_INVENTORY + 1, 0, 1)) << "only bag items";

    // A second stack raises the gems held to 14. The limit is worked out over all stacks, less
    // what is listed: 14 - 10 = 4.
    Give(2, kGem, 4);
    EXPECT_TRUE(kWindow.OnDropIcon(CCursor::ICON_INVENTORY, 2, 3));
    ASSERT_NE(g_pItemSeparate, nullptr);
    EXPECT_EQ(g_pItemSeparate->GetMode(), cItemSeparate::MODE_REGISTER_SALE);
    EXPECT_EQ(g_pItemSeparate->GetMaxCount(), 4) << "14 held, 10 listed";
    // The item in the dialog carries the 3 units that were dropped, while the limit of 4 comes
    // from the bag.
    EXPECT_EQ(g_pItemSeparate->GetItem().GetCount(), 3u) << "the held count";
}

TEST_F(cPersonStoreTest, ABagRightClickOffersTheStackInASetUpAndIsUsedInEveryMode)
{
    Give(0, kGem, 6);
    Give(1, kGem, 3);
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_SETUP);
    List(Item(kGem, 2), 5);
    EXPECT_EQ(InventoryItemRoute::Route(1, 90), InventoryItemRoute::DONE);
    ASSERT_NE(g_pItemSeparate, nullptr);
    EXPECT_EQ(g_pItemSeparate->GetOwnerType(), cPersonStore::kWindowType);
    EXPECT_EQ(g_pItemSeparate->GetOwnerSubID(), 0);
    EXPECT_EQ(g_pItemSeparate->GetMode(), cItemSeparate::MODE_REGISTER_SALE);
    // Both stacks count, 6 + 3 = 9, less the 2 listed, which gives 7. That is more than the 3 in
    // the clicked slot.
    EXPECT_EQ(g_pItemSeparate->GetMaxCount(), 9 - 2);
    EXPECT_EQ(g_pItemSeparate->GetUnitPrice().GetTotal(), 0);
    // The dialog is a single global instance. It must be gone before the next step, which checks
    // that no new one appears.
    cItemSeparate::DeleteInstance();

    // Enabled by hand, so that the mode alone decides what the next right-click does.
    kWindow.SetEnableWindow(true);
    m_pModel->SetMode(Model::MODE_PERSONAL_OPEN);
    Printed().clear();
    // An open shop still answers DONE, though it opens no dialog and prints nothing.
    EXPECT_EQ(InventoryItemRoute::Route(1, 90), InventoryItemRoute::DONE) << "consumed";
    EXPECT_EQ(g_pItemSeparate, nullptr);
    EXPECT_TRUE(Printed().empty());
}

// ---------------------------------------------------------------- closing

TEST_F(cPersonStoreTest, EscapeInAnOpenShopAsksFirstAndTheOkClosesTheShop)
{
    Give(0, kGem, 3);
    // Locked by hand to stand for the goods of the open shop, so the release after the OK can be
    // seen.
    m_pData->LockPos(0);
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_OPEN);
    m_pModel->SetMode(Model::MODE_PERSONAL_SETUP); // an open shop's list is the set-up's
    List(Item(kGem, 3), 5);
    m_pModel->SetMode(Model::MODE_PERSONAL_OPEN);
    Printed().clear();

    cGameInput kInput;
    cGameInput::sKEY_MESSAGE kMessage;
    kMessage.uMessage = WM_KEYUP;
    kMessage.wParam = VK_ESCAPE;
    kInput.OnMessage(kMessage); // the manager hands the key to the shown window
    // Escape in an open shop leads to a question and nothing else: the window stays and no packet
    // leaves until the OK.
    EXPECT_EQ(Printed(), std::vector<int>{cPersonStore::MSG_CONFIRM_CLOSE});
    EXPECT_FALSE(kWindow.OnHotKey(VK_RETURN)) << "only Esc is the window's";
    EXPECT_TRUE(Shown()) << "the window stays";
    m_kNet.ExpectNothingBeforeMarker();

    // The test shows a box under the id of the question, so that its OK runs the action tied to
    // that id.
    cMessageBox* pBox = g_MessageBoxList.ShowBox(L"", L"", cPersonStore::MSG_CONFIRM_CLOSE, 2);
    ASSERT_NE(pBox, nullptr);
    pBox->OnOk(true);
    // The request has no body. The slots are freed at once, but the window stays, disabled, until
    // the server answers.
    m_kNet.ExpectNext(kClosePacket, {});
    EXPECT_FALSE(m_pData->IsLockedPos(0));
    EXPECT_FALSE(kWindow.IsEnableWindow());
    EXPECT_TRUE(Shown()) << "until the answer";
    // The box list is global, so the box is removed here and not left for another test.
    g_MessageBoxList.CloseAll(false);
}

TEST_F(cPersonStoreTest, ClosingASetUpCancelsItAtTheServerAndWaits)
{
    struct sCASE
    {
        int nMode;
        int32_t nAction;
    };
    for (const sCASE kCase : {sCASE{Model::MODE_PERSONAL_SETUP, cPersonStore::ACTION_CANCEL_PERSONAL},
                              sCASE{Model::MODE_UNION_SETUP, cPersonStore::ACTION_CANCEL_UNION}}) {
        // Stocked and locked again in each round, because the cancel of the round before freed the
        // slot.
        Give(0, kGem, 3);
        m_pData->LockPos(0);
        cPersonStore& kWindow = Open(kCase.nMode);
        List(Item(kGem, 3), 5);
        kWindow.OnEscape();
        // Both kinds of set-up use the same packet, and the action value inside tells the server
        // which one is cancelled.
        m_kNet.ExpectNext(kShopActionPacket, PayloadBuilder().I32(kCase.nAction).Data());
        EXPECT_FALSE(kWindow.IsEnableWindow()) << "mode " << kCase.nMode;
        EXPECT_FALSE(m_pData->IsLockedPos(0));
        EXPECT_TRUE(Shown());
        // The window is still waiting, so a second Escape must not send the cancel again.
        kWindow.OnEscape();
        m_kNet.ExpectNothingBeforeMarker();

        // The answer closes it outright (the protocol enables it, then the manager closes it).
        kWindow.SetEnableWindow(true);
        g_pGameIF->CloseWindow(cPersonStore::kWindowType);
        ManagerPass();
        EXPECT_FALSE(Shown());
        // The model outlives the window, so its entries have to be cleared with it or the next
        // round would begin with a gem already listed.
        EXPECT_EQ(m_pModel->GetEntryCount(), 0) << "a closed window's entries go";
        m_kNet.ExpectNothingBeforeMarker();
    }
}

// ---------------------------------------------------------------- every frame

TEST_F(cPersonStoreTest, WalkingAwayFromABrowsedShopClosesTheWindow)
{
    // The limit belongs to the near side: 500 keeps the window open and 501 closes it.
    PlaceOwner(m_kTamer, 500.0f);
    cPersonStore& kWindow = Browse(Model::MODE_BROWSE_PERSONAL, m_kTamer);
    Frame(kWindow);
    EXPECT_TRUE(Shown()) << "500 is near enough";
    m_kTamer.SetPos(501.0f, 0.0f, 0.0f);
    Frame(kWindow);
    EXPECT_FALSE(Shown());
    // Walking away closes the window without a word, unlike a shop that is gone, which prints a
    // message.
    EXPECT_TRUE(Printed().empty());
}

TEST_F(cPersonStoreTest, ABrowsedShopThatClosedOrLeftEndsTheWindow)
{
    PlaceOwner(m_kTamer, 10.0f);
    cPersonStore& kTamerShop = Browse(Model::MODE_BROWSE_PERSONAL, m_kTamer);
    // The owner is still there at a distance of 10, so the missing flag alone ends the visit.
    m_kTamer.kFlags.Set(0);
    Frame(kTamerShop);
    EXPECT_EQ(Printed(), std::vector<int>{cPersonStore::MSG_SHOP_GONE});
    EXPECT_FALSE(Shown());
    // Lets the manager finish with the closed window before the next shop opens one.
    ManagerPass();

    PlaceOwner(m_kKeeper, 10.0f);
    cPersonStore& kKeeperShop = Browse(Model::MODE_BROWSE_UNION, m_kKeeper);
    Frame(kKeeperShop);
    EXPECT_TRUE(Shown());
    // The keeper goes out of the world while the window holds it as owner. The frame check has to
    // notice this and end the visit with the same message as a closed shop.
    m_pWorld->Remove(m_kKeeper);
    Frame(kKeeperShop);
    EXPECT_EQ(Printed(), std::vector<int>{cPersonStore::MSG_SHOP_GONE});
    EXPECT_FALSE(Shown());
}

TEST_F(cPersonStoreTest, ABattleClosesABrowsedShop)
{
    PlaceOwner(m_kTamer, 10.0f);
    cPersonStore& kWindow = Browse(Model::MODE_BROWSE_PERSONAL, m_kTamer);
    // The battle state is looked up by the player's address. Owner, flag and distance are in
    // order, so the battle is the one reason to close.
    m_pWorld->kSeam.kInBattle[&m_pWorld->kPlayer] = true;
    Frame(kWindow);
    EXPECT_FALSE(Shown());
}

// ---------------------------------------------------------------- a customer at a shop

TEST_F(cPersonStoreTest, AClickOnAShopOwnerOpensTheShopAndAsksForItsGoods)
{
    PlaceOwner(m_kTamer, 10.0f);
    cPersonStore& kWindow = Browse(Model::MODE_BROWSE_PERSONAL, m_kTamer);
    EXPECT_EQ(m_pModel->GetMode(), Model::MODE_BROWSE_PERSONAL);
    EXPECT_EQ(kWindow.GetOwner(), &m_kTamer);
    EXPECT_EQ(m_pModel->GetOwnerUID(), kTamerUID);
    EXPECT_FALSE(kWindow.IsEnableWindow()) << "until the goods arrive";
    // The first value is 0 for a personal shop and 1 for a union shop, followed by the owner's
    // UID.
    m_kNet.ExpectNext(kAskShopPacket, PayloadBuilder().U32(0).U16(kTamerUID).Data());

    // A failed purchase asks again.
    kWindow.SetEnableWindow(true);
    // A result other than 0 is a failed purchase. The window asks for the goods again and is
    // disabled until they come.
    int32_t nFailed = 1;
    Fire(Model::EVENT_DONE, &nFailed);
    EXPECT_FALSE(kWindow.IsEnableWindow());
    m_kNet.ExpectNext(kAskShopPacket, PayloadBuilder().U32(0).U16(kTamerUID).Data());

    // The window is waiting after the second request, so it is enabled first, as an answer would
    // do, and then closed.
    kWindow.SetEnableWindow(true);
    g_pGameIF->CloseWindow(cPersonStore::kWindowType);
    ManagerPass();
    PlaceOwner(m_kKeeper, 10.0f);
    Browse(Model::MODE_BROWSE_UNION, m_kKeeper);
    m_kNet.ExpectNext(kAskShopPacket, PayloadBuilder().U32(1).U16(kKeeperUID).Data());
}

TEST_F(cPersonStoreTest, TheServersStopAndOwnShopAnswersMoveTheMode)
{
    cPersonStore& kWindow = Open(Model::MODE_PERSONAL_OPEN);
    // The same call serves both kinds of shop. The mode at that moment decides which set-up it
    // goes back to and which message is printed.
    kWindow.OnSellingStopped();
    EXPECT_EQ(m_pModel->GetMode(), Model::MODE_PERSONAL_SETUP);
    EXPECT_EQ(Printed(), std::vector<int>{cPersonStore::MSG_SELLING_STOPPED});
    EXPECT_TRUE(kWindow.GetTitleEdit()->HasFocus());
    // The player is the owner again, so the list belongs to a shop of their own and the title has
    // the focus for editing.
    EXPECT_EQ(kWindow.GetOwner(), &m_pWorld->kPlayer);

    m_pModel->SetMode(Model::MODE_UNION_OWN);
    Printed().clear();
    kWindow.OnSellingStopped();
    EXPECT_EQ(m_pModel->GetMode(), Model::MODE_UNION_SETUP);
    EXPECT_EQ(Printed(), std::vector<int>{cPersonStore::MSG_UNION_RETRIEVED});

    m_pModel->SetMode(Model::MODE_BROWSE_UNION);
    // Turns a browsed union shop into the player's own, where the main button, hidden while
    // browsing, is shown again.
    kWindow.OnOwnShopListed();
    EXPECT_EQ(m_pModel->GetMode(), Model::MODE_UNION_OWN);
    EXPECT_TRUE(kWindow.GetMainButton()->IsVisible()) << "the withdraw button";
}

// ---------------------------------------------------------------- end to end

// The windows port as the application fills it for the started sale; the window manager's window service
// enables the window again.
class StartedSalePort final : public net::IGameWindows
{
public:
    void SetTitleEditable(bool bEditable) override
    {
        // A title that may no longer be edited is the sign that the sale has begun, so false
        // starts the selling and true is ignored. The check on the window comes first, as it may
        // not be open.
        if (cPersonStore* pWindow = FindPersonStore(); pWindow != nullptr && !bEditable)
            pWindow->StartSelling();
    }
    void RefreshCaption() override { FindPersonStore()->RefreshCaption(); }
    void RefreshMainButton() override { FindPersonStore()->RefreshMainButton(); }
};

TEST_F(cPersonStoreTest, TheOpenedShopsAnswerReachesTheWindowThroughTheProtocol)
{
    StartedSalePort kPort;
    // Both services are replaced by locals of this test, so the ones in place before are kept for
    // the end.
    net::IGameWindows* pSaved = net::SetGameWindows(&kPort);
    WindowsGameInterface kWindows;
    IWindows* pSavedWindows = SetWindows(&kWindows);
    cPersonStore& kWindow = SetUpShop(L"Shop 1");
    kWindow.OnMainButton();
    PayloadBuilder kPayload;
    kPayload.Str(L"Shop 1").I32(1).Rec(sSHOP_ITEM::Make(Item(kGem, 1), 10));
    m_kNet.ExpectNext(kOpenPersonalPacket, kPayload.Data());

    // The answer comes under the same packet number as the request. Passing it through the network
    // client lets the real handler drive the window by way of the two services set above.
    m_kNet.Deliver(kOpenPersonalPacket, PayloadBuilder().I32(100));
    EXPECT_EQ(m_pModel->GetMode(), Model::MODE_PERSONAL_OPEN);
    EXPECT_EQ(std::wstring(m_pModel->GetTitle()), L"Shop 1");
    EXPECT_TRUE(kWindow.IsEnableWindow()) << "the answer ends the wait";
    EXPECT_TRUE(kWindow.GetMainButton()->IsEnable()) << "the stop button";
    EXPECT_FALSE(kWindow.GetTitleEdit()->HasFocus());
    EXPECT_FLOAT_EQ(kWindow.GetTitleEdit()->GetInputLabel()->GetInfo().fGreen, 211.0f / 255.0f)
        << "the title is shown read-only";
    // Must run before kWindows and kPort go out of scope, or the globals would point at destroyed
    // objects.
    SetWindows(pSavedWindows);
    net::SetGameWindows(pSaved);
}

} // namespace
} // namespace test
