// The cache's maps, model ids and the registry of live objects.
#include "client/map/CsGBObjectResMng.h"

#include "client/map/CsGBObj_Eff.h"
#include "client/map/CsGBObj_Portal.h"
#include "client/map/CsGBObj_Rot.h"
#include "client/map/CsPathEngine.h"
#include "client/map/sUSER_DEFINE.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <windows.h>


CsGBObjectResMng g_ObjectResMng;
CsGBPool<CsGBObject>* g_pObjectPool = nullptr;
CsGBPool<CsGBObj_Portal>* g_pPortalPool = nullptr;
CsGBPool<CsGBObj_Rot>* g_pRotPool = nullptr;
CsGBPool<CsGBObj_Eff>* g_pEffPool = nullptr;

namespace {

// The id counter of the whole run: ids are never given twice to two live models.
int32_t s_nLastModelID = 0;

// Hands each stored value to fn. GetNext moves the position on before fn runs, so fn may delete
// what the value points to, but it must not change the map itself.
template <class TVAL, class FN> void ForEach(const NiTStringPointerMap<TVAL>& kMap, FN&& fn)
{
    NiTMapIterator pos = kMap.GetFirstPos();
    while (pos != nullptr) {
        const char* szKey = nullptr;
        TVAL value{};
        kMap.GetNext(pos, szKey, value);
        fn(value);
    }
}

template <class T> T* TakeFrom(CsGBPool<T>* pPool)
{
    return TakeFromPool(pPool, L"Map object");
}

} // namespace

CsGBObjectResMng::~CsGBObjectResMng()
{
    // Harmless after an explicit Shutdown, because each map is tested for null and is reset once
    // emptied.
    Shutdown();
}

void CsGBObjectResMng::Start()
{
    m_pNodeMap = std::make_unique<NiTStringPointerMap<sNINODE_INFO*>>(MAP_BUCKETS, true);
    m_pUserDefineMap = std::make_unique<NiTStringPointerMap<sUSER_DEFINE*>>(MAP_BUCKETS, true);
    m_pTextureMap = std::make_unique<NiTStringPointerMap<NiTexturingProperty*>>(MAP_BUCKETS, true);
}

// Leaves m_ObjectMap alone, so the live objects have to go through ReleaseObject first. Afterwards
// the map pointers are null until Start runs again, and LoadModel and FindModel answer null in
// between.
void CsGBObjectResMng::Shutdown()
{
    if (m_pNodeMap) {
        ForEach(*m_pNodeMap, [this](sNINODE_INFO* pInfo) {
            m_FreeModelIDs.push_back(pInfo->nModelID);
            delete pInfo;
        });
        m_pNodeMap.reset();
    }
    if (m_pUserDefineMap) {
        ForEach(*m_pUserDefineMap, [](sUSER_DEFINE* pUserDefine) {
            // The user data lets go of its contents even when the pool no longer exists; only the
            // return to the pool depends on it.
            pUserDefine->ReleaseAll();
            if (g_pUserDefinePool != nullptr)
                g_pUserDefinePool->Return(pUserDefine);
        });
        m_pUserDefineMap.reset();
    }
    if (m_pTextureMap) {
        // Gives back the reference that GetLayerShaderMap took when it stored the property.
        ForEach(*m_pTextureMap, [](NiTexturingProperty* pProperty) { pProperty->DecRefCount(); });
        m_pTextureMap.reset();
    }
    m_FreeModelIDs.clear();
}

int32_t CsGBObjectResMng::NextModelID()
{
    if (!m_FreeModelIDs.empty()) {
        const int32_t nID = m_FreeModelIDs.front();
        m_FreeModelIDs.pop_front();
        return nID;
    }
    // Counts up before returning, so the first id of a run is 1. The counter is not reset by
    // Shutdown, so a model of the next map does not repeat an id of the last one.
    return ++s_nLastModelID;
}

CsGBObjectResMng::sNINODE_INFO* CsGBObjectResMng::FindModel(const char* szPath) const
{
    sNINODE_INFO* pInfo = nullptr;
    if (m_pNodeMap == nullptr || !m_pNodeMap->Lookup(szPath, pInfo))
        return nullptr;
    return pInfo;
}

CsGBObject* CsGBObjectResMng::FindObject(int32_t nID) const
{
    auto it = m_ObjectMap.find(nID);
    return it == m_ObjectMap.end() ? nullptr : it->second;
}

