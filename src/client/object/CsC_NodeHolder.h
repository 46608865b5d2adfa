#pragma once
// The holder of an object's scene root and of the geometry entries collected under it. The world
// engine makes one per object (CsC_World::CreateNodeHolder) and gives it its drawing and shading; the
// object layer only hands roots in, asks for draws and reads the entries. Main thread only.

#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiPointer.h"

#include <cstdint>

// One geometry entry of a holder.
class CsC_GeomEntry
{
public:
    virtual ~CsC_GeomEntry() = default;

    virtual int32_t GetKind() const = 0; // what the entry draws (skinned, plain, ...)
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlags(uint32_t dwFlags) = 0;
    virtual int32_t GetShaderValue() const = 0;
    // The value from which the holder picks the entry's shader variant (a shader effect's, or 0).
    virtual void SetShaderValue(int32_t nValue) = 0;
    virtual void SetAlpha(float fAlpha) = 0;
    // Back to the entry's own shader after a shader effect changed it.
    virtual void ResetShaderEffect() = 0;
    // The blur record of the entry, null when it has none; the holder owns it.
    virtual void* GetBlurRecord() const = 0;
    // The engine geometry the entry draws; null for an entry that names none.
    virtual NiAVObject* GetGeometry() const { return nullptr; }
    // Appends a blur record built from the four values, in this order, to the entry's shader list.
    virtual void AddBlur(uint32_t, uint32_t, uint32_t, uint32_t) {}
    // Starts the entry's blur rings over (write and read counters back to their first state, the
    // stored matrices kept); nothing for an entry without them.
    virtual void RestartBlend() {}
};

class CsC_NodeHolder
{
public:
    virtual ~CsC_NodeHolder() = default;

    // Drops the root (one reference) and the geometry entries.
    virtual void Clear() = 0;
    // Draws the geometry entries.
    virtual void Render() = 0;
    // Attaches a root (the holder keeps one reference) and collects its geometry entries with the
    // geometry option; bActor when the root is an animation actor's.
    virtual void SetNode(NiNode* pRoot, uint32_t dwGeomOption, bool bActor) = 0;
    // Gives each entry its shader from its kind and shader value.
    virtual void ApplyShaders() = 0;
    // A model's option flags, applied each visible frame at the animation time.
    virtual void ApplyOptionFlags(NiNode* pRoot, uint32_t dwOptionFlags, float fTime) = 0;
    // Collects the entries again with another geometry option.
    virtual void Recollect(uint32_t dwGeomOption) = 0;
    // Remembers each entry's present flags.
    virtual void RecordEntryFlags() = 0;
    // Assigns two named shaders: one to the skinned entries, one to the others.
    virtual void SetNamedShaders(const char* szSkinned, const char* szOther) = 0;
    // Draws the entries whose flags do not intersect the mask.
    virtual void RenderMasked(uint32_t dwMask) = 0;

    virtual NiNode* GetRoot() const = 0;
    virtual int32_t GetEntryCount() const = 0;
    virtual CsC_GeomEntry* GetEntry(int32_t nIndex) const = 0; // null outside 0 to count - 1
};

// The holder of a layer without a world engine: it keeps the root and nothing else (no entries, no
// drawing).
class CsC_RootOnlyNodeHolder : public CsC_NodeHolder
{
public:
    void Clear() override { m_spRoot = nullptr; }
    void Render() override {}
    void SetNode(NiNode* pRoot, uint32_t, bool) override { m_spRoot = pRoot; }
    void ApplyShaders() override {}
    void ApplyOptionFlags(NiNode*, uint32_t, float) override {}
    void Recollect(uint32_t) override {}
    void RecordEntryFlags() override {}
    void SetNamedShaders(const char*, const char*) override {}
    void RenderMasked(uint32_t) override {}
    NiNode* GetRoot() const override { return m_spRoot; }
    int32_t GetEntryCount() const override { return 0; }
    CsC_GeomEntry* GetEntry(int32_t) const override { return nullptr; }

private:
    NiPointer<NiNode> m_spRoot;
};
