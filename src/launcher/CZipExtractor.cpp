/*
 * Unpacks an archive beside itself. Open resolves the path, opens the reader and makes the
 * archive's own folder the target; ExtractAll then walks the entries by index and closes again.
 * All methods share one reader handle, so opening a second archive closes the first.
 */
#include "launcher/CZipExtractor.h"

#include "launcher/ZipReader.h"

#include <windows.h>

CZipExtractor::~CZipExtractor()
{
    Close();
}

sZIP_READER* CZipExtractor::Open(const wchar_t* path)
{
    Close();
    if (!path)
        return nullptr;
    wchar_t fullPath[MAX_PATH + 1] = {};
    wchar_t* fileName = nullptr;
    const DWORD length = GetFullPathNameW(path, MAX_PATH + 1, fullPath, &fileName);
    if (length == 0 || length > MAX_PATH || !fileName)
        return nullptr;

    m_pReader = ZipOpenForReading(fullPath);
    if (!m_pReader)
        return nullptr;
    m_strFolder.assign(fullPath, fileName);
    ZipSetExtractFolder(m_pReader, m_strFolder.c_str());
    return m_pReader;
}

void CZipExtractor::Close()
{
    if (m_pReader)
        ZipCloseReader(m_pReader);
    m_pReader = nullptr;
}

bool CZipExtractor::ExtractAll(const wchar_t* path)
{
    if (!Open(path))
        return false;
    sZIP_ITEM count;
    ZipGetEntry(m_pReader, -1, count);
    bool extracted = true;
    for (int i = 0; i < count.nIndex && extracted; ++i) {
        sZIP_ITEM item;
        extracted = ZipGetEntry(m_pReader, i, item) == ZIP_OK && ZipExtractEntry(m_pReader, i, item.strName.c_str()) == ZIP_OK;
    }
    Close();
    return extracted;
}
