// CsC_AvObject's life cycle: construction, Init, ResetObject, ChangeModel, PreDelete and the hand-over
// of load results from the loader thread.
#include "client/object/CsC_AvObject.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"
#include "client/object/sLOAD_RESULT.h"

#include <climits>
#include <cmath>

// Objects are reused: Init prepares one, PreDelete begins its release, CanDelete tells when that
// may finish, and ResetObject gives its properties and load result back for the next use. The
// loader thread delivers through SetLoadResult and LoadComplete while the main thread goes on, so
// the load state and the pending result are accessed under m_csLoadState during that cycle.
// ChangeModel swaps the model in place and starts the load state again from 0. The stat block's
// gauges are kept within 0 to 255 when they are changed by a delta.
const CsC_ClassRTTI CsC_AvObject::ms_kRTTI = { CSC_AVOBJECT, &CsC_Object::ms_kRTTI };

CsC_AvObject::CsC_AvObject() : m_pNode(CsC_GetWorld().CreateNodeHolder())
{
    // A world that creates no holder gets a plain one, because the other methods use m_pNode
    // without a null test.
    if (m_pNode == nullptr)
        m_pNode = std::make_unique<CsC_RootOnlyNodeHolder>();
}

CsC_AvObject::~CsC_AvObject()
{
    // Properties still held (an object that was never reset) go back to their lists, which the
    // shutdown destroys after the objects.
    for (CsC_Property*& pProperty : m_pProp) {
        if (pProperty == nullptr)
            continue;
        pProperty->Reset();
        CsC_ReleaseProperty(pProperty);
        pProperty = nullptr;
    }
    delete m_pBaseStat;
    // Here the record is cleared and deleted, whereas ResetObject returns it to its list for
    // reuse.
    if (m_pLoadResult != nullptr) {
        m_pLoadResult->Clear();
        delete m_pLoadResult;
    }
}

int32_t CsC_AvObject::GetClassID() const { return ms_kRTTI.nClassID; }
const CsC_ClassRTTI* CsC_AvObject::GetClassRTTI() const { return &ms_kRTTI; }

void CsC_AvObject::Init(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                        const sCREATE_INFO* pCreate)
{
    RaiseUseCount();
    m_nIDX = nIDX;
    m_nModelID = nModelID;
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
        // This also removes the LS_DELETING bit that PreDelete set in the previous use.
        m_nLoadState = 0;
    }
    m_bVisible = 0;
    m_nDeleteType = 0;
    // Without a creation record all flags are 0, so the object gets the fade property alone and no
    // new stat block.
    m_kCreate = pCreate != nullptr ? *pCreate : sCREATE_INFO{};
    m_bEnableRender = 1;

    // The stat block must exist before the path property, which is given the address of its move
    // speed. One that is already present is kept.
    if ((m_kCreate.dwLoadOption & kLoadOptionStatBlock) != 0 && m_pBaseStat == nullptr)
        m_pBaseStat = new sBASE_STAT(this);

    // The slots are overwritten, not released, so Init expects an object whose properties
    // ResetObject has already given back.
    for (CsC_Property*& pProperty : m_pProp)
        pProperty = nullptr;
    m_fPitch = 0.0f;
    SetPos(fX, fY, fZ);
    SetRotation(fHeading, true);

    // The model scale has to be known before SetScale, since m_fScale is the product of the user,
    // class and model scales.
    ReadModelMetrics();
    m_fOrgScale = 1.0f;
    m_fUserScale = 1.0f;
    SetScale(1.0f, false);
    m_fOrgScale = 1.0f;

    const uint32_t dwPathBits = m_kCreate.dwPropFlags & PF_PATH_MASK;
    // Exactly one of the two bits must be set: 0x10 gives a path property with mode false, 0x20
    // one with mode true, and 0x30 gives none.
    if (dwPathBits == 0x10 || dwPathBits == 0x20) {
        CsC_PathProp* pPathProp = static_cast<CsC_PathProp*>(AttachProperty(CsC_Property::PATH));
        if (pPathProp != nullptr)
            pPathProp->Init(this, m_pBaseStat != nullptr ? m_pBaseStat->GetMoveSpeedPtr() : nullptr,
                            ((m_kCreate.dwPropFlags >> 5) & 1) != 0);
    }
    AttachProperty(CsC_Property::ALPHA);
    if (CsC_AlphaProp* pAlpha = GetAlphaProp())
        pAlpha->Init(this, CsC_AlphaProp::FADE_IN, 0.0f); // every model fades in once it is loaded
    if ((m_kCreate.dwPropFlags & PF_ANIMATION) != 0)
        AttachProperty(CsC_Property::ANIMATION);
    if ((m_kCreate.dwPropFlags & PF_ATTACK) != 0)
        AttachProperty(CsC_Property::ATTACK);
    if ((m_kCreate.dwPropFlags & PF_EFFECT) != 0)
        AttachProperty(CsC_Property::EFFECT);
    if ((m_kCreate.dwPropFlags & PF_MOVE_CONTROL) != 0)
        AttachProperty(CsC_Property::MOVE_CONTROL);

    m_bAniPause = 0;
    m_bDie = 0;
}

