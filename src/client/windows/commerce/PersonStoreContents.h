#pragma once
// The player shops' model (content 26): the mode of the one shop window (cPersonStore, 56), the shop's
// title, owner and kind, and the list of offered goods. The same model serves the owner setting up and
// running a personal shop (the tamer sells from the own bag; the price less a fee is credited at once)
// or a consignment shop (the goods leave the bag and a keeper sells them), and a customer browsing
// another shop.
//
// Modes: 0 own personal shop being set up, 1 own personal shop selling, 2 own consignment shop being set
// up, 3 own consignment shop seen at its keeper, 4 browsing a tamer's personal shop, 5 browsing a
// consignment shop.
//
// Game events (payloads live on the firing code's stack): 288 an entry (sPERSON_STORE_ADD_ITEM, the
// protocol's net::sSHOP_LISTED has the same bytes), 289 goods of an entry changed hands
// (net::sSHOP_SLOT), 290 a request finished (int32_t), 291 buy the selected entry (cItemData with the
// wanted count), 292 the shop kind (int32_t), 293 the owner name, 294 a new list begins with its title,
// 295 the title (each a std::wstring), and the queries 296 (std::wstring to fill with the title) and
// 297 (int32_t to fill with the mode).
// Notifications (no payload): 0 an entry was added, 1 an entry was added or grown, 2 a request
// finished, 3 the browsed shop must be asked again, 4 the owner name changed, 5 the title changed.
//
// Files: PersonStoreContents.cpp (fields, events, the entry record), PersonStoreContents_trade.cpp
// (adding, selling, buying, opening a shop). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/cItemData.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"
#include "client/windows/system/cMoneyIF.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cData_Inven;

class PersonStoreContents : public IUIContentSubject<PersonStoreContents>
{
public:
    static constexpr int kContentsID = CONTENTS_PERSON_STORE;
    static constexpr int kWindowType = WT_PERSON_STORE;
    static constexpr size_t kTitleSize = 128; // the title store: 127 characters and the terminator

    enum eMODE : int {
        MODE_PERSONAL_SETUP = 0,
        MODE_PERSONAL_OPEN = 1,
        MODE_UNION_SETUP = 2,
        MODE_UNION_OWN = 3,
        MODE_BROWSE_PERSONAL = 4,
        MODE_BROWSE_UNION = 5,
    };
    enum eEVENT : int {
        EVENT_ADD = 288,
        EVENT_SOLD = 289,
        EVENT_DONE = 290,
        EVENT_BUY = 291,
        EVENT_SHOP_KIND = 292,
        EVENT_OWNER_NAME = 293,
        EVENT_NEW_LIST = 294,
        EVENT_TITLE = 295,
        EVENT_GET_TITLE = 296,
        EVENT_GET_MODE = 297,
    };
    enum eNOTIFY : int {
        NOTIFY_ADDED = 0,
        NOTIFY_GROWN = 1,
        NOTIFY_ENABLE = 2,
        NOTIFY_ASK_AGAIN = 3,
        NOTIFY_OWNER_NAME = 4,
        NOTIFY_TITLE = 5,
    };
    enum eMESSAGE : int {
        MSG_NO_MONEY = 11003,
        MSG_NO_ROOM = 11015,
        MSG_UNION_OPENED = 30351,
        MSG_SOLD = 30355,
        MSG_BOUGHT = 30356,
        MSG_LIMIT = 30367,
        MSG_BUY_FAILED = 30369,
    };

    // One offered entry: the item (its count bits the offered count), its unit price and what the
    // window draws of it. The texts and the price widget are built when the entry is made.
    class sINFO
    {
    public:
        static constexpr int kNameWidth = 150;
        sINFO(const cItemData& kItem, uint64_t nUnitPrice);
        virtual ~sINFO();
        sINFO(const sINFO&) = delete;
        sINFO& operator=(const sINFO&) = delete;

