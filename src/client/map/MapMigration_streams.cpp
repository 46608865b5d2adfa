// The texture streams beside the map that two steps rewrite on disk: "_AM.cst" (alpha cleared),
// "_SMorg.cst" (grey images from the old bytes) and "_EM.cst" (byte 0 of each pixel copied into bytes 1
// and 2). The names come from the map path of the map list, so a stream is written only inside the
// program folder (the current folder, which the map paths are relative to) and never through "..":
// through a temporary file that then replaces the old one.
#include "client/map/MapMigration.h"

#include "client/map/MapSideFiles.h"

#include "base/CsLogFile.h"
#include "base/PathUtil.h"

#include "engine/main/image/NiPixelData.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"

#include <windows.h>

#include <vector>

namespace map_migration {

namespace {

using Images = std::vector<NiPointer<NiPixelData>>;

bool IsWritableStreamPath(const std::string& strPath)
{
    if (strPath.empty() || strPath.find("..") != std::string::npos)
        return false;
    wchar_t szFolder[MAX_PATH];
    const DWORD nLength = GetCurrentDirectoryW(MAX_PATH, szFolder);
    if (nLength == 0 || nLength >= MAX_PATH)
        return false;
    return IsPathInsideFolderW(WidenAcp(strPath.c_str()).c_str(), szFolder);
}

// The stream's images; false when it cannot be read or its path may not be written.
bool ReadStream(const std::string& strPath, Images& kImages)
{
    NifStream kStream;
    if (strPath.empty() || !kStream.LoadFile(strPath.c_str()))
        return false;
    if (!IsWritableStreamPath(strPath))
    {
        WriteTextLog(g_pCriticalLog, L"Map stream %hs lies outside the program folder: not rewritten", strPath.c_str());
        return false;
    }
    for (uint32_t i = 0; i < kStream.GetTopObjectCount(); ++i)
        kImages.push_back(dynamic_cast<NiPixelData*>(kStream.GetTopObjectAt(i)));
    return true;
}

void WriteStream(const std::string& strPath, const Images& kImages)
{
    NifStream kStream;
    for (const NiPointer<NiPixelData>& spImage : kImages)
        if (spImage)
            kStream.InsertTopObject(spImage);
    char* pBytes = nullptr;
    uint32_t nSize = 0;
    if (!kStream.SaveBuffer(pBytes, nSize))
        return;
    const std::wstring strWide = WidenAcp(strPath.c_str());
    const std::wstring strTemporary = strWide + L".tmp";
    const HANDLE hFile = CreateFileW(strTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD nWritten = 0;
    bool bWritten = false;
    if (hFile != INVALID_HANDLE_VALUE)
    {
        bWritten = WriteFile(hFile, pBytes, nSize, &nWritten, nullptr) && nWritten == nSize;
        CloseHandle(hFile);
    }
    NiMemFree(pBytes);
    if (!bWritten ||
        !MoveFileExW(strTemporary.c_str(), strWide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        DeleteFileW(strTemporary.c_str());
        WriteTextLog(g_pCriticalLog, L"Map stream %hs could not be written", strPath.c_str());
    }
}

bool Is32Bit(const NiPixelData* pImage)
{
    return pImage && pImage->HasStorage() && pImage->GetPixelFormat().GetBitsPerPixel() == 32;
}

} // namespace

bool ClearAlphaStream(sMAP_MIGRATION& kMigration)
{
    const std::string strPath = MakeMapStreamFileName(kMigration.szMapPath, "_AM.cst");
    Images kImages;
    if (!ReadStream(strPath, kImages))
        return true;
    Images kCopies;
    for (const NiPointer<NiPixelData>& spImage : kImages)
    {
        if (!Is32Bit(spImage) || spImage->GetPixelFormat() != NiPixelFormat::RGBA32)
            continue;
        NiPointer<NiPixelData> spCopy = new NiPixelData(*spImage);
        uint8_t* pPixels = spCopy->GetPixels();
        for (uint32_t i = 3; i < spCopy->GetTotalSizeInBytes(); i += 4)
            pPixels[i] = 0;
        kCopies.push_back(spCopy);
    }
    if (!kCopies.empty())
        WriteStream(strPath, kCopies);
    return true;
}

bool AddFifthLayerAndClearAlpha(sMAP_MIGRATION& kMigration)
{
    return AddFifthLayer(kMigration) && ClearAlphaStream(kMigration);
}

// "_SMorg.cst": every 24-bit image becomes one of its size whose pixel k is grey with byte k of the old
// pixels. "_EM.cst": byte 0 of every 32-bit pixel copied into bytes 1 and 2, written back whenever read.
bool RewriteShadowStreams(sMAP_MIGRATION& kMigration)
{
    const std::string strOriginal = MakeMapStreamFileName(kMigration.szMapPath, "_SMorg.cst");
    Images kImages;
    if (ReadStream(strOriginal, kImages))
    {
        Images kGrey;
        for (const NiPointer<NiPixelData>& spImage : kImages)
        {
            if (!spImage || !spImage->HasStorage() || spImage->GetPixelFormat().GetBitsPerPixel() != 24)
                continue;
            NiPointer<NiPixelData> spNew = new NiPixelData(*spImage);
            const uint8_t* pOld = spImage->GetPixels();
            uint8_t* pNew = spNew->GetPixels();
            const uint32_t nPixels = spNew->GetTotalSizeInBytes() / 3;
            for (uint32_t k = 0; k < nPixels; ++k)
                pNew[3 * k] = pNew[3 * k + 1] = pNew[3 * k + 2] = pOld[k];
            kGrey.push_back(spNew);
        }
        if (!kGrey.empty())
            WriteStream(strOriginal, kGrey);
    }

    const std::string strEmissive = MakeMapStreamFileName(kMigration.szMapPath, "_EM.cst");
    kImages.clear();
    if (!ReadStream(strEmissive, kImages))
        return true;
    for (const NiPointer<NiPixelData>& spImage : kImages)
    {
        if (!Is32Bit(spImage))
            continue;
        uint8_t* pPixels = spImage->GetPixels();
        for (uint32_t i = 0; i + 3 < spImage->GetTotalSizeInBytes(); i += 4)
            pPixels[i + 1] = pPixels[i + 2] = pPixels[i];
    }
    WriteStream(strEmissive, kImages);
    return true;
}

} // namespace map_migration
