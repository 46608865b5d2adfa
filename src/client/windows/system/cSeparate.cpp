/*
 * Turns typed digits and arrow clicks into one count and hands that count to the window that asked
 * for it. Create builds one of two layouts, stores the range and gives the count box the focus,
 * which must stay there for the picker to live. Each Update reads the text from the shared input
 * context, applies the typing rules to m_nCount and writes the result back into the box, while
 * arrow clicks set the same count and box through SetBoxCount. Confirm then offers the count to a
 * registered owner or to the cursor, and Close notifies the owner before the base class closes the
 * window.
 */
#include "client/windows/system/cSeparate.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"

#include <climits>
#include <cwchar>
#include <string>

cSeparate* g_pSeparate = nullptr;

namespace {

constexpr int kSilent = 23;
constexpr float kGrey = 0.98f;
constexpr int kCountBoxLength = 14;
constexpr int kPlainStyle = 0;
constexpr int kSelectStyle = 32;


cSeparate::cOwner* FindOwner(int nOwnerType)
{
    // The registry hands back a pointer to the stored pointer, so an owner type that was never
    // registered is told apart here and becomes null.
    cSeparate::cOwner* const* ppOwner = cSeparate::Owners().Find(nOwnerType);
    return ppOwner != nullptr ? *ppOwner : nullptr;
}

cText::sTEXTINFO TextInfo(CFont* pFont, int nSize)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(pFont, nSize, kGrey, kGrey, kGrey);
    return kInfo;
}

// The typed text as a number: decimal, empty 0, beyond 32 bits the largest value (where long has 32
// bits the C library's conversion saturates; the clamp keeps it so elsewhere).
int TypedValue()
{
    std::wstring kText;
    g_IMEContext.GetText(kText);
    // Only shortens: text within the limit is left as it is.
    if (kText.size() > static_cast<size_t>(cSeparate::kTypedLength))
        kText.resize(cSeparate::kTypedLength);
    // Conversion stops at the first character that is not part of a number, so "12a" gives 12 and
    // text without leading digits gives 0. Negative values are raised to 0 below.
    const long nValue = std::wcstol(kText.c_str(), nullptr, 10);
    return nValue > INT_MAX ? INT_MAX : (nValue < 0 ? 0 : static_cast<int>(nValue));
}

} // namespace

void cSeparate::RegisterOwner(int nOwnerType, cOwner* pOwner)
{
    if (pOwner == nullptr)
        Owners().Unregister(nOwnerType);
    else
        Owners().Register(nOwnerType, pOwner);
}

Registry<cSeparate::cOwner*>& cSeparate::Owners()
{
    // Built on the first call, so an owner may register during static initialisation without
    // depending on the order in which source files are initialised.
    static Registry<cOwner*> s_kOwners;
    return s_kOwners;
}

cSeparate*& cSeparate::Global()
{
    return g_pSeparate;
}

cSeparate::~cSeparate()
{
    // Done here while this class's members and overrides still exist; once the base destructor
    // runs, a virtual call no longer reaches them.
    ResetWindow();
}

void cSeparate::NewInstance(int nOwnerType, int nOwnerSubID, int x, int y, int nMinimum, int nMaximum,
                            sSLOT_RECT* pValueA, int nValueB)
{
    cOwnerBoundDialog<cSeparate>::NewInstance(nOwnerType, nOwnerSubID, x, y, nMinimum, nMaximum, pValueA, nValueB);
}

CsPoint cSeparate::SplitPlacement(int x, int y)
{
    constexpr int kLeftShift = 93;
    constexpr int kBelow = 32;
    // The picker moves left only if it would cross the right edge. On a screen 1024 wide, x 899
    // ends exactly at the edge and stays, while x 950 would reach 1075 and becomes 857.
    const int nLeft = x + kSplitWidth > g_nScreenWidth ? x - kLeftShift : x;
    // Normally the picker sits directly above the point: y 300 gives 228, and y 72 gives 0. With
    // less room than its height it goes below instead, so y 50 gives 82.
    const int nTop = y - kSplitHeight < 0 ? y + kBelow : y - kSplitHeight;
    return {nLeft, nTop};
}

