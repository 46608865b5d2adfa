// The incubator window's frame: binding, controls, the incubator model, range and gauge per frame, the
// mouse pass, drawing and the window's end.
#include "client/windows/character/cMakeTactics.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICameraView.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cSprite.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/ICharacters.h"

#include "engine/main/scene/NiAlphaProperty.h"

#include <algorithm>

namespace {

// Compared with the result of each button's Update_ForMouse; other results are not treated as
// clicks.
constexpr int kClicked = 4;  // a button's answer for a click
constexpr int kWindowX = 150;
constexpr int kWindowY = 190;
constexpr int kButtonStyle = 0;
constexpr float kWhite = 0.98f;
constexpr int kPreviewWidth = 132;
constexpr int kPreviewHeight = 145;
constexpr CsPoint kPreviewAt{73, 49};
constexpr int kPreviewCamera = 4;
constexpr float kPreviewHeightScale = 0.5f;
constexpr float kPreviewZoom = 0.28f;
constexpr CsPoint kChanceTextAt{17, 120};
constexpr int kChanceTextGap = 4;
constexpr CsPoint kEggTooltipAt{44, 280};
constexpr CsPoint kBackupTooltipAt{44, 350};
constexpr int kItemTooltipKind = 1;
constexpr int kTooltipMinWidth = 310;
// Together with the window type this identifies the naming dialog, so update, mouse, drawing and
// deletion must all pass the same pair.
constexpr int kNamingSubID = 0;

// Full volume stands in when the settings object does not exist.
float MusicVolumeSetting()
{
    return g_pResist != nullptr ? g_pResist->m_Global.fMusicVolume : 1.0f;
}

} // namespace

cMakeTactics::cMakeTactics() : m_kContents(this, {MakeTacticsContents::NOTIFY_CHANCE_RESULT})
{
}

// Destroy gives back what Create took, such as the music volume and the item lock, so it runs only
// for a window that was created.
cMakeTactics::~cMakeTactics()
{
    if (IsCreated())
        Destroy();
}

// The constructor only names the notification to observe; the model is attached here, and false
// means none was found.
bool cMakeTactics::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cMakeTactics::Notify(const int& nNotifyID, ContentsStream&)
{
    if (nNotifyID == MakeTacticsContents::NOTIFY_CHANCE_RESULT)
        RefreshChance();
}

// Looks at the NPC target alone: with the portable incubator, or a target that is not an NPC, the
// answer is 0.
uint32_t cMakeTactics::GetNpcID() const
{
    const CNpc* pNpc = AsNpc(m_pNpc);
    return pNpc != nullptr ? pNpc->GetNpcID() : 0;
}

// The NPC given to SetTarget wins over the portable model. Animation, preview and the closing
// animation all go through this choice, and it may be null.
CsC_AvObject* cMakeTactics::Model() const
{
    return m_pNpc != nullptr ? m_pNpc : m_pPortableModel;
}

void cMakeTactics::PlayModelAnim(int32_t nAniID)
{
    if (CsC_AvObject* pModel = Model())
        pModel->SetAnimation(nAniID, 1.0f);
}

// Either remembers the NPC talked to or, when none is given, sets up a portable model beside the
// player. If that model already exists, or the player's tamer or the NPC manager is missing, only
// the flag changes.
void cMakeTactics::SetTarget(CsC_AvObject* pNpc, bool bPortable)
{
    m_bPortable = bPortable ? 1 : 0;
    if (pNpc != nullptr) {
        m_pNpc = pNpc;
        return;
    }
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    if (m_pPortableModel != nullptr || pTamer == nullptr || g_pNpcObjMng == nullptr)
        return;
    // An NPC with the right ID already in the slot is reused; an empty slot or another ID leads to
    // a new one being created.
    const CNpc* pHeld = g_pNpcObjMng->GetNpc(kPortableSlot);
    if (pHeld == nullptr || pHeld->GetNpcID() != kPortableNpcID)
        g_pNpcObjMng->CreateNpc(kPortableSlot, kPortableNpcID);
    // Fetched and checked again, so a creation that did not work leaves m_pPortableModel null and
    // the window without a model.
    CNpc* pModel = g_pNpcObjMng->GetNpc(kPortableSlot);
    if (pModel == nullptr || pModel->GetNpcID() != kPortableNpcID)
        return;
    m_pPortableModel = pModel;
    // At the tamer's feet, facing the camera.
    const NiPoint3 kTamer = pTamer->GetPos();
    const NiPoint3 kCamera = UI::GetCameraView().GetActiveCameraPos();
    pModel->SetPos(kTamer);
    pModel->SetRotationToward(kCamera.x, kCamera.y, kCamera.z, true);
}

