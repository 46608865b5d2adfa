// The zone map's life: building its controls, closing, the frame's update and the device reset.
#include "client/windows/quest/map/cZoneMap.h"

#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/quest/map/CMapContents.h"
#include "client/windows/quest/map/cMapSprite.h"
#include "client/world/IWorldHost.h"

#include <cstring>

namespace {

// Builds the zone map window, tears it down, updates it by level and find mode, and resets it with
// the device. Create empties the window with Destroy, makes the script root, puts the controls on
// it and then lets ShowZone fill in a map. Close runs the same Destroy before hiding, so a closed
// window holds no controls and the pointers must be checked for null. The close and switch buttons
// are script controls held as plain pointers; the other controls are owned here.
constexpr float kPi = 3.14159265358979f;
// The strip ends where the window does: 513 + 33 = 546, which is kHeight.
constexpr int kStripY = 513;
constexpr int kStripHeight = 33;
constexpr int kRegionMarker = 10;
constexpr int kRegionLabelY = 490;
constexpr int kRegionSwitchSide = 14;
constexpr int kRegionSwitchGap = 10;
constexpr float kRegionLabelYellow = 0.98f;
constexpr int kJumpGateStyle = 2;

} // namespace

// The portrait goes back to the world host instead of being deleted. A copied row would give it
// back twice, which is why the header forbids copying.
cZoneMap::sFIND_INFO::~sFIND_INFO()
{
    if (pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(pPortrait);
}

cZoneMap::cZoneMap() : m_kContents(this, {})
{
    SetWindowName(kWindowName);
}

// Marks and portrait are plain resources that no member destructor returns, so they are released
// by hand here; the owned controls free themselves.
cZoneMap::~cZoneMap()
{
    ReleaseMapNpcMarks(m_kMarks);
    ReleasePortrait();
}

// The model stays null when binding fails, so users of m_pModel test it first.
bool cZoneMap::BindContents()
{
    m_pModel = m_kContents.Bind();
    return m_pModel != nullptr;
}

void cZoneMap::Create(int)
{
    if (BeginCreate())
        m_nFindMode = FIND_GENERAL;
    SetShowWindow(true);
    // Clears what an earlier Create left. It must come before InitScript, because Destroy ends by
    // deleting the script.
    Destroy();
    // The picture is centred, not the whole window: on a 1024 x 768 screen the corner is 512 - 256
    // = 256 and 384 - 256 = 128, and the strip hangs below the centred square.
    InitScript(nullptr, g_nScreenWidth / 2 - kSide / 2, g_nScreenHeight / 2 - kSide / 2, kSide, kHeight, false,
               ANCHOR_NONE, ANCHOR_NONE, false);
    CreateControls();
    m_fAngle = kPi;
    m_nShownMap = -1;
    // ShowArea returns early when asked for the world already shown. Destroy has dropped that
    // world's picture and buttons, so without this reset the area view would stay empty.
    m_nShownWorld = -1;
    m_nLevel = LEVEL_ZONE;
    // A negative id makes ShowZone take the current map; an active quest arrow with a target puts
    // the target's map here instead.
    int32_t nMapID = -1;
    if (g_pQuestArrow != nullptr && g_pQuestArrow->IsActive() && g_pQuestArrow->GetTarget() != nullptr) {
        // The first tracking sound plays at once.
        m_kSoundTimer.m_uLastTick = GetClientTick() - kSoundInterval;
        m_nFindMode = FIND_POSITION;
        nMapID = g_pQuestArrow->GetTarget()->nMapID;
    }
    // Needs the root and controls made above, and sets the level and the frame before the arrow is
    // updated.
    ShowZone(nMapID);
    UpdateArrow();
    // Without a model the box is checked, as if region names were shown.
    if (m_pRegionSwitch != nullptr)
        m_pRegionSwitch->SetCheck(m_pModel == nullptr || m_pModel->IsShowRegionName());
}

void cZoneMap::CreateControls()
{
    m_pClose = AddButton(472, 13, 24, 24, 0, 19, "QuestRev\\Quest_X_But.tga", UI_SOUND_NONE);
    m_pClose->SetName("CloseBtn");
    m_pSwitch = AddButton(438, 13, 24, 24, 0, 20, "System\\Translate.tga", UI_SOUND_NONE);
    m_pBack = MakeOwnedButton(GetRoot(), 13, 13, 26, 27, 0, 22, "QuestRev\\System_back.tga", kButtonSound);
    m_pJumpGate = std::make_unique<cButton>();
    m_pJumpGate->InitTypeString(GetRoot(), 408, 518, 98, 23, kJumpGateStyle, TranslateKorToEng(L"점프게이트 사용"),
                                false);
    m_pStrip = MakeOwnedSprite(GetRoot(), 0, kStripY, kSide, kStripHeight, "Map\\_ExpendWindow.tga");
    m_pZoneMask = MakeOwnedSprite(GetRoot(), 0, 0, 91, 79, "Map\\WorldMap\\Mask_MyZone.tga");
    m_pArrow = std::make_unique<cMapSprite>();
    m_pArrow->Init(GetRoot(), 0, 0, kArrowSide, kArrowSide, "MiniMap\\Arrow_01.tga", false, 1.0f, 1.0f, 1.0f);
    m_pRing1 = std::make_unique<cMapSprite>();
    m_pRing1->Init(GetRoot(), 0, 0, kRingSide, kRingSide, "Serch\\npcmark_01.tga", false, 1.0f, 1.0f, 1.0f);
    m_pRing2 = std::make_unique<cMapSprite>();
    m_pRing2->Init(GetRoot(), 0, 0, kRingSide, kRingSide, "Serch\\npcmark_02.tga", false, 1.0f, 1.0f, 1.0f);
    m_pRegionMarker = MakeOwnedSprite(GetRoot(), 0, 0, kRegionMarker, kRegionMarker, "Map\\Map_Region.tga");
    m_pRegionName = MakeOwnedText(GetRoot(), 0, 0, L"", 8, 0.0f, 0.98f, 0.0f, cText::ALIGN_CENTER);
    m_pRegionLabel = MakeOwnedText(GetRoot(), kSide / 2, kRegionLabelY, TranslateKorToEng(L"지역명 보이기/숨기기"), 8,
                                   kRegionLabelYellow, kRegionLabelYellow, 0.0f, cText::ALIGN_CENTER);
    m_pRegionSwitch = std::make_unique<cCheckBox>();
    // The label is centred on x 256, so half its width reaches its right edge. A label 100 wide
    // puts the box at 256 + 50 + 10 = 316; the label must therefore exist first.
    m_pRegionSwitch->Init(GetRoot(), kSide / 2 + m_pRegionLabel->GetWidth() / 2 + kRegionSwitchGap, kRegionLabelY,
                          kRegionSwitchSide, kRegionSwitchSide, "System\\Check.tga", false);
    m_pRegionSwitch->SetTexToken(0, 20);
    m_pRowFrame = MakeOwnedSprite(GetRoot(), 0, 0, 36, 36, "TargetWindow\\TacticsTarget.tga");
    CreateFindTabs();
}

// Lets go of the controls made on the root before DeleteScript. It leaves the level, shown map,
// shown world and find mode alone; Create and Close reset those.
void cZoneMap::Destroy()
{
    DeleteRows();
    m_kAreaButtons.clear();
    m_kWorldButtons.clear();
    m_kOverviewButtons.clear();
    ReleasePortrait();
    ReleaseMapNpcMarks(m_kMarks);
    m_fPulse = 0.0f;
    m_pBack.reset();
    m_pJumpGate.reset();
    m_pStrip.reset();
    m_pZoneImage.reset();
    m_pAreaImage.reset();
    m_pWorldImage.reset();
    m_pOverviewImage.reset();
    m_pZoneMask.reset();
    m_pArrow.reset();
    m_pRing1.reset();
    m_pRing2.reset();
    m_pRegionMarker.reset();
    m_pRegionName.reset();
    m_pRegionLabel.reset();
    m_pRegionSwitch.reset();
    m_pTabs.reset();
    m_pRowFrame.reset();
    // Script controls are not owned through these pointers, so they are only forgotten here.
    m_pClose = nullptr;
    m_pSwitch = nullptr;
    DeleteScript();
}

// Returns false and changes nothing when the window is not enabled.
bool cZoneMap::Close(bool bSound)
{
    if (!IsEnableWindow())
        return false;
    if (bSound)
        PlayCloseSound();
    // Create resets the mode only when BeginCreate returns true, so it is also forgotten here.
    m_nFindMode = FIND_GENERAL;
    Destroy();
    SetShowWindow(false);
    return true;
}

// The key counts as handled even when Close refuses.
bool cZoneMap::OnEscape()
{
    Close(true);
    return true;
}

cWindow* cZoneMap::GetControl(const char* pcName) const
{
    if (cWindow* pControl = cBaseWindow::GetControl(pcName))
        return pControl;
    // The tabs exist only between Create and Destroy, so their names find nothing on a closed
    // window.
    if (pcName == nullptr || m_pTabs == nullptr)
        return nullptr;
    if (std::strcmp(pcName, "FindNpcBtn") == 0)
        return m_pTabs->GetNode(FIND_NPC);
    if (std::strcmp(pcName, "FindMonsterBtn") == 0)
        return m_pTabs->GetNode(FIND_MONSTER);
    return nullptr;
}

void cZoneMap::Update(float* pfElapsed)
{
    // Asked again on every update, because battles, NPC windows and opened maps change while the
    // window is up.
    if (m_pJumpGate != nullptr)
        m_pJumpGate->SetEnable(CanUseJumpGate());
    if (m_nLevel == LEVEL_ZONE)
        UpdateArrow();
    // Only these two modes animate the rings; a caller that passes no elapsed time gets the global
    // frame time.
    if (m_nFindMode == FIND_POSITION || m_nFindMode == FIND_CONSIGNMENT)
        UpdateTargetRings(pfElapsed != nullptr ? *pfElapsed : g_fDeltaTime);
}

void cZoneMap::SetTamerRegion(uint32_t nMapID, int32_t nRegion)
{
    m_nRegionMap = nMapID;
    m_nRegion = nRegion;
}

// The frame gives a corner inside the picture and the root moves it to the screen: (100, 50) with
// the root at (256, 128) becomes (356, 178).
CsPoint cZoneMap::WorldToScreen(float x, float y, int nWidth, int nHeight) const
{
    const CsPoint kPoint = m_kFrame.WorldToImage(x, y, nWidth, nHeight);
    const CsPoint kRoot = GetRootClient();
    return {kRoot.x + kPoint.x, kRoot.y + kPoint.y};
}

void cZoneMap::ResetDevice()
{
    // The screen size may have changed, so the window is centred again by the same sums as in
    // Create.
    SetRootClient(g_nScreenWidth / 2 - kSide / 2, g_nScreenHeight / 2 - kSide / 2);
    ResetDeviceScript();
    // The casts give the list one element type. The two rings are left out because they are reset
    // below only while a target is marked.
    for (cWindow* pControl :
         {static_cast<cWindow*>(m_pBack.get()), static_cast<cWindow*>(m_pJumpGate.get()),
          static_cast<cWindow*>(m_pStrip.get()), static_cast<cWindow*>(m_pZoneImage.get()),
          static_cast<cWindow*>(m_pAreaImage.get()), static_cast<cWindow*>(m_pWorldImage.get()),
          static_cast<cWindow*>(m_pOverviewImage.get()), static_cast<cWindow*>(m_pZoneMask.get()),
          static_cast<cWindow*>(m_pArrow.get()), static_cast<cWindow*>(m_pRegionMarker.get()),
          static_cast<cWindow*>(m_pRegionSwitch.get()), static_cast<cWindow*>(m_pTabs.get()),
          static_cast<cWindow*>(m_pScrollBar.get()), static_cast<cWindow*>(m_pRowFrame.get())})
        if (pControl != nullptr)
            pControl->ResetDevice();
    for (cText* pText : {m_pRegionName.get(), m_pRegionLabel.get()})
        if (pText != nullptr)
            pText->ResetDevice();
    // No null check is needed on the buttons: MakeNavButton fills in the button before a record
    // joins a list.
    for (const ButtonList* pList : {&m_kAreaButtons, &m_kWorldButtons, &m_kOverviewButtons})
        for (const auto& pInfo : *pList)
            pInfo->pButton->ResetDevice();
    for (const auto& pRow : m_kRows) {
        pRow->pButton->ResetDevice();
        for (cText* pText : {pRow->pName.get(), pRow->pTitle.get()})
            if (pText != nullptr)
                pText->ResetDevice();
        if (pRow->pLevel != nullptr)
            pRow->pLevel->ResetDevice();
    }
    // A hidden window keeps no rings.
    if (IsTargetMarked() && m_pRing1 != nullptr && m_pRing2 != nullptr) {
        m_pRing1->ResetDevice();
        m_pRing2->ResetDevice();
        // The root may have moved above, so the mark is placed again.
        SetTargetMark();
    }
}
