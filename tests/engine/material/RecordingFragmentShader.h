#pragma once
// The configurable shader a fragment material builds, for tests: it keeps the instance descriptor it
// was made for and records what the material does to it (configuration flag, passes, blending,
// programs, samplers); each pass's constant maps record the entries given to them. Steps named in
// m_kRefuse answer false ("AddPass", "SetPassBlending", "SetPassProgram", "GetPassConstantMap",
// "CreateDeclaration"), and a constant map answers m_uiResult to every entry.

#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/material/NiFragmentShaderInstanceDescriptor.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace test {

class RecordingConstantMap : public NiShaderConstantMap {
public:
    struct Entry {
        std::string call;  // "Object", "Predefined", "Attribute", "Global"
        std::string key;
        uint32_t flags = 0;
        uint32_t extra = 0;
        std::string variable;
        uint32_t dataSize = 0;
        const void* data = nullptr;
    };

    explicit RecordingConstantMap(uint32_t programType) : NiShaderConstantMap(programType) {}

    uint32_t InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t shaderRegister,
                                   const char* variableName) override;
    uint32_t InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                                  uint32_t registerCount, const char* variableName, uint32_t dataSize,
                                  uint32_t dataStride, const void* data, bool copyData) override;
    uint32_t InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                               uint32_t registerCount, const char* variableName, uint32_t dataSize,
                               uint32_t dataStride, const void* data, bool copyData) override;
    uint32_t InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                               const char* variableName) override;

    std::vector<Entry> m_kEntries;
    uint32_t m_uiResult = RESULT_OK;
};

class RecordingFragmentShader : public NiShader {
public:
    struct Pass {
        bool blendingSet = false;
        bool blendEnable = false;
        bool usePreviousSource = false;
        uint32_t sourceBlend = 0;
        bool usePreviousDestination = false;
        uint32_t destinationBlend = 0;
        NiGPUProgramPtr programs[2];                    // vertex, pixel
        NiPointer<RecordingConstantMap> constantMaps[2];  // made on first use
        std::vector<std::pair<std::string, uint32_t>> samplers;  // name, map instance
    };

    explicit RecordingFragmentShader(const NiFragmentShaderInstanceDescriptor& descriptor);
    ~RecordingFragmentShader() override;

    NiShaderInstanceDescriptor* GetInstanceDescriptor() override { return &m_kDescriptor; }
    bool IsPassConfigurable() override { return m_bConfigurable; }
    NiShaderDeclaration* CreateDeclaration(uint32_t entriesPerStream, uint32_t streamCount) override;
    bool AddPass(uint32_t& passIndex) override;
    bool SetPassBlending(uint32_t pass, bool enable, bool usePreviousSourceBlend,
                         NiAlphaProperty::AlphaFunction sourceBlend, bool usePreviousDestinationBlend,
                         NiAlphaProperty::AlphaFunction destinationBlend) override;
    bool SetConfigurationFlag(bool flag) override;
    bool SetPassProgram(uint32_t pass, NiGPUProgram* program, uint32_t& programType) override;
    NiShaderConstantMap* GetPassConstantMap(uint32_t pass, uint32_t programType) override;
    bool AddPassSampler(uint32_t pass, uint32_t& samplerIndex, const NiSharedString& samplerName,
                        uint32_t mapInstance) override;

    NiFragmentShaderInstanceDescriptor m_kDescriptor;
    NiShaderDeclarationPtr m_spDeclaration;
    std::vector<Pass> m_kPasses;
    bool m_bConfigurationFlag = false;
    bool m_bConfigurable = true;
    std::set<std::string> m_kRefuse;
    uint32_t m_uiMapResult = NiShaderConstantMap::RESULT_OK;  // handed to the maps it makes
    static int ms_iLiving;  // shaders alive now
};

} // namespace test
