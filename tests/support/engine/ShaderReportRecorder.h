#pragma once
// Records what shader code reports through the shader registry (NiShaderRegistry::ReportError) for
// the life of the recorder: it installs its own error callback, and a TestShaderRegistry for the
// reports to go through when no registry exists. The previous callback comes back afterwards.
// One recorder at a time.

#include "engine/main/render/NiShaderRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

class ShaderReportRecorder {
public:
    struct Report {
        std::string text;
        uint32_t code;
        uint32_t extraCode;
    };

    ShaderReportRecorder();
    ~ShaderReportRecorder();
    ShaderReportRecorder(const ShaderReportRecorder&) = delete;
    ShaderReportRecorder& operator=(const ShaderReportRecorder&) = delete;

    const std::vector<Report>& GetReports() const { return m_kReports; }
    std::vector<std::string> GetTexts() const;
    void Clear() { m_kReports.clear(); }

private:
    static int Record(const char* text, uint32_t code, uint32_t extraCode);

    NiShaderRegistryPtr m_spOwnRegistry;
    NiShaderRegistry::ErrorCallback m_pfnPrevious = nullptr;
    std::vector<Report> m_kReports;
    static ShaderReportRecorder* ms_pkCurrent;
};

} // namespace test
