#pragma once
// The abstract leaf of the scene graph that draws something: the vertex data it draws, the render
// and effect states the scene update pushes down to it, an optional skin, the vertex declaration
// the shader system builds for it, and its materials.
//
// Materials. A geometry keeps a list of material entries (NiMaterialEntry), appended and never
// removed one by one, with one active entry (or none: NO_ACTIVE_MATERIAL, also whenever the active
// index is not below the count, as after loading a file that names an unknown material). The
// renderer asks GetActiveShader when it draws. Pushing new property or effect states marks every
// entry for a re-check; while m_bDefaultMaterialNeedsUpdate is set, entries are re-checked on every
// request.
//
// The renderer draws a geometry with its own default material by: remember the active material,
// AddMaterial(default, NiMaterialEntry::DEFAULT_EXTRA), GetActiveShader, SelectMaterial(remembered).
//
// One data object may be shared by several geometries (clones share it).

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/render/NiMaterialEntry.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/geometry/NiSkinInstance.h"

#include <cstdint>

class NiMaterial;
class NiRenderer;
class NiShader;

class NiGeometry : public NiAVObject {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t NO_ACTIVE_MATERIAL = 0xFFFFFFFF;

    ~NiGeometry() override;

    // --- the virtual operations added after NiAVObject's, in this order ---
    // Hands its states to the renderer, runs every controller's OnPreDraw; subclasses then draw.
    virtual void RenderImmediate(NiRenderer* renderer);
    // Null is ignored. A collision object is told its world data are recreated, then updated.
    virtual void SetGeometryData(NiGeometryData* data);
    virtual void CalculateNormals();  // the data's CalculateNormals
    // Consistency of the data from the controllers and the skin (see the .cpp); the data's change
    // marks are kept.
    virtual void CalculateConsistency(bool toolMode);

    void Render(NiRenderer* renderer) { RenderImmediate(renderer); }

    // Makes a geometry's data volatile. Installed as the controllers' hook at start-up: a
    // vertex-changing controller that joins a geometry calls it.
    static void MarkVerticesVolatile(NiObjectNET* target);

    // --- what the geometry draws with ---
    NiGeometryData* GetModelData() const { return m_spGeometryData; }
    NiSkinInstance* GetSkinInstance() const { return m_spSkinInstance; }
    void SetSkinInstance(NiSkinInstance* skin) { m_spSkinInstance = skin; }
    NiPropertyStatePtr GetPropertyState() const { return m_spPropertyState; }
    NiDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    // A renderer's batch puts its own states on an object while it looks up the object's shader, and puts the
    // object's back afterwards; nothing else should set them from outside an update.
    void SetBatchStates(NiPropertyState* properties, NiDynamicEffectState* effects)
    {
        m_spPropertyState = properties;
        m_spEffectState = effects;
    }
    // The declaration the shader system built for drawing it (NiShaderDeclaration::CreateForGeometry).
    NiShaderDeclaration* GetShaderDecl() const { return m_spShaderDecl; }
    void SetShaderDecl(NiShaderDeclaration* declaration) { m_spShaderDecl = declaration; }
    bool GetDefaultMaterialNeedsUpdateFlag() const { return m_bDefaultMaterialNeedsUpdate; }

    // --- materials ---
    uint32_t GetMaterialCount() const { return m_uiMaterialCount; }
    // The entry at `index`; callers stay below GetMaterialCount.
    const NiMaterialEntry& GetMaterialEntry(uint32_t index) const { return m_pkMaterials[index]; }
    uint32_t GetActiveMaterialIndex() const { return m_uiActiveMaterial; }
    NiMaterial* GetActiveMaterial() const;  // null without a valid active entry
    // Makes the material active, appending an entry for it when it is not attached yet. Null makes
    // no entry active. Always true.
    bool AddMaterial(NiMaterial* material, uint32_t extra = NiMaterialEntry::DEFAULT_EXTRA);
    // Appends an entry without changing the active one; false for null or an attached material.
    bool AttachMaterial(NiMaterial* material, uint32_t extra = NiMaterialEntry::DEFAULT_EXTRA);
    // Makes the entry holding the material active; false (and none active) when none holds it.
    bool SelectMaterial(NiMaterial* material);
    int FindMaterialIndex(const NiMaterial* material) const;  // -1 when not attached
    // AddMaterial of the live material of that name, else of one the material libraries make (null
    // when none can: no entry is active then).
    bool AddMaterialByName(const NiSharedString& name, uint32_t extra = NiMaterialEntry::DEFAULT_EXTRA);
    // AddMaterial of the single-shader material for the shader.
    bool AddShaderMaterial(NiShader* shader);
    // The active entry's shader, asking its material when a check is due; null without one.
    NiShader* GetActiveShader();
    // The active entry's shader only when it needs no new one; never asks for a new shader.
    NiShader* GetValidShader();

    // --- NiAVObject operations ---
    void ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft) override;
    void SetMaterialNeedsUpdate(bool needsUpdate) override;  // every entry: RECHECK or NO_RECHECK
    void SetDefaultMaterialNeedsUpdateFlag(bool needsUpdate) override;
    void SetSelectiveUpdateFlags(bool& selectiveUpdate, bool selectiveTransforms, bool& rigid) override;
    void UpdatePropertiesDownward(NiPropertyState* state) override;  // own properties on a copy
    void UpdateEffectsDownward(NiDynamicEffectState* state) override;
    void UpdateWorldBound() override;  // the data's (or skinned) model bound in world space
    void OnVisible(NiCullingProcess& culler) override;
    void PurgeRendererData(NiRenderer* renderer) override;

    // --- NiObject operations ---
    // Data link, skin link, materials by name; a geometry that ends without a material gets the
    // current renderer's default material.
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always the newest layout
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    // Attaches the source's materials (no shaders cached) and picks the same active one; the skin
    // becomes its copy in this operation, else a new copy.
    void CloneFixup(NiCloneContext& context) override;

protected:
    explicit NiGeometry(NiGeometryData* data = nullptr);  // abstract: only the shape classes are made

    // For every subclass's CreateClone: shares the data and the default-material flag, then the
    // NiAVObject copy. Materials, skin and states follow in CloneFixup or the next update.
    void CopyMembers(NiGeometry* copy, NiCloneContext& context);
    // For subclasses with their own effect rule: takes the state without marking the materials.
    void SetEffectState(NiDynamicEffectState* state) { m_spEffectState = state; }

private:
    void AppendMaterialEntry(NiMaterial* material, uint32_t extra);
    void ReleaseMaterials();
    void LoadMaterials(NifStream& stream);

    NiPropertyStatePtr m_spPropertyState;
    NiDynamicEffectStatePtr m_spEffectState;
    NiGeometryDataPtr m_spGeometryData;
    NiSkinInstancePtr m_spSkinInstance;
    NiMaterialEntry* m_pkMaterials = nullptr;  // NiNewArray block of m_uiMaterialCapacity entries
    uint32_t m_uiMaterialCapacity = 0;
    uint32_t m_uiMaterialCount = 0;
    uint32_t m_uiActiveMaterial = NO_ACTIVE_MATERIAL;
    NiShaderDeclarationPtr m_spShaderDecl;
    bool m_bDefaultMaterialNeedsUpdate = true;
};

using NiGeometryPtr = NiPointer<NiGeometry>;
