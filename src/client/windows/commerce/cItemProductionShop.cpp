/*
 * Builds and runs the crafting window: it lays out the controls, passes the mouse through them in
 * a fixed order, and draws the cost on top. Choices flow from the tree to the recipe list and on
 * to the materials and the cost, while the start button hands the chosen ids and count to the
 * crafting model. News from the model comes back through Notify, which refreshes only the part
 * concerned. The controls are held as plain pointers that are valid between Create and Destroy, so
 * Destroy nulls them and most users test them first. Closing goes through the model and can end
 * the window during the call, so such a call must be the last use of its members.
 */
#include "client/windows/commerce/cItemProductionShop.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cListBox.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/characters/CNpc.h"

#include <windows.h>

namespace {

constexpr int kClicked = 4;
constexpr int kTitleStripHeight = 28;
constexpr float kGrey = 0.98f;

// Builds a heading in the default font. The centred alignment makes the x given to AddText the
// middle of the text, not its left edge.
cText::sTEXTINFO HeadingInfo(int nSize, const char* pcKey)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, kGrey, kGrey, kGrey);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(GetUIText(pcKey));
    return kInfo;
}

} // namespace

// The call to Destroy resolves to this class's own version, because virtual calls in a destructor
// do not reach further derived classes.
cItemProductionShop::~cItemProductionShop()
{
    m_mapMaterialLine.clear();
    Destroy();
}

// Half the window is taken from half the screen: at 1024 x 768 this gives 512 - 350 = 162 and 384
// - 253 = 131.
CsPoint cItemProductionShop::CentredPos() { return {g_nScreenWidth / 2 - kWidth / 2, g_nScreenHeight / 2 - kHeight / 2}; }

bool cItemProductionShop::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cItemProductionShop::Destroy()
{
    m_pCost.reset();
    // The material lines point into the list's rows, which go with the script.
    m_mapMaterialLine.clear();
    DeleteScript();
    // These controls went with the script, so the pointers are nulled to let the checks in the
    // mouse pass and in SetCount skip them.
    m_pClose = m_pStart = nullptr;
    for (cButton*& pStep : m_apStep)
        pStep = nullptr;
    m_pTree = nullptr;
    m_pRecipes = m_pMaterials = nullptr;
    m_pCountField = nullptr;
    // The recipe is the model's, so it is only forgotten here and not freed.
    m_pRecipe = nullptr;
}