// --- life ---

void cMakeTactics::Create(int)
{
    // When BeginCreate refuses, nothing below runs: no controls, no volume change and no item
    // lock.
    if (!BeginCreate())
        return;
    InitScript("MakeTactics\\Nimb_Born-Win.tga", kWindowX, kWindowY, kWidth, kHeight, true, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL, true);
    m_pBackup = AddButtonType(60, 280, 121, 33, kButtonStyle, TranslateKorToEng(L"백업디스크 등록"), UI_SOUND_NONE);
    AddTitle(TranslateKorToEng(L"오브렐 부화창"), 0, 0, 11, kWhite, kWhite, kWhite);
    m_pData = AddButtonType(60, 230, 121, 33, kButtonStyle, TranslateKorToEng(L"자동등록"), UI_SOUND_NONE);
    m_pData->SetName("RegistItem");
    m_pRemove = AddButtonType(139, 330, 84, 33, kButtonStyle, TranslateKorToEng(L"취소"), UI_SOUND_NONE);
    m_pRemove->SetName("TacticeCancel");
    m_pClose = AddButton(213, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pReceive = AddButtonType(44, 330, 84, 33, kButtonStyle, TranslateKorToEng(L"지급받기"), UI_SOUND_NONE);
    m_pReceive->SetName("RequiteBtn");
    m_pGrade = AddButtonType(184, 230, 40, 33, kButtonStyle, TranslateKorToEng(L"변경"), UI_SOUND_NONE);
    m_pChance = AddButton(184, 280, 34, 34, 0, 46, "MiniGame\\chancebutton_small.tga", UI_SOUND_NONE);
    m_pChance->SetEnable(false);

    // Reset before the bar is made, because the bar takes its first height and its colours from
    // these defaults.
    m_kGauge = sLEVEL_GAUGE{};
    m_kGauge.pBar = AddSpriteColor(sLEVEL_GAUGE::kBarX, sLEVEL_GAUGE::kBarY, sLEVEL_GAUGE::kBarWidth,
                                   sLEVEL_GAUGE::kTops[0], "MakeTactics\\Nimb_Bar.tga", true, m_kGauge.afColour[0],
                                   m_kGauge.afColour[1], m_kGauge.afColour[2]);
    if (m_kGauge.pBar != nullptr) {
        // The creation call carries just three colour values, so the alpha is set separately.
        m_kGauge.pBar->SetColorA(m_kGauge.afColour[0], m_kGauge.afColour[1], m_kGauge.afColour[2],
                                 m_kGauge.afColour[3]);
        // The bar glows: it adds its colour to what lies below.
        NiAVObject* pQuad = m_kGauge.pBar->GetScreen();
        auto* pAlpha = pQuad != nullptr ? static_cast<NiAlphaProperty*>(pQuad->GetPropertyByType(NiProperty::TYPE_ALPHA))
                                        : nullptr;
        if (pAlpha != nullptr) {
            pAlpha->SetAlphaBlending(true);
            // With both factors at one, source and background are summed: 0.3 over 0.5 gives 0.8,
            // and sums above 1 are cut to full brightness on an ordinary colour target.
            pAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
            pAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
        }
    }
    m_pPreview = std::make_unique<cRenderTex>();
    // A preview that cannot be set up is dropped entirely, so the other methods need only a null
    // test to skip it.
    if (!m_pPreview->Init(kPreviewWidth, kPreviewHeight, nullptr))
        m_pPreview.reset();

    // The setting is saved before the volume changes, because Destroy fades back to it. Taking the
    // smaller value means a player who already listens more quietly than kMusicVolume does not get
    // louder music.
    m_fSavedMusicVolume = MusicVolumeSetting();
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->SetMusicVolume(std::min(m_fSavedMusicVolume, kMusicVolume));
    // Comes after all controls have been created, since it brings them in line with the current
    // state.
    Refresh();
    // The portable incubator stays in the bag while its window is open, however the window was opened.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().LockItemByType(kPortableItemType, kPortableItemSubType);
}

void cMakeTactics::CloseInternal()
{
    // Detached first, so no chance result can reach RefreshChance while the controls are being
    // destroyed.
    m_kContents.RemoveObserver();
    // The reset destroys the controls and forgets the models (Destroy); the portable one then leaves.
    ResetWindow();
    m_pPortableModel = nullptr;
    if (g_pNpcObjMng != nullptr) {
        // Undoes the window type that Update sets each frame. The portable NPC is deleted after
        // the reset because Destroy still plays its closing animation.
        g_pNpcObjMng->SetWindowType(CNpcMng::kNoWindow);
        g_pNpcObjMng->DeleteNpc(kPortableNpcID);
    }
}

// Undoes Create. The order matters: the naming dialog and the insert result are dealt with while
// the controls still exist, and the model pointers are cleared only after the closing animation
// has been started through them.
void cMakeTactics::Destroy()
{
    cCreateName::DeleteInstanceOf(kWindowType, kNamingSubID);
    ApplyInsertResult();
    DeleteScript();
    m_pBackup = m_pData = m_pRemove = m_pClose = m_pReceive = m_pGrade = m_pChance = nullptr;
    // The bar was one of the script's sprites, so the gauge must not keep its pointer after
    // DeleteScript.
    m_kGauge.pBar = nullptr;
    m_kChanceText.Delete();
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->FadeMusicVolume(m_fSavedMusicVolume);
    if (CNpc* pModel = AsNpc(Model()))
        pModel->PlayCloseAni();
    m_pNpc = nullptr;
    m_pPortableModel = nullptr;
    // Closes the pending insert question, so it does not stay on screen without its window.
    CloseMessageBoxByCode(kMsgConfirmInsert, false);
    m_pPreview.reset();
    // Counterpart of the lock at the end of Create; without it the portable incubator would stay
    // locked in the bag.
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().UnlockItemByType(kPortableItemType, kPortableItemSubType);
}

// Refuses while the model is waiting, so false means the window is still open. Otherwise the
// minigame is closed before the window itself.
bool cMakeTactics::Close(bool bSound)
{
    if (m_kContents != nullptr && m_kContents->IsWaiting() != 0)
        return false;
    if (m_kContents != nullptr)
        m_kContents->CloseMinigame();
    return cBaseWindow::Close(bSound);
}

void cMakeTactics::OnUnlockAll()
{
    // Must come before Close, which would refuse as long as the waiting flag is set.
    ClearWaiting();
    Close(false);
}

bool cMakeTactics::OnEscape()
{
    // While the minigame window is shown, Esc is left unhandled here. In the other case the key
    // counts as used even if Close refuses because the model is waiting.
    if (cGameInterface::IsShowWindowSafe(WT_MINIGAME))
        return false;
    Close(true);
    return true;
}

void cMakeTactics::ClearWaiting()
{
    if (m_kContents != nullptr)
        m_kContents->SetWaiting(0);
}

// --- the frame ---

bool cMakeTactics::IsInRangeOfIncubator() const
{
    // A fixed incubator and the portable model have different ranges. A target that is not an NPC,
    // or no model at all, counts as in range, so the window is not closed for lack of something to
    // measure.
    if (m_pNpc != nullptr && m_bPortable == 0) {
        CNpc* pNpc = AsNpc(m_pNpc);
        return pNpc == nullptr || pNpc->IsInRange(kNpcRange);
    }
    if (m_pPortableModel != nullptr) {
        CNpc* pModel = AsNpc(m_pPortableModel);
        return pModel == nullptr || pModel->IsInRange(kPortableRange);
    }
    return true;
}

void cMakeTactics::Update(float* pfElapsed)
{
    // Set again each frame while the window is open; CloseInternal resets it.
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    cCreateName::UpdateInstance(kWindowType, kNamingSubID);
    // Skips the gauge for this frame. If Close refuses because the model is waiting, the test
    // repeats next frame and the window closes once the wait is over.
    if (!IsInRangeOfIncubator()) {
        Close(true);
        return;
    }
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // The gauge reports true when it has nothing left to animate; a null elapsed time counts as 0
    // seconds.
    m_bGaugeIdle = m_kGauge.Update(fElapsed) ? 1 : 0;
    // Runs once at the end of a movement: the bar has come to rest, no result is pending, and
    // bMoving is still set. Clearing bMoving keeps the buttons from being unlocked again in later
    // frames, and a pending result holds the unlocking back.
    if (m_bGaugeIdle != 0 && m_nPendingResult == RESULT_NONE && m_kGauge.bMoving != 0) {
        UnlockButtons();
        m_kGauge.bMoving = 0;
        if (m_kContents != nullptr && m_kContents->GetEggItem() != 0)
            RefreshChance();
    }
    UpdateMoveWindow();
}

// kAt is relative to the window and is moved to the screen by adding the root position. pRecord is
// read without a null test, so callers ask only when the slot holds an item.
void cMakeTactics::ShowTooltip(CsPoint kAt, cItemData* pRecord, int nGrade)
{
    if (g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kRoot = GetRootClient();
    g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kAt.x, kRoot.y + kAt.y, 32, 32, kTooltipMinWidth,
                                            kItemTooltipKind, static_cast<int>(pRecord->GetId()), 0, kWindowType, 0,
                                            nGrade, 0, 0, 0, pRecord);
}

// Passes the mouse down in a fixed order: naming dialog, window frame, action buttons, close
// button, slot tooltips, and finally moving the window. A nonzero answer from the dialog ends the
// pass, as does a zero from the frame.
int cMakeTactics::Update_ForMouse()
{
    const int nNaming = cCreateName::UpdateInstanceMouse(kWindowType, kNamingSubID);
    if (nNaming != 0)
        return nNaming;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    struct sBUTTON
    {
        cButton* pButton;
        void (cMakeTactics::*pfnClick)();
    };
    // Pairs each button with its handler. The pass ends at the first click, so one pass runs at
    // most one handler and reads no controls after a handler that may have changed the window.
    const sBUTTON kButtons[] = {
        {m_pBackup, &cMakeTactics::OnBackupButton}, {m_pData, &cMakeTactics::OnDataButton},
        {m_pRemove, &cMakeTactics::OnRemoveButton}, {m_pReceive, &cMakeTactics::OnReceiveButton},
        {m_pGrade, &cMakeTactics::OnGradeButton},   {m_pChance, &cMakeTactics::OnChanceButton},
    };
    for (const sBUTTON& kButton : kButtons) {
        if (kButton.pButton != nullptr && kButton.pButton->Update_ForMouse() == kClicked) {
            (this->*kButton.pfnClick)();
            return nResult;
        }
    }
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kClicked) {
        Close(true);
        return nResult;
    }
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    const CsPoint kRoot = GetRootClient();
    // Made relative to the window for the slot tests: cursor (300, 500) with the root at (150,
    // 190) gives (150, 310).
    const CsPoint kPoint{kCursor.x - kRoot.x, kCursor.y - kRoot.y};
    if (m_kContents != nullptr && EggSlot().PtInRect(kPoint) && m_kContents->GetEggItem() != 0) {
        ShowTooltip(kEggTooltipAt, m_kContents->GetEggRecord(), m_kContents->GetGrade());
        return nResult;
    }
    if (m_kContents != nullptr && BackupSlot().PtInRect(kPoint) && m_kContents->GetBackupItem() != 0) {
        ShowTooltip(kBackupTooltipAt, m_kContents->GetBackupRecord(), 0);
        return nResult;
    }
    // Reached when no button was clicked and no filled slot lies under the cursor, so pressing on
    // a registered egg or disk does not drag the window.
    BeginMoveWindow();
    return nResult;
}

