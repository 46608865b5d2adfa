#pragma once
// What the Direct3D 10 data, packer and renderer tests share: a recording device that answers by
// itself, a test renderer over it made current for the test, the warnings the library reports, and
// builders for engine arrays, vertex descriptions and geometry.

#include "engine/d3d10/NiD3D10Error.h"
#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/render/NiRendererErrorText.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/NiMemObject.h"
#include "support/d3d10/D3D10RuntimeLoader.h"
#include "support/d3d10/RecordingD3D10Device.h"
#include "support/d3d10/TestD3D10Renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// An engine-owned array (NiMemAlloc) holding `values`, for the geometry constructors that take theirs.
template <class T>
T* EngineArray(std::initializer_list<T> values)
{
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), array);
    return array;
}

template <class T>
T* EngineArray(const std::vector<T>& values)
{
    auto* array = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), array);
    return array;
}

// Positions (i, 10 + i, 20 + i) for i = 0 .. count - 1.
inline std::vector<NiPoint3> Positions(int count)
{
    std::vector<NiPoint3> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back({float(i), float(10 + i), float(20 + i)});
    }
    return positions;
}

// A skinned triangle shape: six vertices at Positions(6) coloured (0.5, 1, 0, 1), two triangles
// each weighted to its own bone, split into two partitions of three vertices (with palette bytes).
struct TwoPartitionSkin {
    TwoPartitionSkin()
    {
        const std::vector<NiColorRGBA> colours(6, NiColorRGBA(0.5f, 1.0f, 0.0f, 1.0f));
        m_spData = new NiTriShapeData(6, EngineArray(Positions(6)), nullptr, EngineArray(colours), nullptr, 0, 0, 2,
                                      EngineArray<uint16_t>({0, 1, 2, 3, 4, 5}));
        NiPointer<NiSkinData> skinData = new NiSkinData(2, NiTransform());
        for (uint16_t bone = 0; bone < 2; ++bone) {
            const NiSkinData::BoneVertData entries[3] = {{uint16_t(3 * bone), 1.0f},
                                                         {uint16_t(3 * bone + 1), 1.0f},
                                                         {uint16_t(3 * bone + 2), 1.0f}};
            skinData->SetBoneVertData(bone, 3, entries);
        }
        NiAVObject* bones[2] = {m_spBone0, m_spBone1};
        m_spSkin = new NiSkinInstance(skinData, m_spRoot, bones);
        NiPointer<NiSkinPartition> partitions = new NiSkinPartition;
        EXPECT_TRUE(partitions->MakePartitions(m_spData, skinData, 1, 1, true));
        m_spSkin->SetSkinPartition(partitions);
    }

    NiSkinPartition::Partition* Partitions() const { return m_spSkin->GetSkinPartition()->GetPartitions(); }

    NiPointer<NiNode> m_spRoot = new NiNode;
    NiPointer<NiNode> m_spBone0 = new NiNode;
    NiPointer<NiNode> m_spBone1 = new NiNode;
    NiPointer<NiTriShapeData> m_spData;
    NiPointer<NiSkinInstance> m_spSkin;
};

// The platform's runtime loaded for one test with a real device behind the recording one: the
// recording device logs the shader creations and the real device makes the shaders. Skipped, with
// what failed, when the platform has no runtime or makes no device.
class RealDevice {
public:
    explicit RealDevice(RecordingD3D10Device* recording) : m_pkRecording(recording)
    {
        m_pkReal = m_kRuntime.MakeDevice();
        m_pkRecording->ForwardShadersTo(m_pkReal);
    }
    ~RealDevice()
    {
        // Every shader the real device made is gone before the runtime is unloaded.
        m_pkRecording->ForwardShadersTo(nullptr);
        if (m_pkReal) {
            m_pkReal->Release();
        }
    }
    bool Made() const { return m_pkReal != nullptr; }
    const std::string& Reason() const { return m_kRuntime.Reason(); }

private:
    D3D10RuntimeLoader m_kRuntime;
    RecordingD3D10Device* m_pkRecording;
    ID3D10Device* m_pkReal = nullptr;
};

// One entry of a one-stream description: its parameter and type.
struct EntrySpec {
    int32_t parameter;
    uint32_t type;
};

class D3D10RendererFixture : public testing::Test {
protected:
    D3D10RendererFixture()
    {
        s_pkWarnings = &m_kWarnings;
        m_pfnPreviousListener = NiD3D10Error::SetWarningListener([](const char* text) { s_pkWarnings->push_back(text); });
        m_pkRenderer = std::make_unique<TestD3D10Renderer>(m_pkDevice);
    }
    ~D3D10RendererFixture() override
    {
        m_pkRenderer.reset();
        NiD3D10Error::SetWarningListener(m_pfnPreviousListener);
        s_pkWarnings = nullptr;
        EXPECT_EQ(m_pkDevice->GetRefCount(), 1u) << "everything gave the device back";
        m_pkDevice->Release();
        // The next test starts from a fresh error record, as after start-up.
        NiD3D10Error::Destroy();
        NiD3D10Error::Create();
        ClearRendererErrorText();
    }

    // A one-stream description with these entries, in order.
    static NiD3D10VertexDescriptionPtr Describe(std::initializer_list<EntrySpec> entries)
    {
        NiD3D10VertexDescriptionPtr description;
        NiD3D10VertexDescription::Create(static_cast<uint32_t>(entries.size()), 1, description);
        uint32_t index = 0;
        for (const EntrySpec& entry : entries) {
            description->DefineEntry(index++, entry.parameter, entry.type, 0);
        }
        return description;
    }

    bool Warned(const std::string& text) const
    {
        for (const std::string& warning : m_kWarnings) {
            if (warning.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    FakeD3D10Buffer* Fake(ID3D10Buffer* buffer) const { return static_cast<FakeD3D10Buffer*>(buffer); }

    // Known renderer matrices for the shader-constant tests: a projection, a view moved by (5, 6, 7)
    // and a world scaled by 2 and moved by (1, 2, 3).
    void SetKnownMatrices()
    {
        const float projection[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
        const float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
        std::memcpy(m_pkRenderer->GetProjectionMatrix(), projection, sizeof(projection));
        std::memcpy(m_pkRenderer->GetViewMatrix(), view, sizeof(view));
        std::memcpy(m_pkRenderer->GetWorldMatrix(), world, sizeof(world));
    }

    // The buffer's bytes read as an array of T.
    template <class T>
    std::vector<T> Contents(ID3D10Buffer* buffer, size_t first = 0, size_t count = SIZE_MAX) const
    {
        const std::vector<uint8_t>& bytes = Fake(buffer)->Bytes();
        const size_t total = bytes.size() / sizeof(T);
        count = std::min(count, total - std::min(first, total));
        std::vector<T> values(count);
        std::memcpy(values.data(), bytes.data() + first * sizeof(T), count * sizeof(T));
        return values;
    }

    RecordingD3D10Device* m_pkDevice = new RecordingD3D10Device;
    std::unique_ptr<TestD3D10Renderer> m_pkRenderer;
    std::vector<std::string> m_kWarnings;

private:
    static inline std::vector<std::string>* s_pkWarnings = nullptr;
    NiD3D10Error::WarningListener m_pfnPreviousListener = nullptr;
};

} // namespace test
