/*
 * Answers a material's configuration calls by storing their arguments in plain records that a test
 * reads afterwards. AddPass has to come first, since the per-pass calls index m_kPasses and answer
 * false or null for a pass that is not there. Constant maps are made per pass and program type on
 * first request and then reused, so their entries gather in one place. Refusals are checked before
 * any record is changed, so a refused call leaves the recorded state as it was.
 */
#include "RecordingFragmentShader.h"

namespace test {

namespace {

// A std::string must not be built from a null pointer, so null becomes an empty string and a
// record cannot tell the two apart.
std::string Text(const char* text)
{
    return text ? text : "";
}

} // namespace

// This call has no flags or data, so the entry holds 0 and null for them. The entry is kept even
// when m_uiResult is set to a failure, so a test can still see what was attempted.
uint32_t RecordingConstantMap::InsertPredefinedEntry(const char* key, uint32_t extra, uint32_t, const char* variable)
{
    m_kEntries.push_back({"Predefined", Text(key), 0, extra, Text(variable), 0, nullptr});
    return m_uiResult;
}

// Only the data pointer is stored, whatever the last argument asks for, so the caller's buffer
// must still be alive when a test reads through the entry.
uint32_t RecordingConstantMap::InsertAttributeEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t,
                                                    uint32_t, const char* variable, uint32_t dataSize, uint32_t,
                                                    const void* data, bool)
{
    m_kEntries.push_back({"Attribute", Text(key), flags, extra, Text(variable), dataSize, data});
    return m_uiResult;
}

uint32_t RecordingConstantMap::InsertGlobalEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t, uint32_t,
                                                 const char* variable, uint32_t dataSize, uint32_t, const void* data,
                                                 bool)
{
    m_kEntries.push_back({"Global", Text(key), flags, extra, Text(variable), dataSize, data});
    return m_uiResult;
}

uint32_t RecordingConstantMap::InsertObjectEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t,
                                                 const char* variable)
{
    m_kEntries.push_back({"Object", Text(key), flags, extra, Text(variable), 0, nullptr});
    return m_uiResult;
}

// Raised in the constructor and lowered in the destructor, so a test can compare it before and
// after to find a shader that was not released.
int RecordingFragmentShader::ms_iLiving = 0;

RecordingFragmentShader::RecordingFragmentShader(const NiFragmentShaderInstanceDescriptor& descriptor)
    : m_kDescriptor(descriptor)
{
    ++ms_iLiving;
}

RecordingFragmentShader::~RecordingFragmentShader()
{
    --ms_iLiving;
}

NiShaderDeclaration* RecordingFragmentShader::CreateDeclaration(uint32_t entriesPerStream, uint32_t streamCount)
{
    if (m_kRefuse.count("CreateDeclaration")) {
        return nullptr;
    }
    // The member holds a reference, so the returned raw pointer does not depend on the caller
    // keeping one. A further call replaces the declaration held here.
    m_spDeclaration = new NiShaderDeclaration(entriesPerStream, streamCount);
    return m_spDeclaration;
}

bool RecordingFragmentShader::AddPass(uint32_t& passIndex)
{
    if (m_kRefuse.count("AddPass")) {
        return false;
    }
    // The size before the append is the new pass's index: with two passes present, the third gets
    // 2.
    passIndex = static_cast<uint32_t>(m_kPasses.size());
    m_kPasses.emplace_back();
    return true;
}

bool RecordingFragmentShader::SetPassBlending(uint32_t pass, bool enable, bool usePreviousSourceBlend,
                                              NiAlphaProperty::AlphaFunction sourceBlend,
                                              bool usePreviousDestinationBlend,
                                              NiAlphaProperty::AlphaFunction destinationBlend)
{
    if (m_kRefuse.count("SetPassBlending") || pass >= m_kPasses.size()) {
        return false;
    }
    Pass& record = m_kPasses[pass];
    // Tells a pass whose blending was set to disabled from one that was never given blending, as
    // blendEnable is false in both.
    record.blendingSet = true;
    record.blendEnable = enable;
    record.usePreviousSource = usePreviousSourceBlend;
    record.sourceBlend = sourceBlend;
    record.usePreviousDestination = usePreviousDestinationBlend;
    record.destinationBlend = destinationBlend;
    return true;
}

bool RecordingFragmentShader::SetConfigurationFlag(bool flag)
{
    m_bConfigurationFlag = flag;
    return true;
}

bool RecordingFragmentShader::SetPassProgram(uint32_t pass, NiGPUProgram* program, uint32_t& programType)
{
    if (m_kRefuse.count("SetPassProgram") || pass >= m_kPasses.size() || !program) {
        return false;
    }
    programType = program->GetProgramType();
    // The pass has two program slots, so a higher type would index past the array. The caller's
    // programType has already been written by then, even though the answer is false.
    if (programType > NiGPUProgram::PROGRAM_PIXEL) {
        return false;
    }
    m_kPasses[pass].programs[programType] = program;
    return true;
}

NiShaderConstantMap* RecordingFragmentShader::GetPassConstantMap(uint32_t pass, uint32_t programType)
{
    if (m_kRefuse.count("GetPassConstantMap") || pass >= m_kPasses.size() ||
        programType > NiGPUProgram::PROGRAM_PIXEL) {
        return nullptr;
    }
    NiPointer<RecordingConstantMap>& map = m_kPasses[pass].constantMaps[programType];
    if (!map) {
        map = new RecordingConstantMap(programType);
        // The result is copied once, when the map is made, so a later change of m_uiMapResult does
        // not reach maps that already exist.
        map->m_uiResult = m_uiMapResult;
    }
    return map;
}

// m_kRefuse is not consulted here. The index is the position within the pass, so each pass counts
// from 0, and a name added twice gets two indices.
bool RecordingFragmentShader::AddPassSampler(uint32_t pass, uint32_t& samplerIndex, const NiSharedString& samplerName,
                                             uint32_t mapInstance)
{
    if (pass >= m_kPasses.size()) {
        return false;
    }
    std::vector<std::pair<std::string, uint32_t>>& samplers = m_kPasses[pass].samplers;
    samplerIndex = static_cast<uint32_t>(samplers.size());
    samplers.emplace_back(Text(samplerName.CStr()), mapInstance);
    return true;
}

} // namespace test