// Icons from other sources are refused and stay on the cursor. An inventory icon is taken wherever
// it lands in the window: outside both slots nothing is registered, but the icon is still
// released.
bool cMakeTactics::OnDropIcon(int nKind, int nId, int)
{
    if (nKind != CCursor::ICON_INVENTORY)
        return false;
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    const CsPoint kRoot = GetRootClient();
    const CsPoint kPoint{kCursor.x - kRoot.x, kCursor.y - kRoot.y};
    // Either slot takes what the item is: an egg dropped on the disk's slot is the egg.
    if (EggSlot().PtInRect(kPoint) || BackupSlot().PtInRect(kPoint))
        RegisterItem(nId);
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}

// --- drawing ---

void cMakeTactics::Render()
{
    // Later calls draw over earlier ones: the frame and controls, the slot icons, the model
    // preview, the chance text, and the naming dialog on top.
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    if (g_pIcon != nullptr && m_kContents != nullptr) {
        if (m_kContents->GetEggItem() != 0)
            g_pIcon->RenderItem(m_kContents->GetEggRecord(), kRoot.x + EggSlot().left, kRoot.y + EggSlot().top, false);
        if (m_kContents->GetBackupItem() != 0)
            g_pIcon->RenderItem(m_kContents->GetBackupRecord(), kRoot.x + BackupSlot().left, kRoot.y + BackupSlot().top,
                                false);
    }
    // Without an incubator model the view stays empty and is not drawn.
    CsC_AvObject* pModel = Model();
    if (m_pPreview != nullptr && pModel != nullptr) {
        m_pPreview->m_fHeightScale = kPreviewHeightScale;
        m_pPreview->m_fZoom = kPreviewZoom;
        m_pPreview->BeginRender();
        // The same sub camera has to serve both the character and EndRender. With the root at
        // (150, 190) the picture lands at (223, 239), the root plus (73, 49).
        CsGBSubCamera* pCamera = UI::GetCameraView().GetSubCamera(kPreviewCamera);
        m_pPreview->RenderCharacter(pCamera, pModel, false);
        m_pPreview->EndRender(pCamera, kRoot.x + kPreviewAt.x, kRoot.y + kPreviewAt.y);
    }
    m_kChanceText.Render(kRoot.x + kChanceTextAt.x, kRoot.y + kChanceTextAt.y, kChanceTextGap, cText::ALIGN_LEFT);
    cCreateName::RenderInstance(kWindowType, kNamingSubID);
}

void cMakeTactics::ResetDevice()
{
    ResetDeviceScript();
    m_kChanceText.ResetDevice();
    // The preview and its display are tested separately, as the display can be missing even when
    // the preview exists.
    if (m_pPreview != nullptr && m_pPreview->GetDisplay() != nullptr)
        m_pPreview->GetDisplay()->ResetDevice();
}

void cMakeTactics::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // Runs after the base has repositioned the children, so the gauge's own placement of the bar
    // has the last word.
    m_kGauge.PlaceBar();
    if (m_pPreview != nullptr && m_pPreview->GetDisplay() != nullptr)
        m_pPreview->GetDisplay()->ResetDevice();
}
