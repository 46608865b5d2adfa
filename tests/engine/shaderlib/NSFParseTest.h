#pragma once
// The fixture of the shader-description parser tests: writes a text as a file, parses it, and keeps
// what went to standard output and to the shader registry's error callback. The parsed shaders are
// released after each test.

#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSFParser.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// One entry of a state group, as the tests compare it.
struct NSFStateEntry {
    uint32_t state;
    uint32_t value;
    uint32_t flags;
    bool operator==(const NSFStateEntry& other) const
    {
        return state == other.state && value == other.value && flags == other.flags;
    }
    friend std::ostream& operator<<(std::ostream& stream, const NSFStateEntry& entry)
    {
        return stream << "(" << entry.state << ", 0x" << std::hex << entry.value << ", " << entry.flags << std::dec
                      << ")";
    }
};

// The entries of a group in order; none for a null group.
inline std::vector<NSFStateEntry> StateEntries(NSBStateGroup* group)
{
    std::vector<NSFStateEntry> entries;
    for (NSBStateGroup::Entry* entry = group ? group->GetFirstState() : nullptr; entry; entry = group->GetNextState()) {
        entries.push_back({entry->GetState(), entry->GetValue(), entry->GetFlags()});
    }
    return entries;
}

// A float's 32-bit pattern, as states hold float values.
inline uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

class NSFParseTest : public testing::Test {
protected:
    void TearDown() override { NSFParser::ReleaseShaders(); }

    // Writes the text as a file and parses it; what went to standard output is kept in m_kOutput.
    int Parse(const std::string& text)
    {
        m_kPath = m_kDir.WriteFile("shader.nsf", text).string();
        test::StdoutCapture output;
        const int result = NSFParser::ParseFile(m_kPath.c_str());
        m_kOutput = output.Take();
        return result;
    }

    // One shader named S holding the components.
    int ParseShader(const std::string& components) { return Parse("NSFShader S\n{\n" + components + "\n}\n"); }

    // The first shader of the last parse, or null.
    static NSBShader* Shader() { return NSFParser::GetShader(0); }

    std::vector<std::string> Reports() const { return m_kReports.GetTexts(); }

    // The invalid-input reports: the text in the parentheses of each.
    std::vector<std::string> InvalidInputs() const
    {
        std::vector<std::string> reasons;
        for (const std::string& text : Reports()) {
            if (text.rfind("* ERROR: ", 0) == 0) {
                const size_t open = text.find(" (");
                reasons.push_back(text.substr(open + 2, text.size() - open - 4));
            }
        }
        return reasons;
    }

    test::TempDir m_kDir;
    test::ShaderReportRecorder m_kReports;
    std::string m_kPath;
    std::string m_kOutput;
};
