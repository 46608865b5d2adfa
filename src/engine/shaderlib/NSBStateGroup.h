#pragma once
// An ordered list of states (render states, texture-stage states or sampler states, in the engine's
// numbering: NSBRenderStates, NSBStageStates, NSBSamplerStates) with their values, for a pass, an
// implementation or a texture stage of a binary shader. Entries keep the order they were set in;
// a state appears once.
//
// The Direct3D 9 and 10 conversions skip entries marked ignore and entries whose state or value the
// target API does not have, and answer false only for an empty group. ForEachD3D9* hand each converted entry to
// a callback; ApplyTo* fill the Direct3D 9 renderer's own state lists with them (a pass's render
// states, a pass stage's texture-stage and sampler states).

#include "engine/shaderlib/NSBString.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>
#include <functional>

class NiD3D10RenderStateGroup;
class NiD3DPassStage;
class NiD3DRenderStateList;
class NSBStream;

class NSBStateGroup : public NiMemObject {
public:
    // Entry flags, stored as read from files.
    static constexpr uint32_t FLAG_SAVE = 0x1;          // the value is put back after the pass
    static constexpr uint32_t FLAG_IGNORE = 0x2;        // Direct3D 9 does not apply the entry
    static constexpr uint32_t FLAG_USEMAPVALUE = 0x4;   // the texture's own setting supplies the value

    class Entry : public NiMemObject {
    public:
        uint32_t GetFlags() const { return m_uiFlags; }
        void SetFlags(uint32_t flags) { m_uiFlags = flags; }
        bool IsSaved() const { return (m_uiFlags & FLAG_SAVE) != 0; }
        bool IsIgnored() const { return (m_uiFlags & FLAG_IGNORE) != 0; }
        bool UsesMapValue() const { return (m_uiFlags & FLAG_USEMAPVALUE) != 0; }
        uint32_t GetState() const { return m_uiState; }
        void SetState(uint32_t state) { m_uiState = state; }
        uint32_t GetValue() const { return m_uiValue; }
        void SetValue(uint32_t value) { m_uiValue = value; }
        // The attribute that supplies the value, or null.
        const char* GetAttribute() const { return m_kAttribute.Get(); }
        void SetAttribute(const char* name) { m_kAttribute.Set(name); }

    private:
        uint32_t m_uiFlags = 0;
        uint32_t m_uiState = 0xFFFFFFFF;
        uint32_t m_uiValue = 0xFFFFFFFF;
        NSBString m_kAttribute;
    };

    using RenderStateSink = std::function<void(uint32_t d3dState, uint32_t d3dValue, bool save)>;
    using StageStateSink = std::function<void(uint32_t d3dState, uint32_t d3dValue, bool save)>;
    // The sampler index is the engine's (the renderer maps it).
    using SamplerStateSink = std::function<void(uint32_t samplerState, uint32_t d3dValue, bool save, bool useMapValue)>;

    NSBStateGroup() = default;
    ~NSBStateGroup();  // frees the entries
    NSBStateGroup(const NSBStateGroup&) = delete;
    NSBStateGroup& operator=(const NSBStateGroup&) = delete;

    // A state already in the group takes the new value and save flag, loses its ignore flag and
    // keeps its use-map-value flag, and the overwrite is reported as a warning; a new state is
    // appended with the two flags given.
    void SetState(uint32_t state, uint32_t value, bool save, bool useMapValue);
    // Appends an entry as it is (file reading); the group takes it over.
    void AddEntry(Entry* entry);
    void RemoveAll();

    unsigned int GetStateCount() const { return m_kEntries.GetSize(); }
    // Iteration in order: the first entry, then each next one; null at the end.
    Entry* GetFirstState();
    Entry* GetNextState();
    Entry* FindState(uint32_t state) const;  // null when absent

    // --- binary shader files: u32 count, then per entry flags, state, value (u32 each) and the
    // attribute name (text). Loading appends the entries as they are. ---
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

    // --- Direct3D 9 ---
    bool ForEachD3D9RenderState(const RenderStateSink& sink) const;
    bool ForEachD3D9StageState(const StageStateSink& sink) const;
    // A use-map-value entry passes NSBSamplerStates::MAP_VALUE unconverted.
    bool ForEachD3D9SamplerState(const SamplerStateSink& sink) const;
    // Each converted entry set in the list or stage with its save flag (and, for samplers, its
    // use-map-value flag). False for an empty group or a null target, which then stays as it was.
    bool ApplyToRenderStates(NiD3DRenderStateList* renderStates) const;
    bool ApplyToStageStates(NiD3DPassStage* stage) const;
    bool ApplyToSamplerStates(NiD3DPassStage* stage) const;

    // --- Direct3D 10 (defined by the Direct3D 10 library, NSBStateGroup_d3d10.cpp) ---
    // The render states as fields of `group`; ignored entries, entries of state 0x7FFFFFFF, states
    // Direct3D 10 has no field for and values it cannot convert leave the group as it is.
    // False for an empty group or a null target.
    bool ApplyRenderStates(NiD3D10RenderStateGroup* group) const;
    // The sampler states as the pixel-stage sampler `sampler` of `group`: addresses, border colour,
    // LOD bias and limits, anisotropy and comparison as given; the three filter states together
    // give the filter and the maximum LOD (the largest float with mipmapping, else 0).
    bool ApplySamplerStates(NiD3D10RenderStateGroup* group, uint32_t sampler) const;

private:
    NiTLinkedList<Entry*> m_kEntries;
    NiTListIterator m_kIterator = nullptr;
};
