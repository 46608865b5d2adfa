#pragma once
// The crafting window of an NPC (window type 149, "ItemProduction"): the NPC's production table as a tree
// of production types and their categories, the recipes of the chosen category, the materials of the
// chosen recipe with the player's counts ("owned / needed", red when short), a count field of three
// characters with four stepping buttons, the total cost (red when the money is short) and the start
// button, which asks the crafting model to confirm. The model opens and closes it; it observes the
// model's notifications 0 (build the tree), 2 (an item count changed) and 3 (the money changed).
// 700 x 506, centred, movable by its title strip.
//
// Files: cItemProductionShop.cpp (building, frame, mouse, drawing), cItemProductionShop_lists.cpp (the
// tree, the recipe and material rows, the count and the cost).

#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cString.h"
#include "client/windows/commerce/CItemProductionContents.h"
#include "client/windows/system/cMoneyIF.h"

#include <cstdint>
#include <map>
#include <memory>

class cButton;
class cEditBox;
class cListBox;
class cListBoxItem;
class cTreeBox;

namespace UI { class UIEventMng; }

class cItemProductionShop : public cBaseWindow, public IUIContentObserver<CItemProductionContents>
{
public:
    static constexpr int kWindowType = CItemProductionContents::kWindowType;
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 506;
    static constexpr int kRowWidth = 209;
    static constexpr int kRowHeight = 44;
    static constexpr int kNameWidth = 140;  // a longer name is cut and ends in "..."
    static constexpr int kCountLength = 3;  // characters of the count field
    static constexpr int kCostX = 550;      // the cost widget's place in the window
    static constexpr int kCostY = 438;

    // The row records (the spellings are the ones the rows have always carried).
    struct sCategotyType : CUSTOMDATA
    {
        sCategotyType(int nType, int nCategory) : nTypeID(nType), nCategoryID(nCategory) {}
        int nTypeID;
        int nCategoryID;
    };
    struct sProductionType : CUSTOMDATA
    {
        sProductionType(int nType, int nCategory, int nRecipe, int nItem)
            : nTypeID(nType), nCategoryID(nCategory), nRecipeID(nRecipe), nItemID(nItem)
        {
        }
        int nTypeID;
        int nCategoryID;
        int nRecipeID;
        int nItemID;
    };
    struct sMaterialType : CUSTOMDATA
    {
        explicit sMaterialType(int nItem) : nItemID(nItem) {}
        int nItemID;
    };

    // The stepping buttons.
    enum eSTEP : int { STEP_TO_ONE = 0, STEP_MINUS, STEP_PLUS, STEP_LARGEST, STEP_COUNT };

    cItemProductionShop() = default;
    ~cItemProductionShop() override; // frees the material lines

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;

    // --- IUIContentObserver ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // --- the player's choices (the controls call these; so may a test) ---
    void OnCategoryClick(int nTypeID, int nCategoryID);
    void OnRecipeClick(const sProductionType& kRow);
    // A value above 999 (a negative one too) becomes 999; the field shows the number, the cost and the
    // material rows follow.
    void SetCount(int nCount);
    void Step(int nStep);
    void OnStartClick();

    // --- state ---
    int GetCount() const { return m_nCount; }
    int64_t GetUnitCost() const { return m_nUnitCost; }
    int64_t GetCost() const { return m_nUnitCost * m_nCount; }
    const CItemProductionContents::Recipe* GetRecipe() const { return m_pRecipe; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetStartButton() const { return m_pStart; }
    cButton* GetStepButton(int nStep) const { return m_apStep[nStep]; }
    cTreeBox* GetTree() const { return m_pTree; }
    cListBox* GetRecipeList() const { return m_pRecipes; }
    cListBox* GetMaterialList() const { return m_pMaterials; }
    cEditBox* GetCountField() const { return m_pCountField; }
    cMoneyIF* GetCostWidget() const { return m_pCost.get(); }
    // The "owned / needed" text of a material row; null when the recipe has no such material.
    const cString::sTEXT* GetMaterialText(uint32_t nItemID) const;

private:
    struct sMATERIAL_LINE
    {
        int64_t nNeeded = 0;
        cString::sTEXT* pText = nullptr; // the row's, owned by the material list
    };

    static CsPoint CentredPos();
    // cItemProductionShop_lists.cpp
    cListBox* MakeList(int x, int y, int nHeight);
    void MakeTree();
    // Notification 0: the production types of the model's table, each with its categories.
    void FillTree();
    void FillRecipes(const CItemProductionContents::RecipeList& kRecipes, int nTypeID, int nCategoryID);
    void BuildMaterialRows();
    void ShowCost();
    static void WriteOwnedText(sMATERIAL_LINE& kLine, int64_t nOwned);
    void EnableStart(bool bEnable);
    void OnTreeSelect(UI::UIEventMng* pSender, void* pArgument);
    void OnRecipeSelect(UI::UIEventMng* pSender, void* pArgument);
    void OnCountTyped(UI::UIEventMng* pSender, void* pArgument);
    // The row under the cursor gets the item tooltip; true when the cursor is over the list.
    bool ShowRowTooltip(cListBox* pList, const CsPoint& kCursor);
    // The count field's focus: Escape or Enter released, or a press elsewhere (step 6 of the mouse pass).
    bool UpdateCountFocus();

    ContentsBinding<CItemProductionContents> m_kContents{
        this,
        {CItemProductionContents::NOTIFY_OPEN, CItemProductionContents::NOTIFY_CLOSE,
         CItemProductionContents::NOTIFY_ITEM_COUNT, CItemProductionContents::NOTIFY_MONEY}}; // the registry's
    cButton* m_pClose = nullptr;
    cButton* m_pStart = nullptr;
    cButton* m_apStep[STEP_COUNT] = {};
    cTreeBox* m_pTree = nullptr;
    cListBox* m_pRecipes = nullptr;
    cListBox* m_pMaterials = nullptr;
    cEditBox* m_pCountField = nullptr;
    std::unique_ptr<cMoneyIF> m_pCost; // owned
    // The selected recipe and the ids its row carries.
    const CItemProductionContents::Recipe* m_pRecipe = nullptr;
    int m_nRecipeType = 0;
    int m_nRecipeCategory = 0;
    int m_nRecipeID = 0;
    std::map<uint32_t, sMATERIAL_LINE> m_mapMaterialLine;
    int m_nCount = 1;
    int64_t m_nUnitCost = 0;
    bool m_bWritingCount = false; // the field is rewritten: its change event is the window's own
};
