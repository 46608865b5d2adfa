// A map object's properties and options with their pooled maps, and the materials of objects that
// receive the shadow map.
#include "client/map/CsGBObject.h"

#include "client/map/CsGBLightMng.h"
#include "client/map/CsGBObjOpt.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBShadowMap.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/MapGlobals.h"
#include "client/map/SceneWalk.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cstring>

namespace {

// Set by the keys "tbp" and "thp"; either bit is enough, as the users test for a non-zero overlap.
constexpr uint32_t UD_RECEIVES_SHADOW = UD_TERRAIN_BASE_PICK | UD_TERRAIN_HIDE_PICK;
static_assert(UD_RECEIVES_SHADOW == 0x20800);
constexpr size_t SHADOW_MATERIAL_NAME_SIZE = 32;

// Visits the object before its children, depth first. Empty child slots come in as null and end at
// the test below, so fn is given real objects only.
template <class Fn> void ForEachObject(NiAVObject* pObject, Fn&& fn)
{
    if (pObject == nullptr)
        return;
    fn(pObject);
    if (auto* pNode = NiTypeCastTo<NiNode>(pObject))
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            ForEachObject(pNode->GetAt(i), fn);
}

void Append(char (&szName)[SHADOW_MATERIAL_NAME_SIZE], const char* szPart)
{
    // strncat's limit leaves out the terminating zero, hence the extra 1: after "ZS_TO_" there is
    // room for 32 - 1 - 6 = 25 characters, and a longer part is cut.
    std::strncat(szName, szPart, sizeof szName - 1 - std::strlen(szName));
}

const char* ComboKey()
{
    return g_pTerrainRoot != nullptr ? g_pTerrainRoot->GetLightMng().GetComboKey() : "";
}

} // namespace

CsGBPool<CsGBObject::PropMap>* g_pPropMapPool = nullptr;
CsGBPool<CsGBObject::OptMap>* g_pOptMapPool = nullptr;

namespace {

// The map goes back empty. Without its pool (gone with the world engine) it is only forgotten: its
// memory went with the pool.
template <class MAP> void GiveMapBack(CsGBPool<MAP>* pPool, MAP*& pMap)
{
    if (pMap != nullptr && pPool != nullptr) {
        // Cleared before it goes back, so the next object to take this map does not find entries
        // for properties or options that are no longer its own.
        pMap->clear();
        pPool->Return(pMap);
    }
    // The parameter is a reference to the object's member, so the object can take a new map later.
    pMap = nullptr;
}

} // namespace

// --- the maps ---

CsGBObject::PropMap* CsGBObject::GetPropMap()
{
    // Taken at the first need, so objects without properties hold no map. If none can be had the
    // member stays null and the next call tries again.
    if (m_pPropMap == nullptr)
        m_pPropMap = TakeFromPool(g_pPropMapPool, L"Map object map");
    return m_pPropMap;
}

CsGBObject::OptMap* CsGBObject::GetOptMap()
{
    if (m_pOptMap == nullptr)
        m_pOptMap = TakeFromPool(g_pOptMapPool, L"Map object map");
    return m_pOptMap;
}

// --- properties ---

CsGBObjProp* CsGBObject::AddProperty(int32_t nKind)
{
    // Taken before the map, so a kind that yields no property does not cost the object a map.
    CsGBObjProp* pProperty = CsGBObjProp::Take(nKind);
    if (pProperty == nullptr)
        return nullptr;
    PropMap* pMap = GetPropMap();
    if (pMap == nullptr) {
        // Init has not run yet, so the property goes back without a Release.
        CsGBObjProp::Return(pProperty);
        return nullptr;
    }
    pProperty->Init(this);
    // Indexing creates a null entry for a new kind. It is filled before the method returns, which
    // lets the loops over the map use entries without a null test.
    CsGBObjProp*& pSlot = (*pMap)[nKind];
    // The second test keeps the property just initialised from being released if the slot already
    // holds it.
    if (pSlot != nullptr && pSlot != pProperty) {
        // The replaced one goes back: a pooled property is never simply forgotten.
        pSlot->Release();
        CsGBObjProp::Return(pSlot);
    }
    pSlot = pProperty;
    return pProperty;
}

CsGBObjProp* CsGBObject::FindProperty(int32_t nKind) const
{
    if (m_pPropMap == nullptr)
        return nullptr;
    auto it = m_pPropMap->find(nKind);
    return it == m_pPropMap->end() ? nullptr : it->second;
}

void CsGBObject::UpdateProperties(float fElapsed, float fTime)
{
    if (m_pPropMap == nullptr)
        return;
    for (const auto& kEntry : *m_pPropMap)
        kEntry.second->Update(fElapsed, fTime);
}