CsC_Property* CsC_AvObject::AttachProperty(int32_t nKind)
{
    // The slot is written even when the allocation returns null, so callers must test the result.
    // The kind is also the slot index and is not range-checked.
    CsC_Property* pProperty = CsC_AllocProperty(nKind);
    m_pProp[nKind] = pProperty;
    if (pProperty != nullptr)
        pProperty->SetOwner(this);
    return pProperty;
}

void CsC_AvObject::ReadModelMetrics()
{
    // The ID comes from the virtual GetModelID, so a derived class can have the metrics read from
    // a model other than m_nModelID.
    const CsC_ModelTable::sMODEL* pModel = g_pModelTable != nullptr ? g_pModelTable->GetModel(GetModelID()) : nullptr;
    if (pModel != nullptr) {
        m_fModelScale = pModel->kInfo.fScale;
        // Table sizes are scaled by 100: a height of 1.8 becomes 180. The fallback below equals a
        // table entry with 1 for all three values.
        m_fModelSize = pModel->kInfo.fSize * 100.0f;
        m_fModelHeight = pModel->kInfo.fHeight * 100.0f;
    } else {
        m_fModelScale = 1.0f;
        m_fModelSize = 100.0f;
        m_fModelHeight = 100.0f;
    }
}

void CsC_AvObject::ResetObject()
{
    for (CsC_Property*& pProperty : m_pProp) {
        if (pProperty == nullptr)
            continue;
        pProperty->Reset();
        CsC_ReleaseProperty(pProperty);
        pProperty = nullptr;
    }
    for (sCONTROL& kControl : m_Control)
        kControl = sCONTROL{};
    {
        // An unapplied result goes back to its list, so its clone does not outlive the object's use.
        std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
        CsC_ReleaseLoadResult(m_pLoadResult);
        m_pLoadResult = nullptr;
    }
    // The pick node lies inside this tree, so its pointer must be dropped together with the tree.
    m_pNode->Clear();
    m_fHeightOffset = 0.0f;
    m_pPickNode = nullptr;
    m_nLoadedModelID = 0;
    m_fOrgScale = 1.0f;
    m_nSeqModelID = 0;
    m_fModelScale = 1.0f;
    m_bEnableRender = 1;
    // The class scale is lost here too, so a game class has to set it again before the next Init.
    m_fClassScale = 1.0f;
    m_fUserScale = 1.0f;
    RemoveShaderEffect();
    // The cache reference goes last: the properties no longer read the actor or its sequence table,
    // so the eviction pass may free them once the count reaches 0.
    CsC_Object::ResetObject();
}

void CsC_AvObject::PreDelete()
{
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
        // The extra bit makes IsLoaded false at once, even for a complete model: 0x3F becomes
        // 0x13F, which no longer equals 0x3F.
        m_nLoadState |= LS_DELETING;
    }
    delete m_pBaseStat;
    m_pBaseStat = nullptr;
    // The properties are told to release but stay in their slots: CanDelete still asks the effect
    // property, and ResetObject later returns them to their lists.
    for (CsC_Property* pProperty : m_pProp)
        if (pProperty != nullptr)
            pProperty->Release();
    for (uint32_t& eAttribute : m_eAttribute)
        eAttribute = kNoAttribute;
}

