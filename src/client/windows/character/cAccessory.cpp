// The accessory window's modes, controls, frame, drawing and life.
#include "client/windows/character/cAccessory.h"

#include "client/object/CsC_EffectObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/ICameraView.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/world/playerdata/CDataMng.h"

#include "net/NetLog.h"

#include <initializer_list>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kAppraisalWidth = 192;
constexpr int kAppraisalHeight = 62;
constexpr int kEnchantWidth = 317;
constexpr int kEnchantHeight = 247;
constexpr int kPreviewSize = 660;
constexpr int kPreviewCamera = 13;
constexpr float kPreviewDistance = 260.0f;
// Subtracted from the window's root: with the root at (500, 400) the 660 pixel picture starts at
// (330, 80).
constexpr CsPoint kPreviewOffset{170, 320};
// Five pixels left of and above StoneSlot, so the 42 pixel frame surrounds the 32 pixel icon
// evenly; the accessory's frame does the same.
constexpr CsPoint kStoneFrameAt{196, 99};
constexpr CsPoint kAccessoryFrameAt{80, 99};
constexpr int kFrameSize = 42;
constexpr const char* kSlotTexture = "Accessory\\Enchant\\Enchant_Slot.tga";
constexpr const char* kAppraisalSound = "System\\System_return_01.wav";

} // namespace

cAccessory::cAccessory() = default;

// Covers a window deleted while still created, so its inventory locks and controls are released.
cAccessory::~cAccessory()
{
    if (IsCreated())
        Destroy();
}

void cAccessory::Create(int nValue)
{
    if (!BeginCreate())
        return;
    // The offset of one keeps 0 free for appraisal: value 1 places inventory index 0, value 6
    // index 5.
    if (nValue == 0)
        CreateAppraisal();
    else
        CreateEnchant(nValue - 1);
}

void cAccessory::CreateAppraisal()
{
    m_nMode = MODE_APPRAISAL;
    InitScript(nullptr, g_nScreenWidth / 2 - kAppraisalWidth / 2, g_nScreenHeight / 2 + 100, kAppraisalWidth,
               kAppraisalHeight, false);
    m_pBarBack = MakeOwnedSprite(GetRoot(), 0, 20, 192, 42, "Accessory\\Identify\\Identify_BarBG.tga");
    m_pBar = std::make_unique<cProgressBar>();
    m_pBar->Init(GetRoot(), cProgressBar::DRAW_STRETCH, 5, 25, 182, 32, 182, 0, "Accessory\\Identify\\Identify_Bar.tga",
                 false);
    // The range is in milliseconds, matching the timer times 1000 in UpdateAppraisal.
    m_pBar->m_nRangeMin = 0;
    m_pBar->m_nRangeMax = kBarRange;
    m_pBar->SetBarPos(0);
    m_pBarMask = MakeOwnedSprite(GetRoot(), 5, 25, 182, 32, "Accessory\\Identify\\Identify_BarMask.tga");
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(12, kGrey, 0.1f, 0.1f);
    kInfo.uAlign = cText::ALIGN_CENTER;
    kInfo.SetText(TranslateKorToEng(L"감정 중 . . ."));
    AddText(&kInfo, 96, 0);
    PlayInterfaceSoundFile(kAppraisalSound);
    m_kStone = cItemData{};
    m_kAccessory = cItemData{};
    // The position stays unknown until SetResult brings it; -1 keeps UpdateAppraisal from
    // unlocking anything before that.
    m_nStoneIndex = m_nAccessoryIndex = -1;
    m_fTimer = 0.0f;
    // The bar runs from the moment the window opens, because the request is already on its way;
    // m_bDone waits for the answer.
    m_bRunning = 1;
    m_bDone = 0;
}