// Lays out the window in its own coordinates. The count is set at the end because SetCount writes
// to the count field, the cost widget and the material list, which must exist by then. The tree
// stays empty until NOTIFY_OPEN fills it.
void cItemProductionShop::Create(int)
{
    if (!BeginCreate())
        return;
    const CsPoint kAt = CentredPos();
    InitScript("Item_Make\\Make_Main_Bag.tga", kAt.x, kAt.y, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE, false);
    AddTitle(GetUIText("ITEMPRODUCTION_TITLE_NAME").c_str(), 0, 0, 11, kGrey, kGrey, kGrey);
    cText::sTEXTINFO kInfo = HeadingInfo(9, "ITEMPRODUCTION_PRODUCTION_LIST");
    AddText(&kInfo, 125, 40);
    kInfo = HeadingInfo(9, "ITEMPRODUCTION_ITEM_LIST");
    AddText(&kInfo, 350, 40);
    kInfo = HeadingInfo(9, "ITEMPRODUCTION_NEED_MATERIAL_ITEM_LIST");
    AddText(&kInfo, 585, 40);
    kInfo = HeadingInfo(9, "ITEMPRODUCTION_PRODUCTION_COST");
    AddText(&kInfo, 585, 420);

    m_pClose = AddButton(675, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pStart = AddButton(618, 466, 70, 26, 0, 26, "Item_Make\\Make_BTn.tga", UI_SOUND_NONE);
    kInfo = HeadingInfo(9, "ITEMPRODUCTION_PRODUCTION_START"); // centred; the button centres it vertically
    m_pStart->SetTextInfo(&kInfo);
    // No recipe is chosen yet; OnRecipeClick enables the button later.
    EnableStart(false);

    MakeTree();
    m_pRecipes = MakeList(237, 57, 440);
    m_pRecipes->SetSelectMark(true);
    m_pRecipes->AddEvent(cListBox::EVENT_SELECT_CHANGED, this, &cItemProductionShop::OnRecipeSelect);
    m_pMaterials = MakeList(466, 57, 352);

    static constexpr const char* kStepTextures[STEP_COUNT] = {
        "TavrikCard\\Card_Vote_Number_Arrow_Fast_L.tga", "TavrikCard\\Card_Vote_Number_Arrow_Slow_L.tga",
        "TavrikCard\\Card_Vote_Number_Arrow_Slow_R.tga", "TavrikCard\\Card_Vote_Number_Arrow_Fast_R.tga"};
    static constexpr int kStepX[STEP_COUNT] = {468, 492, 576, 592};
    static constexpr int kStepWidth[STEP_COUNT] = {22, 14, 14, 22};
    for (int i = 0; i < STEP_COUNT; ++i)
        m_apStep[i] = AddButton(kStepX[i], 471, kStepWidth[i], 16, 0, 16, kStepTextures[i], UI_SOUND_NONE);

    AddSprite(510, 466, 62, 26, "Item_Make\\Make_NBr_Bag.tga");
    m_pCountField = new cEditBox;
    cText::sTEXTINFO kField;
    kField.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kField.uAlign = cText::ALIGN_CENTER | cText::ALIGN_VCENTER;
    // The field takes the same rectangle as the sprite added before it, which serves as its
    // background.
    m_pCountField->Init(GetRoot(), 510, 466, 62, 26, kField, false);
    m_pCountField->m_nMaxLength = kCountLength;
    m_pCountField->AddEvent(0, this, &cItemProductionShop::OnCountTyped);
    AddChildControl(m_pCountField);

    m_pCost = std::make_unique<cMoneyIF>();
    // The cost widget is not added as a child control, so Render, ResetDevice and Destroy each
    // handle it separately.
    m_pCost->Init(cMoneyIF::DISPLAY_BREAKDOWN, sMONEY(), false, kGrey, kGrey, kGrey, cMoneyIF::kAlignRight, 10);

    SetCount(1);
    m_pMaterials->RemoveAllItem();
    m_mapMaterialLine.clear();
}

void cItemProductionShop::Update(float*)
{
    // Walking away ends the visit; the model closes this window, so nothing of it is touched afterwards.
    if (m_kContents != nullptr && m_kContents->GetNpc() != nullptr &&
        !m_kContents->GetNpc()->IsInRange(CItemProductionContents::kNpcRange)) {
        m_kContents->Close();
        return;
    }
    UpdateMoveWindow();
}

// Asks the controls one after the other and stops at the first that claims the mouse, so one press
// has one effect. The result is the base's answer in every case, whichever control reacted.
int cItemProductionShop::Update_ForMouse()
{
    // The base's answer is 0 with the mouse outside the window; the controls are asked all the same.
    const int nResult = cBaseWindow::Update_ForMouse();
    if (m_kContents == nullptr || g_pCursor == nullptr)
        return nResult;

    if (const int nState = m_pClose != nullptr ? m_pClose->Update_ForMouse() : 0; nState != 0) {
        if (nState == kClicked)
            m_kContents->Close(); // closes this window: nothing of it is touched afterwards
        return nResult;
    }
    if (const int nState = m_pStart != nullptr ? m_pStart->Update_ForMouse() : 0; nState != 0) {
        if (nState == kClicked)
            OnStartClick();
        // Returning for any non-zero state, not just a click, keeps a hovered or held button from
        // passing the mouse on to the controls behind it.
        return nResult;
    }
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pTree != nullptr && m_pTree->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return nResult;
    // The short-circuit matters: once the recipe list has the cursor, the material list is not
    // asked and cannot replace the tooltip.
    if (ShowRowTooltip(m_pRecipes, kCursor) || ShowRowTooltip(m_pMaterials, kCursor))
        return nResult;
    for (int i = 0; i < STEP_COUNT; ++i) {
        const int nState = m_apStep[i] != nullptr ? m_apStep[i]->Update_ForMouse() : 0;
        if (nState == 0)
            continue;
        if (nState == kClicked)
            Step(i);
        return nResult;
    }
    if (UpdateCountFocus())
        return nResult;
    // The strip comes last because the close button lies inside it: the button covers y 7 to 23
    // and the strip y 0 to 28. Asked earlier, the strip would start a move on a press meant for
    // the button.
    const CsPoint kRoot = GetRootClient();
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleStripHeight) == CCursor::PRIMARY_DOWN)
        BeginMoveWindow();
    return nResult;
}

