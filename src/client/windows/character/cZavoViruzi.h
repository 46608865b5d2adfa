#pragma once
// The seal master window (type 138, "ZavoViruzi"): every seal kind of the collection as a card in a
// scrolling grid (name, plate, creature picture, favourite mark, count), narrowed by a tree of tabs (all,
// favourites, owned) and region groups with their maps, and by a stat drop-down; the nine stat totals
// below. Hovering a card shows its seal tooltip (kind 23), the favourite mark asks the server (1334) and
// changes when the answer comes, a right click on an owned card opens the seal menu (popup kind 16).
// It observes cZavoViruziContents (content 32): notification 0 a favourite, 1 a count (and grade), 2 the
// totals. While the reseal popup (140) or its own quantity picker is open it takes no input.
// A left click on an owned card shows the seal as a large animated 3D card over the screen (the card view:
// the grade's card model with the seal's four textures, drawn through slot camera 9 into a screen-sized
// target); while it is shown it takes every input, and the next left release closes it.
// Files: cZavoViruzi.cpp (frame, tree, stat panel, mouse, notifications), cZavoViruzi_cards.cpp (cards,
// filtering, sorting), cZavoViruzi_cardview.cpp (the card view).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGridListBox.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "client/windows/system/cSeparate.h"

#include <array>
#include <map>
#include <memory>
#include <string>

class CsNodeObj;
class NiNode;
class cButton;
class cComboBox;
class cRenderTex;
class cText;
class cTreeBox;
namespace UI {
class UIEventMng;
}

// The card grid, sortable in place: std::list's sort keeps equal cards in their order, then the cards
// are numbered by their new places.
class cSealGrid : public cGridListBox
{
public:
    template <class LESS> void StableSort(LESS&& kLess)
    {
        m_kItems.sort(kLess);
        RenumberFrom(0);
        UpdateScrollRange();
    }
};

class cZavoViruzi : public cBaseWindow, public IUIContentObserver<cZavoViruziContents>
{
public:
    static constexpr int kWindowType = WT_ZAVO_VIRUZI;
    // RegisterWindow's role: the split picker's answers for this window's picks (SealWindows.cpp).
    static cSeparate::cOwner* SeparateOwner();
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kCardWidth = 86;
    static constexpr int kNameCutWidth = 99;   // a name this wide or wider is cut
    static constexpr int kNameCutSum = 86;     // where the cut falls

    // The user data of a grid card.
    struct sSealGridData : public CUSTOMDATA
    {
        int32_t nSealID = 0;
        int32_t nModelID = 0;
        int32_t nCount = 0;
        int32_t nGrade = -1;
        int32_t nCardID = 0;
        int32_t nStatKind = 0;
        uint8_t bFavorite = 0;
    };
    // The user data of a tree entry (tabs and groups) or of a map button.
    struct sMapGroupData : public CUSTOMDATA
    {
        sMapGroupData(int32_t nKindIn, int32_t nGroupIn, int32_t nMapIn) : nKind(nKindIn), nGroupID(nGroupIn), nMapID(nMapIn) {}
        int32_t nKind = 0;     // 0 all, 1 favourites, 2 owned, 3 and up a group; map buttons: the map's index
        int32_t nGroupID = 0;
        int32_t nMapID = -1;
    };
    // The controls of one card.
    struct sCell
    {
        cString::sSPRITE* pPlate = nullptr;
        cString::sSPRITE* pPicture = nullptr;
        cButton* pFavoriteOn = nullptr;
        cButton* pFavoriteOff = nullptr;
        cString::sTEXT* pCount = nullptr;
        cGridListBoxItem* pItem = nullptr;
    };
    // The card elements' order in a card's line.
    enum eCARD_ELEMENT : int {
        CARD_NAME = 0, CARD_PLATE, CARD_PICTURE, CARD_FAVORITE_ON, CARD_FAVORITE_OFF, CARD_BELT, CARD_COUNT
    };

    cZavoViruzi();
    ~cZavoViruzi() override;

    // --- cBaseWindow ---
    bool BindContents() override;  // notifications 0, 1 and 2
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void CloseInternal() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    int Update_ForMouse_Disable() override { return Update_ForMouse(); }
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { Close(false); }
    bool OnDropIcon(int, int, int) override { return false; }
    bool OnEscape() override;
    void ResetChildPosition() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- the grid (cZavoViruzi_cards.cpp) ---
    // Shows the cards that pass the modes and the stat filter, then the count text.
    void ApplyFilter();
    void SortBySealID();
    void SortByCount();  // highest first; equal counts keep their order
    // The card's count, favourite and grade shown (the grid data kept current).
    void UpdateCount(int32_t nSealID, int32_t nCount);
    void UpdateFavorite(int32_t nSealID, bool bFavorite);
    void UpdateGrade(int32_t nSealID, int32_t nGrade, const std::string& strPlate);
    // The name as a card shows it: cut with "..." from 99 pixels; nWidth gets the width to centre with.
    static std::wstring CutName(const std::wstring& strName, int& nWidth);
    // A total as the stat panel shows it ("+1234", "+12.34%").
    static std::wstring TotalText(int nIndex, int32_t nTotal);

