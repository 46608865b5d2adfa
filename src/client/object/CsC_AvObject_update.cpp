// CsC_AvObject's frame: Update, Render, the load-state machine and the application of a loaded model.
#include "client/object/CsC_AvObject.h"
#include "client/object/SEffectMgr.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/sLOAD_RESULT.h"

#include "client/shell/ClientTick.h"
#include "client/ui/ICameraView.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/main/object/NiRunTimeType.h"

#include <cmath>

// Runs one object's frame and takes it from waiting for its model to being drawn. Update fires due
// control timers, updates the properties, turns the object and then asks UpdateLoadState, whose
// zero ends the frame before visibility and PostUpdate. UpdateLoadState decides when a finished
// load may be used, and ApplyLoadedModel hangs it on m_pNode with the stored transform; both work
// on the load fields under m_csLoadState. Render draws by the m_bVisible that Update left, so it
// belongs after Update.
void CsC_AvObject::Update(float fDeltaTime, int32_t)
{
    // Control timers fire once their time has passed, and clear their lock first.
    const uint32_t dwNow = GetClientTick();
    for (sCONTROL& kControl : m_Control) {
        // Unsigned subtraction keeps the test right when the tick count wraps: a start of
        // 0xFFFFFFF0 and a now of 0x10 give 0x20, so 32 ms have passed.
        if (kControl.bRunning == 0 || dwNow - kControl.dwStartTick < kControl.dwDurationMs)
            continue;
        kControl.dwStartTick = dwNow;
        kControl.bRunning = 0;
        // UpdateTurn stops while m_Control[2].bLock is set, so a lock released here can let the
        // object turn in this same frame.
        kControl.bLock = 0;
        OnControlTimer(kControl.nArg1, kControl.nArg2);
    }

    PreUpdate();
    for (int32_t nKind = 0; nKind < CsC_Property::KIND_COUNT; ++nKind) {
        if (m_pProp[nKind] != nullptr && !(nKind == CsC_Property::ANIMATION && m_bAniPause != 0))
            m_pProp[nKind]->Update(fDeltaTime);
    }
    UpdateTurn(fDeltaTime);

    if (UpdateLoadState() == 0)
        return;

    // A fully faded object is neither tested nor drawn; without the fade property it counts as shown.
    const CsC_AlphaProp* pAlpha = GetAlphaProp();
    const bool bShown = pAlpha == nullptr || pAlpha->GetAlpha() != 0.0f;
    m_bVisible = m_bEnableRender != 0 && bShown && UI::GetCameraView().IsVisible(GetRoot()) ? 1 : 0;

    for (int32_t nKind = 0; nKind < CsC_Property::KIND_COUNT; ++nKind) {
        if (m_pProp[nKind] != nullptr && !(nKind == CsC_Property::ANIMATION && m_bAniPause != 0))
            m_pProp[nKind]->PostUpdate(fDeltaTime);
    }

    if (m_pProp[CsC_Property::ANIMATION] == nullptr || m_bVisible == 0)
        return;
    NiNode* pRoot = GetRoot();
    if (pRoot == nullptr)
        return;
    const float fTime = GetAnimationTime();
    pRoot->UpdateSelective(fTime);
    m_pNode->ApplyOptionFlags(pRoot, m_dwModelOption, fTime);
}

// Brings the actor and the node tree to the time the animation property already holds; the clock
// itself is not moved here.
void CsC_AvObject::AdvanceAnimation()
{
    CsC_AniProp* pAni = GetAniProp();
    NiNode* pRoot = GetNodeIfLoaded();
    if (pAni == nullptr || pRoot == nullptr)
        return;
    // A model without an actor still runs its own controllers at that time.
    const float fTime = pAni->GetAniTime();
    if (NiKfmActor* pActor = pAni->GetActor())
        pActor->Update(fTime);
    pRoot->Update(fTime);
}

float CsC_AvObject::GetAnimationTime()
{
    const CsC_AniProp* pAni = GetAniProp();
    return pAni != nullptr ? pAni->GetAniTime() : 0.0f;
}

int32_t CsC_AvObject::Render()
{
    if (m_bEnableRender == 0)
        return 0;
    // Properties are rendered even when the camera does not see the object; m_bVisible holds back
    // only the model below.
    for (CsC_Property* pProperty : m_pProp)
        if (pProperty != nullptr)
            pProperty->Render();
    if (m_bVisible == 0)
        return 0;
    if (m_bShaderEffect != 0 && g_pSEffectMgr != nullptr)
        return g_pSEffectMgr->Render(this);
    m_pNode->Render();
    return 1;
}

