/*
 * Keeps the search list of shader program directories and offers the path helpers that the list
 * and the creator table share. Paths are normalised before they are stored or compared, so Add and
 * Remove agree on what counts as the same directory. One stored position serves GetFirst and
 * GetNext, so a list supports a single walk at a time, started with GetFirst. Find runs its own
 * loop and leaves that position alone.
 */
#include "engine/main/render/NiShaderProgramFiles.h"

#include "engine/main/render/NiShaderRegistry.h"

#include <windows.h>

#include <cctype>
#include <cstring>

namespace {

// "/" becomes "\"; empty when the path is to be ignored.
std::string NormalisedDirectory(const char* path)
{
    // A path of 259 characters is still accepted; one of 260 is ignored.
    if (!path || !*path || std::strlen(path) >= NiShaderProgramDirectories::MAX_DIRECTORY_LENGTH) {
        return {};
    }
    std::string directory(path);
    std::replace(directory.begin(), directory.end(), '/', '\\');
    return directory;
}

bool SameText(const std::string& a, const std::string& b)
{
    return NiShaderProgramLower(a) == NiShaderProgramLower(b);
}

bool CopyOut(const std::string& text, char* out, uint32_t outSize)
{
    // The size must be strictly smaller to leave room for the terminator: 10 characters need an
    // `outSize` of at least 11.
    if (!out || text.size() >= outSize) {
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

std::string NiShaderProgramLower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const char* NiShaderProgramFileName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    return name;
}

bool NiShaderProgramFileExists(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool NiShaderProgramFileExtension(const char* fileName, uint32_t maxLength, std::string& extension)
{
    if (!fileName) {
        return false;
    }
    // Searching only the file name keeps a dot in a directory from counting: "v1.0\water" has no
    // extension.
    const char* dot = std::strrchr(NiShaderProgramFileName(fileName), '.');
    if (!dot || !dot[1] || std::strlen(dot + 1) > maxLength) {
        return false;
    }
    extension = NiShaderProgramLower(dot + 1);
    return true;
}

void NiShaderProgramDirectories::Add(const char* path)
{
    const std::string directory = NormalisedDirectory(path);
    if (directory.empty()) {
        return;
    }
    for (const std::string& known : m_kDirectories) {
        if (SameText(known, directory)) {
            return;
        }
    }
    // Inserting into a std::list leaves its iterators valid, so a walk in progress carries on and
    // does not meet the new front entry.
    m_kDirectories.push_front(directory);
}

void NiShaderProgramDirectories::Remove(const char* path)
{
    const std::string directory = NormalisedDirectory(path);
    if (directory.empty()) {
        return;
    }
    const auto found = std::find_if(m_kDirectories.begin(), m_kDirectories.end(),
                                    [&](const std::string& known) { return SameText(known, directory); });
    if (found != m_kDirectories.end()) {
        m_kDirectories.erase(found);
    }
    // Erasing may have invalidated the stored position, so a walk in progress ends here, even when
    // no entry matched. Start again with GetFirst after a removal.
    m_kPosition = m_kDirectories.end();
}

void NiShaderProgramDirectories::RemoveAll()
{
    m_kDirectories.clear();
    m_kPosition = m_kDirectories.end();
}

const char* NiShaderProgramDirectories::GetFirst()
{
    m_kPosition = m_kDirectories.begin();
    return GetNext();
}

const char* NiShaderProgramDirectories::GetNext()
{
    if (m_kPosition == m_kDirectories.end()) {
        return nullptr;
    }
    // The position moves on before the pointer is returned. The text belongs to the list entry and
    // is valid only until that entry is removed.
    return (m_kPosition++)->c_str();
}

bool NiShaderProgramDirectories::Find(const char* file, char* out, uint32_t outSize) const
{
    if (!file || !*file) {
        return false;
    }
    if (NiShaderProgramFileExists(file)) {
        // A file that exists as given ends the search, even when its path does not fit `out`.
        return CopyOut(file, out, outSize);
    }
    const char* name = NiShaderProgramFileName(file);
    for (const std::string& directory : m_kDirectories) {
        if (directory.empty()) {
            NiShaderRegistry::ReportError(1, 0, "Invalid or no shader program directory\n");
            continue;
        }
        const char last = directory.back();
        // Only the bare name is joined on: "fx\water.vsh" in directory "shaders" becomes
        // "shaders\water.vsh".
        const std::string candidate = (last == '/' || last == '\\') ? directory + name : directory + "\\" + name;
        if (candidate.size() < outSize && NiShaderProgramFileExists(candidate.c_str()) &&
            CopyOut(candidate, out, outSize)) {
            return true;
        }
        NiShaderRegistry::ReportError(1, 1, "Shader program file not found %s in directory %s\n", file,
                                      directory.c_str());
    }
    return false;
}
