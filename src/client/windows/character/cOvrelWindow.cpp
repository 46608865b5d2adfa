// The egg trade windows' shared part: building, the frame (the display, the reach, the bar), the main
// button's states and registering a bag stack.
#include "client/windows/character/cOvrelWindow.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/common/ServiceRange.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kWindowX = 150;
constexpr int kWindowY = 165;
constexpr int kTitleSize = 11;
constexpr float kWhite = 0.98f;
constexpr int kLabelSize = 9;
constexpr int kMainStyle = 1;  // the built-in round button
// Places and sizes: x, y, width, height.
struct sPLACE
{
    int x, y, w, h;
};
constexpr sPLACE kMain{198, 88, 48, 48};
constexpr sPLACE kClose{233, 7, 16, 16};
constexpr sPLACE kAuto{94, 84, 61, 26};
constexpr sPLACE kBar{61, 60, 171, 15};
constexpr const char* kBarTexture = "OvrelTrade\\Ovrel_ScanBar.tga";
constexpr const char* kRegisterSound = "System\\interface_person_01.wav";

} // namespace

// The look is kept by reference, not copied, so the sLOOK passed in has to outlive the window. The
// model is not bound here; that waits for BindContents.
cOvrelWindow::cOvrelWindow(const sLOOK& kLook) : m_kContents(this, {}), m_kLook(kLook)
{
}

cOvrelWindow::~cOvrelWindow()
{
    if (IsCreated())
        Destroy();
}

bool cOvrelWindow::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

uint32_t cOvrelWindow::GetNpcID() const
{
    return m_pNpc != nullptr ? m_pNpc->GetNpcID() : 0;
}

void cOvrelWindow::SetNpc(CsC_AvObject* pNpc)
{
    m_pNpc = AsNpc(pNpc);
}

void cOvrelWindow::SetOrigin(float x, float y)
{
    m_fOriginX = x;
    m_fOriginY = y;
}

const cItemData* cOvrelWindow::BagItem(int32_t nIndex)
{
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nIndex) : nullptr;
    // A slot whose type is 0 counts as empty, so callers test one null for both an empty slot and
    // missing player data.
    return pSlot != nullptr && pSlot->m_nType != 0 ? pSlot : nullptr;
}

int32_t cOvrelWindow::FindBagItem(int32_t nFrom, int32_t nWrapEnd, const std::function<bool(const cItemData&)>& fnTest)
{
    if (g_pDataMng == nullptr)
        return -1;
    const auto nOpen = static_cast<int32_t>(g_pDataMng->GetInven().GetOpenSlotCount());
    auto fnHit = [&](int32_t nIndex) {
        const cItemData* pSlot = BagItem(nIndex);
        return pSlot != nullptr && fnTest(*pSlot);
    };
    // With 30 open slots, nFrom 28 and nWrapEnd 28, this loop tests 28 and 29 and the next one 0
    // to 27. When nFrom is 30, one past the last slot, this loop tests nothing and the search goes
    // straight on to the wrap.
    for (int32_t i = std::max(nFrom, 0); i < nOpen; ++i) {
        if (fnHit(i))
            return i;
    }
    // The end is cut to the open slots, so a larger nWrapEnd cannot lead the search into slots
    // that are not open.
    for (int32_t i = 0; i < std::min(nWrapEnd, nOpen); ++i) {
        if (fnHit(i))
            return i;
    }
    return -1;
}

int32_t cOvrelWindow::PlaceFound(int32_t nFound)
{
    if (nFound < 0) {
        m_nSearchPos = 0;
        return nFound;
    }
    // The -1 makes Register skip its count step, so the whole stack is placed. A hit in slot 7
    // moves the search position to 8.
    Register(nFound, -1);
    m_nSearchPos = nFound + 1;
    return nFound;
}

// --- life ---

