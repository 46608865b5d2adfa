/*
 * Keeps texture-stage and sampler states as two parallel sets of entries and replays them through
 * the render-state manager. A list is taken with GetFreeList, filled by the setters, written to a
 * stage by Apply and handed back to ReturnList. Each entry carries its own presence flag, so a
 * stored value of 0 is still written while an absent state leaves the device setting as it was.
 */
#include "engine/dx9/NiD3DStageStateList.h"

namespace {

NiTObjectPool<NiD3DStageStateList>* s_pkPool = nullptr;

} // namespace

void NiD3DStageStateList::CreatePool()
{
    if (!s_pkPool) {
        s_pkPool = new NiTObjectPool<NiD3DStageStateList>(8, NiTObjectPool<NiD3DStageStateList>::DOUBLING);
    }
}

void NiD3DStageStateList::DestroyPool()
{
    delete s_pkPool;
    s_pkPool = nullptr;
}

NiTObjectPool<NiD3DStageStateList>* NiD3DStageStateList::GetPool()
{
    return s_pkPool;
}

NiD3DStageStateList* NiD3DStageStateList::GetFreeList()
{
    if (!s_pkPool) {
        return new NiD3DStageStateList;
    }
    NiD3DStageStateList* list = s_pkPool->GetFreeObject();
    // ClearAll leaves this flag alone. A list from the plain new above keeps false, so ReturnList
    // deletes it even if a pool has been created since.
    list->m_bPooled = true;
    return list;
}

void NiD3DStageStateList::ReturnList(NiD3DStageStateList* list)
{
    if (!list) {
        return;
    }
    if (!list->m_bPooled || !s_pkPool) {
        delete list;
        return;
    }
    // Emptied before it goes back, so a recycled list doesn't bring its last user's states to the
    // next one.
    list->ClearAll();
    s_pkPool->ReleaseObjectOnce(list);
}

void NiD3DStageStateList::SetStageState(uint32_t state, DWORD value, bool save)
{
    if (state >= STAGE_STATES) {
        return;
    }
    // Clearing the opposite slot keeps the state in one group. If state 5 is saved, a call with
    // save false empties SAVED[5] and fills PLAIN[5]. Otherwise Apply would write both, and the
    // stale saved value, coming last, would win.
    m_akStage[save ? PLAIN : SAVED][state] = Entry{};
    m_akStage[save ? SAVED : PLAIN][state] = Entry{value, true, false};
}

void NiD3DStageStateList::SetSamplerState(uint32_t engineIndex, DWORD value, bool save, bool useMapValue)
{
    if (engineIndex >= SAMPLER_STATES) {
        return;
    }
    m_akSampler[save ? PLAIN : SAVED][engineIndex] = Entry{};
    m_akSampler[save ? SAVED : PLAIN][engineIndex] = Entry{value, true, useMapValue};
}

bool NiD3DStageStateList::GetStageState(uint32_t state, DWORD& value, bool& saved) const
{
    if (state >= STAGE_STATES) {
        return false;
    }
    for (Group group : {PLAIN, SAVED}) {
        if (m_akStage[group][state].m_bPresent) {
            value = m_akStage[group][state].m_uiValue;
            saved = group == SAVED;
            return true;
        }
    }
    return false;
}

bool NiD3DStageStateList::GetSamplerState(uint32_t engineIndex, DWORD& value, bool& saved, bool& useMapValue) const
{
    if (engineIndex >= SAMPLER_STATES) {
        return false;
    }
    // When neither group has the state, the three outputs keep whatever the caller put in them.
    for (Group group : {PLAIN, SAVED}) {
        const Entry& entry = m_akSampler[group][engineIndex];
        if (entry.m_bPresent) {
            value = entry.m_uiValue;
            saved = group == SAVED;
            useMapValue = entry.m_bUseMapValue;
            return true;
        }
    }
    return false;
}

void NiD3DStageStateList::RemoveStageState(uint32_t state)
{
    if (state < STAGE_STATES) {
        // Both groups are cleared, so the caller needn't know which one held the state.
        m_akStage[PLAIN][state] = m_akStage[SAVED][state] = Entry{};
    }
}

void NiD3DStageStateList::RemoveSamplerState(uint32_t engineIndex)
{
    if (engineIndex < SAMPLER_STATES) {
        m_akSampler[PLAIN][engineIndex] = m_akSampler[SAVED][engineIndex] = Entry{};
    }
}

void NiD3DStageStateList::ClearAll()
{
    for (Group group : {PLAIN, SAVED}) {
        for (Entry& entry : m_akStage[group]) {
            entry = Entry{};
        }
        for (Entry& entry : m_akSampler[group]) {
            entry = Entry{};
        }
    }
}

void NiD3DStageStateList::Apply(NiDX9RenderStateManager& manager, uint32_t stage, uint32_t blendStageCount) const
{
    for (Group group : {PLAIN, SAVED}) {
        // Only the texture-stage loop is limited: with a blend-stage count of 8, stage 10 still
        // gets its sampler states.
        if (stage < blendStageCount) {
            for (uint32_t state = 0; state < STAGE_STATES; ++state) {
                if (m_akStage[group][state].m_bPresent) {
                    manager.SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(state),
                                                 m_akStage[group][state].m_uiValue);
                }
            }
        }
        for (uint32_t index = 0; index < SAMPLER_STATES; ++index) {
            if (m_akSampler[group][index].m_bPresent) {
                manager.SetSamplerState(stage, index, m_akSampler[group][index].m_uiValue);
            }
        }
    }
}
