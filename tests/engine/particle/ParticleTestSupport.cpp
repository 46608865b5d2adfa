/*
 * Supplies the particle tests with repeatable random numbers, ready-made systems, a modifier that
 * records its calls, and helpers for saving, loading and inspecting objects. A ScriptedRandom
 * installs NextScripted as the engine's random source, and both work on one script and one
 * position shared by the whole file, so only one such object may exist at a time. MakeSystem and
 * AddLiveParticles build the simple systems, and MakeParticleEffect uses them for a full scene
 * with modifiers and controllers.
 */
#include "ParticleTestSupport.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/ColorKey.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysAgeDeathModifier.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysColorModifier.h"
#include "engine/particle/NiPSysGrowFadeModifier.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysResetOnLoopCtlr.h"
#include "engine/particle/NiPSysRotationModifier.h"
#include "engine/particle/NiPSysSpawnModifier.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiPSysRandom.h"

#include <algorithm>

namespace test {
namespace {

std::vector<int> s_kValues;
size_t s_uiNext = 0;

int NextScripted()
{
    // Once the script runs out, draws yield 0 but the position keeps rising, so the draw count
    // stays right.
    return s_uiNext < s_kValues.size() ? s_kValues[s_uiNext++] : (++s_uiNext, 0);
}

} // namespace

ScriptedRandom::ScriptedRandom(std::initializer_list<int> values)
{
    s_kValues.assign(values);
    s_uiNext = 0;
    NiPSysSetRandomSource(NextScripted);
}

ScriptedRandom::~ScriptedRandom()
{
    // The source is taken back before the script is cleared, so later draws no longer reach it.
    NiPSysSetRandomSource(nullptr);
    s_kValues.clear();
    s_uiNext = 0;
}

// New values apply to the draws still to come. With two scripted values and five draws made, the
// script is first padded to five entries, so the first new value serves the sixth draw; unpadded,
// the position would already lie past it.
void ScriptedRandom::Append(std::initializer_list<int> values)
{
    if (s_kValues.size() < s_uiNext) {
        s_kValues.resize(s_uiNext, 0);  // the zeros already drawn
    }
    s_kValues.insert(s_kValues.end(), values);
}

int ScriptedRandom::Draws() const
{
    return static_cast<int>(s_uiNext);
}

NiParticleSystemPtr MakeSystem(uint16_t capacity, bool colors, bool radii, bool sizes, bool rotations,
                               bool worldSpace)
{
    return new NiParticleSystem(new NiPSysData(capacity, colors, radii, sizes, rotations), worldSpace);
}

// Puts each particle at x = its index, so a test can tell them apart, and commits them together at
// the end. The count must fit in the free room, as the returned index is used unchecked.
void AddLiveParticles(NiPSysData* data, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t index = data->AddParticle();
        data->GetVertices()[index] = NiPoint3(static_cast<float>(index), 0.0f, 0.0f);
    }
    data->CommitAddedParticles();
}

NI_IMPLEMENT_RTTI(RecordingModifier, NiPSysModifier);

RecordingModifier::RecordingModifier(const char* name, uint32_t order)
{
    m_kName = name;
    m_uiOrder = order;
}

void RecordingModifier::Update(float time, NiPSysData* data)
{
    // The live count is taken before this modifier adds anything, so it shows what the system's
    // reset and commit left behind.
    m_kUpdates.emplace_back(time, data->GetActiveVertexCount());
    if (m_pkLog) {
        m_pkLog->push_back(m_kName.CStr());
    }
    if (m_bAddOnUpdate) {
        data->AddParticle();
    }
}

void RecordingModifier::Initialize(NiPSysData*, uint16_t index)
{
    m_kInitialized.push_back(index);
}

void RecordingModifier::OnSystemReset()
{
    ++m_iResets;
}

NiObject* RecordingModifier::CreateClone(NiCloneContext& context)
{
    // Only the name and order are passed on here; other state is left to CopyMembers.
    auto* copy = new RecordingModifier(m_kName.CStr(), m_uiOrder);
    CopyMembers(copy, context);
    return copy;
}

// Keys are stored in the order given, without sorting, so callers list them by rising time. The
// array is not freed here, since ReplaceKeys receives it.
NiColorDataPtr MakeColorData(std::initializer_list<std::pair<float, NiColorRGBA>> keys)
{
    const auto count = static_cast<uint32_t>(keys.size());
    auto* array = static_cast<ColorKey*>(AnimKeyOps::CreateKeys(AnimKeyContent::Color, AnimKeyType::Linear, count));
    uint32_t i = 0;
    for (const auto& [time, color] : keys) {
        array[i].m_fTime = time;
        array[i].m_kColor = color;
        ++i;
    }
    NiColorDataPtr data = new NiColorData();
    data->ReplaceKeys(array, count, AnimKeyType::Linear);
    return data;
}

