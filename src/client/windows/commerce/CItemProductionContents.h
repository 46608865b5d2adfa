#pragma once
// The item crafting model (content 10): the player picks a recipe from the production table of the NPC
// they talk to, chooses how many to make and confirms; the server answers with the crafted items, the
// materials spent and the new money. The model opens and closes the crafting window (149), checks money,
// materials and inventory room before it sends the request (3915) and applies the answer to the player's
// inventory.
//
// Game events: 26 opens at an NPC (payload the CNpc), 27 closes, 28 (the OK of box 11073) sends the
// pending request, 29 applies the result (net::sSTORE_INFO); while open, 30 (an inventory item changed,
// payload its uint32_t id) and 31 (the money changed) are passed on to the window. One instance, made by
// the contents registry; main thread only.
//
// Amounts are 64-bit throughout: a recipe's unit cost is a signed 32-bit table value and a count goes up
// to 999, so a cost or a needed material count can pass 2^31.

#include "client/network/ItemPayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/table/CsItemMng.h"
#include "client/world/playerdata/cData_Inven.h"

#include <cstdint>
#include <vector>

class CNpc;

class CItemProductionContents : public IUIContentSubject<CItemProductionContents>
{
public:
    static constexpr int kContentsID = CONTENTS_ITEM_PRODUCTION;
    static constexpr int kWindowType = WT_ITEM_PRODUCTION;
    static constexpr float kNpcRange = 500.0f;
    static constexpr int kMaxCount = 999;

    using ProductionTable = CsItemMng::sMAKE_NPC;
    using Recipe = CsItemMng::sMAKE_ITEM;
    using Material = CsItemMng::sMAKE_MATERIAL;
    using RecipeList = std::vector<CsItemMng::sMAKE_ITEM>;

    enum eEVENT : int {
        EVENT_OPEN = 26,
        EVENT_CLOSE = 27,
        EVENT_SEND = 28,
        EVENT_RESULT = net::GE_STORE_INFO,
        EVENT_ITEM_CHANGED = cData_Inven::kEventItemChanged,
        EVENT_MONEY_CHANGED = cData_Inven::kEventMoneyChanged,
    };
    enum eNOTIFY : int {
        NOTIFY_OPEN = 0,       // none: build the recipe tree
        NOTIFY_CLOSE = 1,      // none
        NOTIFY_ITEM_COUNT = 2, // int item id, int the player's count of it
        NOTIFY_MONEY = 3,      // none
    };
    enum eMESSAGE : int {
        MSG_NO_ROOM = 11015,
        MSG_SHORT_MATERIAL = 11046, // the material's name
        MSG_NO_MONEY = 11071,
        MSG_RESULT = 11072,         // name, received count, second count, requested minus second
        MSG_CONFIRM = 11073,        // name, count; OK fires 28
    };

    CItemProductionContents();           // subscribes to 26-29
    ~CItemProductionContents() override; // drops every subscription and box 11073

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    // Entering and leaving the in-game flow (leaving also at shutdown) forget the visit.
    void OnGameEnter() override { Forget(); }
    void OnGameLeave() override { Forget(); }

    // --- what the window asks ---
    // The item table's record; null without a table or for an unknown id.
    const CsItemMng::sINFO* GetItemRecord(uint32_t nItemID) const;
    // The player's units of the item over the open inventory slots; 0 without player data.
    uint32_t GetItemCount(uint32_t nItemID) const;
    // The player's money; 0 without player data.
    static int64_t GetMoney();
    // The recipes of a category of the open table; null when there is none.
    const RecipeList* FindCategory(int nTypeID, int nCategoryID) const;
    const Recipe* FindRecipe(int nTypeID, int nCategoryID, int nRecipeID) const;
    const ProductionTable* GetProductionTable() const { return m_pTable; }
    CNpc* GetNpc() const { return m_pNpc; }
    uint32_t GetNpcID() const { return m_nNpcID; }
    const Recipe* GetSelectedRecipe() const { return m_pSelected; }
    int GetCount() const { return m_nCount; }

    // --- the shared arithmetic of the model and the window ---
    static int64_t CostOf(const Recipe& kRecipe, int nCount);
    static int64_t NeededOf(const Material& kMaterial, int nCount);
    // The largest count from 1 to 999 whose materials the player holds and whose cost the money covers,
    // tried upward from 1; 1 when even one craft is out of reach. Without a recipe nothing is needed.
    int FindLargestCount(const Recipe* pRecipe) const;

    // --- what the window does ---
    // The start button: remembers the recipe and the count and asks with box 11073. Nothing while closed
    // or for a recipe the table lacks.
    void ConfirmCraft(int nTypeID, int nCategoryID, int nRecipeID, int nCount);
    // Ends the visit: notification 1, events 30 and 31 dropped, the state forgotten, box 11073 and the
    // window closed.
    void Close();

private:
    void OnOpen(void* pPayload);
    void OnClose(void* pPayload);
    void OnSend(void* pPayload);
    void OnResult(void* pPayload);
    void OnItemChanged(void* pPayload);
    void OnMoneyChanged(void* pPayload);

    void NotifyObservers(int nNotifyID);
    // The pending request passes the money, material and room checks; the first failure is shown.
    bool CheckRequest(const Recipe& kRecipe, int nCount) const;
    // The selection, table, NPC id and NPC cleared and box 11073 closed.
    void Forget();

    const ProductionTable* m_pTable = nullptr; // the item table's
    const Recipe* m_pSelected = nullptr;       // the item table's
    CNpc* m_pNpc = nullptr;
    uint32_t m_nNpcID = 0;
    int m_nCount = 0;
};
