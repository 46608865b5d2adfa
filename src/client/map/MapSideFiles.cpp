/*
 * Turns a map's path into the names of the files beside it, and loads a whole file from the pack
 * or the disk. The name builders share one helper that drops a fixed number of characters and
 * appends an ending, so the length checks sit in one place. The reader asks the pack first, so a
 * packed file hides a loose one at the same path.
 */
#include "client/map/MapSideFiles.h"

#include "base/PathUtil.h"
#include "pack/PackArchives.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

std::string ReplaceEnding(const char* szPath, size_t nDrop, const char* szEnding)
{
    if (!szPath || !szEnding)
        return {};
    const size_t nLength = std::strlen(szPath);
    // The lengths are unsigned: without this test the subtraction below would wrap round for a
    // short path.
    if (nLength < nDrop)
        return {};
    std::string strName(szPath, nLength - nDrop);
    strName += szEnding;
    // The added 1 counts the terminator, so 259 characters pass and 260 give the empty text.
    if (strName.size() + 1 > MAP_FILE_NAME_SIZE)
        return {};
    return strName;
}

} // namespace

std::string MakeMapSideFileName(const char* szMapPath, const char* szEnding)
{
    return ReplaceEnding(szMapPath, 3, szEnding);
}

std::string MakeMapStreamFileName(const char* szMapPath, const char* szSuffix)
{
    return ReplaceEnding(szMapPath, 4, szSuffix);
}

std::string MakeMapPictureFileName(const char* szMapPath, const char* szSuffix)
{
    if (!szMapPath)
        return {};
    return ReplaceEnding(GetFileNamePart(szMapPath), 4, szSuffix);
}

bool ReadMapFile(const char* szPath, std::string& kText)
{
    kText.clear();
    if (PackHasFile(0, szPath)) {
        char* pBuffer = nullptr;
        const uint32_t uiSize = PackReadFile(0, &pBuffer, szPath);
        const std::unique_ptr<char[]> kOwned(pBuffer);
        if (pBuffer != nullptr)
            kText.assign(pBuffer, uiSize);
        return true;
    }
    const std::wstring strWide = WidenAcp(szPath);
    FILE* pFile = strWide.empty() ? nullptr : _wfopen(strWide.c_str(), L"rb");
    if (pFile == nullptr)
        return false;
    char aChunk[4096];
    size_t nRead = 0;
    while ((nRead = std::fread(aChunk, 1, sizeof(aChunk), pFile)) > 0)
        kText.append(aChunk, nRead);
    std::fclose(pFile);
    return true;
}