void cAccessory::CreateEnchant(int nIndex)
{
    m_nMode = MODE_ENCHANT;
    InitScript("Accessory\\Enchant\\Enchant_BG.tga", g_nScreenWidth / 2 - 158, g_nScreenHeight / 2 - 123,
               kEnchantWidth, kEnchantHeight, true, ANCHOR_NONE, ANCHOR_NONE);
    AddTitle(TranslateKorToEng(L"악세서리 인챈트"), 0, 0, 11, kGrey, kGrey, kGrey);
    m_pStoneLabel = MakeOwnedText(GetRoot(), 217, 70, TranslateKorToEng(L"스톤"), 11, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
    m_pAccessoryLabel =
        MakeOwnedText(GetRoot(), 101, 70, TranslateKorToEng(L"악세서리"), 11, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
    m_pOptionLine = MakeOwnedText(GetRoot(), 93, 148, L" ", 9, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
    m_strOptionLine = L" ";
    m_pStoneFrame = MakeOwnedSprite(GetRoot(), 0, 0, kFrameSize, kFrameSize, kSlotTexture);
    m_pAccessoryFrame = MakeOwnedSprite(GetRoot(), 0, 0, kFrameSize, kFrameSize, kSlotTexture);
    m_pClose = AddButton(290, 12, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pEnchant = AddButton(192, 190, 86, 26, 0, 26, "Accessory\\Enchant\\Enchant_EnchantBtn.tga", UI_SOUND_NONE);
    m_pEnchantLabel =
        MakeOwnedText(GetRoot(), 192 + 43, 190 + 7, TranslateKorToEng(L"인챈트"), 9, kGrey, kGrey, kGrey, cText::ALIGN_CENTER);
    m_pOption = std::make_unique<cButton>();
    m_pOption->Init(GetRoot(), 167, 145, 18, 18, "Accessory\\Enchant\\Enchant_SelectOptBtn.tga", false);
    m_pOption->SetTexToken(0, 16);
    m_pOptionBack = MakeOwnedSprite(GetRoot(), 19, 145, 164, 18, "Accessory\\Enchant\\Enchant_SelectBG.tga");
    m_pPreview = std::make_unique<cRenderTex>();
    // A failed render texture is dropped and the window works on without the picture;
    // RenderEnchant tests the pointer.
    if (!m_pPreview->Init(kPreviewSize, kPreviewSize, nullptr))
        m_pPreview.reset();
    m_kStone = cItemData{};
    m_kAccessory = cItemData{};
    m_nStoneType = STONE_NONE;
    m_nStoneIndex = m_nAccessoryIndex = -1;
    m_bRunning = m_bDone = 0;
    m_fTimer = 0.0f;
    // Comes last, since the resets above would wipe the item it places.
    Register(nIndex, 1);
}

void cAccessory::Destroy()
{
    // Only the enchant mode holds locks to release here; an appraisal unlocks its position in
    // UpdateAppraisal. HasStone and HasAccessory read the item records, so this must run before
    // they are cleared.
    if (m_nMode == MODE_ENCHANT && g_pDataMng != nullptr) {
        if (HasStone())
            g_pDataMng->UnlockPos(m_nStoneIndex);
        if (HasAccessory())
            g_pDataMng->UnlockPos(m_nAccessoryIndex);
    }
    m_kStone = cItemData{};
    m_kAccessory = cItemData{};
    m_nStoneType = STONE_NONE;
    m_pBarBack.reset();
    m_pBar.reset();
    m_pBarMask.reset();
    m_pPreview.reset();
    m_pEnchantLabel.reset();
    m_pStoneLabel.reset();
    m_pAccessoryLabel.reset();
    m_pOptionLine.reset();
    m_pOptionBack.reset();
    m_pStoneFrame.reset();
    m_pAccessoryFrame.reset();
    m_pOption.reset();
    DeleteScript();
    // These buttons came from AddButton and the effect belongs to the tamer, so the pointers are
    // dropped without deleting anything.
    m_pClose = m_pEnchant = nullptr;
    m_pEffect = nullptr;
    m_pcEffectFile = nullptr;
}

bool cAccessory::OnEscape()
{
    // While a run or an unapplied result is pending, Escape is not taken, so the window stays
    // until ApplyResult has written the answer.
    if (m_nMode != MODE_ENCHANT || IsBusy())
        return false;
    Close(true);
    return true;
}

// --- frame ---

void cAccessory::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    if (m_nMode == MODE_APPRAISAL)
        UpdateAppraisal(fElapsed);
    else
        UpdateEnchant(fElapsed);
}

// The run ends only when the time is over and the answer is there. An answer after 0.4 s waits for
// the bar; one after 3 s ends the run in the next update.
void cAccessory::UpdateAppraisal(float fElapsed)
{
    if (m_bRunning != 0) {
        m_fTimer += fElapsed;
        // Seconds become bar steps: 0.5 s gives 500 of 1667.
        if (m_pBar != nullptr)
            m_pBar->SetBarPos(static_cast<int>(m_fTimer * 1000.0f));
        if (m_fTimer > kRunTime && m_bDone != 0) {
            m_bRunning = 0;
            m_fTimer = 0.0f;
        }
    }
    // A separate test rather than an else, so the window closes in the same update that ends the
    // run.
    if (m_bRunning == 0 && m_bDone != 0) {
        // The index is still -1 when SetResult refused the position; then nothing is unlocked, but
        // the message and the closing follow all the same.
        if (g_pDataMng != nullptr && m_nAccessoryIndex >= 0)
            g_pDataMng->UnlockPos(m_nAccessoryIndex);
        PrintMessageByCode(kMsgAppraised);
        Close(true);
    }
}

// Goes through three phases by the two flags: running, result held, idle. Each update handles one
// phase, so ApplyResult comes one update after the run ends, and the buttons are set again one
// update after that.
void cAccessory::UpdateEnchant(float fElapsed)
{
    const bool bBoth = HasStone() && HasAccessory();
    if (m_bRunning != 0) {
        // Both buttons are disabled in every running update, so neither a second enchant nor
        // closing by button can come between request and result.
        if (m_pEnchant != nullptr)
            m_pEnchant->SetEnable(false);
        if (m_pClose != nullptr)
            m_pClose->SetEnable(false);
        m_fTimer += fElapsed;
        if (m_fTimer > kRunTime && m_bDone != 0) {
            m_bRunning = 0;
            m_fTimer = 0.0f;
        }
    } else if (m_bDone != 0) {
        // Clears m_bDone, which brings the window back to idle.
        ApplyResult();
    } else {
        if (m_pClose != nullptr)
            m_pClose->SetEnable(true);
        if (m_pEnchant != nullptr)
            m_pEnchant->SetEnable(bBoth);
        // Only the value stone works on a chosen option; for the others the line is kept blank.
        if (bBoth && m_nStoneType != STONE_VALUE)
            ShowOption(-1);
    }
    UpdateMoveWindow();
}

// Writes only the window's own record and flag. In enchant mode the inventory keeps its old values
// until ApplyResult, which needs them for its message; nPosition is ignored there, as the placed
// accessory's index is already known.
void cAccessory::SetResult(uint16_t nPosition, uint8_t nFirst, uint8_t nSecond,
                           const std::array<uint16_t, 8>& kKinds, const std::array<uint16_t, 8>& kValues)
{
    if (m_nMode == MODE_APPRAISAL) {
        // The position comes from the server: one outside the open inventory is not unlocked or kept.
        const int32_t nOpen = g_pDataMng != nullptr ? static_cast<int32_t>(g_pDataMng->GetInven().GetOpenSlotCount()) : 0;
        // With 60 open slots, 59 is the last position accepted; 60 is logged and the index stays
        // as it was.
        if (nPosition < nOpen)
            m_nAccessoryIndex = nPosition;
        else
            NET_LOG_ERROR("cAccessory::SetResult", "inventory position %u out of range", static_cast<unsigned>(nPosition));
    }
    // The record's item type is left alone, so HasAccessory does not change with the answer.
    m_kAccessory.m_nRate = nFirst;
    m_kAccessory.m_nRenewal = nSecond;
    for (int i = 0; i < kOptionCount; ++i) {
        m_kAccessory.m_nOptionKind[i] = kKinds[static_cast<size_t>(i)];
        m_kAccessory.m_nOptionValue[i] = kValues[static_cast<size_t>(i)];
    }
    // Set even after a refused position; otherwise the run would never end.
    m_bDone = 1;
}

// --- drawing ---

void cAccessory::Render()
{
    if (m_nMode == MODE_APPRAISAL)
        RenderAppraisal();
    else
        RenderEnchant();
}

// Drawn from back to front: background, bar, then the mask over the bar.
void cAccessory::RenderAppraisal()
{
    RenderScript();
    if (m_pBarBack != nullptr)
        m_pBarBack->Render();
    if (m_pBar != nullptr)
        m_pBar->Render();
    if (m_pBarMask != nullptr)
        m_pBarMask->Render();
}

void cAccessory::RenderEnchant()
{
    RenderScript();
    // After RenderScript, so the label lies on top of the button.
    if (m_pEnchantLabel != nullptr)
        m_pEnchantLabel->Render();
    const CsPoint kRoot = GetRootClient();
    // Looked up anew each frame, because the tamer owns the effect and may have dropped it since
    // the last one.
    CsC_EffectObject* pEffect = m_bRunning != 0 && m_pPreview != nullptr ? LiveEffect() : nullptr;
    if (pEffect != nullptr) {
        CsGBSubCamera* pCamera = UI::GetCameraView().GetSubCamera(kPreviewCamera);
        m_pPreview->BeginRender();
        m_pPreview->RenderObjectCentre(pCamera, pEffect, kPreviewDistance);
        m_pPreview->EndRender(pCamera, kRoot.x - kPreviewOffset.x, kRoot.y - kPreviewOffset.y);
    }
    // The slots, labels and icons show only while idle; during the run the preview has the window
    // to itself.
    if (m_bRunning == 0 && m_bDone == 0) {
        if (m_pStoneFrame != nullptr)
            m_pStoneFrame->RenderAt(kStoneFrameAt.x, kStoneFrameAt.y);
        if (m_pAccessoryFrame != nullptr)
            m_pAccessoryFrame->RenderAt(kAccessoryFrameAt.x, kAccessoryFrameAt.y);
        if (m_pStoneLabel != nullptr)
            m_pStoneLabel->Render();
        if (m_pAccessoryLabel != nullptr)
            m_pAccessoryLabel->Render();
        if (g_pIcon != nullptr) {
            // Icons are given the root plus the slot, the frames above only their place in the
            // window: with the root at (500, 400) the stone's icon is drawn at (701, 504).
            if (HasStone())
                g_pIcon->RenderItem(&m_kStone, kRoot.x + StoneSlot().left, kRoot.y + StoneSlot().top, true);
            if (HasAccessory())
                g_pIcon->RenderItem(&m_kAccessory, kRoot.x + AccessorySlot().left, kRoot.y + AccessorySlot().top,
                                    true);
        }
        // The option controls need both items and the value stone, the case in which UpdateEnchant
        // leaves the option line alone.
        if (HasStone() && HasAccessory() && m_nStoneType == STONE_VALUE) {
            if (m_pOptionBack != nullptr)
                m_pOptionBack->Render();
            if (m_pOptionLine != nullptr)
                m_pOptionLine->Render();
            if (m_pOption != nullptr)
                m_pOption->Render();
        }
    }
    // The run is over but the result not yet applied: the effect is forgotten here, so the next
    // run starts without an old pointer.
    if (m_bRunning == 0 && m_bDone != 0) {
        m_pEffect = nullptr;
        m_pcEffectFile = nullptr;
    }
}

void cAccessory::ResetDevice()
{
    ResetDeviceScript();
    ResetChildPosition();
}

void cAccessory::ResetChildPosition()
{
    // The base call does not replace the loops below: the controls held by this class are reset
    // one by one. Those of the other mode are null and skipped.
    cBaseWindow::ResetChildPosition();
    for (cWindow* pControl :
         std::initializer_list<cWindow*>{m_pBarBack.get(), m_pBar.get(), m_pBarMask.get(), m_pStoneFrame.get(),
                                         m_pAccessoryFrame.get(), m_pOption.get(), m_pOptionBack.get()}) {
        if (pControl != nullptr)
            pControl->ResetDevice();
    }
    for (cText* pText : {m_pEnchantLabel.get(), m_pStoneLabel.get(), m_pAccessoryLabel.get(), m_pOptionLine.get()}) {
        if (pText != nullptr)
            pText->ResetDevice();
    }
}
