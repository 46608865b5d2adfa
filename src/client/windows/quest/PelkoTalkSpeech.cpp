// The partner's speech: the chance roll, the voice throttle, the balloon and the tokens of a line.
#include "client/windows/quest/PelkoTalkSpeech.h"

#include "client/shell/ClientTick.h"
#include "client/shell/IRandomGenerator.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/CSound.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTalkMng.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/quest/QuestFields.h"

#include "engine/audio/NiAudioSource.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

using namespace PelkoTalkSpeech;

constexpr int kFastPlayMode = 2;
constexpr size_t kMaxName = kNameLength - 1;
// One character of kLineLength is kept for the terminator.
constexpr size_t kMaxLine = kLineLength - 1;

// When the last voice started and how long it lasts (milliseconds); the next voice waits for its end.
struct sVOICE_STATE
{
    uint32_t nStartTick = 0;
    uint32_t nLengthMs = 0;
};
// One state serves all calls, so voices share a single throttle. The initial length of 0 lets the
// first voice through.
sVOICE_STATE s_kVoice;

CPelkoUser* OwnPartner()
{
    return g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
}

bool IsSpeechOff()
{
    return g_nPlayMode == kFastPlayMode || (g_pResist != nullptr && g_pResist->m_Global.bPartnerTalkBalloon == 0);
}

// The replacement of a token kind, cut to 127 characters; empty when the id is absent or unknown.
std::wstring CutName(const wchar_t* szName, size_t nField)
{
    if (szName == nullptr)
        return std::wstring();
    // The field size bounds the search, so a name that fills its array without a terminator is not
    // read past the end.
    const size_t nLength = wcsnlen(szName, nField);
    return std::wstring(szName, nLength < kMaxName ? nLength : kMaxName);
}

std::wstring QuestName(int32_t nID)
{
    const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(static_cast<uint32_t>(nID)) : nullptr;
    return pQuest != nullptr ? CutName(nQuestField::Title(*pQuest), std::size(pQuest->szTitle)) : std::wstring();
}

std::wstring NpcName(int32_t nID)
{
    const CsNpcMng::sNPC* pNpc = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), static_cast<uint32_t>(nID)) : nullptr;
    return pNpc != nullptr ? CutName(pNpc->szName, std::size(pNpc->szName)) : std::wstring();
}

std::wstring SpeciesName(int32_t nID)
{
    const CsPelkoMng::sINFO* pSpecies =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nID)) : nullptr;
    return pSpecies != nullptr ? CutName(pSpecies->szName, std::size(pSpecies->szName)) : std::wstring();
}

std::wstring SkillName(int32_t nID)
{
    const CsSkillMng::sINFO* pSkill =
        g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(nID)) : nullptr;
    return pSkill != nullptr ? CutName(pSkill->szName, std::size(pSkill->szName)) : std::wstring();
}

bool EqualsNoCase(const std::wstring& kName, const wchar_t* szToken)
{
    // Equal length is settled first, so the loop can index both strings by the same range.
    if (kName.size() != std::wcslen(szToken))
        return false;
    for (size_t i = 0; i < kName.size(); ++i)
        if (std::towupper(kName[i]) != std::towupper(szToken[i]))
            return false;
    return true;
}

// The prepared replacements, only for the ids present.
struct sREPLACEMENTS
{
    // The flags record that an id was given, not that its name was found. With nNpcID 0, "[NPC]"
    // becomes "NPC"; with an id the table does not know, the replacement is empty and the token
    // vanishes.
    bool bQuest = false, bNpc = false, bSkill = false, bSpecies = false;
    std::wstring kQuest, kNpc, kSkill, kSpecies;

    explicit sREPLACEMENTS(const net::sPELKO_TALK_CONTEXT& kContext)
    {
        if ((bQuest = kContext.nQuestID != 0))
            kQuest = QuestName(kContext.nQuestID);
        if ((bNpc = kContext.nNpcID != 0))
            kNpc = NpcName(kContext.nNpcID);
        if ((bSkill = kContext.nSkillID != 0))
            kSkill = SkillName(kContext.nSkillID);
        if ((bSpecies = kContext.nSpeciesID != 0))
            kSpecies = SpeciesName(kContext.nSpeciesID);
    }

    // What a closed token becomes: its replacement when it names a present id, else its bare name.
    const std::wstring& For(const std::wstring& kName) const
    {
        if (EqualsNoCase(kName, L"NPC"))
            return bNpc ? kNpc : kName;
        if (EqualsNoCase(kName, L"QUEST"))
            return bQuest ? kQuest : kName;
        if (EqualsNoCase(kName, L"SKILL"))
            return bSkill ? kSkill : kName;
        if (EqualsNoCase(kName, L"PELKO"))
            return bSpecies ? kSpecies : kName;
        return kName;
    }
};

// Appends up to the line's limit.
void Append(std::wstring& kOut, const std::wstring& kPart)
{
    // The size test keeps the subtraction from wrapping below zero; a part that does not fit is
    // cut at the limit.
    if (kOut.size() < kMaxLine)
        kOut.append(kPart, 0, kMaxLine - kOut.size());
}

