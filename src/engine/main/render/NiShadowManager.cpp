/*
 * Keeps the single manager and its lists of generators and spare maps. Being known to the manager
 * and being active are separate: adding a generator takes a counted reference, while activating it
 * only lists a plain pointer, limited by the maximum. Generators call in from SetActive,
 * ReleaseShadowMaps and their destructor.
 */
#include "engine/main/render/NiShadowManager.h"

NiShadowManager* NiShadowManager::ms_pkManager = nullptr;

namespace {

// By pointer, without a temporary counted reference (which would destroy a generator nobody holds
// yet).
NiTListIterator FindGenerator(const NiTLinkedList<NiShadowGeneratorPtr>& list, const NiShadowGenerator* generator)
{
    for (NiTListIterator pos = list.GetHeadPos(); pos; pos = list.GetNextPos(pos)) {
        if (list.Get(pos) == generator) {
            return pos;
        }
    }
    return nullptr;
}

} // namespace

bool NiShadowManager::Create(unsigned int maxActiveGenerators)
{
    if (ms_pkManager) {
        return false;
    }
    ms_pkManager = new NiShadowManager(maxActiveGenerators);
    return true;
}

void NiShadowManager::Destroy()
{
    // Gone before its lists are: a generator released here finds no manager to leave.
    NiShadowManager* manager = ms_pkManager;
    ms_pkManager = nullptr;
    delete manager;
}

unsigned int NiShadowManager::GetTechniqueId(unsigned int slot) const
{
    // A slot past the end reads as 0, the same as a slot with no technique set.
    return slot < TECHNIQUE_SLOTS ? m_auiTechniqueIds[slot] : 0;
}

void NiShadowManager::SetTechniqueId(unsigned int slot, unsigned int id)
{
    if (slot < TECHNIQUE_SLOTS) {
        m_auiTechniqueIds[slot] = id;
    }
}

bool NiShadowManager::AddShadowGenerator(NiShadowGenerator* generator)
{
    if (!generator || FindGenerator(m_kGenerators, generator)) {
        return false;
    }
    m_kGenerators.AddTail(generator);
    return true;
}

bool NiShadowManager::RemoveShadowGenerator(NiShadowGenerator* generator)
{
    NiTListIterator pos = generator ? FindGenerator(m_kGenerators, generator) : nullptr;
    if (!pos) {
        return false;
    }
    // This comes first because the next line may free the generator. It is also needed when others
    // still hold the generator, since it then lives on and its destructor would not take it off
    // the active list yet.
    DeactivateShadowGenerator(generator);
    m_kGenerators.RemovePos(pos);  // may destroy the generator
    return true;
}

bool NiShadowManager::ActivateShadowGenerator(NiShadowGenerator* generator)
{
    if (!generator) {
        return false;
    }
    // Tested before the limit, so a listed generator succeeds even on a full list: with a maximum
    // of 2 and both places taken, either of the two gets true and a third gets false.
    if (m_kActive.FindPos(generator)) {
        return true;
    }
    if (m_kActive.GetSize() >= m_uiMaxActive) {
        return false;
    }
    m_kActive.AddTail(generator);
    if (m_spClickGenerator) {
        m_spClickGenerator->DispatchByLightType(generator);
    }
    return true;
}

bool NiShadowManager::DeactivateShadowGenerator(NiShadowGenerator* generator)
{
    // A generator that was not listed also gets true, which lets the destructor call this without
    // checking.
    m_kActive.Remove(generator);
    return true;
}

void NiShadowManager::ReturnShadowMap(NiShadowMap* map)
{
    if (map) {
        // The list entry counts as a reference, so the map outlives the generator that gave it
        // back.
        m_kFreeMaps.AddTail(map);
    }
}

void NiShadowManager::ReturnShadowCubeMap(NiShadowCubeMap* cubeMap)
{
    if (cubeMap) {
        m_kFreeCubeMaps.AddTail(cubeMap);
    }
}
