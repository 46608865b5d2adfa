#pragma once
// Stand-ins for the scene-graph tests: a leaf with a model bound that keeps the states it is handed
// (as geometry does), a controller that moves its target, a concrete collision object, a texture
// effect of a chosen texture type and a culling process that records what it saw.

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/scene/NiCollisionObject.h"
#include "engine/main/render/NiCullingProcess.h"
#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiTimeController.h"

#include <cstdint>
#include <vector>

namespace test {

// World bound = model bound carried by the world transform. Keeps the property state (its own
// properties pushed on a copy) and the effect state it receives.
class TestLeaf : public NiAVObject {
    NI_DECLARE_STREAMABLE(TestLeaf)

public:
    TestLeaf() = default;
    TestLeaf(const char* name, const NiBound& modelBound);

    void UpdateWorldBound() override;
    void UpdatePropertiesDownward(NiPropertyState* state) override;
    void UpdateEffectsDownward(NiDynamicEffectState* state) override;
    void ApplyTransform(const NiMat3& rotation, const NiPoint3& translation, bool onLeft) override;

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // the model bound after the NiAVObject part
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;

    NiBound m_kModelBound;
    NiPropertyStatePtr m_spPropertyState;
    NiDynamicEffectStatePtr m_spEffectState;
    // Every ApplyTransform received: rotation, translation.
    std::vector<std::pair<NiMat3, NiPoint3>> m_kApplied;
};

// Moves its target: translation = m_kStart + time * m_kVelocity.
class TestMoveController : public NiTimeController {
    NI_DECLARE_RTTI

public:
    void Update(float time) override;
    bool AffectsTransform() const override { return true; }
    bool AcceptsTarget(NiObjectNET* target) const override;

    NiPoint3 m_kStart;
    NiPoint3 m_kVelocity;
};

class TestCollisionObject : public NiCollisionObject {
    NI_DECLARE_STREAMABLE(TestCollisionObject)

public:
    explicit TestCollisionObject(NiAVObject* owner = nullptr) : NiCollisionObject(owner) {}

    void UpdateWorldData() override { ++m_uiWorldUpdates; }
    void RecreateWorldData() override {}
    void ConvertForVersion(uint32_t fileVersion, uint32_t flag) override;
    NiObject* CreateClone(NiCloneContext& context) override;

    uint32_t m_uiWorldUpdates = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_kConversions;
};

// A texture-based effect (type 8) whose texture type the test chooses.
class TestProjectedEffect : public NiDynamicEffect {
    NI_DECLARE_RTTI

public:
    explicit TestProjectedEffect(uint32_t textureType);
    uint32_t GetTextureType() const override { return m_uiTextureType; }

private:
    uint32_t m_uiTextureType;
};

// Every object processed, in order; visible means "radius not 0", as a bound test would say for
// an empty bound. Visible objects get OnVisible.
class TestCullingProcess : public NiCullingProcess {
public:
    void Process(NiAVObject* object) override;

    std::vector<NiAVObject*> m_kProcessed;
};

// The scene classes and the stand-ins above that streams create.
void RegisterSceneTestClasses();

} // namespace test