void cSeparate::Create(int nOwnerType, int nOwnerSubID, int x, int y, int nMinimum, int nMaximum, sSLOT_RECT* pValueA,
                       int nValueB)
{
    if (!BeginCreate())
        return;
    // Set before building because it picks the layout; UpdateArrows and Update_ForMouse read it
    // later to know whether the two extra buttons exist.
    m_bCardVote = nOwnerType == WT_EVENT_TAVRIK;
    if (m_bCardVote)
        BuildCardVote(x, y, nMinimum);
    else
        BuildSplit(x, y);

    SetOwner(nOwnerType, nOwnerSubID);
    m_nMinimum = nMinimum;
    m_nMaximum = nMaximum;
    m_nCount = nMinimum;
    m_pValueA = pValueA;
    m_nValueB = nValueB;
    m_bFirstKey = false;

    // Another box that holds the focus must let go before this one takes it.
    if (g_pFocusEditBox != nullptr && g_pFocusEditBox != m_pCountBox.get())
        g_pFocusEditBox->ReleaseFocus(true);
    // The focus has to be in place before the first Update, which closes the picker when the box
    // lacks it.
    m_pCountBox->SetFocus();
    g_IMEContext.m_bNumbersOnly = 1;
    OwnerBoundDialog::CloseChatInput();
}

