#pragma once
// The cash shop model (content 42): the shop catalogue built from the cash shop table at every in-game
// entry, the 12-slot cart, the products of the purchase or gift being confirmed, the cash storage, the
// purchase history, the cash balance, and the worn and preview equipment sets of the avatar preview. It
// opens the shop window (175) and the cash storage window (176), sends the cash shop requests (3403,
// 3404, 3412, 3413, 3930, 3931; none without a game connection), turns the server's answers into
// messages and notifications, and answers the viewers' reads and commands.
//
// Game events (subscribed at in-game entry, removed at in-game leave): 39 toggles the shop, 40 the
// storage, 395 opens, 396 closes, 397 (std::vector<cItemData>) is the storage list, 398 (int32 storage
// index) a take-out, 399 (net::sCASH_SHOP_VALUES) its result, 400 (sTEXT_VALUE: name, product id) a
// gift, 401 (sCASHSHOP_ANSWER) its result, 402 a cancelled purchase, 403 (sPURCHASE_APPROVAL) an approved
// purchase, 404 (sCASHSHOP_RESULT) a purchase error, 405 (int32 product id) a purchase, 406
// (sCASHSHOP_LISTS) its result, 407 (uint32[3]: result, bonus, real) the balance, 408 (sCASHSHOP_LIST)
// the history. Notifications (eNOTIFY) carry 32-bit integers.
//
// Timing: ticks are the client clock (GetClientTick); sale periods and item times are game-server
// seconds (net::GetGameServerTime). The shop can be neither reopened nor closed within 2000 ms of an
// opening; the balance and the storage list are asked for at most every 11000 ms, and not again while
// an answer is awaited.
//
// Files: NewCashshopContents.cpp (life, events, opening and closing, the periodic requests, the
// balance), _catalogue.cpp (the catalogue and its reads, search, showing a product, the history),
// _purchase.cpp (purchase, gift, cart), _storage.cpp (cash storage), _preview.cpp (equipment capture
// and the avatar preview), _web.cpp (charge page and external pages). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsCashShopMng.h"
#include "client/table/cItemData.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AdaptBattleSystem;
class AdaptFriendShoutOut;
class AdaptTutorialQuest;

// One purchasable option: a record of the cash shop table (read only here; CashShopRecords.h reads its
// values by meaning).
using sCashProduct = CsCashShopMng::sITEM;

// One displayed product with its options.
struct sCashPackage
{
    uint32_t nPackageID = 0; // home page (main category 1): the group's id, a product id until refreshed
    std::wstring strName;
    std::wstring strDescription;
    uint8_t nSearchMatch = 1; // 1: the name holds the current search text
    uint32_t nSaleStart = 0;  // server seconds
    uint32_t nSaleEnd = 0;
    uint32_t nIconNumber = 0; // page = number / 100, cell = number % 100
    uint32_t nSalePrice = 0;  // of the selected option
    uint32_t nListPrice = 0;
    uint32_t nDiscountCell = 0; // ribbon cell of the discount
    uint32_t nMarkCell = 0;     // ribbon cell of the mark
    uint32_t nSelectedProduct = 0;
    std::vector<const sCashProduct*> kOptions; // table order; the table owns them

    bool HasOption(uint32_t nProductID) const;
};

struct sCashSubCategory
{
    std::wstring strName;
    std::list<sCashPackage> kPackages;
};

struct sCashMainCategory
{
    std::wstring strName;
    std::map<int, sCashSubCategory> kSubCategories;
};

struct sCashEquipPart
{
    int nItemID = 0; // 17 bits
    int nSlot = 0;   // 0-12
    int nTime = 0;   // the worn record's remaining-time word
};

class NewCashshopContents : public IUIContentSubject<NewCashshopContents>
{
public:
    static constexpr int kContentsID = CONTENTS_NEW_CASHSHOP;
    static constexpr int kCartSlots = 12;
    static constexpr size_t kStorageSlots = 49; // the largest list the protocol delivers
    static constexpr int kEquipSlots = 13;      // 0-11 the equipment, 12 the device
    static constexpr int kHomeCategory = 1;
    static constexpr int kHistorySubCategory = 1;
    static constexpr int kPackagesPerPage = 9;
    static constexpr uint32_t kRefreshInterval = 11000; // ms between two balance or storage requests
    static constexpr uint32_t kOpenDelay = 2000;        // ms after an opening before the next toggle
    static constexpr int kPreviewTakeOffSeconds = 300;
    static constexpr int kBrowserWidth = 700;
    static constexpr int kBrowserHeight = 800;
    static constexpr size_t kChargeAddressLimit = 255; // characters of a filled charge address