bool CsC_AvObject::CanDelete()
{
    if (!CsC_Object::CanDelete()) {
        // Finished loads are still applied while the base class refuses. The answer stays false
        // for this call, so the caller has to ask again.
        ApplyPendingLoads();
        return false;
    }
    // Effects still loading keep their owner until they may go too.
    CsC_EffectProp* pEffects = GetEffectProp();
    return pEffects == nullptr || pEffects->CanDeleteEffects();
}

void CsC_AvObject::ChangeModel(uint32_t nModelID)
{
    m_nModelID = nModelID;
    for (CsC_Property* pProperty : m_pProp)
        if (pProperty != nullptr)
            pProperty->FreeResource();
    ReleaseResourceRef(); // after the properties dropped what the entry holds
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
        // IsLoaded is false from here on, until the new model has gone through all the load
        // stages.
        m_nLoadState = 0;
    }
    m_bVisible = 0;
    m_pNode->Clear();
    m_pPickNode = nullptr;
    ReadModelMetrics();
    // This must follow ReadModelMetrics, which replaces the model scale: class 1.2, user 1.0 and
    // model 0.5 give 0.6.
    m_fScale = m_fClassScale * m_fUserScale * m_fModelScale;
    m_fScaleSqrt = std::sqrt(m_fScale);
}

void CsC_AvObject::ChangeModelEx(uint32_t nModelID, int32_t)
{
    ChangeModel(nModelID);
}

void CsC_AvObject::SetLoadResult(sLOAD_RESULT* pRecord)
{
    if (pRecord == nullptr)
        return;
    // The object keeps the record from here on. The same record handed in twice is not released,
    // as it would still be in use.
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    CsC_Object::SetLoadResult(pRecord);
    // A result not yet applied is replaced; its clone goes back with its record.
    if (m_pLoadResult != nullptr && m_pLoadResult != pRecord)
        CsC_ReleaseLoadResult(m_pLoadResult);
    m_pLoadResult = pRecord;
}

void CsC_AvObject::LoadComplete(int32_t nKind, int32_t nCount)
{
    {
        std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
        // The bits are added, so a deletion mark survives a load that finishes late. The lock ends
        // with this block, and the base class is called without it.
        m_nLoadState |= LS_LOADER_DONE;
    }
    CsC_Object::LoadComplete(nKind, nCount);
}

sLOAD_RESULT* CsC_AvObject::GetLoadResult()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    return m_pLoadResult;
}

int32_t CsC_AvObject::GetLoadState()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_csLoadState);
    return m_nLoadState;
}

// Level and HP start at the largest integer until real values arrive. A delta applied before SetHP
// therefore lands at the top: INT_MAX - 10 is clamped to 255.
CsC_AvObject::sBASE_STAT::sBASE_STAT(CsC_AvObject* pOwner) : m_pOwner(pOwner), m_nLevel(INT_MAX), m_nHP(INT_MAX) {}

CsC_AvObject::sBASE_STAT::~sBASE_STAT() = default;

void CsC_AvObject::sBASE_STAT::SetHP(int32_t nValue)
{
    m_nHP = nValue;
    // The value is stored unclamped, and the virtual call lets a derived stat block handle the
    // second gauge its own way.
    SetKV(nValue);
}

namespace {

int32_t ClampGauge(int64_t nValue)
{
    // 254 stays 254, while 255 and 300 both give 255; -5 gives 0.
    if (nValue > 254)
        return CsC_AvObject::sBASE_STAT::kGaugeMax;
    return nValue < 0 ? 0 : static_cast<int32_t>(nValue);
}

} // namespace

void CsC_AvObject::sBASE_STAT::AddHP(int32_t nDelta)
{
    // The sum is formed in 64 bits, because adding to the initial INT_MAX would overflow an
    // int32_t before the clamp.
    m_nHP = ClampGauge(static_cast<int64_t>(m_nHP) + nDelta);
}

void CsC_AvObject::sBASE_STAT::AddKV(int32_t nDelta)
{
    m_nKV = ClampGauge(static_cast<int64_t>(m_nKV) + nDelta);
}
