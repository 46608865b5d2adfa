// The cash shop model's life, its game events, opening and closing the shop and the storage, the periodic
// balance and storage requests and the balance answer.
#include "client/windows/commerce/NewCashshopContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/AdaptBattleSystem.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/social/AdaptFriendShoutOut.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMoveControl.h"
#include "client/world/characters/CPelkoUser.h"

// Null entries in the option list are skipped. The table's id is cast to unsigned so that both
// sides compare as the same type.
bool sCashPackage::HasOption(uint32_t nProductID) const
{
    for (const sCashProduct* pOption : kOptions) {
        if (pOption != nullptr && static_cast<uint32_t>(pOption->nShopItemId) == nProductID)
            return true;
    }
    return false;
}

NewCashshopContents::NewCashshopContents() = default;

NewCashshopContents::~NewCashshopContents()
{
    // The event manager holds handlers bound to this object, so they must be gone before it is
    // destroyed, even if OnGameLeave never ran.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// ---------------------------------------------------------------- content operations

bool NewCashshopContents::ConnectContents(ContentsSystem* pRegistry)
{
    m_pFriendAdapter = std::make_unique<AdaptFriendShoutOut>();
    m_pTutorialAdapter = std::make_unique<AdaptTutorialQuest>();
    m_pBattleAdapter = std::make_unique<AdaptBattleSystem>();
    if (pRegistry == nullptr)
        return false;
    // Every binding is tried, so one content missing does not leave the others unbound.
    const bool bFriend = m_pFriendAdapter->SetContents(pRegistry->GetContents(CONTENTS_FRIEND_LIST));
    const bool bTutorial = m_pTutorialAdapter->SetContents(pRegistry->GetContents(CONTENTS_TUTORIAL));
    const bool bBattle = m_pBattleAdapter->SetContents(pRegistry->GetContents(CONTENTS_BATTLE_SYSTEM));
    return bFriend && bTutorial && bBattle;
}

void NewCashshopContents::OnGameEnter()
{
    SubscribeEvents();
    BuildCatalogue();
    m_Cart.clear();
    // Empty slots are real entries with product 0, not missing keys. The cart viewer makes its
    // cells from these entries, so a slot left out here would have no cell to show a later
    // addition.
    for (int i = 0; i < kCartSlots; ++i)
        m_Cart[i] = 0;
    m_dwOpenDelay = kOpenDelay;
    // A next tick of 0 lets the first opening through at once; each opening then moves it forward.
    m_dwNextOpenTick = 0;
}

void NewCashshopContents::OnGameLeave()
{
    m_HiddenProducts.clear();
    m_Cart.clear();
    m_CurrentEquip.clear();
    m_PreviewEquip.clear();
    m_strSearch.clear();
    m_Catalogue.clear();
    // Going back to REQUEST_NONE matters when an answer was still awaited: a state left at
    // REQUEST_SENT would block every balance request of the next visit.
    m_Balance.nState = REQUEST_NONE;
    m_Balance.nReal = 0;
    m_Balance.nBonus = 0;
    ClearStorage();
    m_Storage.nState = REQUEST_NONE;
    m_History.nState = REQUEST_NONE;
    m_History.kIds.clear();
    m_PurchaseList.clear();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void NewCashshopContents::SubscribeEvents()
{
    if (g_pGameEventMng == nullptr)
        return;
    // Every handler is registered with this object as owner, so the single RemoveOwnerEvents call
    // in OnGameLeave or the destructor covers them all. An event added here needs no removal of
    // its own.
    GameEventMng& kEvents = *g_pGameEventMng;
    kEvents.AddEvent(EVENT_TOGGLE, this, &NewCashshopContents::OnToggle);
    kEvents.AddEvent(EVENT_STORAGE_TOGGLE, this, &NewCashshopContents::OnStorageToggle);
    kEvents.AddEvent(EVENT_OPEN, this, &NewCashshopContents::OnOpen);
    kEvents.AddEvent(EVENT_CLOSE, this, &NewCashshopContents::OnClose);
    kEvents.AddEvent(EVENT_STORAGE_LIST, this, &NewCashshopContents::OnStorageList);
    kEvents.AddEvent(EVENT_TAKE_OUT, this, &NewCashshopContents::OnTakeOut);
    kEvents.AddEvent(EVENT_TAKE_OUT_RESULT, this, &NewCashshopContents::OnTakeOutResult);
    kEvents.AddEvent(EVENT_GIFT, this, &NewCashshopContents::OnGift);
    kEvents.AddEvent(EVENT_GIFT_RESULT, this, &NewCashshopContents::OnGiftResult);
    kEvents.AddEvent(EVENT_PURCHASE_CANCEL, this, &NewCashshopContents::OnPurchaseCancel);
    kEvents.AddEvent(EVENT_PURCHASE_APPROVED, this, &NewCashshopContents::OnPurchaseApproved);
    kEvents.AddEvent(EVENT_PURCHASE_ERROR, this, &NewCashshopContents::OnPurchaseError);
    kEvents.AddEvent(EVENT_PURCHASE, this, &NewCashshopContents::OnPurchase);
    kEvents.AddEvent(EVENT_PURCHASE_RESULT, this, &NewCashshopContents::OnPurchaseResult);
    kEvents.AddEvent(EVENT_BALANCE, this, &NewCashshopContents::OnBalance);
    kEvents.AddEvent(EVENT_HISTORY, this, &NewCashshopContents::OnHistory);
}

// ---------------------------------------------------------------- notifications

void NewCashshopContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kEmpty;
    Notify(nNotifyID, kEmpty, &IUIContentObserver<NewCashshopContents>::Notify);
}

void NewCashshopContents::NotifyValues(int nNotifyID, std::initializer_list<int32_t> kValues)
{
    ContentsStream kStream;
    // The values go into the stream in the order given, and observers must read them in that
    // order. For NOTIFY_CART_ADD the cart viewer reads the slot, then the product id.
    for (const int32_t nValue : kValues)
        kStream.WriteInt(nValue);
    Notify(nNotifyID, kStream, &IUIContentObserver<NewCashshopContents>::Notify);
}

// ---------------------------------------------------------------- opening and closing

bool NewCashshopContents::CanOpen() const
{
    // Without the adapters or the character manager the conditions below cannot be checked, so the
    // answer is no.
    if (m_pTutorialAdapter == nullptr || m_pBattleAdapter == nullptr || g_pCharMng == nullptr)
        return false;
    const CPelkoUser* pPartner = AsPelkoUser(g_pCharMng->GetMyPelko(0));
    // A missing or dead partner refuses the opening without a message, as battle mode does at the
    // end. Only the tutorial and the channel check tell the player why.
    if (pPartner == nullptr || pPartner->IsDead())
        return false;
    if (m_pTutorialAdapter->IsTutorialRunning()) {
        PrintMessageByCode(MSG_TUTORIAL);
        return false;
    }
    if (g_pServiceConfig != nullptr && g_pServiceConfig->IsNonDefaultChannel()) {
        CloseMessageBoxByCode(MSG_EXTERNAL_CHANNEL, false);
        PrintMessageByCode(MSG_EXTERNAL_CHANNEL);
        return false;
    }
    return !m_pBattleAdapter->IsBattleMode();
}

void NewCashshopContents::OpenShop()
{
    // A refused opening also closes a shop that is already showing, subject to the delay CloseShop
    // checks for itself.
    if (!CanOpen()) {
        CloseShop();
        return;
    }
    // CanOpen has looked at the partner but not at the tamer, and both must exist from here on.
    if (g_pCharMng == nullptr || g_pCharMng->GetMyTamer() == nullptr || g_pCharMng->GetMyPelko(0) == nullptr)
        return;
    // This comes before the delay test, so an attempt that is too early still stops the
    // characters.
    StopPlayerCharacters();
    const uint32_t dwNow = GetClientTick();
    if (dwNow < m_dwNextOpenTick)
        return;
    // An opening at tick 50000 sets this to 52000. Opening or closing at 51999 then does nothing,
    // while 52000 is accepted.
    m_dwNextOpenTick = dwNow + m_dwOpenDelay;
    if (g_pGameIF == nullptr)
        return;
    if (g_pMoveControl != nullptr)
        g_pMoveControl->ResetKeys();
    // The equipment is captured and the balance asked for before the window opens, because the
    // window's viewers read their data from this model.
    CaptureEquipment();
    RequestBalance();
    // Unlike the balance, the history has no refresh timer. It is asked for only from
    // REQUEST_NONE, so opening the shop again neither repeats a pending request nor fetches an
    // answered list anew; OnGameLeave sets the state back.
    if (m_History.nState == REQUEST_NONE && net::g_pGame != nullptr) {
        net::g_pGame->SendCashshop_3412();
        m_History.nState = REQUEST_SENT;
    }
    g_pGameIF->OpenWindow(WT_CASHSHOP, 0, 0, true);
}

void NewCashshopContents::CloseShop()
{
    // Uses the same tick as OpenShop, so for the length of the delay a toggle can neither close
    // the window nor open it again. The early return also keeps the equipment sets and the search.
    if (GetClientTick() < m_dwNextOpenTick)
        return;
    m_CurrentEquip.clear();
    m_PreviewEquip.clear();
    ClearSearch();
    cGameInterface::CloseWindowSafe(WT_CASHSHOP);
}

void NewCashshopContents::OpenStorage()
{
    // The request may send nothing, because one is pending or the next is not due. The window
    // opens all the same and shows the list the model holds. Neither CanOpen nor the shop's
    // opening delay applies to the storage.
    RequestStorage();
    cGameInterface::OpenWindowSafe(WT_CASHSHOP_STORAGE, 0, 0, true);
}

void NewCashshopContents::ToggleStorage()
{
    if (cGameInterface::IsShowWindowSafe(WT_CASHSHOP_STORAGE)) {
        cGameInterface::CloseWindowSafe(WT_CASHSHOP_STORAGE);
        return;
    }
    OpenStorage();
}

void NewCashshopContents::OnToggle(void*)
{
    // The window itself is asked whether it is showing, so no separate flag can drift from it when
    // the window is closed some other way.
    if (cGameInterface::IsShowWindowSafe(WT_CASHSHOP))
        CloseShop();
    else
        OpenShop();
}

void NewCashshopContents::OnStorageToggle(void*) { ToggleStorage(); }
void NewCashshopContents::OnOpen(void*) { OpenShop(); }
void NewCashshopContents::OnClose(void*) { CloseShop(); }

// ---------------------------------------------------------------- periodic requests and the balance

void NewCashshopContents::RequestStorage()
{
    // The next tick starts at 0, so the first request of a session is not held back by the
    // interval.
    if (net::g_pGame == nullptr || m_Storage.nState == REQUEST_SENT || GetClientTick() < m_Storage.dwNextTick)
        return;
    net::g_pGame->SendCashStorageOpen_3930();
    m_Storage.nState = REQUEST_SENT;
}

void NewCashshopContents::RequestBalance()
{
    if (net::g_pGame == nullptr || m_Balance.nState == REQUEST_SENT || GetClientTick() < m_Balance.dwNextTick)
        return;
    net::g_pGame->SendCashshop_3404();
    // Set only after sending. From here on further calls return early until SetBalance records an
    // answer or OnGameLeave resets the state.
    m_Balance.nState = REQUEST_SENT;
}

void NewCashshopContents::SetBalance(int nReal, int nBonus)
{
    m_Balance.nReal = nReal;
    m_Balance.nBonus = nBonus;
    m_Balance.nState = REQUEST_ANSWERED;
    m_Balance.nInterval = static_cast<int>(kRefreshInterval);
    // The interval runs from the answer, not from the request. An answer at tick 30000 allows the
    // next request from tick 41000 on.
    m_Balance.dwNextTick = GetClientTick() + kRefreshInterval;
    // The notification carries no values, so observers have to read them through GetBalance. It
    // must therefore come after all the fields are set.
    NotifyEmpty(NOTIFY_BALANCE);
}

void NewCashshopContents::OnBalance(void* pPayload)
{
    const auto* pValues = static_cast<const uint32_t*>(pPayload);
    if (pValues == nullptr)
        return;
    // Result, bonus cash, real cash: the balance answer names the bonus first.
    const int32_t nResult = static_cast<int32_t>(pValues[0]);
    if (nResult == 0) {
        // The payload order is the reverse of SetBalance's parameters. The values 0, 50, 200 mean
        // success with 200 real and 50 bonus cash, a total of 250.
        SetBalance(static_cast<int>(pValues[2]), static_cast<int>(pValues[1]));
        return;
    }
    // The state stays "requested": no further balance request until a success resets it.
    PrintMessageByCode(MSG_PURCHASE_ERROR);
    if (nResult != kBalanceKeepsShop)
        CloseShop();
}