// Returns true when the field or a loss of its focus has used up the input, and the mouse pass
// then ends. Without focus, keys and presses elsewhere are left alone.
bool cItemProductionShop::UpdateCountFocus()
{
    if (m_pCountField == nullptr)
        return false;
    if (m_pCountField->Update_ForMouse() != 0)
        return true; // a press on the field takes the focus
    if (!m_pCountField->HasFocus())
        return false;
    // The field keeps showing the count once it lets go of the keyboard.
    if (g_pGameInput != nullptr && g_pGameInput->IsEscapeUp()) {
        m_pCountField->ReleaseFocus(false);
        return true;
    }
    if (g_pGameInput != nullptr && g_pGameInput->IsEnterUp()) {
        m_pCountField->ReleaseFocus(false);
        // The game window takes Enter as if the field had never had it (the chat line opens).
        SendMessageW(static_cast<HWND>(g_hAppWindow), WM_KEYDOWN, VK_RETURN, 0);
        return true;
    }
    // The field has already declined this press, so it landed elsewhere. It only takes the focus
    // away and does not also start moving the window.
    if (g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN) {
        m_pCountField->ReleaseFocus(false);
        return true;
    }
    return false;
}

void cItemProductionShop::Render()
{
    RenderScript();
    if (m_pCost != nullptr) {
        // The widget draws in screen coordinates, so the window's origin is added to its place.
        // Drawing it after the script puts it on top.
        const CsPoint kRoot = GetRootClient();
        m_pCost->Render(kRoot.x + kCostX, kRoot.y + kCostY);
    }
}

void cItemProductionShop::ResetDevice()
{
    ResetDeviceScript();
    if (m_pCost != nullptr)
        m_pCost->ResetDevice();
}

// Reports the key as handled even when no model is bound.
bool cItemProductionShop::OnEscape()
{
    if (m_kContents != nullptr)
        m_kContents->Close();
    return true;
}

void cItemProductionShop::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case CItemProductionContents::NOTIFY_OPEN:
        FillTree();
        break;
    case CItemProductionContents::NOTIFY_ITEM_COUNT: {
        int32_t nItemID = 0;
        int32_t nOwned = 0;
        // The stream holds the item id first and the count second, and the reads must keep that
        // order.
        kStream.ReadInt(nItemID);
        kStream.ReadInt(nOwned);
        const auto it = m_mapMaterialLine.find(static_cast<uint32_t>(nItemID));
        // Counts arrive for items outside the chosen recipe too; those have no line and are
        // ignored.
        if (it != m_mapMaterialLine.end())
            WriteOwnedText(it->second, nOwned);
        break;
    }
    case CItemProductionContents::NOTIFY_MONEY:
        // The amount stays the same, but the colour depends on the player's money and has to be
        // worked out again.
        ShowCost();
        break;
    default:
        break;
    }
}

// Checks the button's state itself, since the method is public and can be called without a click.
// The model receives ids and the count, not the recipe pointer.
void cItemProductionShop::OnStartClick()
{
    if (m_pStart == nullptr || !m_pStart->IsEnable() || m_pRecipe == nullptr || m_kContents == nullptr)
        return;
    m_kContents->ConfirmCraft(m_nRecipeType, m_nRecipeCategory, m_nRecipeID, m_nCount);
}

// The text belongs to a row, so the pointer holds only until the material rows are rebuilt, which
// happens at each SetCount.
const cString::sTEXT* cItemProductionShop::GetMaterialText(uint32_t nItemID) const
{
    const auto it = m_mapMaterialLine.find(nItemID);
    return it != m_mapMaterialLine.end() ? it->second.pText : nullptr;
}