void CsC_AvObject::RenderProperties()
{
    if (m_bVisible == 0)
        return;
    for (CsC_Property* pProperty : m_pProp)
        if (pProperty != nullptr)
            pProperty->Render();
}

void CsC_AvObject::CallOnLoaded()
{
    for (CsC_Property* pProperty : m_pProp)
        if (pProperty != nullptr)
            pProperty->OnLoaded();
}

// Answers 2 when the object was complete before the call, 1 when this call completed it and 0
// while it still waits. A model applied before its parts are ready gives 0; a later call then
// finds no waiting model, sets LS_PARTS_READY and gives 1, which is when the properties hear of
// it.
int32_t CsC_AvObject::UpdateLoadState()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    const int32_t nModelLoaded = GetModelLoaded();
    if (nModelLoaded == 0) {
        if (m_nLoadState == kLoadedState)
            return 2;
        if ((m_nLoadState & LS_MODEL_APPLIED) != 0 && IsPartsReady()) {
            m_nLoadState |= LS_PARTS_READY;
            // An object marked for deletion still finishes loading, but its properties are not
            // told.
            if ((m_nLoadState & LS_DELETING) == 0)
                CallOnLoaded();
            return 1;
        }
        return 0;
    }
    if ((m_nLoadState & LS_LOADER_DONE) == 0)
        return 0;

    ApplyLoadedModel(CSC_AVOBJECT);
    m_nLoadState |= LS_MODEL_APPLIED;
    if (IsPartsReady())
        m_nLoadState |= LS_PARTS_READY;
    AddModelLoaded(-1);
    OnModelApplied();
    if (m_nLoadState == kLoadedState) {
        CallOnLoaded();
        return 1;
    }
    return 0;
}

void CsC_AvObject::ApplyPendingLoads()
{
    UpdateLoadState();
}

void CsC_AvObject::ApplyLoadedModel(int32_t nCallerClassID)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    sLOAD_RESULT* pRecord = m_pLoadResult;
    if (pRecord == nullptr)
        return;
    // Detached before use, so a second call finds null and returns, and the record is applied and
    // released once.
    m_pLoadResult = nullptr;

    switch (pRecord->GetKind()) {
    case sLOAD_RESULT::NIF: {
        auto* pNif = static_cast<sLOAD_NIF*>(pRecord);
        m_nLoadedModelID = pNif->dwUserValue;
        m_dwModelOption = pNif->dwModelOption;
        m_pNode->SetNode(pNif->spRoot, m_kCreate.dwNodeOption, false);
        m_pPickNode = pNif->pWireFrame;
        break;
    }
    case sLOAD_RESULT::KFM: {
        auto* pKfm = static_cast<sLOAD_KFM*>(pRecord);
        m_nLoadedModelID = pKfm->dwUserValue;
        m_dwModelOption = pKfm->dwModelOption;
        m_nSeqModelID = pKfm->nSeqModelID;
        NiNode* pRoot = pKfm->spActor != nullptr ? NiTypeCastTo<NiNode>(pKfm->spActor->GetModelRoot()) : nullptr;
        m_pNode->SetNode(pRoot, m_kCreate.dwNodeOption, true);
        m_pPickNode = pKfm->pWireFrame;
        // The actor and the sequence table go to the animation property, which keeps the actor's
        // reference; without one the record's reference is dropped with the record.
        if (CsC_AniProp* pAni = GetAniProp())
            pAni->SetActorManager(pKfm->spActor, pKfm->pSequences);
        break;
    }
    default:
        break;
    }
    // The map lights join the clone here, on the main thread, which walks their node lists.
    std::vector<NiPointer<NiLight>> kLights;
    // Swapped out first, because the record is released on the next line while the lights are
    // still needed for the new root.
    kLights.swap(pRecord->kMapLights);
    CsC_ReleaseLoadResult(pRecord);

    NiNode* pRoot = GetRoot();
    if (pRoot == nullptr)
        return;
    for (const NiPointer<NiLight>& spLight : kLights)
        pRoot->AddEffect(spLight);
    pRoot->RefreshEffectState();
    // SetPos, SetScale and SetRotation only store their values while the object is not loaded, so
    // the fresh node receives them here.
    NiMat3 kRotation;
    kRotation.MakeZRotation(m_fRot);
    pRoot->SetTranslate(m_vPos);
    pRoot->SetRotate(kRotation);
    pRoot->SetScale(std::fabs(m_fScale));
    pRoot->Update(0.0f, true);

    // Effect objects stop here and get no property refresh, recorded entry flags or shaders.
    if (nCallerClassID == CSC_EFFECTOBJECT)
        return;
    pRoot->RefreshPropertyState();
    m_pNode->RecordEntryFlags();
    m_pNode->ApplyShaders();
}
