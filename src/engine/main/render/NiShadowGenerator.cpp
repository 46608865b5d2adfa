/*
 * Ties a generator to its light, works out which geometry receives the light's shadows, and moves
 * the generator's maps and active flag through the shadow manager. SetActive drives most of it: it
 * asks the manager first, records the change only on agreement, and a deactivation normally runs
 * on into ReleaseShadowMaps and from there into UpdateReceivers. Maps are reached through the
 * technique's callbacks, so the map loops do nothing until a count callback is set. Receivers are
 * gathered afresh from the scene graph on each request rather than stored.
 */
#include "engine/main/render/NiShadowGenerator.h"

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/render/NiShadowCubeMap.h"
#include "engine/main/render/NiShadowManager.h"
#include "engine/main/geometry/NiTriBasedGeom.h"

NiShadowGenerator::NiShadowGenerator(NiDynamicEffect* effect)
{
    // With a null effect this does nothing, because no effect is linked yet.
    SetAssignedDynamicEffect(effect);
}

NiShadowGenerator::~NiShadowGenerator()
{
    // The manager's active list holds plain pointers, so the generator must leave it before its
    // memory goes. The manager can be null here, also while NiShadowManager::Destroy is releasing
    // its lists.
    if (NiShadowManager* manager = NiShadowManager::GetShadowManager()) {
        manager->DeactivateShadowGenerator(this);
    }
    SetAssignedDynamicEffect(nullptr);
}

void NiShadowGenerator::SetAssignedDynamicEffect(NiDynamicEffect* effect)
{
    // NiDynamicEffect::SetShadowGenerator keeps both links.
    if (effect) {
        // m_pkEffect is not written here: the effect, as a friend, sets it together with its own
        // link, so the two cannot get out of step.
        effect->SetShadowGenerator(this);
    } else if (m_pkEffect) {
        m_pkEffect->SetShadowGenerator(nullptr);
    }
}

// --- the technique's maps --------------------------------------------------------------------------

void NiShadowGenerator::SetTechniqueCallbacks(MapCountCallback count, MapAtCallback mapAt, CleanUpCallback cleanUp)
{
    m_pfnMapCount = count;
    m_pfnMapAt = mapAt;
    m_pfnCleanUp = cleanUp;
}

unsigned int NiShadowGenerator::GetShadowMapCount()
{
    return m_pfnMapCount ? m_pfnMapCount(this) : 0;
}

NiShadowMap* NiShadowGenerator::GetShadowMap(unsigned int index)
{
    return m_pfnMapAt ? m_pfnMapAt(this, index) : nullptr;
}

// --- receivers -------------------------------------------------------------------------------------

void NiShadowGenerator::AttachExcludedReceiver(NiNode* node)
{
    // Refusing duplicates keeps one entry per node, so a single detach is enough to undo any
    // number of attaches.
    if (node && !m_kExcludedReceivers.FindPos(node)) {
        m_kExcludedReceivers.AddHead(node);
    }
}

void NiShadowGenerator::DetachExcludedReceiver(NiNode* node)
{
    m_kExcludedReceivers.Remove(node);
}

bool NiShadowGenerator::IsGeometryUnder(const NiNode* node, const NiGeometry* geometry)
{
    // The node itself is not compared, only what lies below it. The search stops at the first
    // match.
    if (!node) {
        return false;
    }
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
        const NiAVObject* child = node->GetAt(i);
        // Child slots can be empty, so a null entry is passed over and does not end the walk.
        if (!child) {
            continue;
        }
        if (child == geometry) {
            return true;
        }
        if (child->IsNode() && IsGeometryUnder(static_cast<const NiNode*>(child), geometry)) {
            return true;
        }
    }
    return false;
}

bool NiShadowGenerator::IsExcludedReceiver(const NiGeometry* geometry) const
{
    // GetNext returns the entry at pos and moves pos on, so the loop header has no step of its
    // own.
    for (NiTListIterator pos = m_kExcludedReceivers.GetHeadPos(); pos;) {
        if (IsGeometryUnder(m_kExcludedReceivers.GetNext(pos), geometry)) {
            return true;
        }
    }
    return false;
}

void NiShadowGenerator::CollectTriangleGeometry(const NiNode* node, NiGeometryList& receivers)
{
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
        NiAVObject* child = node->GetAt(i);
        if (!child) {
            continue;
        }
        // A node is descended into and never listed itself; geometry that is not triangle-based is
        // left out.
        if (child->IsNode()) {
            CollectTriangleGeometry(static_cast<const NiNode*>(child), receivers);
        } else if (NiIsKindOfClass<NiTriBasedGeom>(child)) {
            receivers.AddTail(static_cast<NiGeometry*>(child));
        }
    }
}

