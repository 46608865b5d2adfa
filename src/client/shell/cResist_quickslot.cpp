// The quick-slot sets: read on first use, kept by owner key until the program ends, written with the
// character's settings.
#include "client/shell/cResist.h"

#include "base/PathUtil.h"
#include "pack/PackPathHash.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace {

constexpr size_t kQuickSlotKeyParts = 4; // account, server, character hash, owner file

// True when every folder of the key is a plain name, so that the key names one file four levels below
// "UserData" (a key made with an outside name that is not plain is kept in memory only).
bool IsWritableKey(std::wstring_view kKey)
{
    size_t nParts = 0;
    for (;;) {
        const size_t nEnd = kKey.find(L'\\');
        if (!IsPlainFileNameW(kKey.substr(0, nEnd)))
            return false;
        ++nParts;
        if (nEnd == std::wstring_view::npos)
            return nParts == kQuickSlotKeyParts;
        kKey.remove_prefix(nEnd + 1);
    }
}

} // namespace

cResist::sCHAR_QUICKSLOT* cResist::GetQuickSlots(const wchar_t* szOwnerName)
{
    const std::wstring kKey = GetQuickSlotKey(szOwnerName);
    const auto it = m_mapQuickSlot.find(kKey);
    if (it != m_mapQuickSlot.end())
        return it->second.get();

    std::wstring kPath;
    if (!GetCharacterFolder(m_szCharacterName, kPath))
        return nullptr;
    kPath += L"\\" + std::to_wstring(PackPathHashW(szOwnerName)) + L".qs";
    if (GetFileAttributesW(kPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;

    sCHAR_QUICKSLOT kDefaults;
    SetQuickSlotDefaults(kDefaults);
    auto pRecord = std::make_unique<sCHAR_QUICKSLOT>();
    // Another version (or a file that cannot be opened) is ignored: the caller makes a default set.
    if (ReadSettingsFile(kPath.c_str(), &kDefaults, pRecord.get(), sizeof(*pRecord)) != SETTINGS_READ_OK)
        return nullptr;
    sCHAR_QUICKSLOT* const pKept = pRecord.get();
    m_mapQuickSlot[kKey] = std::move(pRecord);
    return pKept;
}

cResist::sCHAR_QUICKSLOT* cResist::SetQuickSlots(const wchar_t* szOwnerName, std::unique_ptr<sCHAR_QUICKSLOT> pRecord)
{
    if (pRecord == nullptr)
        return nullptr;
    sCHAR_QUICKSLOT* const pKept = pRecord.get();
    m_mapQuickSlot[GetQuickSlotKey(szOwnerName)] = std::move(pRecord);
    return pKept;
}

void cResist::SaveQuickSlots()
{
    std::wstring kFolder;
    if (GetCharacterFolder(m_szCharacterName, kFolder))
        CreateDirectoryTreeW(kFolder.c_str());
    for (const auto& [kKey, pRecord] : m_mapQuickSlot) {
        if (IsWritableKey(kKey))
            WriteRecord(std::wstring(kUserDataFolder) + L"\\" + kKey, *pRecord);
    }
}

void cResist::SetQuickSlotDefaults(sCHAR_QUICKSLOT& kRecord)
{
    kRecord = sCHAR_QUICKSLOT{};
    kRecord.header = {sCHAR_QUICKSLOT::kVersion, sCHAR_QUICKSLOT::kDataSize};
    for (sQUICKSLOT& kPage : kRecord.aPage) {
        for (sQUICKSLOT::sENTRY& kSlot : kPage.aSlot)
            kSlot = {0, sQUICKSLOT::kEmptyID};
    }
}
