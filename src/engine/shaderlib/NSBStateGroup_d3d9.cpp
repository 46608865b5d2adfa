// NSBStateGroup: the group converted into Direct3D 9 render, texture-stage and sampler states.
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/shaderlib/NSBRenderStates.h"
#include "engine/shaderlib/NSBSamplerStates.h"
#include "engine/shaderlib/NSBStageStates.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DRenderStateList.h"
#include "engine/dx9/NiD3DStageStateList.h"

#include <d3d9.h>

// True means the group has entries, not that the sink was called: a group holding nothing but
// ignored entries still answers true.
bool NSBStateGroup::ForEachD3D9RenderState(const RenderStateSink& sink) const
{
    if (m_kEntries.IsEmpty()) {
        return false;
    }
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        uint32_t d3dState = 0;
        uint32_t d3dValue = 0;
        // State and value are converted by separate calls, and both must succeed before the sink
        // sees the entry. GetNext has already moved the position on, so skipping cannot stall the
        // loop.
        if (entry->IsIgnored() || !NSBRenderStates::ToD3D9State(entry->GetState(), d3dState) ||
            !NSBRenderStates::ToD3D9Value(entry->GetState(), entry->GetValue(), d3dValue)) {
            continue;
        }
        sink(d3dState, d3dValue, entry->IsSaved());
    }
    return true;
}

// Works like ForEachD3D9RenderState, but one call converts state and value together. An entry with
// state 0 and value 3 reaches the sink as D3DTSS_COLOROP with D3DTOP_MODULATE.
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
        // This start value is what a use-map-value entry hands on: the test below then skips the
        // conversion, so the entry's stored value is neither checked nor used. For other entries
        // ToD3D9Value has to supply the value, or the entry is dropped.
        uint32_t d3dValue = NSBSamplerStates::MAP_VALUE;
        if (!entry->UsesMapValue() && !NSBSamplerStates::ToD3D9Value(entry->GetState(), entry->GetValue(), d3dValue)) {
            continue;
        }
        sink(entry->GetState(), d3dValue, entry->IsSaved(), entry->UsesMapValue());
    }
    return true;
}

// The null check comes first because the callback uses the pointer without a test of its own. The
// callback runs only during this call, so capturing the plain pointer is enough.
bool NSBStateGroup::ApplyToRenderStates(NiD3DRenderStateList* renderStates) const
{
    if (!renderStates) {
        return false;
    }
    return ForEachD3D9RenderState([renderStates](uint32_t d3dState, uint32_t d3dValue, bool save) {
        renderStates->SetRenderState(static_cast<D3DRENDERSTATETYPE>(d3dState), d3dValue, save);
    });
}

bool NSBStateGroup::ApplyToStageStates(NiD3DPassStage* stage) const
{
    // A stage without a state list is treated like a null stage: the result is false and no entry
    // is converted.
    NiD3DStageStateList* states = stage ? stage->GetStateList() : nullptr;
    if (!states) {
        return false;
    }
    return ForEachD3D9StageState([states](uint32_t d3dState, uint32_t d3dValue, bool save) {
        states->SetStageState(d3dState, d3dValue, save);
    });
}

bool NSBStateGroup::ApplyToSamplerStates(NiD3DPassStage* stage) const
{
    NiD3DStageStateList* states = stage ? stage->GetStateList() : nullptr;
    if (!states) {
        return false;
    }
    // The state goes on in the engine's numbering, unlike in ApplyToStageStates; only the value
    // has been converted.
    return ForEachD3D9SamplerState([states](uint32_t samplerState, uint32_t d3dValue, bool save, bool useMapValue) {
        states->SetSamplerState(samplerState, d3dValue, save, useMapValue);
    });
}