void cOvrelWindow::BuildWindow(int nOpenValue)
{
    if (!BeginCreate())
        return;
    m_nOpenValue = nOpenValue;
    InitScript(m_kLook.szTexture, kWindowX, kWindowY, kWidth, m_kLook.nHeight, true, ANCHOR_NONE, ANCHOR_NONE, true);
    AddTitle(GetUIText(m_kLook.szTitleKey).c_str(), 0, 0, kTitleSize, kWhite, kWhite, kWhite);

    cText::sTEXTINFO kCount;
    kCount.InitDefaultFont(m_kLook.nCountSize, kWhite, kWhite, kWhite);
    kCount.uAlign = cText::ALIGN_RIGHT;
    m_pCount = AddText(&kCount, m_kLook.kCountAt.x, m_kLook.kCountAt.y);

    m_kLabel.InitDefaultFont(kLabelSize, 1.0f, 1.0f, 1.0f);
    m_kLabel.uAlign = m_kLook.nLabelAlign;
    m_strLabel = GetUIText("GLOBAL_EXIT");
    m_kLabel.SetText(m_strLabel);
    m_pMain = AddButtonTypeText(kMain.x, kMain.y, kMain.w, kMain.h, kMainStyle, &m_kLabel, UI_SOUND_NONE);
    m_pMain->SetName(m_kLook.szStartName);
    m_pClose = AddButton(kClose.x, kClose.y, kClose.w, kClose.h, 0, kClose.h, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pAuto = AddButtonType(kAuto.x, kAuto.y, kAuto.w, kAuto.h, 0, TranslateKorToEng(L"자동등록"), UI_SOUND_NONE);
    m_pBar = std::make_unique<cProgressBar>();
    m_pBar->Init(GetRoot(), cProgressBar::DRAW_STRETCH, kBar.x, kBar.y, kBar.w, kBar.h, kBar.w, 0, kBarTexture, false);
    m_pBar->m_nRangeMin = 0;
    // The range matches the milliseconds Update passes in: after 0.75 s the bar stands at 750 of
    // 1500, half full.
    m_pBar->m_nRangeMax = kBarRange;
    m_pDisplay = std::make_unique<cMoneyIF>();
    m_pDisplay->Init(cMoneyIF::DISPLAY_UNITS, sMONEY{}, false, kWhite, kWhite, kWhite, cText::ALIGN_LEFT, kLabelSize);
    // The extras need the shared controls, since the scan window renames m_pClose in them, and
    // they must exist before Idle calls the derived window's OnIdle.
    CreateExtras();

    m_nState = STATE_IDLE;
    // Cleared before the Idle call below. A 1 left here would send Idle down its cancel path,
    // which releases and clears a placed stack.
    m_bRunning = 0;
    m_fProgress = 0.0f;
    m_nSearchPos = 0;
    m_pNpc = nullptr;
    Idle();
    // The portable items that open this window stay in the bag while it exists, however it was opened.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().LockItemByType(kPortableItemType, m_kLook.nPortableSubType);
}

void cOvrelWindow::Destroy()
{
    if (m_kContents != nullptr) {
        // The bag position is released before the stack is cleared, the same order as in Idle.
        UnlockSlot();
        m_kContents->ClearRegistered();
    }
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().UnlockItemByType(kPortableItemType, m_kLook.nPortableSubType);
    // Needs m_pNpc, so it comes before the pointer is cleared below. A window opened by a portable
    // item, or one whose NPC was forgotten through ClearNpc, leaves the NPC manager's window type
    // alone.
    if (g_pNpcObjMng != nullptr && m_pNpc != nullptr)
        g_pNpcObjMng->SetWindowType(CNpcMng::kNoWindow);
    m_pDisplay.reset();
    // The bar was built on the script's root, so it goes before DeleteScript. The text and buttons
    // belong to the script, so their pointers are just set to null afterwards.
    m_pBar.reset();
    DeleteScript();
    m_pCount = nullptr;
    m_pMain = m_pClose = m_pAuto = nullptr;
    m_pNpc = nullptr;
    m_bRunning = 0;
}

void cOvrelWindow::OnExtraClose()
{
    // Gives back the bag lock but leaves the stack registered in the model; Destroy clears that.
    if (IsPlaced())
        UnlockSlot();
}

// --- the frame ---

void cOvrelWindow::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    const bool bPlaced = IsPlaced();
    if (m_pDisplay != nullptr)
        m_pDisplay->SetVisible(bPlaced);
    if (m_pCount != nullptr) {
        const auto nCount = static_cast<int>(bPlaced ? m_kContents->GetRegisteredCount() : 0);
        // The text is set again only when the number differs, not on every frame.
        if (m_pCount->GetInfo().szText != std::to_wstring(nCount))
            m_pCount->SetTextNumber(nCount);
        m_pCount->SetVisible(bPlaced);
    }
    UpdateExtras(fElapsed);
    if (!ServiceRange::IsInReach(GetWindowType(), m_pNpc, m_fOriginX, m_fOriginY)) {
        // Out of reach: whatever the window waits for, it goes and leaves the bags usable.
        SetEnableWindow(true);
        OvrelContents::SetInventoryEnabled(true);
        Close(true);
        return;
    }
    // CanRun stands last because the scan window's version can print a message and call Idle,
    // which must not happen while no bar runs. After Send both m_bRunning and the enable flag are
    // off, so the bar rests until the answer.
    if (m_bRunning != 0 && IsEnableWindow() && CanRun()) {
        m_fProgress += fElapsed;
        SetBar(static_cast<int>(m_fProgress * 1000.0f));
        // The test is strict. With frames of 0.5 s the bar is set to 500, 1000 and 1500 without
        // sending, and the fourth frame, at 2.0 s, sends.
        if (m_fProgress > kRunSeconds)
            Send();
    }
    UpdateMoveWindow();
}

