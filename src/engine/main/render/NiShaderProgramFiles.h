#pragma once
// What every renderer's shader-program factory does alike with program files: the list of program
// directories (newest first, "/" turned into "\", one entry per directory ignoring letter case),
// the search of a file through them, and the table of program creators by file extension.

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <string>

class NiShaderProgramDirectories {
public:
    static constexpr uint32_t MAX_DIRECTORY_LENGTH = 260;  // directories this long or longer are ignored

    // Nothing for a null, empty or overlong path or one already listed; else it goes to the front.
    void Add(const char* path);
    void Remove(const char* path);  // the entry equal ignoring case
    void RemoveAll();

    const char* GetFirst();  // null at the end
    const char* GetNext();
    bool IsEmpty() const { return m_kDirectories.empty(); }

    // The file as given when it exists, else its name and extension in each directory, newest
    // first; each directory without it reports "Shader program file not found" (codes 1, 1). A
    // candidate that does not fit `outSize` counts as not found. `out` receives the path found.
    bool Find(const char* file, char* out, uint32_t outSize) const;

private:
    std::list<std::string> m_kDirectories;
    std::list<std::string>::const_iterator m_kPosition = m_kDirectories.end();
};

// The name and extension of a path: what follows its last "/" or "\".
const char* NiShaderProgramFileName(const char* path);
// True when the file exists and is not a directory.
bool NiShaderProgramFileExists(const char* path);
// The lower-case extension of a file name without its dot; false when it has none, when it is only
// ".", or when it is longer than `maxLength`.
bool NiShaderProgramFileExtension(const char* fileName, uint32_t maxLength, std::string& extension);
std::string NiShaderProgramLower(std::string text);

// Program creators by lower-case extension (not owned).
template <class Creator>
class NiProgramCreatorTable {
public:
    static constexpr uint32_t MAX_EXTENSION_LENGTH = 256;

    // False for a null extension, one containing "." or an overlong one; replaces an earlier creator.
    bool Register(const char* extension, Creator* creator)
    {
        if (!extension || std::string(extension).find('.') != std::string::npos ||
            std::string(extension).size() > MAX_EXTENSION_LENGTH) {
            return false;
        }
        m_kCreators[NiShaderProgramLower(extension)] = creator;
        return true;
    }

    void Unregister(Creator* creator)  // every extension it has
    {
        for (auto entry = m_kCreators.begin(); entry != m_kCreators.end();) {
            entry = entry->second == creator ? m_kCreators.erase(entry) : std::next(entry);
        }
    }

    Creator* GetForFile(const char* fileName) const
    {
        std::string extension;
        if (!NiShaderProgramFileExtension(fileName, MAX_EXTENSION_LENGTH, extension)) {
            return nullptr;
        }
        const auto found = m_kCreators.find(extension);
        return found == m_kCreators.end() ? nullptr : found->second;
    }

    void Clear() { m_kCreators.clear(); }

private:
    std::map<std::string, Creator*> m_kCreators;
};