    enum eEVENT : int {
        EVENT_TOGGLE = 39,
        EVENT_STORAGE_TOGGLE = 40,
        EVENT_OPEN = 395,
        EVENT_CLOSE = 396,
        EVENT_STORAGE_LIST = 397,
        EVENT_TAKE_OUT = 398,
        EVENT_TAKE_OUT_RESULT = 399,
        EVENT_GIFT = 400,
        EVENT_GIFT_RESULT = 401,
        EVENT_PURCHASE_CANCEL = 402,
        EVENT_PURCHASE_APPROVED = 403,
        EVENT_PURCHASE_ERROR = 404,
        EVENT_PURCHASE = 405,
        EVENT_PURCHASE_RESULT = 406,
        EVENT_BALANCE = 407,
        EVENT_HISTORY = 408,
    };
    enum eNOTIFY : int {
        NOTIFY_SHOW_PACKAGE = 5,       // main id, sub id, page, package id
        NOTIFY_SALE_ENDED = 6,
        NOTIFY_SEARCH = 7,
        NOTIFY_STORAGE_LIST = 8,
        NOTIFY_CART_ADD = 9,           // slot, product id
        NOTIFY_CART_REMOVE = 10,       // slot
        NOTIFY_BALANCE = 11,
        NOTIFY_PREVIEW_PART = 12,      // slot, item id (0: nothing)
        NOTIFY_PURCHASE_READY = 13,    // origin
        NOTIFY_PURCHASE_CLEARED = 14,
        NOTIFY_STORAGE_SLOT_CLEARED = 15, // storage index
        NOTIFY_OPTION_CHANGED = 16,
        NOTIFY_HISTORY = 17,
    };
    // The purchase dialog's modes, given with notification 13.
    enum eORIGIN : int { ORIGIN_GIFT = 1, ORIGIN_CART = 2, ORIGIN_BUY_ONE = 3, ORIGIN_BUY_CART = 4, ORIGIN_REST = 5 };
    enum eMESSAGE : int {
        MSG_WAITING = 14010,
        MSG_NO_ROOM = 11015,
        MSG_TAKE_OUT = 20031,
        MSG_TAKE_OUT_TIMED = 20032,
        MSG_EXTERNAL_CHANNEL = 20089,
        MSG_SALE_ENDED = 20093,
        MSG_TAKE_OUT_REFUSED = 20150,
        MSG_NO_CASH = 30310,
        MSG_PURCHASE_ERROR = 30311,
        MSG_CONFIRM_PURCHASE = 30312,
        MSG_PURCHASED = 30313,
        MSG_CONFIRM_GIFT = 30314,
        MSG_PURCHASED_TYPE3 = 30318,
        MSG_TAKE_OUT_LIMIT = 30322,
        MSG_TUTORIAL = 30412,
        MSG_NO_RECIPIENT = 31014,
        MSG_PARTIAL_PURCHASE = 31017,
        MSG_GIFT_SENT = 31019,
    };
    enum eREQUEST : int { REQUEST_NONE = 0, REQUEST_SENT = 1, REQUEST_ANSWERED = 2 };
    static constexpr int kSoundNoRoom = 15;
    static constexpr int kBalanceKeepsShop = 3; // a failed balance answer that leaves the shop open
    static constexpr int kNoCashCode = -2;      // event 404: not enough cash

    // Event 403's payload.
    struct sPURCHASE_APPROVAL
    {
        uint8_t nApproved = 0;
        uint32_t nValue = 0; // not read
        uint32_t nExtra1 = 0;
        uint32_t nExtra2 = 0;
    };
    struct sHistory
    {
        int nState = REQUEST_NONE;
        std::list<int> kIds;
    };
    struct sStorage
    {
        uint32_t dwNextTick = 0;
        int nInterval = 0;
        int nState = REQUEST_NONE;
        std::vector<std::unique_ptr<cItemData>> kSlots; // owned records, at most kStorageSlots
    };
    struct sBalance
    {
        uint32_t dwNextTick = 0;
        int nInterval = 0;
        int nState = REQUEST_NONE;
        int nReal = 0;
        int nBonus = 0;
        int GetTotal() const { return nReal + nBonus; }
    };

