#pragma once
// A program cache for tests of generated programs: it answers "hlsl", its platform (m_kPlatform,
// "DX9" unless a test sets another), the profile and the targets it is made with, and the engine's
// semantic tables; it records every program text it is given and returns a stand-in program for
// it. In compiling mode it compiles each text with D3DXCompileShader (entry point "Main", its
// profile) and returns a program only when that worked. m_bRefuseAll refuses every text.
//
// A program it generated is found again by name with the uniforms it was generated with. Other
// look-ups miss unless m_bAnswerLookups is set; then every name gets a stand-in program with the
// uniforms m_kUniforms lists for it (under "" for every name), except the names m_kFailName
// refuses, which miss and do not compile either.

#include "support/d3d9/HlslCompiler.h"

#include "engine/material/NiGPUProgramCache.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {

class TestGPUProgram : public NiGPUProgram {
public:
    TestGPUProgram(ProgramType type, std::string name) : NiGPUProgram(type), m_kName(std::move(name)) {}
    std::string m_kName;
};

class TestProgramCache : public NiGPUProgramCache {
public:
    struct Request {
        std::string name;
        std::string text;
        std::vector<std::string> uniforms;  // the variables of the uniform list it was given
    };

    // `profile` "vs_..." makes a vertex cache, anything else a pixel cache. Without targets the
    // profile is the only one.
    explicit TestProgramCache(const char* profile, const std::vector<const char*>& targets = {}, bool compile = false);

    NiGPUProgramPtr FindCachedProgram(const NiSharedString& name, UniformList& uniforms, bool& failed) override;
    NiGPUProgramPtr GenerateProgram(const char* name, const char* source, UniformList& uniforms) override;
    void AddFailedProgram(const NiSharedString& name) override { m_kFailed.push_back(name.CStr()); }

    const ProfileList& GetAcceptedProfiles() const override { return m_kProfiles; }
    NiSharedString GetShaderProfile() const override { return m_kProfile; }
    NiSharedString GetShaderLanguage() const override { return "hlsl"; }
    NiSharedString GetPlatformName() const override { return m_kPlatform; }

    bool Load() override { return false; }
    void Clear() override { m_kFailed.clear(); }
    bool IsLoaded() const override { return false; }
    const char* GetWorkingDirectory() const override { return m_kDirectory.c_str(); }
    void SetWorkingDirectory(const char* directory) override { m_kDirectory = directory ? directory : ""; }

    NiSharedString m_kPlatform = "DX9";
    bool m_bRefuseAll = false;
    bool m_bAnswerLookups = false;
    std::function<bool(const std::string& name)> m_kFailName;
    std::map<std::string, std::vector<NiMaterialResourcePtr>> m_kUniforms;
    std::vector<std::string> m_kLookups;  // every name looked up, in order

    std::vector<Request> m_kRequests;
    std::vector<HlslCompileResult> m_kCompiles;  // compiling mode: one per request
    std::vector<std::string> m_kFailed;
    // Programs generated, by name, with their uniforms.
    std::map<std::string, std::pair<NiGPUProgramPtr, std::vector<NiMaterialResourcePtr>>> m_kGenerated;

private:
    NiGPUProgram::ProgramType GetProgramType() const;  // by the profile

    NiSharedString m_kProfile;
    ProfileList m_kProfiles;
    bool m_bCompile;
    std::string m_kDirectory;
};

} // namespace test
