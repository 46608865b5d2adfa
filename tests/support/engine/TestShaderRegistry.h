#pragma once
// A shader registry with a plain list of libraries (in the order they were added or inserted) and a
// table of the shaders RetrieveShader hands out by name. It records every retrieval, counts library
// insertions, shader removals and default-implementation questions, and answers the latter as the
// test says.

#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderLibrary.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test {

class TestShaderRegistry : public NiShaderRegistry {
public:
    struct Retrieval {
        std::string name;
        uint32_t implementation;
        bool reportFailure;
    };

    void AddLibrary(NiShaderLibrary* library) { m_kLibraries.emplace_back(library); }
    // What RetrieveShader gives for the name, whatever the implementation; null removes it.
    void SetShader(const char* name, NiShader* shader);

    NiShader* RetrieveShader(const char* name, uint32_t implementation, bool reportFailure) override;
    void Do_RemoveAllShaders() override { ++m_uiShaderRemovals; }
    bool IsDefaultImplementation(NiShader* shader) override;
    void InsertLibrary(NiShaderLibrary* library) override;
    void Do_RemoveAllLibraries() override { m_kLibraries.clear(); }
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;
    void Do_AddProgramDirectory(const char* directory) override { m_kDirectories.emplace_back(directory); }

    std::vector<Retrieval> m_kRetrievals;
    uint32_t m_uiLibraryInsertions = 0;
    uint32_t m_uiShaderRemovals = 0;
    uint32_t m_uiDefaultQuestions = 0;
    bool m_bDefaultImplementation = false;
    std::vector<std::string> m_kDirectories;

private:
    std::vector<NiShaderLibraryPtr> m_kLibraries;
    size_t m_uiNext = 0;
    std::map<std::string, NiShaderPtr> m_kShaders;
};

} // namespace test