CsGBObject* CsGBObjectResMng::TakeObject(uint32_t dwFlags)
{
    // The order of the tests decides when several flags are set: portal wins over rotation, and
    // rotation over effect. A model with both UD_PORTAL and UD_EFFECT therefore comes from the
    // portal pool.
    if ((dwFlags & UD_PORTAL) != 0)
        return TakeFrom(g_pPortalPool);
    if ((dwFlags & (UD_ROTATION | UD_ROTATION_LIMIT)) != 0)
        return TakeFrom(g_pRotPool);
    if ((dwFlags & UD_EFFECT) != 0)
        return TakeFrom(g_pEffPool);
    return TakeFrom(g_pObjectPool);
}

void CsGBObjectResMng::ReturnObject(CsGBObject* pObject)
{
    // Goes by the object's own type, not by the model's flags, so it needs no user data. The type
    // has to name the pool that TakeObject used, because the casts below rely on it.
    switch (pObject->GetType()) {
    case CsGBObject::OBJECT:
        if (g_pObjectPool != nullptr)
            g_pObjectPool->Return(pObject);
        break;
    case CsGBObject::PORTAL:
        if (g_pPortalPool != nullptr)
            g_pPortalPool->Return(static_cast<CsGBObj_Portal*>(pObject));
        break;
    case CsGBObject::ROTATION:
        if (g_pRotPool != nullptr)
            g_pRotPool->Return(static_cast<CsGBObj_Rot*>(pObject));
        break;
    case CsGBObject::EFFECT:
        if (g_pEffPool != nullptr)
            g_pEffPool->Return(static_cast<CsGBObj_Eff*>(pObject));
        break;
    default:
        break;
    }
}

void CsGBObjectResMng::ReleaseObject(int32_t nID)
{
    auto it = m_ObjectMap.find(nID);
    if (it == m_ObjectMap.end())
        return;
    CsGBObject* pObject = it->second;
    // Out of the registry before Release, so FindObject cannot hand out an object that is being
    // taken apart. An unknown id has already returned above without effect.
    m_ObjectMap.erase(it);
    pObject->Release();
    ReturnObject(pObject);
}

void CsGBObjectResMng::AddObstacles(const CsGBObject::sINFO& kInfo)
{
    // One pointer runs through the vertices of all obstacles. With counts 4 and 3 the second
    // obstacle starts 8 integers in, behind four x/y pairs. The caller must have checked that
    // g_pPathEngine exists.
    const int32_t* pVertices = kInfo.pObstacleVertices;
    for (int32_t i = 0; i < kInfo.nObstacleCount && pVertices != nullptr; ++i) {
        const int32_t nCount = kInfo.pObstacleVertexCounts[i];
        if (!g_pPathEngine->AddObstacle(kInfo.pObstaclePos[2 * i], kInfo.pObstaclePos[2 * i + 1], nCount, pVertices)) {
            // The box's text is bounded (512 characters); the object is still made.
            CsMessageW(MB_OK, TranslateKorToEng(L"%s\n\n오브젝트의 PathEngine 선이 잘못 되었습니다."),
                       ConvertFromCP949(kInfo.szPath));
        }
        // Moves on after a refused obstacle too; otherwise the following ones would read the wrong
        // vertices.
        pVertices += 2 * nCount;
    }
}

CsGBObject* CsGBObjectResMng::CreateObject(CsGBObject::sINFO& kInfo)
{
    // An id that is already registered gives back its object at once: the record's model path and
    // obstacles are not looked at, and no second copy of the model is made.
    if (CsGBObject* pFound = FindObject(kInfo.nID))
        return pFound;
    sUSER_DEFINE* pUserDefine = LoadModel(kInfo);
    if (pUserDefine == nullptr)
        return nullptr;
    int32_t nModelID = 0;
    // Has to come after LoadModel, since CloneModel only finds models that are already in the map.
    NiPointer<NiNode> spNode = CloneModel(kInfo.szPath, pUserDefine, nModelID);
    if (spNode == nullptr)
        return nullptr;
    if (g_pPathEngine != nullptr && g_pPathEngine->HasGround()) {
        // May replace the record's obstacle arrays, so it runs before they are added to the path
        // engine and before Init receives the record.
        BuildBoxObstacles(kInfo);
        if (g_pPathEngine->HasGround())
            AddObstacles(kInfo);
    }
    // The kind comes from the flags of the model's user data, not from the flags stored in the
    // record.
    CsGBObject* pObject = TakeObject(pUserDefine->m_dwFlags);
    if (pObject == nullptr)
        return nullptr;
    pObject->Init(spNode, nModelID, kInfo, pUserDefine);
    // Registered only after Init, so a failure on the way leaves no entry behind and a later call
    // with this id tries again.
    m_ObjectMap[kInfo.nID] = pObject;
    return pObject;
}
