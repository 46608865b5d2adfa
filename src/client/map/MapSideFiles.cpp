#include "client/map/MapSideFiles.h"

#include "base/PathUtil.h"

#include <cstring>

namespace {

std::string ReplaceEnding(const char* szPath, size_t nDrop, const char* szEnding)
{
    if (!szPath || !szEnding)
        return {};
    const size_t nLength = std::strlen(szPath);
    if (nLength < nDrop)
        return {};
    std::string strName(szPath, nLength - nDrop);
    strName += szEnding;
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
