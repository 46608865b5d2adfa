/*
 * Sets up and tears down one creature presentation. Start clears what is left of an earlier one,
 * prepares camera, sound, state and sprites, and then has LoadForms turn evolution slots into
 * queued character models. End is the way back: it returns to idle, frees the built parts through
 * Clear and restores interface, music and scene mode. LoadForms can call End itself, so code that
 * runs after Start has to ask IsPlaying before it touches the state.
 */
#include "client/world/scenes/cTacticsAni.h"

#include "client/object/sTCUnit.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/scenes/cTacticsObject.h"

// Owned by Create and Destroy; null before the first and after the second.
cTacticsAni* g_pTacticsAni = nullptr;

namespace {

constexpr float kDegreeToRadian = 0.017453293f;
constexpr int32_t kStartDistanceLevel = 4;
constexpr float kSlotHeightOffset = 200.0f;
constexpr float kSlotDistance = 30.0f;
constexpr float kBarShare = 0.17f;
constexpr int kDesignSize[2] = {1024, 768};
constexpr int kSkipSize[2] = {85, 19};
constexpr int kSkipCell[2] = {67, 17};
constexpr int kSkipLift = 50;
constexpr uint32_t kFormPropFlags = 4353;
constexpr uint32_t kFormLoadOption = 256;

void SetInterfaceShown(bool bShown)
{
    if (g_pGameIF != nullptr)
        g_pGameIF->SetInterfaceShown(bShown);
}

// Delete runs before the object is released. A null pointer is accepted, so Clear can run any
// number of times.
void DeleteSprite(std::unique_ptr<cSprite>& pSprite)
{
    if (pSprite != nullptr)
        pSprite->Delete();
    pSprite.reset();
}

} // namespace

cTacticsAni::cTacticsAni() = default;

cTacticsAni::~cTacticsAni()
{
    Clear();
}

// The array starts at column 55, so index i is column 55 + i: the tint is columns 57 to 59 and the
// start offset, index 5, is column 60. Angles stay in degrees here; AddForm converts them.
cTacticsAni::sFORM_ENTRY cTacticsAni::ReadFormEntry(const CsEvolutionMng::sEVO_SLOT& kSlot)
{
    sFORM_ENTRY kEntry;
    kEntry.nType = kSlot.aCol55[0];
    kEntry.bShow = kSlot.aCol55[1] != 0;
    for (int i = 0; i < 3; ++i)
        kEntry.anTint[i] = kSlot.aCol55[2 + i];
    kEntry.fStartOffset = static_cast<float>(kSlot.aCol55[5]);
    kEntry.fStartHeading = static_cast<float>(kSlot.aCol55[6]);
    kEntry.fEndOffset = static_cast<float>(kSlot.aCol55[7]);
    kEntry.fTurnSpeed = static_cast<float>(kSlot.aCol55[8]);
    kEntry.fMoveSpeed = static_cast<float>(kSlot.aCol55[9]);
    kEntry.nAniID = kSlot.aCol55[10];
    kEntry.fAniSpeed = static_cast<float>(kSlot.fCol66);
    kEntry.fDisplayTime = static_cast<float>(kSlot.fCol67);
    return kEntry;
}

// A second call keeps the existing object and does not initialise it again.
void cTacticsAni::Create()
{
    if (g_pTacticsAni != nullptr)
        return;
    g_pTacticsAni = new cTacticsAni;
    g_pTacticsAni->Init();
}

void cTacticsAni::Destroy()
{
    if (g_pTacticsAni == nullptr)
        return;
    g_pTacticsAni->Clear();
    delete g_pTacticsAni;
    g_pTacticsAni = nullptr;
}

void cTacticsAni::Init()
{
    m_nState = STATE_IDLE;
    m_pMovieSound = nullptr;
    m_bSkipCamera = 0;
    SetRootClientDirect(0, 0);
    UI::ICameraView& kCamera = UI::GetCameraView();
    kCamera.SetSlotCameraHeightOffset(kSlotCamera, kSlotHeightOffset);
    kCamera.SetSlotCameraDistanceLimit(kSlotCamera, false);
    NiPoint3 kDir;
    kCamera.TurnSlotCamera(kSlotCamera, 0.0f, 0.0f, kDir);
    kCamera.PlaceSlotCamera(kSlotCamera, kSlotDistance, NiPoint3(0.0f, 0.0f, 0.0f));
}

