/*
 * Cuts a path into drive, directory, file name and extension by finding three boundaries, and puts
 * the parts back together with whatever separators are missing. Both slash styles are recognised,
 * while added separators are backslashes. Each part lives in a fixed buffer, and both directions
 * check sizes before they report success.
 */
#include "engine/main/object/NiPathSplitter.h"

#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool CopyPart(char* destination, size_t size, const char* begin, const char* end)
{
    const size_t length = static_cast<size_t>(end - begin);
    // The terminator needs a byte too, so a 256-byte buffer takes at most 255 characters.
    if (length >= size) {
        return false;
    }
    std::memcpy(destination, begin, length);
    destination[length] = '\0';
    return true;
}

} // namespace

// For "C:\data\mesh.nif" the parts are "C:", "\data\", "mesh" and ".nif". A null path counts as
// success with every part empty.
bool NiPathSplitter::Split(const char* path)
{
    m_acDir[0] = m_acDrive[0] = m_acExt[0] = m_acFname[0] = m_acSubDir[0] = '\0';
    if (!path) {
        return true;
    }
    const char* rest = path;
    if (path[0] != '\0' && path[1] == ':') {
        rest = path + 2;
    }
    const char* end = path + std::strlen(path);
    const char* name = rest;
    for (const char* p = rest; p < end; ++p) {
        if (IsSeparator(*p)) {
            name = p + 1;
        }
    }
    // Searches backwards for the last point, but only within the file name, so "a.b\file" has no
    // extension. "x.tar.gz" splits into "x.tar" and ".gz", and without a point the extension is
    // empty.
    const char* dot = end;
    for (const char* p = end; p > name;) {
        --p;
        if (*p == '.') {
            dot = p;
            break;
        }
    }
    if (!CopyPart(m_acDrive, sizeof(m_acDrive), path, rest) || !CopyPart(m_acDir, sizeof(m_acDir), rest, name) ||
        !CopyPart(m_acFname, sizeof(m_acFname), name, dot) || !CopyPart(m_acExt, sizeof(m_acExt), dot, end)) {
        m_acDir[0] = m_acDrive[0] = m_acExt[0] = m_acFname[0] = '\0';
        return false;
    }
    return true;
}

bool NiPathSplitter::Join(char* output, size_t size) const
{
    const size_t dirLength = std::strlen(m_acDir);
    const size_t subLength = std::strlen(m_acSubDir);
    const size_t nameLength = std::strlen(m_acFname);
    const size_t extLength = std::strlen(m_acExt);
    const bool hasDrive = m_acDrive[0] != '\0';
    const bool dirNeedsSeparator = dirLength > 0 && !IsSeparator(m_acDir[dirLength - 1]);
    const bool subNeedsSeparator = subLength > 0 && !IsSeparator(m_acSubDir[subLength - 1]);
    const bool extNeedsDot = extLength > 0 && m_acExt[0] != '.';

    // The leading 1 is the terminator. Directory "data", sub-directory "lod", name "mesh" and
    // extension "nif" need 18 bytes for "data\lod\mesh.nif". This sum must match the writes below,
    // which do no checks of their own.
    const size_t needed = 1 + (hasDrive ? 2 : 0) + dirLength + (dirNeedsSeparator ? 1 : 0) + subLength +
                          (subNeedsSeparator ? 1 : 0) + nameLength + extLength + (extNeedsDot ? 1 : 0);
    if (!output || size < needed) {
        return false;
    }
    char* out = output;
    if (hasDrive) {
        *out++ = m_acDrive[0];
        *out++ = ':';
    }
    std::memcpy(out, m_acDir, dirLength);
    out += dirLength;
    if (dirNeedsSeparator) {
        *out++ = '\\';
    }
    std::memcpy(out, m_acSubDir, subLength);
    out += subLength;
    if (subNeedsSeparator) {
        *out++ = '\\';
    }
    std::memcpy(out, m_acFname, nameLength);
    out += nameLength;
    if (extNeedsDot) {
        *out++ = '.';
    }
    std::memcpy(out, m_acExt, extLength);
    out += extLength;
    *out = '\0';
    return true;
}