    NewCashshopContents();
    ~NewCashshopContents() override;

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // Creates the three adapters and binds them to contents 23, 36 and 30; false when a binding failed
    // (the adapters stay, unbound).
    bool ConnectContents(ContentsSystem* pRegistry) override;
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    // Subscribes the sixteen game events, builds the catalogue, empties the cart into 12 empty slots and
    // resets the opening gate.
    void OnGameEnter() override;
    // Forgets everything of the visit (no notifications) and removes the event subscriptions.
    void OnGameLeave() override;

    // --- opening and closing (NewCashshopContents.cpp) ---
    // The checks before an opening, with their messages (30412 tutorial, 20089 external channel).
    bool CanOpen() const;
    void OpenShop();
    // Nothing within the opening delay; else the preview sets and the search are cleared and window 175
    // closes.
    void CloseShop();
    void OpenStorage();
    void ToggleStorage();
    // The periodic requests: sent when not awaited and due (state 1 until the answer).
    void RequestStorage();
    void RequestBalance();

    // --- catalogue reads (NewCashshopContents_catalogue.cpp) ---
    // The banner list of this edition's shop; null without the table or a list.
    const std::vector<CsCashShopMng::sWEB_LINK>* GetBannerList() const;
    void FillMainCategories(std::map<int, std::wstring>& kOut) const;
    void FillSubCategories(int nMainID, std::map<int, std::wstring>& kOut) const;
    sCashSubCategory* GetSubCategory(int nMainID, int nSubID);
    std::list<sCashPackage>* GetPackageList(int nMainID, int nSubID);
    static int CountSearchMatches(const sCashSubCategory* pSub);
    // Looks only in the product's own category (main = id / 10000000, sub = (id / 10000) % 100).
    const sCashProduct* FindProduct(int nProductID) const;
    // The first package of the product's sub category that offers it.
    sCashPackage* FindPackage(int nProductID);
    const sCashPackage* FindPackage(int nProductID) const;
    sCashPackage* FindPackageById(int nMainID, int nSubID, int nPackageID);
    std::wstring GetPackageName(int nProductID) const;
    // Name and contents of the product, also of a hidden one; outputs untouched when unknown.
    void GetProductContents(int nProductID, std::wstring& strName,
                            std::vector<std::pair<uint32_t, int32_t>>& kContents) const;
    // The server time lies in the package's sale period; false without a game connection.
    static bool IsOnSale(const sCashPackage& kPackage);
    // The ids of the sub category's packages on sale, shuffled with the shell's random source.
    void GetShuffledBest(int nMainID, int nSubID, std::list<int>& kOut) const;
    void ShowProduct(int nProductID);
    void SetSearchText(const std::wstring& strText);
    void ClearSearch();
    const std::wstring& GetSearchText() const { return m_strSearch; }

    // --- purchase, gift and cart (NewCashshopContents_purchase.cpp) ---
    void AddToPurchase(int nOrigin, int nProductID);
    void PurchaseCart();
    void CancelPurchase();
    void SelectPurchaseOption(int nOptionIndex);
    int GetPurchaseTotal() const;
    void ConfirmPurchaseSingle();
    void ConfirmPurchaseMulti();
    void ConfirmGift(const std::wstring& strRecipient);
    void MovePurchaseToCart();
    bool RemoveFromCart(int nProductID);
    void RemoveCartSlot(int nSlot, int nProductID);
    void FillFriendNames(std::list<std::wstring>& kNames) const;

    // --- cash storage (NewCashshopContents_storage.cpp) ---
    cItemData* GetStorageSlot(int nIndex) const;
    int GetStorageCount() const { return static_cast<int>(m_Storage.kSlots.size()); }
    // The take-out question (20031/20032, the box keeping the index) when the inventory can take it.
    void ConfirmTakeOut(int nStorageIndex, uint32_t nItemID);

    // --- avatar preview (NewCashshopContents_preview.cpp) ---
    void PreviewProduct(int nPackageID, int nProductID);
    void TakeOffPreviewPart(int nSlot);
    void TakeOffAllPreview();
    void ResetPreview();

    // --- web pages (NewCashshopContents_web.cpp) ---
    void OpenChargePage();
    // Opens a web address through the shell's launch routine (absolute http and https addresses only).
    static void OpenExternalBrowser(const std::string& strUrl);