void NiShadowGenerator::GetReceiverGeometry(NiGeometryList& receivers) const
{
    receivers.RemoveAll();
    if (!m_pkEffect) {
        return;
    }
    const NiNodeList& affected = m_pkEffect->GetAffectedNodeList();
    for (NiTListIterator pos = affected.GetHeadPos(); pos;) {
        // Duplicates are not filtered: if a node and its parent are both in the affected list, the
        // geometry below the node is listed twice.
        if (const NiNode* node = affected.GetNext(pos)) {
            CollectTriangleGeometry(node, receivers);
        }
    }

    const NiNodeList& unaffected = m_pkEffect->GetUnaffectedNodeList();
    // Filtering happens after collection, so exclusion wins over inclusion: a geometry below both
    // an affected and an unaffected node is dropped.
    for (NiTListIterator pos = receivers.GetHeadPos(); pos;) {
        const NiGeometry* geometry = receivers.Get(pos);
        bool drop = IsExcludedReceiver(geometry);
        // The unaffected nodes are searched only while nothing has excluded the geometry yet.
        for (NiTListIterator node = unaffected.GetHeadPos(); node && !drop;) {
            drop = IsGeometryUnder(unaffected.GetNext(node), geometry);
        }
        if (drop) {
            receivers.RemovePos(pos);  // moves on to the next entry
        } else {
            pos = receivers.GetNextPos(pos);
        }
    }
}

void NiShadowGenerator::UpdateReceivers()
{
    NiGeometryList receivers;
    GetReceiverGeometry(receivers);
    for (NiTListIterator pos = receivers.GetHeadPos(); pos;) {
        receivers.GetNext(pos)->SetMaterialNeedsUpdate(true);
    }
}

// --- maps ------------------------------------------------------------------------------------------

void NiShadowGenerator::MarkMapsForRendering()
{
    // The flag is set even when the generator has no maps.
    SetBit(MAPS_MARKED, true);
    const unsigned int count = GetShadowMapCount();
    for (unsigned int i = 0; i < count; ++i) {
        NiShadowMap* map = GetShadowMap(i);
        if (!map) {
            continue;
        }
        if (map->GetMapType() == NiShadowMap::TYPE_MAP) {
            // A plain map has one click of its own; a cube map's faces each have a separate one,
            // so all of them need the mark for the whole cube to be redrawn.
            map->GetRenderClick().MarkForRendering();
        } else if (NiShadowCubeMap::ms_kRTTI.IsBaseOf(map->GetType())) {
            auto* cubeMap = static_cast<NiShadowCubeMap*>(map);
            for (unsigned int face = 0; face < NiShadowCubeMap::FACE_COUNT; ++face) {
                cubeMap->GetFaceClick(face).MarkForRendering();
            }
        }
    }
}

void NiShadowGenerator::ReleaseShadowMaps()
{
    SetBit(MAPS_RELEASED, true);
    // Marking comes before the hand-over, so the maps enter the free lists still flagged for
    // drawing; the loop below clears the state word but leaves that flag alone.
    if (!(m_uFlags & SKIP_MARK_ON_RELEASE)) {
        MarkMapsForRendering();
    }
    // Without a manager the click states are still cleared and the clean-up still runs; only the
    // hand-over is skipped.
    NiShadowManager* manager = NiShadowManager::GetShadowManager();
    // The count is read once, so the technique must keep its maps at their indices until the
    // clean-up callback.
    const unsigned int count = GetShadowMapCount();
    for (unsigned int i = 0; i < count; ++i) {
        NiShadowMap* map = GetShadowMap(i);
        if (!map) {
            continue;
        }
        if (map->GetMapType() == NiShadowMap::TYPE_MAP) {
            map->GetRenderClick().m_uiState = 0;
            if (manager) {
                manager->ReturnShadowMap(map);
            }
        } else if (map->GetMapType() == NiShadowMap::TYPE_CUBE_MAP &&
                   NiShadowCubeMap::ms_kRTTI.IsBaseOf(map->GetType())) {
            auto* cubeMap = static_cast<NiShadowCubeMap*>(map);
            for (unsigned int face = 0; face < NiShadowCubeMap::FACE_COUNT; ++face) {
                cubeMap->GetFaceClick(face).m_uiState = 0;
            }
            if (manager) {
                manager->ReturnShadowCubeMap(cubeMap);
            }
        }
    }
    // The clean-up comes after the loop because the free lists hold counted references by then:
    // the technique can drop its own without destroying the returned maps.
    if (m_pfnCleanUp) {
        m_pfnCleanUp(this);
    }
    UpdateReceivers();
}

// --- activation ------------------------------------------------------------------------------------

bool NiShadowGenerator::SetActive(bool active, bool updateReceivers, bool keepMaps)
{
    if (!m_pkEffect) {
        return false;
    }
    // Asking for the present state counts as success without involving the manager: deactivating
    // an inactive generator returns true and releases nothing.
    bool done = IsActive() == active;
    // Only activation needs the effect to be switched on; a generator can be deactivated while its
    // light is off.
    if (!done && (m_pkEffect->GetSwitch() || !active)) {
        NiShadowManager* manager = NiShadowManager::GetShadowManager();
        if (manager && (active ? manager->ActivateShadowGenerator(this) : manager->DeactivateShadowGenerator(this))) {
            SetBit(ACTIVE, active);
            // The active bit is already clear when the maps are released, so the clean-up callback
            // sees an inactive generator.
            if (!active && !keepMaps) {
                ReleaseShadowMaps();
            }
            // This matters for activation and for keepMaps; a deactivation that releases the maps
            // has updated the receivers already, even with updateReceivers false.
            if (updateReceivers) {
                UpdateReceivers();
            }
            done = true;
        }
    }
    // Runs on refusal too, so the effect's type matches the flag as it stands and not the state
    // that was asked for.
    m_pkEffect->SetShadowCastingType(IsActive());
    return done;
}