void cOvrelWindow::SetBar(int nValue)
{
    if (m_pBar != nullptr)
        m_pBar->SetBarPos(nValue);
}

// --- the state ---

void cOvrelWindow::SetMainButton(const char* szLabelKey, const char* szName)
{
    // The member is updated even before the button exists, so GetLabelText answers with the
    // current label.
    m_strLabel = GetUIText(szLabelKey);
    if (m_pMain == nullptr)
        return;
    m_pMain->SetText(m_strLabel.c_str());
    m_pMain->SetName(szName);
}

void cOvrelWindow::Idle()
{
    SetMainButton("GLOBAL_EXIT", m_kLook.szExitName);
    m_nState = STATE_IDLE;
    SetBar(0);
    if (m_pAuto != nullptr)
        m_pAuto->SetEnable(true);
    // Read before OnIdle and the clearing below, as both the hook and the branch depend on whether
    // a run was stopped.
    const bool bWasRunning = m_bRunning != 0;
    OnIdle(bWasRunning);
    // Only a stopped run gives up its stack. A stack that was placed but not started stays
    // registered, with the state back at idle.
    if (bWasRunning) {
        if (IsPlaced()) {
            UnlockSlot();
            m_kContents->ClearRegistered();
        }
        m_bRunning = 0;
    } else if (!IsEnableWindow()) {
        PrintMessageByCode(kMsgBusy);
    }
}

void cOvrelWindow::BeginRun(const char* szSound)
{
    PlayInterfaceSoundFile(szSound);
    SetMainButton("GLOBAL_CANCEL", m_kLook.szCancelName);
    m_fProgress = 0.0f;
    m_nState = STATE_RUNNING;
    m_bRunning = 1;
    if (m_pAuto != nullptr)
        m_pAuto->SetEnable(false);
    // The bags stay off through the wait for the server, until OnIdle, Esc or the reach test
    // switches them on.
    OvrelContents::SetInventoryEnabled(false);
}

void cOvrelWindow::Send()
{
    m_bRunning = 0;
    SetEnableWindow(false);
    if (SendRequest())
        return;
    SetEnableWindow(true);
    // Send cleared the flag above. It is set again so that Idle treats this as a stopped run; with
    // 0 it would leave the stack registered and its position locked.
    m_bRunning = 1;
    Idle();
}

void cOvrelWindow::OnMainButton()
{
    switch (m_nState) {
    case STATE_IDLE:
        Close(true);
        return;
    case STATE_PLACED:
        OnStartButton();
        return;
    default:
        Idle();
        return;
    }
}

void cOvrelWindow::OnCloseButton()
{
    // Idle comes first so that a running bar is stopped and its stack released before the window
    // closes.
    Idle();
    Close(true);
}

// --- registering ---

bool cOvrelWindow::CanRegister(int32_t nIndex)
{
    // Two flags are needed: m_bRunning covers the bar, and the cleared enable flag covers the wait
    // after Send, when m_bRunning is already 0.
    if (m_bRunning != 0 || !IsEnableWindow()) {
        PrintMessageByCode(kMsgBusy);
        return false;
    }
    const cItemData* pSlot = BagItem(nIndex);
    // An empty slot gets the same refusal as an item the window does not take.
    if (pSlot == nullptr || !TakesItem(pSlot->GetId())) {
        PrintMessageByCode(NotTakenCode());
        return false;
    }
    return true;
}

void cOvrelWindow::RegisterItem(int32_t nIndex)
{
    if (const cItemData* pSlot = BagItem(nIndex))
        Register(nIndex, static_cast<int32_t>(pSlot->GetCount()));
}

void cOvrelWindow::Register(int32_t nIndex, int32_t nCount)
{
    if (m_kContents == nullptr || BagItem(nIndex) == nullptr)
        return;
    // UnlockSlot takes no index, so the earlier stack has to be released before the new position
    // is locked.
    if (IsPlaced())
        UnlockSlot();
    LockSlot(nIndex);
    m_kContents->CopyFromInventory(nIndex);
    // Follows the copy so that a given count replaces the copied one. Zero and negative counts
    // keep what the copy brought.
    if (nCount > 0)
        m_kContents->SetRegisteredCount(static_cast<uint32_t>(nCount));
    SetMainButton("GLOBAL_OK", m_kLook.szStartName);
    m_nState = STATE_PLACED;
    // Runs after the copy because the scan window looks up the fee by the registered item's id.
    ShowRegistered();
    PlayInterfaceSoundFile(kRegisterSound);
}
