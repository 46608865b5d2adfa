#pragma once
// A fixture for tests of the program writer: a shader registry whose error reports are recorded, a
// test program cache and a writer on it, and a Generate that returns the text the cache was given.

#include "MaterialGraphSupport.h"
#include "TestProgramCache.h"

#include "support/engine/TestShaderRegistry.h"

#include "engine/material/NiMaterialProgramWriter.h"
#include "engine/material/NiMaterialResourceConsumerNode.h"
#include "engine/material/NiMaterialResourceProducerNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

class ProgramWriterTest : public testing::Test {
public:
    static std::vector<std::string> s_kReports;  // the registry's error reports: "text|code|extraCode"

protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the writer over a cache of that profile (the fixture starts with a "vs_2_0" one).
    void UseCache(TestProgramCache* cache);

    NiMaterialResourceProducerNode* AddProducer(const char* name, const char* interfaceType);
    NiMaterialResourceConsumerNode* AddConsumer(const char* name, const char* interfaceType);
    NiMaterialFragmentNode* AddFragment(NiMaterialFragmentNode* fragment);

    // Generate, expecting a program; the text the cache was given ("" when it was not asked).
    std::string Generate(const char* programName = "Program");

    NiPointer<TestShaderRegistry> m_spRegistry;
    NiPointer<TestProgramCache> m_spCache;
    NiMaterialProgramWriterPtr m_spWriter;
    NiGPUProgramCache::UniformList m_kUniforms;
};

// The separator line the writer puts around its section titles.
extern const std::string kSeparator;

// How often `part` occurs in `text`.
size_t CountOf(const std::string& text, const std::string& part);

} // namespace test