    // --- what the viewers read ---
    const sBalance& GetBalance() const { return m_Balance; }
    const sStorage& GetStorage() const { return m_Storage; }
    const sHistory& GetHistory() const { return m_History; }
    const std::map<int, int>& GetCart() const { return m_Cart; }
    const std::list<int>& GetPurchaseList() const { return m_PurchaseList; }
    bool IsPurchaseListEmpty() const { return m_PurchaseList.empty(); }
    int GetHistoryCategory() const { return m_nHistoryCategory; }
    const std::map<int, sCashMainCategory>& GetCatalogue() const { return m_Catalogue; }
    const std::map<int, const sCashProduct*>& GetHiddenProducts() const { return m_HiddenProducts; }
    const std::map<int, sCashEquipPart>& GetCurrentEquip() const { return m_CurrentEquip; }
    const std::map<int, sCashEquipPart>& GetPreviewEquip() const { return m_PreviewEquip; }
    uint32_t GetNextOpenTick() const { return m_dwNextOpenTick; }

private:
    // --- events ---
    void SubscribeEvents();
    void OnToggle(void* pPayload);
    void OnStorageToggle(void* pPayload);
    void OnOpen(void* pPayload);
    void OnClose(void* pPayload);
    void OnStorageList(void* pPayload);
    void OnTakeOut(void* pPayload);
    void OnTakeOutResult(void* pPayload);
    void OnGift(void* pPayload);
    void OnGiftResult(void* pPayload);
    void OnPurchaseCancel(void* pPayload);
    void OnPurchaseApproved(void* pPayload);
    void OnPurchaseError(void* pPayload);
    void OnPurchase(void* pPayload);
    void OnPurchaseResult(void* pPayload);
    void OnBalance(void* pPayload);
    void OnHistory(void* pPayload);

    // --- catalogue ---
    void BuildCatalogue();
    void AddTableCategory(int nMainID, const CsCashShopMng::sCATEGORY& kTable);
    void RefreshCatalogue();
    void AddHistoryCategory();
    sCashPackage* FindPackageIn(int nMainID, int nSubID, int nProductID);
    // Appends a copy of the product's package with that option selected to the history list.
    void AddHistoryPackage(int nProductID);
    // Adds one bought product to the history (skipped while requested or for id 0); true when added.
    bool AddToHistory(int nProductID);

    // --- purchase ---
    // Every product of the list lies in its sale period (false without a game connection).
    bool IsPurchaseListOnSale() const;
    // Message 20093, notification 6 and the cart purge.
    void ReportSaleEnded();
    void PurgeCart();
    void ClearPurchaseList(); // emptied, notification 14
    // The sale check (20093, 6, cart purge) and the cash check (30310) of the list; a failure empties it
    // (14). nTotal: the list's total.
    bool CheckPurchaseList(int& nTotal);
    void SendPurchase(uint32_t nTotal, uint32_t nExtra1, uint32_t nExtra2);
    void SetBalance(int nReal, int nBonus);
    void StoreInNewestBox(int nCode, int nValue, const std::wstring* pText) const;

    // --- storage and preview ---
    void ClearStorage();
    void CaptureEquipment();
    void StopPlayerCharacters() const;

    // --- notifications ---
    void NotifyEmpty(int nNotifyID);
    void NotifyValues(int nNotifyID, std::initializer_list<int32_t> kValues);

    std::map<int, sCashMainCategory> m_Catalogue;
    int m_nHistoryCategory = -1;
    std::wstring m_strSearch;
    std::map<int, sCashEquipPart> m_CurrentEquip;
    std::map<int, sCashEquipPart> m_PreviewEquip;
    std::map<int, int> m_Cart;
    std::list<int> m_PurchaseList;
    sHistory m_History;
    sStorage m_Storage;
    sBalance m_Balance;
    uint32_t m_dwNextOpenTick = 0;
    uint32_t m_dwOpenDelay = kOpenDelay;
    std::map<int, const sCashProduct*> m_HiddenProducts;
    std::unique_ptr<AdaptFriendShoutOut> m_pFriendAdapter;
    std::unique_ptr<AdaptTutorialQuest> m_pTutorialAdapter;
    std::unique_ptr<AdaptBattleSystem> m_pBattleAdapter;
};
