/*
 * Builds and draws a two-column list of destinations and takes it apart when the window goes.
 * Create lays out the controls, ties each list to its scroll bar and fills the worlds; choosing a
 * world calls BuildAreaList, which replaces the right column. Lines carry a tag value and a
 * borrowed pointer to their world or area record, which the mouse pass and the move request read
 * back. The mouse pass also raises the hover and selection flags that Render draws from.
 */
#include "client/windows/hud/cJumpBuster.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsSkillMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"
#include "client/world/skills/KeyedTamerSkill.h"
#include "client/world/skills/cSkillList.h"

namespace {

constexpr int kSilent = 23;  // UI sound 23: the buttons click without a sound
constexpr float kWhite = 0.98f;
constexpr int kBarWidth = 190;
constexpr int kBarHeight = 24;

} // namespace

void cJumpBuster::sLIST::Clear()
{
    // The scroll bar pointer is left alone, so BuildAreaList can clear the area lines and still
    // set the range of the same bar.
    kLines.Delete();
    nHover = -1;
    nSelected = -1;
    bHoverShown = false;
    bSelectionShown = false;
}

cJumpBuster::~cJumpBuster()
{
    // The manager deletes a closed window; one deleted while open gives its lines back here.
    for (sLIST& kList : m_akList)
        kList.kLines.Delete();
}

void cJumpBuster::SetItemPos(int nPos)
{
    // Kept because Destroy has to hand the same position to UnlockPos.
    m_nItemPos = nPos;
    if (g_pDataMng != nullptr)
        g_pDataMng->LockPos(nPos);
}

bool cJumpBuster::IsListed(int nKey, uint16_t nMapId)
{
    // Without either manager the answer is false, so the lists stay empty rather than showing
    // unfiltered maps.
    return g_pDataMng != nullptr && g_pDataMng->GetMapOpen().IsOpened(nMapId) && g_pBaseMng != nullptr &&
           g_pBaseMng->IsJumpBoosterMap(static_cast<uint32_t>(nKey), nMapId);
}

void cJumpBuster::Create(int nValue)
{
    if (!BeginCreate())
        return;
    // Create resets the position, so SetItemPos has to be called after it.
    m_nItemPos = -1;
    m_nKey = nValue;
    InitScript("JumpBuster\\Win.tga", 150, 150, 467, 388, true, ANCHOR_PROPORTIONAL, ANCHOR_PROPORTIONAL);
    AddTitle(TranslateKorToEng(L"맵 리스트"), 0, 0, 11, kWhite, kWhite, kWhite);
    m_pClose = AddButton(445, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    m_pMove = AddButtonType(392, 354, 61, 30, 0, TranslateKorToEng(L"이동"), kSilent);
    // Stays disabled until the mouse pass sees an area chosen.
    m_pMove->SetEnable(false);
    m_akList[LIST_WORLD].pScrollBar = AddScrollBar(0, 205, 53, 16, 280, 16, 15, 5, 46, 225, 341, 9);
    m_akList[LIST_AREA].pScrollBar = AddScrollBar(0, 444, 53, 16, 280, 16, 15, 235, 46, 455, 341, 9);
    m_kBars.Create(kBarWidth, kBarHeight, 1.0f);  // white
    for (sLIST& kList : m_akList) {
        kList.Clear();
        kList.kLines.SetScrollBar(kList.pScrollBar);
    }
    // Runs last because it filters by m_nKey and sets the range of the scroll bar made above.
    BuildWorldList();
}

cString* cJumpBuster::NewLine(const wchar_t* szName, int nValue, int nIndex, const void* pData)
{
    auto* pLine = new cString;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, kWhite, kWhite, kWhite);
    kInfo.SetText(szName);
    pLine->AddText(&kInfo);
    pLine->m_anTag[TAG_VALUE] = nValue;
    pLine->m_anTag[TAG_INDEX] = nIndex;
    // The const is dropped only to fit the untyped field; the mouse pass casts a world line's
    // pointer back to const before using it.
    pLine->m_pOwnerData = const_cast<void*>(pData);
    return pLine;
}

