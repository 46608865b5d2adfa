#pragma once
// KFM actor descriptions written in both file forms for the tests of the animation library and of
// the layers that play actors: a plain description, turned into the text form (versions below
// 1.2.0.0) or the binary form (1.2.0.0 to 2.2.0.0, either byte order) with every version gate of the
// format.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct KfmTransitionSpec {
    int32_t destination = 0;
    uint32_t type = 0;  // 0 blend, 1 morph, 2 cross-fade, 3 chain, 4/5 the file's defaults
    float duration = 0.25f;
    // Start key and target key; an empty text is "none".
    std::vector<std::pair<std::string, std::string>> pairs;
    // Intermediate sequences with their durations (-1: until "end"); the text form keeps only the IDs.
    std::vector<std::pair<int32_t, float>> chain;
};

struct KfmSequenceSpec {
    int32_t id = 0;
    std::string kfPath;  // empty: none ("NULL" in the text form)
    int32_t animIndex = 0;
    std::vector<KfmTransitionSpec> transitions;
};

struct KfmLayerSpec {
    int32_t id = 0;
    int32_t priority = 0;
    float weight = 1.0f;
    float easeIn = 0.0f;
    float easeOut = 0.0f;
    int32_t syncId = -2;
};

struct KfmGroupSpec {
    int32_t id = 0;
    std::string name;  // empty: none
    std::vector<KfmLayerSpec> layers;
};

struct KfmSpec {
    std::string modelPath;  // empty: none
    std::string modelRoot;  // empty: none
    uint32_t syncType = 1;
    uint32_t nonSyncType = 2;
    float syncDuration = 0.25f;
    float nonSyncDuration = 0.25f;
    std::string nifPrefix;  // text: a "DEFAULTPATHS 1" block; binary before 1.2.3.0: the prefix strings
    std::string kfPrefix;
    std::vector<KfmSequenceSpec> sequences;
    std::vector<KfmGroupSpec> groups;
};

constexpr uint32_t KfmVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

std::string KfmHeader(const std::string& versionText);  // ";Tessaryn KFM File Version <text>\n"

// The text form, ending in "END_KFM_FILE" unless `withEnd` is false. Transitions of type 1 are
// written "MORPH", all others "BLEND".
std::string KfmText(const KfmSpec& spec, const std::string& versionText = "1.1.0.0", bool withEnd = true);

// The binary form of `version` (header with "b"), big-endian numbers when asked (and a byte-order
// byte of 0 from 1.2.6.0 on).
std::string KfmBinary(const KfmSpec& spec, uint32_t version = KfmVersion(2, 2, 0, 0), bool bigEndian = false);

} // namespace test
