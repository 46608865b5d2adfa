/*
 * Writes a file and line marker in front of source lines and reads such markers back. MarkLines
 * handles the main text directly and each included file through FxMarkingInclude, which sits
 * between the preprocessor and the caller's include handler. The index in a marker points into the
 * include object's list of file names, so that list must be kept for as long as marked text is
 * being read.
 */
#include "platform/d3dxfx/FxLineMarks.h"

#include <cstdlib>
#include <cstring>

namespace fx {

std::string MarkLines(const char* text, size_t length, uint32_t fileIndex)
{
    std::string marked;
    marked.reserve(length + length / 4);
    size_t i = 0;
    int line = 1;
    bool continued = false;
    while (i < length) {
        size_t end = i;
        while (end < length && text[end] != '\n')
            ++end;
        size_t first = i;
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        bool directive = first < end && text[first] == '#';
        if (!continued && !directive && first < end)
            marked += kLineMarkPrefix + std::to_string(fileIndex) + "_" + std::to_string(line) + " ";
        size_t last = end;
        // Carriage returns are stepped over so that a backslash before "\r\n" is still seen as
        // continuing the line.
        while (last > i && text[last - 1] == '\r')
            --last;
        continued = last > i && text[last - 1] == '\\';
        marked.append(text + i, end - i);
        if (end < length)
            marked += '\n';
        i = end + 1;
        ++line;
    }
    return marked;
}

bool ReadLineMark(const std::string& identifier, uint32_t& fileIndex, int& line)
{
    size_t prefix = strlen(kLineMarkPrefix);
    if (identifier.compare(0, prefix, kLineMarkPrefix) != 0)
        return false;
    const char* p = identifier.c_str() + prefix;
    char* after = nullptr;
    unsigned long file = strtoul(p, &after, 10);
    if (after == p || *after != '_')
        return false;
    p = after + 1;
    long number = strtol(p, &after, 10);
    if (after == p || *after != '\0')
        return false;
    fileIndex = static_cast<uint32_t>(file);
    line = static_cast<int>(number);
    return true;
}

FxMarkingInclude::FxMarkingInclude(ID3DXInclude* inner, const char* mainName) : m_pkInner(inner)
{
    m_kFileNames.emplace_back(mainName ? mainName : "memory");
}

HRESULT FxMarkingInclude::Open(D3DXINCLUDE_TYPE type, LPCSTR name, LPCVOID parent, LPCVOID* data, UINT* bytes)
{
    if (!m_pkInner || !data || !bytes)
        return E_FAIL;
    // The parent handed to the caller's handler is its own text, not our marked copy.
    auto found = m_kOpened.find(parent);
    LPCVOID originalParent = found != m_kOpened.end() ? found->second->original : parent;
    LPCVOID original = nullptr;
    UINT length = 0;
    HRESULT result = m_pkInner->Open(type, name, originalParent, &original, &length);
    if (FAILED(result))
        return result;
    // Taken before the name is added, so the first include gets 1. A file included twice gets two
    // entries.
    uint32_t index = static_cast<uint32_t>(m_kFileNames.size());
    m_kFileNames.emplace_back(name ? name : "include");
    auto opened = std::make_unique<Opened>();
    opened->original = original;
    opened->marked = MarkLines(static_cast<const char*>(original), length, index);
    // The text lives in a heap object that does not move when its unique_ptr goes into the map, so
    // this pointer stays valid as data and as key until Close.
    LPCVOID marked = opened->marked.c_str();
    *bytes = static_cast<UINT>(opened->marked.size());
    m_kOpened.emplace(marked, std::move(opened));
    *data = marked;
    return S_OK;
}

HRESULT FxMarkingInclude::Close(LPCVOID data)
{
    auto found = m_kOpened.find(data);
    if (found == m_kOpened.end())
        return E_FAIL;
    // Read before the erase, which destroys the record. The file name stays listed, since markers
    // in the output still refer to it.
    LPCVOID original = found->second->original;
    m_kOpened.erase(found);
    return m_pkInner ? m_pkInner->Close(original) : S_OK;
}

}  // namespace fx
