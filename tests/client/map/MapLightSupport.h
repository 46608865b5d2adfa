#pragma once
// Fixtures of the map light and shadow tests: light records and "LightInfo" blocks as a map file
// stores them, a map root carrying such a block, and the shader constants the lights and the shadow
// map write, registered for a test's lifetime and read back.

#include "client/map/sLIGHT_INFO.h"

#include "support/ByteWriter.h"

#include "engine/main/scene/NiNode.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace map_test {

// A record with the defaults and the given switches.
struct LightSwitches {
    uint8_t enabled = 1;
    uint8_t castShadow = 0;
    uint8_t affectsObjects = 1;
    uint8_t affectsCharacters = 0;
    uint8_t mainLight = 0;
};
sLIGHT_INFO LightInfo(int32_t nType, const LightSwitches& kSwitches);

// The bytes of a "LightInfo" block: the count word, then the lights as they are appended.
class LightBlock {
public:
    explicit LightBlock(int32_t nCount) { m_kBytes.I32(nCount); }
    LightBlock& Directional(const LightSwitches& kSwitches, const sLIGHT_DIR_INFO& kDir = {});
    LightBlock& Point(const LightSwitches& kSwitches, const sLIGHT_POINT_INFO& kPoint = {});
    // A record of another type: no block follows it.
    LightBlock& Record(const sLIGHT_INFO& kInfo);
    LightBlock& Raw(const std::string& kBytes);
    std::string Str() const { return m_kBytes.Str(); }

private:
    test::ByteWriter m_kBytes;
};

// A map root carrying the block as binary extra data "LightInfo".
NiPointer<NiNode> MapRoot(const std::string& kBlock);

// Registers the named global constants (floats) while it lives.
class ScopedConstants {
public:
    struct Entry {
        const char* szName;
        uint32_t uFloats;
    };
    explicit ScopedConstants(std::initializer_list<Entry> kEntries);
    ~ScopedConstants();
    ScopedConstants(const ScopedConstants&) = delete;
    ScopedConstants& operator=(const ScopedConstants&) = delete;

    // The constant's floats as they are now (empty when it is not registered).
    static std::vector<float> Read(const char* szName);

private:
    std::vector<Entry> m_kEntries;
};

} // namespace map_test
