#pragma once
// Support for the tests of triangle, strip, line, particle and screen-space geometry and of the
// render views: class registration, engine arrays, save and load helpers and the fields of a
// geometry-data block for hand-made files.

#include "support/NifFileBuilder.h"

#include "engine/main/NiObject.h"
#include "engine/main/NifStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test {

// Registers every class of those families (with the two particle aliases) and the property classes
// their tests stream. Idempotent.
void RegisterMeshClasses();

// Registers the classes and makes what the core library's start-up would make for them: the
// screen-geometry element pool and the default render-view name (dropped after the suite).
class MeshTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

// An engine-allocated copy (NiMemAlloc) of the values, as the data classes take arrays; null for none.
template <class T>
T* EngineArray(const std::vector<T>& values)
{
    if (values.empty()) {
        return nullptr;
    }
    auto* copy = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::memcpy(static_cast<void*>(copy), values.data(), sizeof(T) * values.size());
    return copy;
}

std::vector<uint8_t> SaveObjects(const std::vector<NiObject*>& tops);
bool LoadBytes(NifStream& stream, const std::vector<uint8_t>& bytes);
// Saves the object and loads it back: the first top object (null when the load failed).
NiObjectPtr RoundTrip(NiObject* top);

// The debug lines of an object.
std::vector<std::string> DebugLines(const NiObject* object);

// The fields of a NiGeometryData block (its part of a hand-made file).
struct GeometryDataFields {
    uint32_t groupId = 0;
    uint16_t count = 0;
    std::vector<float> positions;  // present when not empty
    uint16_t dataFlags = 0;
    std::vector<float> normals;
    std::vector<float> colors;
    std::vector<float> textures;
    uint16_t dirty = 0;

    void Write(NifBytes& out, uint32_t version) const;
};

// A file of one block of `type` (written by `write`) as its top object.
template <class F>
std::vector<uint8_t> OneBlockFile(uint32_t version, const std::string& type, F&& write,
                                  const std::vector<uint32_t>& groups = {})
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {type};
    spec.groups = groups;
    NifBytes block = spec.NewBlock();
    write(block);
    spec.AddBlock(0, block);
    spec.tops = {0};
    return BuildNif(spec);
}

} // namespace test
