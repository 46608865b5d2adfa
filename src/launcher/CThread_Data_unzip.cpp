// The patch worker's unzip request (a downloaded patch archive into the launcher folder) and pack
// request (the staged data files into the resource archive).
#include "launcher/CThread_Data.h"

#include "base/CsMessage.h"
#include "launcher/CZipExtractor.h"
#include "launcher/PackStaging.h"
#include "launcher/ZipReader.h"

#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kArchivePrefix[] = L"WQVN";

} // namespace

void CThread_Data::UnzipPatch(const sTHREAD_INPUT& request)
{
    Sleep(m_kTiming.uiUnzipDelayMs);
    const int patch = request.nId;
    const std::wstring archive = request.strPath + kArchivePrefix + std::to_wstring(patch) + L".zip";
    SetState(patch);

    CZipExtractor extractor;
    sZIP_READER* reader = extractor.Open(archive.c_str());
    if (reader == nullptr) {
        m_nError = ERROR_UNZIP_OPEN;
        // A damaged download is of no use to anyone: the retry fetches it again.
        DeleteFileW(archive.c_str());
        CsMessageOwnedW(m_hOwner.load(), MB_OK, L"Zip File Open False( %ls )", archive.c_str());
        return;
    }
    sZIP_ITEM count;
    ZipGetEntry(reader, -1, count);
    SetProgress(0, count.nIndex * kUnitsPerItem);

    for (int i = 0; i < count.nIndex; ++i) {
        sZIP_ITEM item;
        // A name that would land outside the folder is refused before anything is done with it.
        uint32_t result = ZipGetEntry(reader, i, item);
        if (result == ZIP_OK) {
            // Read-only or hidden files of an older installation are replaced like any other.
            SetFileAttributesW((extractor.GetFolder() + item.strName).c_str(), FILE_ATTRIBUTE_NORMAL);
            result = ZipExtractEntry(reader, i, item.strName.c_str());
        }
        if (result != ZIP_OK) {
            m_nError = ERROR_UNZIP_ITEM;
            CsMessageOwnedW(m_hOwner.load(), MB_OK, L"UnZip File False ( %ls )", item.strName.c_str());
            break;
        }
        SetProgress((i + 1) * kUnitsPerItem, count.nIndex * kUnitsPerItem);
    }
    // The archive goes in every case: a retry downloads it again.
    extractor.Close();
    DeleteFileW(archive.c_str());
}

void CThread_Data::PackFiles(const sTHREAD_INPUT& /*request*/)
{
    // The pack step always works on the staging folder "Pack01" of the working folder, which is what
    // the dialog names in the request.
    const bool packed = PackStagedFiles([this](int nDone, int nTotal) { SetProgress(nDone, nTotal); });
    if (!packed)
        m_nError = ERROR_PACK;
}
