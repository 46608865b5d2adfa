// A map object's life: the record, Init from the cache, Release back to the pool, holders.
#include "client/map/CsGBObject.h"

#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/CsPathEngine.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/collision/NiPicker.h"
#include "engine/main/scene/NiNode.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Flags whose models animate: their node is posed with its controllers.
constexpr uint32_t UD_ANY_ANIMATION = UD_ANIMATION | UD_ACTOR | UD_ALWAYS_ANIMATION | UD_ANIMATION_RANDOM;
// The user flags are also written into saved records and read back on load, so their bit values
// belong to the file format; this stops the build if one of these moves.
static_assert(UD_ANY_ANIMATION == 0x140006);

// The cast is unchecked: the caller must pair each record type with its own kind number.
template <class RECORD> RECORD* FindRecord(sUSER_DEFINE* pUserDefine, int32_t nType)
{
    if (pUserDefine == nullptr)
        return nullptr;
    return static_cast<RECORD*>(pUserDefine->Find(nType));
}

// The start time of an "anir" model in seconds. Equal bounds give the lower one (no division by zero).
float RandomStartTime(const sUDD_ANI_RANDOM& kRandom)
{
    // The bounds are milliseconds and the upper one is not reached: 500 and 1500 give a range of
    // 1000, so the result lies between 0.5 and 1.499 seconds.
    const int32_t nRange = kRandom.nMax - kRandom.nMin;
    if (nRange == 0)
        return static_cast<float>(kRandom.nMin) * 0.001f;
    return static_cast<float>(kRandom.nMin + std::rand() % nRange) * 0.001f;
}

} // namespace

// --- the record ---

void CsGBObject::sINFO::Reset(sINFO& kInfo)
{
    // The array pointers are overwritten, not freed, so a record that owns arrays must go through
    // FreeTail first. The inverted bound lets the first point merged into it become both minimum
    // and maximum.
    std::memset(&kInfo, 0, sizeof(kInfo));
    kInfo.rcBound[0] = FLT_MAX;
    kInfo.rcBound[1] = FLT_MAX;
    kInfo.rcBound[2] = -FLT_MAX;
    kInfo.rcBound[3] = -FLT_MAX;
}

// Clearing pointers and counts makes a second call harmless, which matters because Release, Init
// and the destructor each call it on the same record.
void CsGBObject::sINFO::FreeTail(sINFO& kInfo)
{
    delete[] kInfo.pObstaclePos;
    delete[] kInfo.pObstacleVertexCounts;
    delete[] kInfo.pObstacleVertices;
    kInfo.pObstaclePos = nullptr;
    kInfo.pObstacleVertexCounts = nullptr;
    kInfo.pObstacleVertices = nullptr;
    kInfo.nObstacleCount = 0;
    kInfo.nObstacleVertexCount = 0;
    std::memset(kInfo.aArraySlots, 0, sizeof(kInfo.aArraySlots));
}

void CsGBObject::sINFO::CopyFrom(sINFO& kInfo, const sINFO& kOther)
{
    // Copying onto itself would free the source arrays before they are read. ShareInstance can get
    // here with one and the same object.
    if (&kInfo == &kOther)
        return;
    FreeTail(kInfo);
    // SIZE stops short of the three pointers, so only the stored part is copied, with n and m in
    // it; the arrays are then cloned separately.
    std::memcpy(&kInfo, &kOther, SIZE);
    kInfo.pObstaclePos = nullptr;
    kInfo.pObstacleVertexCounts = nullptr;
    kInfo.pObstacleVertices = nullptr;
    const int32_t n = kOther.nObstacleCount;
    const int32_t m = kOther.nObstacleVertexCount;
    // Positions and vertex counts come as a pair with n entries each, so one test covers both.
    if (n > 0 && kOther.pObstaclePos != nullptr) {
        kInfo.pObstaclePos = new float[2 * n];
        std::memcpy(kInfo.pObstaclePos, kOther.pObstaclePos, sizeof(float) * 2 * n);
        kInfo.pObstacleVertexCounts = new uint16_t[n];
        std::memcpy(kInfo.pObstacleVertexCounts, kOther.pObstacleVertexCounts, sizeof(uint16_t) * n);
    }
    if (m > 0 && kOther.pObstacleVertices != nullptr) {
        kInfo.pObstacleVertices = new int32_t[2 * m];
        std::memcpy(kInfo.pObstacleVertices, kOther.pObstacleVertices, sizeof(int32_t) * 2 * m);
    }
}

