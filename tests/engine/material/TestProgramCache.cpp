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

NiGPUProgram::ProgramType TestProgramCache::GetProgramType() const
{
    return std::strncmp(m_kProfile.CStr(), "vs_", 3) == 0 ? NiGPUProgram::PROGRAM_VERTEX : NiGPUProgram::PROGRAM_PIXEL;
}

NiGPUProgramPtr TestProgramCache::FindCachedProgram(const NiSharedString& name, UniformList& uniforms, bool& failed)
{
    const std::string text = name.CStr() ? name.CStr() : "";
    m_kLookups.push_back(text);
    for (const std::string& failedName : m_kFailed) {
        // The flag is only ever raised, never reset, so the caller has to initialise it. A match
        // does not end the look-up.
        if (failedName == text) {
            failed = true;
        }
    }
    if (!m_bAnswerLookups || (m_kFailName && m_kFailName(text))) {
        return nullptr;
    }
    for (const char* key : {"", text.c_str()}) {
        auto found = m_kUniforms.find(key);
        if (found != m_kUniforms.end()) {
            for (const NiMaterialResourcePtr& resource : found->second) {
                uniforms.Add(resource);
            }
        }
    }
    return new TestGPUProgram(GetProgramType(), text);
}

NiGPUProgramPtr TestProgramCache::GenerateProgram(const char* name, const char* source, UniformList& uniforms)
{
    Request request{name ? name : "", source ? source : "", {}};
    // The names are copied now because a failed compile below clears the list.
    for (uint32_t i = 0; i < uniforms.GetCount(); ++i) {
        request.uniforms.emplace_back(uniforms.Get(i)->GetVariable().CStr());
    }
    m_kRequests.push_back(request);
    const auto type = GetProgramType();
    if (m_bCompile) {
        m_kCompiles.push_back(CompileHlsl(request.text.c_str(), "Main", m_kProfile.CStr()));
        // The result stays in m_kCompiles even on failure, so a test can still inspect it.
        if (!m_kCompiles.back().Succeeded()) {
            uniforms.Clear();
            return nullptr;
        }
    }
    return new TestGPUProgram(type, request.name);
}

} // namespace test
