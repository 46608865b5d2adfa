// NiParticleSystem: the update, the modifier list and the scene-graph passes.
#include "engine/particle/NiParticleSystem.h"

#include "engine/particle/NiPSysModifierCtlr.h"

#include <algorithm>

// Runs a particle system's update, keeps its modifier list sorted and fits the scene-graph passes
// to particles that may live in world coordinates. RunUpdate hands over to UpdateNow, which
// settles the pool and the clock before the active modifiers work on the shared data. A reset goes
// through ResetParticles to the data, the modifiers and the modifier controllers. UpdateWorldData
// saves the computed transform, which UpdateWorldBound relies on afterwards.
NI_IMPLEMENT_RTTI(NiParticleSystem, NiParticles);

NiParticleSystem::NiParticleSystem() = default;

NiParticleSystem::NiParticleSystem(NiPSysData* data, bool worldSpace) : NiParticles(data), m_bWorldSpace(worldSpace)
{
}

NiParticleSystem::~NiParticleSystem()
{
    // Modifiers are reference counted and can outlive the system, so their back pointer is cleared
    // here. One that has since been given another system keeps that one.
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        if (modifier->GetSystem() == this) {
            modifier->SetSystem(nullptr);
        }
    }
}

NiPSysData* NiParticleSystem::GetPSysData() const
{
    return NiTypeCastTo<NiPSysData>(GetModelData());
}

void NiParticleSystem::RunUpdate(float time)
{
    // The threaded path (an update task per system) is never switched on: always update here.
    UpdateNow(time);
}

void NiParticleSystem::UpdateNow(float time)
{
    NiPSysData* data = GetPSysData();
    if (!data) {
        return;
    }
    data->CommitAddedParticles();
    // NEVER_UPDATED is the lowest float, so a first update does not count as time running
    // backwards. With a last time of 5.0 and a new time of 2.0 the system resets.
    if (m_bResetSystem || m_fLastTime > time) {
        ResetParticles();
        m_bResetSystem = false;
    }
    // Also catches the value ResetParticles has just stored: after a reset at 2.0 the last time
    // becomes 2.0, so modifiers see no elapsed time instead of a huge step.
    if (m_fLastTime == NEVER_UPDATED) {
        m_fLastTime = time;
    }
    // A modifier may add or remove modifiers of its own system: walk a snapshot.
    const std::vector<NiPSysModifierPtr> modifiers = m_kModifiers;
    // The snapshot's references keep a removed modifier alive until the pass ends, and it is still
    // updated if active. One added during the pass waits for the next update.
    for (const NiPSysModifierPtr& modifier : modifiers) {
        if (modifier->GetActive()) {
            modifier->Update(time, data);
        }
    }
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK | NiGeometryData::COLOR_MASK);
    // Stored only after the pass, because modifiers read the previous time through
    // GetLastUpdateTime.
    m_fLastTime = time;
}

// --- modifiers ---

void NiParticleSystem::AddModifier(NiPSysModifier* modifier)
{
    if (!modifier) {
        return;
    }
    const uint32_t order = modifier->GetOrder();
    // Adding Order 3 to a list of 1, 3, 5 stops at the 5 and gives 1, 3, 3, 5, with the new one
    // second of the equals.
    auto position = std::find_if(m_kModifiers.begin(), m_kModifiers.end(),
                                 [order](const NiPSysModifierPtr& held) { return held->GetOrder() > order; });
    m_kModifiers.insert(position, NiPSysModifierPtr(modifier));
    modifier->SetSystem(this);
}

void NiParticleSystem::RemoveModifier(NiPSysModifier* modifier)
{
    auto position = std::find(m_kModifiers.begin(), m_kModifiers.end(), modifier);
    if (position == m_kModifiers.end()) {
        return;
    }
    // The list may hold the last reference; this one keeps the modifier alive for the calls after
    // the erase.
    NiPSysModifierPtr keep = *position;
    m_kModifiers.erase(position);
    if (keep->GetSystem() == this) {
        keep->SetSystem(nullptr);
    }
}

NiPSysModifier* NiParticleSystem::GetModifierAt(uint32_t index) const
{
    return index < m_kModifiers.size() ? m_kModifiers[index].Get() : nullptr;
}

NiPSysModifier* NiParticleSystem::FindModifierByName(const NiSharedString& name) const
{
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        if (modifier->GetName() == name) {
            return modifier;
        }
    }
    return nullptr;
}

void NiParticleSystem::ResetParticles()
{
    if (NiPSysData* data = GetPSysData()) {
        data->ClearParticles();
    }
    m_fLastTime = NEVER_UPDATED;
    // Walks the list itself, not a snapshot, so OnSystemReset must not add or remove modifiers of
    // this system.
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        modifier->OnSystemReset();
    }
    for (NiTimeController* controller = GetControllers(); controller; controller = controller->GetNext()) {
        if (auto* modifierController = NiTypeCastTo<NiPSysModifierCtlr>(controller)) {
            modifierController->OnSystemReset();
        }
    }
}

void NiParticleSystem::InitNewParticle(uint16_t index)
{
    NiPSysData* data = GetPSysData();
    if (!data) {
        return;
    }
    for (const NiPSysModifierPtr& modifier : m_kModifiers) {
        modifier->Initialize(data, index);
    }
}

// --- scene-graph passes ---

void NiParticleSystem::SetSelectiveUpdateFlags(bool& selectiveUpdate, bool, bool& rigid)
{
    selectiveUpdate = true;
    rigid = false;
    SetBit(SELECTIVE_UPDATE_MASK, true);
    SetBit(SELECTIVE_XFORMS_MASK, true);
    SetBit(SELECTIVE_PROP_CONTROLLER_MASK, true);
    SetBit(SELECTIVE_RIGID_MASK, false);
}

void NiParticleSystem::UpdateSubtree(float time, bool runControllers)
{
    UpdateWorldData();
    NiParticles::UpdateSubtree(time, runControllers);
}

void NiParticleSystem::UpdateSubtreeSelected(float time)
{
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
    }
    NiParticles::UpdateSubtreeSelected(time);
}

void NiParticleSystem::UpdateSubtreeRigid(float time)
{
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
    }
    NiParticles::UpdateSubtreeRigid(time);
}

void NiParticleSystem::UpdateWorldData()
{
    NiParticles::UpdateWorldData();
    // Must be saved before the lines below overwrite rotation and translation; the static bound is
    // still placed with it.
    m_kUnmodifiedWorld = GetWorldTransform();
    if (m_bWorldSpace) {
        NiTransform& world = WorldTransform();
        world.m_Rotate = NiMat3::IDENTITY;
        world.m_Translate = NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

void NiParticleSystem::UpdateWorldBound()
{
    NiParticles::UpdateWorldBound();
    if (!m_bWorldSpace) {
        return;
    }
    const NiGeometryData* data = GetModelData();
    const NiBound modelBound = data ? data->GetBound() : NiBound();
    // Dynamic bounds are already in particle coordinates, which are world coordinates divided by
    // the scale, so only the scale is applied: centre (3, 0, 0) and radius 1 at scale 2 give (6,
    // 0, 0) and 2. A static bound is in the node's space and needs the full saved transform.
    if (m_bDynamicBounds) {
        const float scale = GetWorldScale();
        WorldBound().SetCenterAndRadius(modelBound.GetCenter() * scale, modelBound.GetRadius() * scale);
    } else {
        WorldBound().Transform(modelBound, m_kUnmodifiedWorld);
    }
}

void NiParticleSystem::SetGeometryData(NiGeometryData* data)
{
    NiParticles::SetGeometryData(data);
}