void cSeparate::BuildCardVote(int x, int y, int nMinimum)
{
    InitScript("TavrikCard\\Card_Vote_Number_Back.tga", x, y, kCardVoteWidth, kCardVoteHeight, false,
               ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL);
    AddTitle(GetUIText("TAVRIK_GAME_COUNTERNUM").c_str(), 0, 0, 11, kGrey, kGrey, kGrey);
    m_apButton[BUTTON_OK] =
        AddButtonType(211, 47, 74, 36, kSelectStyle, GetUIText("TAVRIK_GAME_BUTTON_SELECT").c_str(), kSilent);
    m_apButton[BUTTON_CANCEL] = AddButton(279, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    m_apButton[BUTTON_TO_MIN] =
        AddButton(18, 52, 28, 24, 0, 24, "TavrikCard\\Card_Vote_Number_Arrow_Fast_L.tga", kSilent);
    m_apButton[BUTTON_MINUS] =
        AddButton(52, 52, 17, 24, 0, 24, "TavrikCard\\Card_Vote_Number_Arrow_Slow_L.tga", kSilent);
    m_apButton[BUTTON_PLUS] =
        AddButton(151, 52, 17, 24, 0, 24, "TavrikCard\\Card_Vote_Number_Arrow_Slow_R.tga", kSilent);
    m_apButton[BUTTON_TO_MAX] =
        AddButton(173, 52, 28, 24, 0, 24, "TavrikCard\\Card_Vote_Number_Arrow_Fast_R.tga", kSilent);
    // The count opens at the minimum, so there is nothing to step down to. UpdateArrows takes over
    // these states from the first Update on.
    m_apButton[BUTTON_TO_MIN]->SetEnable(false);
    m_apButton[BUTTON_MINUS]->SetEnable(false);

    m_pCountBox = std::make_unique<cEditBox>();
    m_pCountBox->Init(GetRoot(), 86, 54, 46, 18, TextInfo(CFont::GetSecondFont(), 9), false);
    m_pCountBox->m_nMaxLength = kCountBoxLength;
    m_pCountBox->SetNumber(nMinimum);
}

void cSeparate::BuildSplit(int x, int y)
{
    const CsPoint kPlace = SplitPlacement(x, y);
    InitScript("Separate\\Seper_Win.tga", kPlace.x, kPlace.y, kSplitWidth, kSplitHeight, false, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL);
    m_apButton[BUTTON_OK] = AddButtonType(15, 43, 43, 21, kPlainStyle, TranslateKorToEng(L"확인"), kSilent);
    m_apButton[BUTTON_CANCEL] = AddButtonType(67, 43, 43, 21, kPlainStyle, TranslateKorToEng(L"취소"), kSilent);
    m_apButton[BUTTON_MINUS] = AddButton(4, 14, 10, 21, 0, 21, "Separate\\Seper_Lbar.tga", kSilent);
    m_apButton[BUTTON_PLUS] = AddButton(111, 14, 10, 21, 0, 21, "Separate\\Seper_Rbar.tga", kSilent);
    m_apButton[BUTTON_MINUS]->SetEnable(false);

    m_pCountBox = std::make_unique<cEditBox>();
    m_pCountBox->Init(GetRoot(), 17, 14, 86, 21, TextInfo(CFont::GetFirstFont(), 9), false);
    m_pCountBox->m_nMaxLength = kCountBoxLength;
    m_pCountBox->SetText(L"1");
}

void cSeparate::UpdateArrows()
{
    const auto Enable = [this](int nButton, bool bEnable) {
        // The split layout has no button for some ids, so a null is skipped here.
        if (cButton* pButton = GetButton(nButton))
            pButton->SetEnable(bEnable);
    };
    const bool bSingle = m_nCount == 1 && m_nMaximum == 1;
    const bool bAtMinimum = m_nCount == m_nMinimum;
    const bool bAtMaximum = m_nCount == m_nMaximum;
    // With a range of 1 to 10, count 1 leaves only plus enabled, count 4 enables both and count 10
    // leaves only minus. A range of 1 to 1 disables both.
    Enable(BUTTON_MINUS, !bSingle && !bAtMinimum);
    Enable(BUTTON_PLUS, !bSingle && (bAtMinimum || !bAtMaximum));
    if (m_bCardVote) {
        Enable(BUTTON_TO_MIN, !bAtMinimum);
        Enable(BUTTON_TO_MAX, bAtMinimum || !bAtMaximum);
    }
}

void cSeparate::Update(float*)
{
    if (!IsShowWindow())
        return;
    if (m_pCountBox == nullptr || !m_pCountBox->HasFocus()) {
        Close(true);
        return;
    }
    UpdateArrows();

    const int nTyped = TypedValue();
    // Unchanged text ends the work here, so the box is rewritten only after a real change. An
    // arrow click sets count and box together and therefore does not pass for typing.
    if (nTyped == m_nCount)
        return;
    // With 1 shown, typing 5 makes the text 15, and 15 % 10 gives the count 5. The next key, 2,
    // makes 52 and is taken whole. Typing 0 first makes 10, whose last digit is 0, so the count
    // stays 1 and the box is set back to it.
    if (!m_bFirstKey) {
        // Before the first numeral only the one just typed behind the shown count counts.
        if (nTyped % 10 != 0) {
            m_nCount = nTyped % 10;
            m_bFirstKey = true;
        }
    } else {
        m_nCount = nTyped;
    }
    // Erasing the text or typing only zeros returns to the minimum and arms the first-key rule
    // again, so the next numeral replaces the shown count instead of extending it.
    if (m_nCount == 0) {
        m_nCount = m_nMinimum;
        m_bFirstKey = false;
    } else if (m_nCount > m_nMaximum) {
        m_nCount = m_nMaximum;
    }
    // Overwrites what was typed with the accepted count: with a maximum of 30, a typed 52 shows as
    // 30.
    m_pCountBox->SetNumber(m_nCount);
}

void cSeparate::SetBoxCount(int nCount)
{
    // Stores the number as given, without a range test. Its callers step by one from the current
    // count or pass an end of the range.
    m_nCount = nCount;
    if (m_pCountBox != nullptr)
        m_pCountBox->SetNumber(nCount);
}

int cSeparate::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    const auto Clicked = [this](int nButton) { return OwnerBoundDialog::IsClicked(GetButton(nButton)); };
    // One chain, so at most one button acts in a call. That matters because confirming or
    // cancelling can close the picker, after which no further button should be tried.
    if (Clicked(BUTTON_OK))
        Confirm();
    else if (Clicked(BUTTON_CANCEL))
        Close(true);
    else if (Clicked(BUTTON_PLUS))
        SetBoxCount(m_nCount + 1);
    else if (Clicked(BUTTON_MINUS))
        SetBoxCount(m_nCount - 1);
    else if (m_bCardVote && Clicked(BUTTON_TO_MAX))
        SetBoxCount(m_nMaximum);
    else if (m_bCardVote && Clicked(BUTTON_TO_MIN))
        SetBoxCount(m_nMinimum);
    return nResult;
}