// Plays the voice when the previous one had time to end.
void PlayVoice(CPelkoUser& kPartner, int32_t nTalkID)
{
    const uint32_t nNow = GetClientTick();
    // Unsigned subtraction stays correct when the tick counter wraps. With a start of 1000 and a
    // length of 2500, a call at 3000 is dropped and one at 3500 plays.
    if (nNow - s_kVoice.nStartTick < s_kVoice.nLengthMs)
        return;
    const char* szFolder = kPartner.GetSoundDir();
    char szFile[260];
    std::snprintf(szFile, sizeof(szFile), "%s\\dv_%d.wav", szFolder != nullptr ? szFolder : "", nTalkID);
    auto* pSound = static_cast<CSound*>(kPartner.PlaySound(szFile));
    float fSeconds = 0.0f;
    const bool bLength = pSound != nullptr && pSound->GetSource() != nullptr && pSound->GetSource()->GetPlayLength(fSeconds);
    // A sound that reports 1.5 seconds blocks the next voice for 1500 ms. If there is no sound,
    // source or length, the default duration applies instead.
    s_kVoice.nLengthMs = bLength ? static_cast<uint32_t>(fSeconds * 1000.0f) : kDefaultVoiceMs;
    // The tick is read again, so time spent starting the sound does not shorten the wait.
    s_kVoice.nStartTick = GetClientTick();
}

} // namespace

// Replaces bracketed tokens in place, ignoring case, and returns the same pointer. The result is
// built in a separate string, because a replacement may be longer than its token and would
// overwrite text not yet read.
wchar_t* ExpandPelkoTalkTokens(wchar_t* szText, size_t nCapacity, const net::sPELKO_TALK_CONTEXT* pContext)
{
    if (szText == nullptr || nCapacity == 0 || szText[0] == L'\0' || pContext == nullptr)
        return szText;
    const sREPLACEMENTS kReplace(*pContext);
    std::wstring kOut;
    std::wstring kToken;
    bool bInToken = false;
    for (const wchar_t* p = szText; *p != L'\0'; ++p) {
        if (*p == L'[') {
            bInToken = true; // a further "[" inside a token is dropped
        } else if (*p == L']' && bInToken) {
            Append(kOut, kReplace.For(kToken));
            kToken.clear();
            bInToken = false;
        } else if (bInToken) {
            kToken.push_back(*p);
        } else if (kOut.size() < kMaxLine) {
            kOut.push_back(*p);
        }
    }
    // A token that is never closed is kept as plain text without its bracket: "Hi [NPC" becomes
    // "Hi NPC", even when an NPC id is present.
    if (bInToken)
        Append(kOut, kToken);
    // The first check rules out a capacity of 0, so the subtraction cannot wrap. Text that is too
    // long is cut to leave room for the terminator.
    const size_t nCopy = kOut.size() < nCapacity - 1 ? kOut.size() : nCapacity - 1;
    kOut.copy(szText, nCopy);
    szText[nCopy] = L'\0';
    return szText;
}

// Returns true when the balloon step was reached, but also when speech is switched off. False
// means that the talk is unknown, the chance roll failed or there is no partner.
bool ShowPelkoTalk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT* pContext)
{
    if (IsSpeechOff())
        return true;
    const CsTalkMng::sTALK* pTalk = g_pTalkMng != nullptr ? g_pTalkMng->FindTalk(nTalkID) : nullptr;
    if (pTalk == nullptr)
        return false;
    const sPELKO_TALK::sENTRY* pEntry = g_pResist != nullptr ? g_pResist->FindTalkEntry(nTalkID) : nullptr;
    // The roll applies only to talks with an entry in g_pResist: the remainder must be below
    // nChance for the line to be spoken. A talk without an entry skips the roll.
    if (pEntry != nullptr && GetRandom() % kChanceScale >= pEntry->nChance)
        return false;
    CPelkoUser* pPartner = OwnPartner();
    if (pPartner == nullptr)
        return false;
    // The throttle affects only the sound. If the previous voice is still running, the balloon
    // below appears without one.
    PlayVoice(*pPartner, nTalkID);

    wchar_t szLine[kLineLength];
    // The entry's text takes precedence over the common text of the talk table, and the length
    // limit in the next line must follow the same choice.
    const wchar_t* szSource = pEntry != nullptr ? pEntry->szText : pTalk->szCommon;
    const size_t nSource = wcsnlen(szSource, pEntry != nullptr ? std::size(pEntry->szText) : std::size(pTalk->szCommon));
    const size_t nCopy = nSource < kMaxLine ? nSource : kMaxLine;
    // Token expansion writes into its buffer, so it works on a local copy and the stored text
    // keeps its tokens for the next time.
    std::wmemcpy(szLine, szSource, nCopy);
    szLine[nCopy] = L'\0';
    ExpandPelkoTalkTokens(szLine, std::size(szLine), pContext);
    if (g_pTalkBalloon != nullptr)
        g_pTalkBalloon->SetBalloon(kBalloonStyle, static_cast<uint32_t>(pPartner->GetID()), szLine, true,
                                   UI::OBJECT_CHARACTER, kBalloonLife);
    return true;
}
