#pragma once
// Helpers for the particle tests: a scripted random source, systems with chosen arrays, a modifier
// that records what its system asks of it, colour data, and NIF files in memory.

#include "engine/animation/keys/NiColorData.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiParticleSystem.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace test {

// While alive, the library draws these values (then 0 when they run out) and counts the draws.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::initializer_list<int> values = {});
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    void Append(std::initializer_list<int> values);
    int Draws() const;  // values taken so far
};

// A particle system over new data of the given capacity and arrays (world space unless told).
NiParticleSystemPtr MakeSystem(uint16_t capacity, bool colors = false, bool radii = false, bool sizes = false,
                               bool rotations = false, bool worldSpace = true);
// Adds `count` particles at the given positions (x = index unless given) and commits them.
void AddLiveParticles(NiPSysData* data, uint16_t count);

// Records what its system does with it; on update it may add one particle.
class RecordingModifier : public NiPSysModifier {
    NI_DECLARE_RTTI

public:
    RecordingModifier(const char* name, uint32_t order);

    void Update(float time, NiPSysData* data) override;
    void Initialize(NiPSysData* data, uint16_t index) override;
    void OnSystemReset() override;
    NiObject* CreateClone(NiCloneContext& context) override;

    bool m_bAddOnUpdate = false;
    std::vector<std::pair<float, uint16_t>> m_kUpdates;  // time, live count at the call
    std::vector<uint16_t> m_kInitialized;
    int m_iResets = 0;
    std::vector<std::string>* m_pkLog = nullptr;  // names in call order, shared between modifiers
};

// A node "effect" holding a particle system "sparks" with every class of the library that has a block:
// box emitter, age-death, grow-fade, colour, rotation, spawn and position modifiers, a reset-on-loop
// and an update controller, and live particles.
NiPointer<NiNode> MakeParticleEffect();

NiColorDataPtr MakeColorData(std::initializer_list<std::pair<float, NiColorRGBA>> keys);

std::vector<uint8_t> SaveNif(NiObject* top);
bool LoadNif(NifStream& stream, const std::vector<uint8_t>& bytes);
std::vector<std::string> DebugLines(const NiObject* object);
bool HasLine(const std::vector<std::string>& lines, const std::string& line);

} // namespace test