void cJumpBuster::BuildWorldList()
{
    sLIST& kWorlds = m_akList[LIST_WORLD];
    if (g_pWorldMapMng != nullptr) {
        for (const auto& kEntry : g_pWorldMapMng->GetWorldMap()) {
            const std::unique_ptr<CsWorldMapMng::sWORLD>& pWorld = kEntry.second;
            if (!pWorld)
                continue;
            bool bAny = false;
            for (const CsWorldMapMng::sAREA* pArea : pWorld->GetAreaList()) {
                // One listed area is enough to show the world, so the scan stops at the first.
                if (IsListed(m_nKey, pArea->nAreaId)) {
                    bAny = true;
                    break;
                }
            }
            // The size before the add is the new line's index: the first world shown gets 0, the
            // next 1, and a world left out makes no gap.
            if (bAny)
                kWorlds.kLines.AddTail(NewLine(pWorld->kInfo.szName, 0, kWorlds.kLines.GetSize(), pWorld.get()));
        }
    }
    if (kWorlds.pScrollBar != nullptr)
        kWorlds.pScrollBar->SetRange(0, kWorlds.kLines.GetSize());
}

void cJumpBuster::BuildAreaList(const CsWorldMapMng::sWORLD& kWorld)
{
    // The rebuild drops the chosen area, so the button must wait for a new choice.
    if (m_pMove != nullptr)
        m_pMove->SetEnable(false);
    sLIST& kAreas = m_akList[LIST_AREA];
    kAreas.Clear();
    for (const CsWorldMapMng::sAREA* pArea : kWorld.GetAreaList()) {
        if (IsListed(m_nKey, pArea->nAreaId))
            kAreas.kLines.AddTail(NewLine(pArea->szName, pArea->nAreaId, kAreas.kLines.GetSize(), pArea));
    }
    if (kAreas.pScrollBar != nullptr)
        kAreas.pScrollBar->SetRange(0, kAreas.kLines.GetSize());
}

void cJumpBuster::Update(float*)
{
    if (IsPlayerPartnerInBattle() || (g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true))) {
        CloseNoSound();
        // Returning here keeps the move step from running on a window that was just closed.
        return;
    }
    UpdateMoveWindow();
}

void cJumpBuster::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    // The bars of both lists are drawn in this loop and the text in the next one, so the text lies
    // on top of them.
    for (int i = 0; i < LIST_COUNT; ++i) {
        sLIST& kList = m_akList[i];
        const int x = kRoot.x + kHitX[i];
        if (kList.bHoverShown) {
            RenderLineBar(m_kBars.GetHover(), kList.kLines, kList.nHover, x, kRoot.y + kHitTop, kLineGap);
            // Hover lasts for one drawing: HitTest raises it again while the cursor is over the
            // list. The selection flag stays up until Clear.
            kList.bHoverShown = false;
        }
        if (kList.bSelectionShown)
            RenderLineBar(m_kBars.GetSelection(), kList.kLines, kList.nSelected, x, kRoot.y + kHitTop, kLineGap);
    }
    for (int i = 0; i < LIST_COUNT; ++i)
        m_akList[i].kLines.Render(kRoot.x + kListX[i], kRoot.y + kListTop, kLineGap, 0);
}

void cJumpBuster::ResetDevice()
{
    ResetDeviceScript();
    for (sLIST& kList : m_akList)
        kList.kLines.ResetDevice();
}

void cJumpBuster::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    for (sLIST& kList : m_akList)
        kList.kLines.ResetDevice();
}

bool cJumpBuster::OnEscape()
{
    Close(true);
    return true;
}

void cJumpBuster::Destroy()
{
    for (sLIST& kList : m_akList) {
        // Must come before DeleteScript. Once that has freed the bars, the Clear calls below would
        // work on lists that still point at them.
        kList.kLines.SetScrollBar(nullptr);  // the script's controls own the bars
        kList.pScrollBar = nullptr;
    }
    DeleteScript();
    m_pClose = nullptr;
    m_pMove = nullptr;
    for (sLIST& kList : m_akList)
        kList.Clear();
    m_kBars.Delete();
    if (g_pDataMng != nullptr) {
        // Under the skill key there is no item position to release, so both the unlock and the
        // closing of the item box are skipped.
        if (m_nKey == kSkillKey)
            return;
        g_pDataMng->UnlockPos(m_nItemPos);
    }
    g_MessageBoxList.CloseBox(kItemBox, false);
}

void cJumpBuster::CloseInternal()
{
    ResetWindow();
    SendKeyedTamerSkill(kSkillKind);
}