// Returns an empty vector when saving fails. The bytes are copied out before the stream's buffer
// is released, and the release runs on both paths.
std::vector<uint8_t> SaveNif(NiObject* top)
{
    NifStream saver;
    saver.InsertTopObject(top);
    char* buffer = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> bytes;
    if (saver.SaveBuffer(buffer, size)) {
        bytes.assign(buffer, buffer + size);
    }
    NiMemFree(buffer);
    return bytes;
}

bool LoadNif(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        // A std::string cannot be built from a null pointer, so a null entry becomes a visible
        // marker. The texts are copied before the list is freed.
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    FreeDebugStrings(list);
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    // The whole line must match; a part of it is not enough.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Builds a node with one six-slot system that has every optional array, seven modifiers and two
// controllers. Many settings get distinct values, so a lost or swapped one shows up in a
// comparison.
NiPointer<NiNode> MakeParticleEffect()
{
    NiPointer<NiNode> node = new NiNode();
    node->SetName("effect");
    NiParticleSystemPtr system = MakeSystem(6, true, true, true, true);
    system->SetName("sparks");
    node->AttachChild(system);
    NiPSysData* data = system->GetPSysData();
    AddLiveParticles(data, 3);
    data->GetParticleInfo()[1] = {NiPoint3(1.0f, 2.0f, 3.0f), 0.5f, 2.0f, 0.25f, 1, 77};
    data->GetRotationSpeeds()[2] = 1.5f;
    // Left uncommitted on purpose of state: the pool holds three live particles and one waiting in
    // slot 3.
    data->AddParticle();

    NiPSysBoxEmitterPtr box = new NiPSysBoxEmitter();
    box->SetName("box");
    box->SetOrder(0);
    box->SetSpeed(2.0f);
    box->SetRadiusVar(0.25f);
    box->SetLifeSpan(3.0f);
    box->SetInitialColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    box->SetEmitterWidth(1.0f);
    box->SetEmitterHeight(2.0f);
    box->SetEmitterDepth(3.0f);
    // This points up the tree, from a modifier of the system to the node that is the system's
    // parent.
    box->SetEmitterObj(node);
    NiPointer<NiPSysSpawnModifier> spawn = new NiPSysSpawnModifier();
    spawn->SetName("spawn");
    spawn->SetOrder(5);
    spawn->SetMaxNumToSpawn(3);
    spawn->SetSpawnDirChaos(0.25f);
    NiPointer<NiPSysAgeDeathModifier> ageDeath = new NiPSysAgeDeathModifier();
    ageDeath->SetName("age");
    ageDeath->SetOrder(1);
    ageDeath->SetSpawnOnDeath(true);
    // The link joins two modifiers of the same system, so a copy or a loaded effect has to connect
    // its own pair.
    ageDeath->SetSpawnModifier(spawn);
    NiPointer<NiPSysGrowFadeModifier> growFade = new NiPSysGrowFadeModifier();
    growFade->SetName("grow");
    growFade->SetOrder(2);
    growFade->SetGrowTime(0.5f);
    growFade->SetFadeGeneration(1);
    NiPointer<NiPSysColorModifier> color = new NiPSysColorModifier();
    color->SetName("color");
    color->SetOrder(3);
    color->SetColorData(MakeColorData({{0.0f, NiColorRGBA(1, 0, 0, 1)}, {1.0f, NiColorRGBA(0, 0, 1, 0)}}));
    NiPointer<NiPSysRotationModifier> rotation = new NiPSysRotationModifier();
    rotation->SetName("spin");
    rotation->SetOrder(4);
    rotation->SetInitialRotSpeed(3.0f);
    rotation->SetRandomRotSpeedSign(true);
    rotation->SetRandomInitialAxis(false);
    rotation->SetInitialAxis(NiPoint3(0.0f, 1.0f, 0.0f));
    NiPointer<NiPSysPositionModifier> position = new NiPSysPositionModifier();
    position->SetName("move");
    position->SetOrder(6);
    position->SetActive(false);
    // The list type is spelled out because the elements are different smart pointer types that
    // share only the base pointer. They are added by rising order, 0 to 6, so each one's index
    // equals its order.
    for (NiPSysModifier* modifier : std::initializer_list<NiPSysModifier*>{box, ageDeath, growFade, color, rotation,
                                                                          spawn, position}) {
        system->AddModifier(modifier);
    }
    NiPointer<NiPSysResetOnLoopCtlr> loop = new NiPSysResetOnLoopCtlr();
    loop->SetKeyTimes(0.0f, 2.0f);
    // Attached before the update controller, so a wrap is noticed before the system runs in the
    // same pass.
    loop->SetTarget(system);
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
    update->SetTarget(system);
    return node;
}

} // namespace test
