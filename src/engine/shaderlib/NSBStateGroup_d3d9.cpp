// NSBStateGroup: the group converted into Direct3D 9 render, texture-stage and sampler states.
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/shaderlib/NSBRenderStates.h"
#include "engine/shaderlib/NSBSamplerStates.h"
#include "engine/shaderlib/NSBStageStates.h"

bool NSBStateGroup::ForEachD3D9RenderState(const RenderStateSink& sink) const
{
    if (m_kEntries.IsEmpty()) {
        return false;
    }
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        uint32_t d3dState = 0;
        uint32_t d3dValue = 0;
        if (entry->IsIgnored() || !NSBRenderStates::ToD3D9State(entry->GetState(), d3dState) ||
            !NSBRenderStates::ToD3D9Value(entry->GetState(), entry->GetValue(), d3dValue)) {
            continue;
        }
        sink(d3dState, d3dValue, entry->IsSaved());
    }
    return true;
}

bool NSBStateGroup::ForEachD3D9StageState(const StageStateSink& sink) const
{
    if (m_kEntries.IsEmpty()) {
        return false;
    }
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        uint32_t d3dState = 0;
        uint32_t d3dValue = 0;
        if (entry->IsIgnored() || !NSBStageStates::ToD3D9(entry->GetState(), entry->GetValue(), d3dState, d3dValue)) {
            continue;
        }
        sink(d3dState, d3dValue, entry->IsSaved());
    }
    return true;
}

bool NSBStateGroup::ForEachD3D9SamplerState(const SamplerStateSink& sink) const
{
    if (m_kEntries.IsEmpty()) {
        return false;
    }
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        if (entry->IsIgnored()) {
            continue;
        }
        uint32_t d3dValue = NSBSamplerStates::MAP_VALUE;
        if (!entry->UsesMapValue() && !NSBSamplerStates::ToD3D9Value(entry->GetState(), entry->GetValue(), d3dValue)) {
            continue;
        }
        sink(entry->GetState(), d3dValue, entry->IsSaved(), entry->UsesMapValue());
    }
    return true;
}