void CsGBObject::ReleaseProperties()
{
    if (m_pPropMap == nullptr)
        return;
    for (const auto& kEntry : *m_pPropMap) {
        // Release comes first, while the property still belongs to this object. The map holds
        // pointers to returned properties until GiveMapBack clears it.
        kEntry.second->Release();
        CsGBObjProp::Return(kEntry.second);
    }
    GiveMapBack(g_pPropMapPool, m_pPropMap);
}

// --- options ---

CsGBObjOpt* CsGBObject::AddOption(int32_t nKind)
{
    // Both tests come before GetOptMap, so a refused kind leaves the object without a map.
    if (nKind != CsGBObjOpt::DARKMAP || g_pDarkMapPool == nullptr)
        return nullptr;
    OptMap* pMap = GetOptMap();
    if (pMap == nullptr)
        return nullptr;
    CsGBObjOpt_DarkMap* pOption = g_pDarkMapPool->Take();
    pOption->Init(this);
    CsGBObjOpt*& pSlot = (*pMap)[nKind];
    if (pSlot != nullptr && pSlot != pOption) {
        pSlot->Release();
        // The cast holds because AddOption stores nothing but dark maps.
        g_pDarkMapPool->Return(static_cast<CsGBObjOpt_DarkMap*>(pSlot));
    }
    pSlot = pOption;
    return pOption;
}

CsGBObjOpt* CsGBObject::FindOption(int32_t nKind) const
{
    if (m_pOptMap == nullptr)
        return nullptr;
    auto it = m_pOptMap->find(nKind);
    return it == m_pOptMap->end() ? nullptr : it->second;
}

void CsGBObject::ReleaseOptions()
{
    if (m_pOptMap == nullptr)
        return;
    for (const auto& kEntry : *m_pOptMap) {
        kEntry.second->Release();
        // Without the pool the option is still released, but then only dropped along with the map.
        if (kEntry.second->GetType() == CsGBObjOpt::DARKMAP && g_pDarkMapPool != nullptr)
            g_pDarkMapPool->Return(static_cast<CsGBObjOpt_DarkMap*>(kEntry.second));
    }
    GiveMapBack(g_pOptMapPool, m_pOptMap);
}

int32_t CsGBObject::GetOptionsSaveSize() const
{
    // Has to equal what SaveOptions writes, because GetSaveSize puts this sum into the record's
    // size field ahead of the data.
    int32_t nSize = 0;
    if (m_pOptMap != nullptr)
        for (const auto& kEntry : *m_pOptMap)
            nSize += kEntry.second->GetSaveSize();
    return nSize;
}

void CsGBObject::SaveOptions(char* pBuffer, size_t& nPos) const
{
    if (m_pOptMap != nullptr)
        for (const auto& kEntry : *m_pOptMap)
            kEntry.second->Save(pBuffer, nPos);
}

// --- shadow-receiving materials ---

void CsGBObject::ApplyDarkMapShader()
{
    if (g_nLoadMode != LOAD_MODE_GAME || (GetUserFlags() & UD_RECEIVES_SHADOW) == 0)
        return;
    // A missing shadow map or light counts as shadows off, so a later call in that state takes the
    // materials back to the plain ones.
    const bool bShadow = g_bShadow && g_pShadowMap != nullptr && g_pShadowMap->GetLight() != nullptr;
    ForEachObject(GetNode(), [&](NiAVObject* pObject) {
        auto* pTexturing = nsCSGBFUNC::PropertyOf<NiTexturingProperty>(pObject, NiProperty::TYPE_TEXTURING);
        if (pTexturing == nullptr)
            return;
        auto* pGeometry = NiTypeCastTo<NiGeometry>(pObject);
        if (!bShadow) {
            pTexturing->SetShaderMap(0, nullptr);
            nsCSGBFUNC::SelectMaterial(pGeometry, nullptr);
            return;
        }
        pTexturing->SetShaderMap(0, new NiTexturingProperty::ShaderMap(g_pShadowMap->GetTexture(), 0, 0,
                                                                      NiTexturingProperty::WRAP_S_WRAP_T,
                                                                      NiTexturingProperty::FILTER_BILERP));
        // The name is built from the object's state: no dark map with APPLY_REPLACE gives
        // "ZS_TO_NoDark_Replace", while a dark map with another mode gives "ZS_TO_Dark_" and the
        // light manager's combo key, which then has 20 characters of room.
        char szName[SHADOW_MATERIAL_NAME_SIZE] = "ZS_TO_";
        if (pTexturing->GetMap(NiTexturingProperty::DARK_INDEX) == nullptr)
            Append(szName, "No");
        Append(szName, "Dark_");
        Append(szName, pTexturing->GetApplyMode() != NiTexturingProperty::APPLY_REPLACE ? ComboKey() : "Replace");
        nsCSGBFUNC::SelectMaterial(pGeometry, szName);
    });
}
