/*
 * Collects shader error reports by way of a static pointer to the live recorder, since the
 * callback is a plain function that carries no object.
 */
#include "support/engine/ShaderReportRecorder.h"

#include "support/engine/TestShaderRegistry.h"

#include <cassert>

namespace test {

ShaderReportRecorder* ShaderReportRecorder::ms_pkCurrent = nullptr;

ShaderReportRecorder::ShaderReportRecorder()
{
    assert(!ms_pkCurrent && "one recorder at a time");
    // The callback is read through the instance below, so a registry must exist first.
    if (!NiShaderRegistry::GetInstance()) {
        m_spOwnRegistry = new TestShaderRegistry();
    }
    m_pfnPrevious = NiShaderRegistry::GetInstance()->GetErrorCallback();
    ms_pkCurrent = this;
    NiShaderRegistry::SetErrorCallback(&Record);
}

ShaderReportRecorder::~ShaderReportRecorder()
{
    // An own registry is still alive here, as members are released after this body.
    NiShaderRegistry::SetErrorCallback(m_pfnPrevious);
    ms_pkCurrent = nullptr;
}

std::vector<std::string> ShaderReportRecorder::GetTexts() const
{
    std::vector<std::string> texts;
    for (const Report& report : m_kReports) {
        texts.push_back(report.text);
    }
    return texts;
}

int ShaderReportRecorder::Record(const char* text, uint32_t code, uint32_t extraCode)
{
    // A null text is recorded as an empty one.
    if (ms_pkCurrent) {
        ms_pkCurrent->m_kReports.push_back({text ? text : "", code, extraCode});
    }
    return 0;
}

} // namespace test
