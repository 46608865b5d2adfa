// CNpcMng's award override: on some servers the infinite war's hall of fame gives an NPC another model,
// name, title and talk and a label line. The NPC table's record is shared for the whole run, so the
// texts it had before the first override are kept and put back before the override of the server now
// selected (or none) is applied: choosing another server never leaves the first one's names behind.
#include "client/world/characters/CNpcMng.h"

#include "client/shell/CServiceConfig.h"
#include "client/table/CsInfiniteWarMng.h"
#include "client/table/CsNpcMng_records.h"

#include <cwchar>
#include <iterator>

namespace {

// Copies a text into a fixed field, cut on a whole character: a surrogate pair is never split.
template <size_t N> void CopyField(wchar_t (&szField)[N], const std::wstring& kText)
{
    size_t nLength = kText.size() < N - 1 ? kText.size() : N - 1;
    if (nLength < kText.size() && nLength > 0 && kText[nLength - 1] >= 0xD800 && kText[nLength - 1] <= 0xDBFF)
        --nLength;
    std::wmemcpy(szField, kText.data(), nLength);
    szField[nLength] = L'\0';
}

template <size_t N> std::wstring FieldText(const wchar_t (&szField)[N])
{
    return std::wstring(szField, wcsnlen(szField, N));
}

} // namespace

std::wstring CNpcMng::ApplyAwardOverride(CsNpcMng::sNPC& kRecord)
{
    const uint32_t nNpcID = static_cast<uint32_t>(kRecord.nNpcID);
    const auto itOriginal = m_mapOriginal.find(nNpcID);
    if (itOriginal != m_mapOriginal.end()) {
        kRecord.nModelID = itOriginal->second.nModelID;
        CopyField(kRecord.szName, itOriginal->second.kName);
        CopyField(kRecord.szTitle, itOriginal->second.kTitle);
        CopyField(kRecord.szTalk, itOriginal->second.kTalk);
    }
    if (g_pInfiniteWarMng == nullptr || g_pServiceConfig == nullptr)
        return std::wstring();
    const CsInfiniteWarMng::sAWARD* pAward =
        g_pInfiniteWarMng->FindAward(g_pServiceConfig->GetCurrentServerID(), kRecord.nNpcID);
    if (pAward == nullptr || pAward->nValue == 0)
        return std::wstring();
    if (itOriginal == m_mapOriginal.end())
        m_mapOriginal.emplace(nNpcID, sNPC_ORIGINAL{ kRecord.nModelID, FieldText(kRecord.szName),
                                                     FieldText(kRecord.szTitle), FieldText(kRecord.szTalk) });
    // The award's texts: name, title, label line, talk.
    kRecord.nModelID = static_cast<int32_t>(pAward->nValue);
    CopyField(kRecord.szName, pAward->kText1);
    CopyField(kRecord.szTitle, pAward->kText2);
    CopyField(kRecord.szTalk, pAward->kText4);
    return pAward->kText3;
}