    // --- the card view (cZavoViruzi_cardview.cpp) ---
    // The seal's card model read, textured, animated from time 0 and shown with its sound; nothing when
    // the model cannot be read. A target that cannot be made leaves the view shown but drawing nothing.
    void ShowCardView(int32_t nSealID);
    void UpdateCardView(float fElapsed);
    void RenderCardView();
    // While shown: every mouse state but the left release answers 1 and does nothing; the release closes.
    int UpdateCardViewMouse();
    // Frees the model and the target, releases the NPC target, hides the view.
    void CloseCardView();
    bool IsCardViewShown() const { return m_bCardView != 0; }
    NiNode* GetCardModel() const;
    cRenderTex* GetCardTarget() const { return m_pCardTarget.get(); }
    float GetCardTime() const { return m_fCardTime; }

    // --- queries for the tests ---
    cZavoViruziContents* GetContents() const { return m_kContents; }
    cTreeBox* GetTree() const { return m_pTree; }
    cSealGrid* GetGrid() const { return m_pGrid; }
    cComboBox* GetStatList() const { return m_pStatList; }
    cButton* GetCloseButton() const { return m_pCloseButton; }
    cText* GetTotalText(int nIndex) const { return m_apTotal[static_cast<size_t>(nIndex)]; }
    cStringList* GetCountText() const { return m_pCountText.get(); }
    const std::map<int32_t, sCell>& GetCells() const { return m_mapCell; }
    cButton* GetChosenMapButton() const { return m_pChosenMap; }
    int GetVisibleCount() const { return m_nVisible; }
    int GetVisibleOwnedCount() const { return m_nVisibleOwned; }
    int GetStatFilter() const { return m_nStatFilter; }
    int32_t GetChosenGroup() const { return m_nChosenGroup; }
    int32_t GetChosenMap() const { return m_nChosenMap; }
    bool IsAllMode() const { return m_bAll != 0; }
    bool IsFavoriteMode() const { return m_bFavorite != 0; }
    bool IsOwnedMode() const { return m_bOwned != 0; }

private:
    void BuildTree();
    void AddTab(int nID, const char* pcKey);
    void BuildCards();
    void AddCard(int nIndex, const cZavoViruziContents::sSealInfo& kSeal);
    void BuildStatList();
    void BuildStatPanel();
    void RefreshTotals();
    void RefreshCountText();
    void ShowTooltip();
    void AfterSort();

    void OnCloseClick(UI::UIEventMng*, void*);
    void OnTreeClick(UI::UIEventMng*, void* pArgument);
    void OnMapSelect(UI::UIEventMng*, void* pArgument);
    void OnStatSelect(UI::UIEventMng*, void* pArgument);
    void OnFavoriteClick(UI::UIEventMng*, void* pArgument);
    void OnCardRightClick(UI::UIEventMng*, void* pArgument);
    void OnCardClick(UI::UIEventMng*, void* pArgument);

    ContentsBinding<cZavoViruziContents> m_kContents{this,
                                                     {cZavoViruziContents::NOTIFY_FAVORITE,
                                                      cZavoViruziContents::NOTIFY_COUNT,
                                                      cZavoViruziContents::NOTIFY_TOTALS}}; // the registry's
    cTreeBox* m_pTree = nullptr;
    cSealGrid* m_pGrid = nullptr;
    cComboBox* m_pStatList = nullptr;
    cButton* m_pCloseButton = nullptr;
    std::array<cText*, cZavoViruziContents::kTotalCount> m_apTotal{};
    std::unique_ptr<cStringList> m_pCountText; // owned
    cButton* m_pChosenMap = nullptr;
    uint8_t m_bCardView = 0;
    int m_nStatFilter = 0;
    int32_t m_nChosenGroup = 0;
    int32_t m_nChosenMap = 0;
    uint8_t m_bFavorite = 0;
    uint8_t m_bAll = 0;
    uint8_t m_bOwned = 0;
    int m_nVisible = 0;
    int m_nVisibleOwned = 0;
    std::unique_ptr<cRenderTex> m_pCardTarget;
    std::unique_ptr<CsNodeObj> m_pCardNode;  // holds the card model's root
    float m_fCardTime = 0.0f;
    std::map<int32_t, sCell> m_mapCell;
    CsZavoViruziMng::sMASTER_SEAL m_kTooltipSeal{};  // the hovered card's record, handed to the tooltip
};
