#include "ParticleTestSupport.h"

#include "engine/animation/AnimKeyOps.h"
#include "engine/animation/ColorKey.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/particle/NiPSysRandom.h"

#include <algorithm>

namespace test {
namespace {

std::vector<int> s_kValues;
size_t s_uiNext = 0;

int NextScripted()
{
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
    NiPSysSetRandomSource(nullptr);
    s_kValues.clear();
    s_uiNext = 0;
}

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
    auto* copy = new RecordingModifier(m_kName.CStr(), m_uiOrder);
    CopyMembers(copy, context);
    return copy;
}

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
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    FreeDebugStrings(list);
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace test