size_t CsGBObject::sINFO::TailSize(const sINFO& kInfo)
{
    if (kInfo.nObstacleCount <= 0)
        return 0;
    // Each obstacle takes two floats and one uint16 (10 bytes), each vertex two int32 (8 bytes): 2
    // obstacles with 7 vertices need 20 + 56 = 76 bytes.
    return 10 * static_cast<size_t>(kInfo.nObstacleCount) + 8 * static_cast<size_t>(kInfo.nObstacleVertexCount);
}

NiTransform CsGBObject::sINFO::GetTransform() const
{
    NiTransform kTransform;
    const float* r = afRotate;
    kTransform.m_Rotate = NiMat3(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
    kTransform.m_Translate = NiPoint3(afTranslate[0], afTranslate[1], afTranslate[2]);
    kTransform.m_fScale = fScale;
    return kTransform;
}

// --- the object ---

CsGBObject::CsGBObject()
{
    // The record has no initial values of its own, so its pointers must be nulled before any
    // FreeTail can run on them.
    sINFO::Reset(m_Info);
}

CsGBObject::~CsGBObject()
{
    sINFO::FreeTail(m_Info);
}

uint32_t CsGBObject::GetUserFlags() const
{
    return m_pUserDefine != nullptr ? m_pUserDefine->m_dwFlags : 0;
}

void CsGBObject::Release()
{
    // Properties and options go first, while the node and the user define they were set up with
    // are still in place. The user define is only let go, not freed.
    ReleaseProperties();
    ReleaseOptions();
    sINFO::FreeTail(m_Info);
    m_bNoOccluder = 0;
    m_NodeObj.Release();
    m_pUserDefine = nullptr;
    m_bShow = 1;
    m_ToolList.clear();
    m_pToolHeader.reset();
}

void CsGBObject::ApplyLocalTransform()
{
    NiNode* pNode = GetNode();
    if (pNode == nullptr)
        return;
    NiTransform kTransform = m_Info.GetTransform();
    kTransform.m_fScale = std::fabs(kTransform.m_fScale);
    pNode->SetLocalTransform(kTransform);
}

// The order matters: record, user define and node are set before any property is added, because a
// property's own Init reads them from this object. pNode must not be null; it is used without a
// test further down.
void CsGBObject::Init(NiNode* pNode, int32_t nModelID, sINFO& kInfo, sUSER_DEFINE* pUserDefine)
{
    m_fAniTime = 0.0f;
    m_nModelID = nModelID;
    m_nRefCount = 0;
    // The record's arrays move over: the record is left without them.
    sINFO::FreeTail(m_Info);
    std::memcpy(&m_Info, &kInfo, sizeof(sINFO));
    kInfo.pObstaclePos = nullptr;
    kInfo.pObstacleVertexCounts = nullptr;
    kInfo.pObstacleVertices = nullptr;
    m_pUserDefine = pUserDefine;
    const uint32_t dwFlags = GetUserFlags();
    // The stored flags are replaced by the model's present ones, so a later save describes the
    // object as it is now.
    m_Info.nSaveFlags = dwFlags;

    m_NodeObj.SetNode(pNode, 1, false);
    ApplyLocalTransform();

    if ((dwFlags & (UD_CAMERA_ALPHA | UD_CAMERA_ALPHA_PICK)) != 0) {
        AddProperty(CsGBObjProp::ALPHA);
        if ((dwFlags & UD_CAMERA_ALPHA) != 0)
            AddProperty(CsGBObjProp::ABV);
    }
    if ((dwFlags & (UD_CAMERA_ALPHA_PICK | UD_CAMERA_COLLISION)) != 0)
        AddProperty(CsGBObjProp::AV_CAP);
    if ((dwFlags & UD_TERRAIN_HIDE_PICK) != 0)
        AddProperty(CsGBObjProp::AV_TBP);
    // These two flags work in reverse: fog and lights are attached unless the model opts out.
    if ((dwFlags & UD_NO_FOG) == 0 && g_pTerrainRoot != nullptr && g_pTerrainRoot->GetFogProperty() != nullptr)
        pNode->AddProperty(g_pTerrainRoot->GetFogProperty());
    if ((dwFlags & UD_NO_LIGHT) == 0 && g_pTerrainRoot != nullptr)
        g_pTerrainRoot->GetLightMng().AttachObjectLights(pNode);
    if ((dwFlags & UD_ANIMATION_RANDOM) != 0) {
        if (const auto* pRandom = FindRecord<sUDD_ANI_RANDOM>(pUserDefine, UDD_ANI_RANDOM))
            m_fAniTime = RandomStartTime(*pRandom);
    }
    if ((dwFlags & UD_SOUND) != 0)
        AddProperty(CsGBObjProp::SOUND);
    if ((dwFlags & UD_ACTOR) != 0) {
        if (auto* pActor = static_cast<CsGBObjProp_Actor*>(AddProperty(CsGBObjProp::ACTOR))) {
            // A path may fill all 160 bytes without a terminator; the zeroed extra byte ends the
            // string.
            char szPath[sINFO::PATH_SIZE + 1] = {};
            std::memcpy(szPath, m_Info.szPath, sINFO::PATH_SIZE);
            pActor->Load(szPath, FindRecord<sUDD_ACTOR>(pUserDefine, UDD_ACTOR));
        }
    }
    if ((dwFlags & UD_PATH) != 0 && g_pPathEngine != nullptr) {
        if (auto* pPath = FindRecord<sUDD_PATH>(pUserDefine, UDD_PATH)) {
            // The obstacle handle is kept in the user define's record, not in this object.
            pPath->pAgent = g_pPathEngine->AddBoxObstacle(static_cast<float>(pPath->nValue[0]),
                                                          static_cast<float>(pPath->nValue[1]), pPath->nValue[2],
                                                          pPath->nValue[3]);
        }
    }

    // This runs after fog, lights and properties are attached, so that they reach the geometry
    // below the node.
    pNode->UpdateEffectsDownward(nullptr);
    pNode->UpdatePropertiesDownward(nullptr);
    // An animating model starts its pose at time 0, others are frozen at their stored time; with
    // fFixedTime 2.5 the node is posed at 2.5. Models without an animation flag ignore that time.
    if ((dwFlags & UD_ANY_ANIMATION) != 0)
        pNode->Update(m_Info.bAnimate == 1 ? 0.0f : m_Info.fFixedTime, true);
    else
        pNode->Update(0.0f, false);

    m_bVisit = 1;
    m_bDrawn = 0;
    m_bShow = 1;
    if (g_nLoadMode != LOAD_MODE_GAME) {
        m_pToolHeader = std::make_unique<int32_t[]>(2);
        m_bNoOccluder = 0;
    }
}

void CsGBObject::DropRef()
{
    // The count before the decrement decides: 2 to 1 releases nothing, 1 to 0 releases, and a call
    // at 0 neither wraps the count nor releases again. The release comes last, as nothing here may
    // touch the object afterwards.
    const uint32_t nWas = m_nRefCount;
    if (m_nRefCount > 0)
        --m_nRefCount;
    if (nWas == 1)
        g_ObjectResMng.ReleaseObject(m_Info.nID);
}

// The holder is added to the returned object, not to this one, and is given back there with
// DropRef. Null means the cache has no object under this id and nothing was changed.
CsGBObject* CsGBObject::ShareInstance()
{
    CsGBObject* pFound = g_ObjectResMng.FindObject(m_Info.nID);
    if (pFound == nullptr)
        return nullptr;
    // Its own copy of the arrays: two owners of one set would free it twice.
    sINFO::CopyFrom(pFound->m_Info, m_Info);
    pFound->AddRef();
    return pFound;
}

void CsGBObject::PickOnce(NiPicker& kPicker, const NiPoint3& kOrigin, const NiPoint3& kDir)
{
    if (m_bPicked != 0 || GetNode() == nullptr)
        return;
    // Appended: the pass collects the hits of every object it tries.
    nsCSGBFUNC::PickRay(&kPicker, GetNode(), kOrigin, kDir, true);
    // The mark is set whether or not the ray hit, so an object reached again in the same pass adds
    // no second set of hits.
    m_bPicked = 1;
}
