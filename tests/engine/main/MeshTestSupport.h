#pragma once
// Support for the tests of triangle, strip, line, particle and screen-space geometry and of the
// render views: class registration, engine arrays, save and load helpers and the fields of a
// geometry-data block for hand-made files.

#include "support/NifFileBuilder.h"
#include "support/engine/NifBytes.h"

#include "engine/main/object/NiObject.h"
#include "engine/main/object/NifStream.h"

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

// Saves the object and loads it back: the first top object (null when the load failed).
NiObjectPtr RoundTrip(NiObject* top);

// The debug lines of an object.
std::vector<std::string> DebugLines(const NiObject* object);

} // namespace test
