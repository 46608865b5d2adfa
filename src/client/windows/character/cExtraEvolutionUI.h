#pragma once
// The evolution exchange store window (type 146, "SpiritEvo"): the exchanges of the NPC talked to in two
// tabs (partners to receive, items to receive), the materials of the selected exchange in 10 main and 5
// sub cells with a red mark on every material the player lacks, the money cost and the "get" button. It
// hosts the store's two overlays (the partner selection and the confirmation input) and the naming dialog
// the model opens for it, gives them the mouse first and closes the innermost open layer on Esc. It
// observes cEvolutionStoreContents (content 43), notification 0: the owned flags were re-tested.
// The store closes (the model's CloseStore) at its close button, Esc, or 500 units from the NPC.
// Files: cExtraEvolutionUI.cpp (frame, input, drawing), cExtraEvolutionUI_slots.cpp (the exchange list,
// the material cells and the tooltips).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"
#include "client/windows/character/cEvolutionStoreContents.h"
#include "client/windows/character/cInputPasswordUI.h"
#include "client/windows/character/cOverlapPelkoSelectUI.h"
#include "client/windows/system/cMoneyIF.h"

#include <cstdint>
#include <memory>
#include <vector>

class cButton;
class cGridListBox;
class cGridListBoxItem;
class cListBox;
class cListBoxItem;
class cRadioButton;
namespace UI {
class UIEventMng;
}

class cExtraEvolutionUI : public cBaseWindow, public IUIContentObserver<cEvolutionStoreContents>
{
public:
    static constexpr int kWindowType = WT_EXTRA_EVOLUTION;
    static constexpr int kWidth = 478;
    static constexpr int kHeight = 327;
    static constexpr int kMainCells = 10;
    static constexpr int kSubCells = 5;
    static constexpr int kCellSize = 32;
    static constexpr float kNpcRange = 500.0f;
    static constexpr int kTooltipWidth = 310;
    static constexpr int kLineWidth = 206;
    static constexpr int kLineHeight = 34;

    // The user data of a tab node.
    struct sExchangeType : public CUSTOMDATA
    {
        explicit sExchangeType(int32_t nTabIn) : nTab(nTabIn) {}
        int32_t nTab = 0;  // 1 partner tab, 2 item tab
    };
    // The user data of an exchange line: the key of the model's FindExchange.
    struct sExchangeListData : public CUSTOMDATA
    {
        sExchangeListData(int16_t nTabIn, int16_t nModeIn, int32_t nObtained)
            : nTab(nTabIn), nMode(nModeIn), nObtainedID(nObtained)
        {
        }
        int16_t nTab = 0;
        int16_t nMode = 0;
        int32_t nObtainedID = 0;
    };
    // The user data of a material cell.
    struct sItemInfo : public CUSTOMDATA
    {
        int32_t nID = 0;
        int32_t nKind = 0;    // 0 empty, 1 item, 2 partner
        int32_t nAmount = 0;  // item count or least level
    };
    // One material cell: the grid owns the item, the item's line the elements.
    struct sMaterialSlot
    {
        cGridListBoxItem* pItem = nullptr;
        cString::sICON* pIcon = nullptr;       // the item with its count
        cString::sSPRITE* pPicture = nullptr;  // the creature's portrait
        cString::sSPRITE* pMark = nullptr;     // the red shortfall mark
    };

    cExtraEvolutionUI() = default;
    ~cExtraEvolutionUI() override; // Destroy

    // --- cBaseWindow ---
    bool BindContents() override;  // notification 0
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void CloseInternal() override;
    void ResetDevice() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    int Update_ForMouse_Disable() override;
    void Render() override;
    bool OnEscape() override;
    void OnFlowChange() override { CloseNoSound(); }

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- the list and the cells (cExtraEvolutionUI_slots.cpp) ---
    // The slot records stay; their cells and elements change.
    static void MakeMaterialSlots(cGridListBox* pGrid, std::vector<sMaterialSlot>& kSlots, int nCount);
    static void ClearMaterialSlots(const std::vector<sMaterialSlot>& kSlots);
    static void ShowMaterials(const std::vector<sMaterialSlot>& kSlots,
                              const std::vector<cEvolutionStoreContents::sMaterialData>& kMaterials);
    void SetExchangeList(uint16_t nTab);
    void OnTabChanged(cRadioButton* pNode);
    void OnExchangeSelected(cListBoxItem* pLine);
    // OnExchangeSelected for the selected line; nothing without one.
    void RefreshSelection();
    void OnGetButton();

    // --- queries for the tests ---
    cEvolutionStoreContents* GetContents() const { return m_kContents; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    cButton* GetGetButton() const { return m_pGetButton; }
    cRadioButton* GetTabs() const { return m_pTab; }
    cMoneyIF* GetMoney() const { return m_pMoney.get(); }
    cListBox* GetExchangeList() const { return m_pExchangeList; }
    cGridListBox* GetMainGrid() const { return m_pMainGrid; }
    cGridListBox* GetSubGrid() const { return m_pSubGrid; }
    cOverlapPelkoSelectUI& GetSelection() { return m_kSelection; }
    cInputPasswordUI& GetConfirmation() { return m_kConfirmation; }
    const std::vector<sMaterialSlot>& GetMainSlots() const { return m_kMainSlots; }
    const std::vector<sMaterialSlot>& GetSubSlots() const { return m_kSubSlots; }

private:
    void OnTabEvent(UI::UIEventMng*, void* pArgument);
    void OnListEvent(UI::UIEventMng*, void* pArgument);
    void SetMoney(uint32_t nMoney);
    // The tooltip of the hovered exchange line or material cell; true when one was asked.
    bool ShowListTooltip(CsPoint kCursor);
    bool ShowCellTooltip(CsPoint kCursor);

    ContentsBinding<cEvolutionStoreContents> m_kContents{this,
                                                         {cEvolutionStoreContents::NOTIFY_REFRESH}}; // the registry's
    cButton* m_pCloseButton = nullptr;
    cButton* m_pGetButton = nullptr;
    cRadioButton* m_pTab = nullptr;
    std::unique_ptr<cMoneyIF> m_pMoney; // owned
    cListBox* m_pExchangeList = nullptr;
    cGridListBox* m_pMainGrid = nullptr;
    cGridListBox* m_pSubGrid = nullptr;
    cOverlapPelkoSelectUI m_kSelection;
    cInputPasswordUI m_kConfirmation;
    std::vector<sMaterialSlot> m_kMainSlots;
    std::vector<sMaterialSlot> m_kSubSlots;
};