// Expects Clear to have run. At 1024 x 768 both bars are 130 high (768 x 0.17, cut to a whole
// number) and start just off screen: the top one at x -1024, the bottom one at x 1024. The flash
// starts with alpha 0, so it is invisible until UpdateCamera raises it.
void cTacticsAni::BuildSprites()
{
    const int w = g_nScreenWidth;
    const int h = g_nScreenHeight;
    const int nBar = static_cast<int>(static_cast<float>(h) * kBarShare);
    m_pSkip = std::make_unique<cButton>();
    m_pSkip->Init(nullptr, 10, h - kSkipLift, kSkipSize[0], kSkipSize[1], "Scene\\Skip.tga", false);
    m_pSkip->SetTexToken(kSkipCell[0], kSkipCell[1]);
    m_pBackground = std::make_unique<cSprite>();
    m_pBackground->Init(nullptr, 0, 0, w, h, "Event\\background.tga", false, 1.0f, 1.0f, 1.0f);
    m_pFlash = std::make_unique<cSprite>();
    m_pFlash->InitColor(nullptr, 0, 0, kDesignSize[0], kDesignSize[1], 1.0f, 1.0f, 1.0f, 0.0f, true);
    m_pTopBar = std::make_unique<cSprite>();
    m_pTopBar->InitColor(nullptr, -w, 0, w, nBar, 0.0f, 0.0f, 0.0f, 1.0f, false);
    m_pBottomBar = std::make_unique<cSprite>();
    m_pBottomBar->InitColor(nullptr, w, h - nBar, w, nBar, 0.0f, 0.0f, 0.0f, 1.0f, false);
}

void cTacticsAni::Start(int32_t nID, CsC_AvObject* pTarget)
{
    // A start over a presentation that still plays lets its forms go first.
    Clear();
    UI::ICameraView& kCamera = UI::GetCameraView();
    kCamera.SetCameraDistanceLevel(kStartDistanceLevel);
    kCamera.UpdateCameraNode();
    g_nSceneMode = kSceneMode;

    if (g_pSoundMgr != nullptr) {
        g_pSoundMgr->StopMusic(false);
        // The kept pointer may be from an earlier start, so the sound manager is asked whether the
        // sound is still its own before it is stopped.
        if (m_pMovieSound != nullptr && g_pSoundMgr->IsOwnSound(m_pMovieSound))
            g_pSoundMgr->StopSound(m_pMovieSound);
        m_pMovieSound = g_pSoundMgr->PlaySound(kMovieSound);
    }

    m_pTarget = pTarget;
    if (pTarget != nullptr)
        pTarget->SetAnimation(kTargetAni, 1.0f);
    StopPlayerCharacters();

    InitScript(nullptr, 0, 0, g_nScreenWidth, g_nScreenHeight, false);
    SetInterfaceShown(false);

    m_fFlashAlpha = 0.0f;
    m_nCounter = 0;
    m_fStageTime = 0.0f;
    m_nBarOffset = 0;
    // The flag is read here but not reset, so it holds for later starts until someone changes it.
    m_nState = m_bSkipCamera == 1 ? STATE_BARS : STATE_CAMERA;
    m_kLines.Delete();

    BuildSprites();
    if (pTarget != nullptr)
        kCamera.SetCameraTarget(pTarget->GetPos());
    // Has to come last: without any form it calls End, which undoes the interface, scene mode,
    // sound and sprites set up above.
    LoadForms(nID);
}

void cTacticsAni::StartAtBars(int32_t nID, CsC_AvObject* pTarget)
{
    if (pTarget == nullptr)
        return;
    Start(nID, pTarget);
    // Start may already have ended for lack of forms. Setting the bars state then would leave a
    // playing presentation with no sprites or forms.
    if (!IsPlaying())
        return;
    m_fStageTime = 0.0f;
    m_nState = STATE_BARS;
}

