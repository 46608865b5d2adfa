#pragma once
// The modifier that serves a mesh particle system: every new particle gets its own copy of a mesh
// chosen by its generation (entry g for generation g, the last entry for higher ones), taken from
// the data's pool when one is spare, else cloned; every update places, turns, scales and animates
// those copies (their animation runs on the particle's age).
//
// A modifier without meshes gives new particles no mesh. Files always run it at Order 6500, after
// the modifiers that move particles.

#include "engine/main/scene/NiAVObject.h"
#include "engine/particle/NiPSysModifier.h"

#include <cstdint>
#include <vector>

class NiPSysMeshUpdateModifier : public NiPSysModifier {
    NI_DECLARE_STREAMABLE(NiPSysMeshUpdateModifier)

public:
    static constexpr uint32_t ORDER = 6500;  // what every load sets

    NiPSysMeshUpdateModifier();
    ~NiPSysMeshUpdateModifier() override;

    uint32_t GetMeshCount() const { return static_cast<uint32_t>(m_kMeshes.size()); }
    NiAVObject* GetMeshAt(uint32_t index) const;  // null for an empty entry or past the end
    void AddMesh(NiAVObject* mesh);                // appended (null makes an empty entry)

    // --- NiPSysModifier operations ---
    // Each live particle's mesh: translation = position, rotation from its angle and axis (when the
    // data have both), scale = |size x radius|; then updated at the particle's age.
    void Update(float time, NiPSysData* data) override;
    // The new particle's mesh (hidden until the particle is committed), its controllers started at
    // 0, put at the particle's index in the container, with the system's render states.
    void Initialize(NiPSysData* data, uint16_t index) override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the meshes are copied too
    void LoadFromStream(NifStream& stream) override;           // Order becomes 6500
    void ResolveLinks(NifStream& stream) override;             // a link to anything but a scene object fails
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;
    // Files up to 10.1.0.0 give the system's data one pool per mesh; later files whose data ask for
    // it have pool g filled with copies of mesh g.
    void CompleteLoad(NifStream& stream) override;

private:
    std::vector<NiAVObjectPtr> m_kMeshes;
};

using NiPSysMeshUpdateModifierPtr = NiPointer<NiPSysMeshUpdateModifier>;