void cSeparate::Confirm()
{
    const int nOwner = GetOwnerType();
    // Stays without a drag icon for other owners, and for a warehouse with a sub id other than 0
    // or 1; those cases end in a plain close unless an owner takes the count.
    int nDragKind = CCursor::ICON_NONE;
    if (nOwner == WT_INVENTORY)
        nDragKind = CCursor::ICON_INVENTORY;
    else if (nOwner == WT_WAREHOUSE && GetOwnerSubID() == 0)
        nDragKind = CCursor::ICON_WAREHOUSE;
    else if (nOwner == WT_WAREHOUSE && GetOwnerSubID() == 1)
        nDragKind = CCursor::ICON_SHARED_WAREHOUSE;

    // The inventory and the warehouse never reach a registered Confirm, though Close still calls
    // BeforeClose for them if one is registered.
    if (nOwner != WT_INVENTORY && nOwner != WT_WAREHOUSE) {
        if (cOwner* pOwner = FindOwner(nOwner); pOwner != nullptr && pOwner->Confirm(*this))
            return;
    }
    if (nDragKind != CCursor::ICON_NONE && g_pCursor != nullptr)
        g_pCursor->SetIcon(nDragKind, m_nValueB, m_nCount, m_pValueA);
    Close(true);
}

bool cSeparate::Close(bool bSound)
{
    // The owner hears of the close only while the picker is shown, so closing a hidden one again
    // does not notify it twice. It is told before the base close, when the owner type and count
    // can still be read.
    if (IsShowWindow()) {
        if (cOwner* pOwner = FindOwner(GetOwnerType()))
            pOwner->BeforeClose(*this);
    }
    return cBaseWindow::Close(bSound);
}

void cSeparate::Destroy()
{
    // Releasing the focus also ends the number-only input.
    if (m_pCountBox != nullptr)
        m_pCountBox->ReleaseFocus(true);
    DeleteScript();
    // The control list owns the buttons, so these pointers are only dropped, never deleted.
    // GetButton then returns null instead of a stale pointer.
    for (cButton*& pButton : m_apButton)
        pButton = nullptr;
    // The box goes last because its focus had to be released first. After that the null test above
    // lets Destroy run again without harm to the box.
    m_pCountBox.reset();
}

void cSeparate::Render()
{
    if (!IsShowWindow())
        return;
    // The count box belongs to the picker and not to the control list, so it is rendered
    // separately, after the script, to appear on top of the background.
    RenderScript();
    if (m_pCountBox != nullptr)
        m_pCountBox->Render();
}

void cSeparate::ResetDevice()
{
    if (!IsShowWindow())
        return;
    ResetDeviceScript();
    if (m_pCountBox != nullptr)
        m_pCountBox->ResetDevice();
}

cButton* cSeparate::GetButton(int nButton) const
{
    if (nButton < 0 || nButton >= BUTTON_COUNT)
        return nullptr;
    return m_apButton[nButton];
}