        const cItemData& GetItem() const { return m_kItem; }
        uint32_t GetCount() const { return m_kItem.GetCount(); }
        uint64_t GetUnitPrice() const { return m_nUnitPrice; }
        // The offered count (its text follows).
        void SetCount(uint32_t nCount);
        // Icon, name, count, "개당" and price at the entry's origin (screen pixels).
        void Render(int x, int y);
        void ResetDevice();
        const cStringList& GetNameLines() const { return m_kName; }
        const cMoneyIF& GetPriceWidget() const { return m_kPrice; }

    private:
        cItemData m_kItem;
        uint64_t m_nUnitPrice;
        cStringList m_kName;
        cText m_kCount;
        cText m_kUnit;
        cMoneyIF m_kPrice;
    };
    using EntryList = std::vector<std::unique_ptr<sINFO>>;

    PersonStoreContents();
    ~PersonStoreContents() override;

    // --- IUIContentBase: the model keeps its state across the in-game flow ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // --- fields ---
    int GetMode() const { return m_nMode; }
    void SetMode(int nMode) { m_nMode = nMode; }
    int GetShopKind() const { return m_nShopKind; }
    int GetEntryCount() const { return static_cast<int>(m_kEntries.size()); }
    const EntryList& GetEntries() const { return m_kEntries; }
    sINFO* GetEntry(int nIndex) const; // null outside the list
    std::wstring GetOwnerName() const { return m_kOwnerName; }
    const wchar_t* GetTitle() const { return m_szTitle; }
    // Copies the text into the title (cut to 127 characters).
    void SetTitle(const wchar_t* szTitle);
    int GetSelectedEntry() const { return m_nSelectedEntry; }
    void SetSelectedEntry(int nIndex) { m_nSelectedEntry = nIndex; }
    uint16_t GetOwnerUID() const { return m_nOwnerUID; }
    void SetOwnerUID(uint16_t nUID) { m_nOwnerUID = nUID; }
    void ClearEntries();
    // Deletes one entry (later ones move up); false outside the list.
    bool RemoveEntry(int nIndex);

    // --- rules read from the base settings ---
    // The most entries the shop kind's record allows; a kind without a record sets no limit.
    int GetEntryLimit() const;
    // The sum of the counts of the entries holding the item id with the rate byte.
    uint32_t GetListedCount(uint32_t nItemID, uint8_t nRate) const;
    // The personal-shop fee of an amount: the ceiling of amount × the first fee rate, in single
    // precision as the server computes it.
    static int64_t PersonalFee(int64_t nAmount);

    // --- requests (PersonStoreContents_trade.cpp); false when nothing was sent ---
    // 1511 with one 80-byte record per entry; the bag stays as it is.
    bool OpenPersonalShop(const wchar_t* szTitle);
    // Takes the listed goods from the bag, sends 1516 and prints 30351.
    bool OpenConsignmentShop(const wchar_t* szTitle);

private:
    // --- events (PersonStoreContents.cpp) ---
    void OnDone(void* pPayload);
    void OnShopKind(void* pPayload);
    void OnOwnerName(void* pPayload);
    void OnNewList(void* pPayload);
    void OnTitle(void* pPayload);
    void OnGetTitle(void* pPayload);
    void OnGetMode(void* pPayload);
    // --- events (PersonStoreContents_trade.cpp) ---
    void OnAdd(void* pPayload);
    void OnSold(void* pPayload);
    void OnBuy(void* pPayload);

    void NotifyEmpty(int nNotifyID);
    sINFO* FindStackable(const cItemData& kItem, uint64_t nUnitPrice) const;
    // The sold units leave the own bag: matching unexpired slots in index order.
    static void TakeSoldUnits(cData_Inven& kInven, const cItemData& kItem, uint32_t nCount);
    // The listed goods of one entry leave the bag before a consignment shop opens.
    static void TakeConsignedUnits(cData_Inven& kInven, const cItemData& kItem, uint32_t nCount);
    static const wchar_t* ItemName(uint32_t nItemID);

    int m_nShopKind = 0;
    int m_nSelectedEntry = 0;
    uint16_t m_nOwnerUID = 0;
    std::wstring m_kOwnerName;
    wchar_t m_szTitle[kTitleSize] = {};
    int m_nMode = MODE_PERSONAL_SETUP;
    EntryList m_kEntries;
};