// An id found in the tactics table is replaced by that entry's own nID as the evolution key; any
// other id is used as the key directly. m_nID keeps the id as given, because ShowTexts looks up
// the texts with it.
void cTacticsAni::LoadForms(int32_t nID)
{
    m_nID = nID;
    const CsTacticsMng::sEXPLAIN* pExplain = g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(nID) : nullptr;
    m_nCreatureKey = pExplain != nullptr ? pExplain->nID : nID;

    const CsEvolutionMng::sEVO_INFO* pTree =
        g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(m_nCreatureKey) : nullptr;
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    const NiPoint3 kTamerPos = pTamer != nullptr ? pTamer->GetPos() : NiPoint3(0.0f, 0.0f, 0.0f);
    // Missing slot numbers are passed over, not treated as the end. The loop stops after slot 16
    // or at the fourth form, which also keeps AddForm inside m_apItem.
    for (int32_t n = 1; pTree != nullptr && n <= kLastEntry && m_nItemCount < kMaxItems; ++n) {
        const CsEvolutionMng::sEVO_SLOT* pSlot = pTree->FindSlotByTarget(n);
        if (pSlot == nullptr)
            continue;
        const sFORM_ENTRY kEntry = ReadFormEntry(*pSlot);
        if (kEntry.nType == kSkippedType)
            continue;
        // The tint is taken before the model and show checks, so slot 1 colours the background
        // even when it shows no form itself. Table values are scaled to 0 to 1: 255 gives 1.0 and
        // 51 gives 0.2.
        if (n == 1 && m_pBackground != nullptr)
            m_pBackground->SetColor(static_cast<float>(kEntry.anTint[0]) / 255.0f,
                                    static_cast<float>(kEntry.anTint[1]) / 255.0f,
                                    static_cast<float>(kEntry.anTint[2]) / 255.0f);
        const uint32_t nModelID =
            g_pPelkoMng != nullptr ? g_pPelkoMng->GetModelId(static_cast<uint32_t>(pSlot->nCreatureID)) : 0;
        if (nModelID != 0 && kEntry.bShow)
            AddForm(kEntry, nModelID, kTamerPos);
    }
    if (m_nItemCount == 0)
        End();
}

// The caller guarantees a free place in m_apItem. Start and end differ from the tamer's position
// in y alone, and table degrees become radians: 90 becomes about 1.571.
void cTacticsAni::AddForm(const sFORM_ENTRY& kEntry, uint32_t nModelID, const NiPoint3& kTamerPos)
{
    auto pItem = std::make_unique<sITEM>();
    pItem->kStart = kTamerPos + NiPoint3(0.0f, kEntry.fStartOffset, 0.0f);
    pItem->kEnd = kTamerPos + NiPoint3(0.0f, kEntry.fEndOffset, 0.0f);
    pItem->fStartHeading = kEntry.fStartHeading * kDegreeToRadian;
    pItem->fTurnSpeed = kEntry.fTurnSpeed * kDegreeToRadian;
    pItem->fMoveSpeed = kEntry.fMoveSpeed;
    auto* pObject = new cTacticsObject;
    const CsC_AvObject::sCREATE_INFO kCreate = CharacterCreateInfo(kFormPropFlags, kFormLoadOption);
    pObject->InitFromTable(nModelID, pItem->kStart.x, pItem->kStart.y, pItem->kStart.z, pItem->fStartHeading, 0,
                           &kCreate);
    // The model is queued, not ready on return, which is why RenderForms asks IsLoaded before
    // drawing.
    QueueCharacterLoad(pObject, sTCUnit::KIND_KFM, CharacterModelPath(nModelID));
    pObject->SetAnimationPlan(kEntry.nAniID, kEntry.fAniSpeed, kEntry.fDisplayTime);
    pItem->pObject = pObject;
    m_apItem[m_nItemCount++] = std::move(pItem);
}

// Reached from the Skip button, Escape, the end of the show and a start without forms. Clear
// leaves m_nState alone, so idle is set here.
void cTacticsAni::End()
{
    m_nState = STATE_IDLE;
    SetInterfaceShown(true);
    Clear();
    UI::GetCameraView().SetCameraHeightOffset(0.0f);
    FadeToMusic(GetCharacters().GetRegionMusic());
    g_nSceneMode = 0;
    if (g_pSoundMgr != nullptr && m_pMovieSound != nullptr && g_pSoundMgr->IsOwnSound(m_pMovieSound))
        g_pSoundMgr->StopSound(m_pMovieSound);
    m_pMovieSound = nullptr;
    m_pTarget = nullptr;
}

// Leaves state, target and sound untouched; Start and End handle those.
void cTacticsAni::Clear()
{
    DeleteScript();
    DeleteSprite(m_pBackground);
    DeleteSprite(m_pFlash);
    DeleteSprite(m_pTopBar);
    DeleteSprite(m_pBottomBar);
    if (m_pSkip != nullptr)
        m_pSkip->Delete();
    m_pSkip.reset();
    m_kLines.Delete();
    for (std::unique_ptr<sITEM>& pItem : m_apItem) {
        // The item holds a plain pointer, so resetting the item does not free the form. It goes to
        // the world host first, or the object would be lost.
        if (pItem != nullptr && pItem->pObject != nullptr)
            GetWorldHost().DeleteObject(pItem->pObject);
        pItem.reset();
    }
    m_nItemCount = 0;
}
