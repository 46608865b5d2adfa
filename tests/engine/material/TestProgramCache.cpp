#include "TestProgramCache.h"

#include <cstring>

namespace test {

TestProgramCache::TestProgramCache(const char* profile, const std::vector<const char*>& targets, bool compile)
    : m_kProfile(profile), m_bCompile(compile)
{
    if (targets.empty()) {
        m_kProfiles.Add(m_kProfile);
    }
    for (const char* target : targets) {
        m_kProfiles.Add(NiSharedString(target));
    }
}

NiGPUProgramPtr TestProgramCache::FindCachedProgram(const NiSharedString& name, UniformList&, bool& failed)
{
    for (const std::string& failedName : m_kFailed) {
        if (failedName == name.CStr()) {
            failed = true;
        }
    }
    return nullptr;
}

NiGPUProgramPtr TestProgramCache::GenerateProgram(const char* name, const char* source, UniformList& uniforms)
{
    Request request{name ? name : "", source ? source : "", {}};
    for (uint32_t i = 0; i < uniforms.GetCount(); ++i) {
        request.uniforms.emplace_back(uniforms.Get(i)->GetVariable().CStr());
    }
    m_kRequests.push_back(request);
    const auto type = std::strncmp(m_kProfile.CStr(), "vs_", 3) == 0 ? NiGPUProgram::PROGRAM_VERTEX
                                                                     : NiGPUProgram::PROGRAM_PIXEL;
    if (m_bCompile) {
        m_kCompiles.push_back(CompileHlsl(request.text.c_str(), "Main", m_kProfile.CStr()));
        if (!m_kCompiles.back().Succeeded()) {
            uniforms.Clear();
            return nullptr;
        }
    }
    return new TestGPUProgram(type, request.name);
}

} // namespace test
