#pragma once
// A program cache for tests of generated programs: it answers "hlsl" and "DX9", the profile and the
// targets it is made with, and the engine's semantic tables; it records every program text it is
// given and returns a stand-in program for it. In compiling mode it compiles each text with
// D3DXCompileShader (entry point "Main", its profile) and returns a program only when that worked.
//
// Look-ups by name miss unless m_bAnswerLookups is set; then every name gets a stand-in program
// with the uniforms m_kUniforms lists for it (under "" for every name), except the names
// m_kFailName refuses, which miss.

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
    NiSharedString GetPlatformName() const override { return "DX9"; }

    bool Load() override { return false; }
    void Clear() override { m_kFailed.clear(); }
    bool IsLoaded() const override { return false; }
    const char* GetWorkingDirectory() const override { return m_kDirectory.c_str(); }
    void SetWorkingDirectory(const char* directory) override { m_kDirectory = directory ? directory : ""; }

    bool m_bAnswerLookups = false;
    std::function<bool(const std::string& name)> m_kFailName;
    std::map<std::string, std::vector<NiMaterialResourcePtr>> m_kUniforms;
    std::vector<std::string> m_kLookups;  // every name looked up, in order

    std::vector<Request> m_kRequests;
    std::vector<HlslCompileResult> m_kCompiles;  // compiling mode: one per request
    std::vector<std::string> m_kFailed;

private:
    NiGPUProgram::ProgramType GetProgramType() const;  // by the profile

    NiSharedString m_kProfile;
    ProfileList m_kProfiles;
    bool m_bCompile;
    std::string m_kDirectory;
};

} // namespace test
