// The partner creature's speech texts of the account, one file per creature model.
#include "client/shell/cResist.h"

#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"

#include "base/PathUtil.h"
#include "net/NetText.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

constexpr unsigned int kCodePage949 = 949;
constexpr wchar_t kDefaultTalkFolder[] = L"Data\\NP\\DefaultTalk";
// The partner creatures whose evolution lines get the default texts, in this order.
constexpr int32_t kTalkCreatureLines[] = {31001, 31003, 31002};

// "DT_<key>.arf"; false when the model key is not a plain name.
bool GetTalkFileName(const std::wstring& kModelKey, std::wstring& kFileName)
{
    // The name is built even when the result is false, so callers use it only after true.
    kFileName = L"DT_" + kModelKey + L".arf";
    return IsPlainFileNameW(kModelKey) && IsPlainFileNameW(kFileName);
}

} // namespace

// Gives an empty key when the table is not loaded or lacks the creature.
std::wstring cResist::GetTalkModelKey(int32_t nCreatureID)
{
    const CsPelkoMng::sINFO* pInfo =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nCreatureID)) : nullptr;
    if (pInfo == nullptr)
        return std::wstring();
    std::wstring kKey;
    // strnlen stops at the end of the field, so a table text that fills szCol5 without an ending 0
    // is not read beyond it.
    ToWideString(std::string(pInfo->szCol5, strnlen(pInfo->szCol5, sizeof(pInfo->szCol5))), kKey, kCodePage949);
    return kKey;
}

void cResist::LoadTalk(const wchar_t* szModelKey)
{
    ReadTalk(szModelKey, m_PelkoTalk);
}

// Fills the caller's record and leaves m_PelkoTalk alone; LoadTalk passes that member to make the
// texts current. Each early return leaves a full set of defaults.
void cResist::ReadTalk(const wchar_t* szModelKey, sPELKO_TALK& kRecord) const
{
    kRecord.SetDefaults();
    std::wstring kFolder, kFileName;
    // The null test must come first, because GetTalkFileName takes a std::wstring, which cannot be
    // built from a null pointer.
    if (szModelKey == nullptr || !GetAccountFolder(kFolder) || !GetTalkFileName(szModelKey, kFileName))
        return;
    ReadRecord(kFolder + L"\\" + kFileName, kRecord);
    // A stored text always ends inside its field.
    for (sPELKO_TALK::sENTRY& kEntry : kRecord.aEntry)
        kEntry.szText[sPELKO_TALK::kTextLength - 1] = L'\0';
}

// Writes the record it is given, which need not be m_PelkoTalk. SetTalkEntry and SetTalkDefaults
// change only memory, so their effect lasts only if the record is passed here.
bool cResist::SaveTalk(const wchar_t* szModelKey, const sPELKO_TALK& kRecord)
{
    std::wstring kFolder, kFileName;
    if (szModelKey == nullptr || !GetAccountFolder(kFolder) || !GetTalkFileName(szModelKey, kFileName))
        return false;
    return WriteRecord(kFolder + L"\\" + kFileName, kRecord);
}

void cResist::SetTalkDefaults()
{
    m_PelkoTalk.SetDefaults();
}

bool cResist::SetTalkEntry(int32_t nTalkID, const wchar_t* szText, int32_t nChance)
{
    return m_PelkoTalk.SetEntry(nTalkID, szText, nChance);
}

const sPELKO_TALK::sENTRY* cResist::FindTalkEntry(int32_t nTalkID) const
{
    return m_PelkoTalk.FindEntry(nTalkID);
}

// Goes from each creature line to its evolution tree, from each creature in the tree to its model
// key, and from the key to one file name used in both folders. A missing tree or unusable key
// skips only that item.
void cResist::CopyDefaultTalkFiles()
{
    std::wstring kFolder;
    if (g_pEvolutionMng == nullptr || g_pPelkoMng == nullptr || !GetAccountFolder(kFolder))
        return;
    for (const int32_t nLine : kTalkCreatureLines) {
        const CsEvolutionMng::sEVO_INFO* pTree = g_pEvolutionMng->GetEvoInfo(nLine);
        if (pTree == nullptr)
            continue;
        for (const auto& [nCreatureID, pSlot] : pTree->mapSlot) {
            std::wstring kFileName;
            if (!GetTalkFileName(GetTalkModelKey(nCreatureID), kFileName))
                continue;
            const std::wstring kTarget = kFolder + L"\\" + kFileName;
            const std::wstring kSource = std::wstring(kDefaultTalkFolder) + L"\\" + kFileName;
            // An existing target is kept, so the user's own texts survive repeated calls.
            // Creatures that share a model key lead to one copy, since the second finds the target
            // present.
            if (GetFileAttributesW(kTarget.c_str()) != INVALID_FILE_ATTRIBUTES ||
                GetFileAttributesW(kSource.c_str()) == INVALID_FILE_ATTRIBUTES)
                continue;
            // CopyFileW does not create folders, so the account folder is made first, and only
            // when there is something to copy.
            CreateDirectoryTreeW(kFolder.c_str());
            CopyFileW(kSource.c_str(), kTarget.c_str(), TRUE);
        }
    }
}
