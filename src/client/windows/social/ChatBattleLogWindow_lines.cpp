// Reading a combat result and choosing its battle-log line: who takes part (the player's partner as
// actor, as target, or the player's tamer as actor), then the target's action and the actor's hit result
// pick a format and its arguments.
#include "client/windows/social/ChatBattleLogWindow.h"

#include "base/StringFormat.h"
#include "client/network/CombatRecords.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/windows/social/PartyWindowNotes.h"
#include "client/world/characters/CPelko.h"
#include "client/world/skills/cSkillList.h"

#include <bit>
#include <cwchar>
#include <string>

namespace {

// Turns one combat result into a coloured line of text. BuildLine finds the player's side from the
// class numbers of the two objects, lets DealtFormat or TakenFormat choose an sFORMAT, and hands
// it to Fill, which looks up the names and writes the text into the caller's sPENDING. An eNAME
// only says which name is wanted; ArgumentOf fetches it when the line is filled. BuildKillLine
// skips the choice and uses two fixed formats. No state is kept here between calls.
constexpr int32_t kOwnPartnerClass = 11;
constexpr int32_t kOwnTamerClass = 13;
constexpr int32_t kMonsterClass = 15;
constexpr int32_t kKill = 107;
constexpr float kGainColour[3] = {1.0f, 1.0f, 0.0f};
constexpr float kLossColour[3] = {1.0f, 0.502f, 0.0f};

// Which side the player is on.
enum eCASE : int { CASE_PARTNER_ACTS, CASE_PARTNER_HIT, CASE_TAMER_ACTS };

// The arguments a format takes, in order.
enum eNAME : int { NAME_NONE, NAME_TARGET, NAME_ACTOR, NAME_PARTNER_SKILL, NAME_TAMER_SKILL, NAME_BUFF };
// The functions below build this by position (text, names, amount), so the order of the members
// matters. Members left out of the braces mean no name and no amount.
struct sFORMAT
{
    const wchar_t* szFormat = nullptr; // null: no line
    eNAME aeNames[2] = {NAME_NONE, NAME_NONE};
    bool bAmount = false;
};

// In each format the names come first and the amount, if there is one, last; Fill passes its
// arguments in that order. A new format must keep to it, and the sFORMAT that uses it must name as
// many arguments as it has placeholders.
const wchar_t* const kDamage = L"[ %s ] 을/를 공격하여 %d의 피해를 입혔습니다.";
const wchar_t* const kCritical = L"[ %s ] 을/를 공격하여 %d의 치명상을 입혔습니다.";
const wchar_t* const kSkillCritical = L"[ %s ] 에 의해 [ %s ] 을/를 공격하여 %d의 치명상을 입혔습니다.";
const wchar_t* const kMissed = L"[ %s ] 에게 피해를 주지 못했습니다.";
const wchar_t* const kSkillDamage = L"[ %s ] 에 의해 [ %s ] 에게 %d의 피해를 입혔습니다.";
const wchar_t* const kAbsorbed = L"[ %s ]의 공격은 [ %s ] 에 의해 모두 흡수 되었습니다.";
const wchar_t* const kHealed = L"[ %s ] 에 의해 [ %s ] 에게 %d만큼 회복 시켰습니다.";
const wchar_t* const kKilled = L"[ %s ] 을/를 처치했습니다!";
const wchar_t* const kBuffAbsorbed = L"[ %s ] 에 의해 %d의 피해가 흡수되었습니다.";
const wchar_t* const kTaken = L"[ %s ] 에게 공격을 받아 %d의 피해를 입었습니다.";
const wchar_t* const kTakenCritical = L"[ %s ] 에게 공격을 받아 %d의 치명상을 입었습니다.";
const wchar_t* const kDodged = L"[ %s ] 의 공격을 피했습니다.";
const wchar_t* const kTakenSkill = L"[ %s ] 에 의해 %s에게서 %d의 피해를 입었습니다.";
const wchar_t* const kBlocked = L"[ %s ] 의 공격을 막았습니다.";
const wchar_t* const kTakenBuff = L"[ %s ] 에 의해 %d의 피해를 입었습니다.";
const wchar_t* const kRecovered = L"[ %s ] 에 의해 %d만큼 회복 하였습니다.";
const wchar_t* const kPartnerDown = L"파트너펠코이 쓰러졌습니다.";

// The player's side dealing: the partner (A) or the tamer (C).
sFORMAT DealtFormat(bool bPartner, int32_t nAction, int32_t nHit)
{
    // The result carries one code for both cases; this decides whether it is looked up in the
    // actor's own skill list or in the tamer skill table.
    const eNAME eSkill = bPartner ? NAME_PARTNER_SKILL : NAME_TAMER_SKILL;
    switch (nAction) {
    case net::HIT_DAMAGE:
        switch (nHit) {
        case net::ATTACK_NORMAL: return {kDamage, {NAME_TARGET}, true};
        case net::ATTACK_CRITICAL:
            return bPartner ? sFORMAT{kCritical, {NAME_TARGET}, true}
                            : sFORMAT{kSkillCritical, {NAME_TAMER_SKILL, NAME_TARGET}, true};
        case net::ATTACK_NO_DAMAGE: return {kMissed, {NAME_TARGET}};
        case net::ATTACK_SKILL: return {kSkillDamage, {eSkill, NAME_TARGET}, true};
        // For a reaction the code is a buff's, not a skill's, so the second name comes from the
        // buff table.
        case net::ATTACK_REACTION: return {kAbsorbed, {NAME_ACTOR, NAME_BUFF}};
        default: return {};
        }
    case net::HIT_MISS: return {kMissed, {NAME_TARGET}};
    // A blocked hit of the tamer gives the empty format: BuildLine still returns true, but the
    // text stays empty.
    case net::HIT_BLOCKED: return bPartner ? sFORMAT{kMissed, {NAME_TARGET}} : sFORMAT{};
    case net::HIT_DOT_DAMAGE: return {kSkillDamage, {NAME_BUFF, NAME_TARGET}, true};
    case net::HIT_DOT_HEAL: return {kHealed, {NAME_BUFF, NAME_TARGET}, true};
    case kKill: return {kKilled, {NAME_TARGET}};
    case net::HIT_BUFF_QUIET: return {kBuffAbsorbed, {NAME_BUFF}, true};
    default: return {};
    }
}

// The player's partner taking (B).
sFORMAT TakenFormat(int32_t nAction, int32_t nHit, bool bMonsterActor)
{
    switch (nAction) {
    case net::HIT_DAMAGE:
        switch (nHit) {
        case net::ATTACK_NORMAL: return {kTaken, {NAME_ACTOR}, true};
        case net::ATTACK_CRITICAL: return {kTakenCritical, {NAME_ACTOR}, true};
        case net::ATTACK_NO_DAMAGE: return {kDodged, {NAME_ACTOR}};
        case net::ATTACK_SKILL:
        case net::ATTACK_MONSTER_HELD:
            // A monster's skill is reported like a plain hit, without a skill name. For other
            // actors the name is searched in the actor's own skill list, which PartnerSkillName
            // can do only for a CPelko.
            return bMonsterActor ? sFORMAT{kTaken, {NAME_ACTOR}, true}
                                 : sFORMAT{kTakenSkill, {NAME_PARTNER_SKILL, NAME_ACTOR}, true};
        case net::ATTACK_REACTION: return {kAbsorbed, {NAME_ACTOR, NAME_BUFF}};
        default: return {};
        }
    case net::HIT_MISS: return {kDodged, {NAME_ACTOR}};
    case net::HIT_BLOCKED: return {kBlocked, {NAME_ACTOR}};
    case net::HIT_DOT_DAMAGE: return {kTakenBuff, {NAME_BUFF}, true};
    case net::HIT_DOT_HEAL: return {kRecovered, {NAME_BUFF}, true};
    // The only format here without arguments; Fill copies its text without formatting it.
    case kKill: return {kPartnerDown};
    case net::HIT_BUFF_QUIET: return {kBuffAbsorbed, {NAME_BUFF}, true};
    default: return {};
    }
}

// A missing object or name becomes an empty string, since a std::wstring must not be built from a
// null pointer.
std::wstring NameOf(CsC_AvObject* pObject)
{
    const wchar_t* szName = pObject != nullptr ? pObject->GetName() : nullptr;
    return szName != nullptr ? szName : L"";
}

// For names kept in fixed arrays: the search for the end stops at nSize, so a name that fills its
// array without a terminator is not read past the end.
std::wstring FixedName(const wchar_t* szName, size_t nSize)
{
    return std::wstring(szName, wcsnlen(szName, nSize));
}

// Works for any CPelko, the player's or another's, because it asks the actor's own skill list. The
// cast gives null for a null or different object, and the name is then empty.
std::wstring PartnerSkillName(CsC_AvObject* pActor, int32_t nCode)
{
    auto* pPartner = dynamic_cast<CPelko*>(pActor);
    const cSkillList::sSKILL* pEntry = pPartner != nullptr ? pPartner->GetSkillList()->GetSkill(nCode) : nullptr;
    return pEntry != nullptr && pEntry->pSkill != nullptr
               ? FixedName(pEntry->pSkill->szName, std::size(pEntry->pSkill->szName))
               : L"";
}

// Takes two steps: the code finds the tamer skill record, and that record's nSkillCode finds the
// skill that holds the name. A miss in either step gives an empty name.
std::wstring TamerSkillName(int32_t nCode)
{
    if (g_pSkillMng == nullptr)
        return L"";
    const CsSkillMng::sTAMER_SKILL* pTamerSkill = g_pSkillMng->FindTamerSkill(nCode, -1);
    const CsSkillMng::sINFO* pSkill =
        pTamerSkill != nullptr
            ? FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(pTamerSkill->nSkillCode))
            : nullptr;
    return pSkill != nullptr ? FixedName(pSkill->szName, std::size(pSkill->szName)) : L"";
}

// Only the low 16 bits of the code are used for the search.
std::wstring BuffName(int32_t nCode)
{
    const CsBuffMng::sBUFF_INFO* pBuff =
        g_pBuffMng != nullptr ? g_pBuffMng->FindBuff(static_cast<uint16_t>(nCode)) : nullptr;
    return pBuff != nullptr ? FixedName(pBuff->szName, std::size(pBuff->szName)) : L"";
}

// Skill and buff names all come from the same nCode, so the format must ask for the kind of name
// that fits the action. NAME_NONE gives an empty string.
std::wstring ArgumentOf(eNAME eName, const ChatBattleLogWindow::sRESULT& kResult, CsC_AvObject* pActor,
                        CsC_AvObject* pTarget)
{
    switch (eName) {
    case NAME_TARGET: return NameOf(pTarget);
    case NAME_ACTOR: return NameOf(pActor);
    case NAME_PARTNER_SKILL: return PartnerSkillName(pActor, kResult.nCode);
    case NAME_TAMER_SKILL: return TamerSkillName(kResult.nCode);
    case NAME_BUFF: return BuffName(kResult.nCode);
    default: return L"";
    }
}

// The format's text, filled and cut to the line's length.
void Fill(const sFORMAT& kFormat, const ChatBattleLogWindow::sRESULT& kResult, CsC_AvObject* pActor,
          CsC_AvObject* pTarget, ChatBattleLogWindow::sPENDING& kLine)
{
    // Cleared first, so that a result without a format leaves an empty line and not the text of an
    // earlier use.
    kLine.szText[0] = L'\0';
    if (kFormat.szFormat == nullptr)
        return;
    // The translated text is used as the format, so it needs the same placeholders in the same
    // order as the Korean one.
    const wchar_t* szFormat = TranslateKorToEng(kFormat.szFormat);
    const std::wstring strFirst = ArgumentOf(kFormat.aeNames[0], kResult, pActor, pTarget);
    const std::wstring strSecond = ArgumentOf(kFormat.aeNames[1], kResult, pActor, pTarget);
    // The count and bAmount pick the call whose arguments match the placeholders. kSkillDamage,
    // for example, has two names and an amount, so it gets first name, second name, amount. A
    // single name must stand in aeNames[0], because only strFirst is passed then.
    const int nNames = (kFormat.aeNames[0] != NAME_NONE ? 1 : 0) + (kFormat.aeNames[1] != NAME_NONE ? 1 : 0);
    std::wstring strText;
    if (nNames == 0)
        strText = szFormat;
    else if (nNames == 1 && kFormat.bAmount)
        FormatW(strText, szFormat, strFirst.c_str(), kResult.nAmount);
    else if (nNames == 1)
        FormatW(strText, szFormat, strFirst.c_str());
    else if (kFormat.bAmount)
        FormatW(strText, szFormat, strFirst.c_str(), strSecond.c_str(), kResult.nAmount);
    else
        FormatW(strText, szFormat, strFirst.c_str(), strSecond.c_str());
    // std::wstring::copy writes no terminator, so it is added by hand; szText therefore needs room
    // for kTextLimit characters and one more.
    const size_t nLength = std::min(strText.size(), static_cast<size_t>(ChatBattleLogWindow::kTextLimit));
    strText.copy(kLine.szText, nLength);
    kLine.szText[nLength] = L'\0';
}

void SetColour(ChatBattleLogWindow::sPENDING& kLine, const float (&afColour)[3])
{
    for (size_t i = 0; i < 3; ++i)
        kLine.afColour[i] = afColour[i];
}

// A missing object gives -1, which matches none of the class constants, so callers need no null
// test of their own.
int32_t ClassOf(CsC_AvObject* pObject)
{
    return pObject != nullptr ? pObject->GetClassID() : -1;
}

// Low byte first: 0x34 then 0x12 gives 0x1234. The two reads are separate statements because the
// order of evaluation inside one expression would not be fixed.
uint16_t ReadShort(ContentsStream& kStream)
{
    const int32_t nLow = party_windows::ReadByte(kStream, 0);
    const int32_t nHigh = party_windows::ReadByte(kStream, 0);
    return static_cast<uint16_t>(nLow | (nHigh << 8));
}

} // namespace

// The fields have no tags, so they are found by order alone. Values the log does not need must
// still be read, or everything after them would be taken from the wrong place.
ChatBattleLogWindow::sRESULT ChatBattleLogWindow::ReadResult(ContentsStream& kStream)
{
    sRESULT kResult;
    int32_t nUnused = 0;
    // The attacker's side: id, hit result, code, then its ranged flag, animation, speed, extra value and
    // item skill, which the log does not use.
    kResult.nActor = ReadShort(kStream);
    kStream.ReadInt(kResult.nHitResult);
    kStream.ReadInt(kResult.nCode);
    party_windows::ReadByte(kStream, 0);
    for (int i = 0; i < 4; ++i)
        kStream.ReadInt(nUnused);
    // The target's side: id, action, then its critical flag and five values.
    kResult.nTarget = ReadShort(kStream);
    kStream.ReadInt(kResult.nAction);
    for (int i = 0; i < 6; ++i)
        kStream.ReadInt(nUnused);
    int32_t nDelay = 0;
    kStream.ReadInt(nDelay);
    // The delay travels as the bits of a float inside an integer: 0x3F800000 becomes 1.0f. A plain
    // conversion would give a huge number instead.
    kResult.fDelay = std::bit_cast<float>(nDelay);
    kStream.ReadInt(kResult.nAmount);
    kResult.bKilled = static_cast<uint8_t>(party_windows::ReadByte(kStream, 0));
    return kResult;
}

// True means that the player's side took part, not that there is text: an action without a format
// returns true with an empty szText. On false kLine is left untouched.
bool ChatBattleLogWindow::BuildLine(const sRESULT& kResult, CsC_AvObject* pActor, CsC_AvObject* pTarget,
                                    sPENDING& kLine)
{
    sFORMAT kFormat;
    // The order of the tests settles results that fit more than one case. A partner that heals
    // itself is both actor and target and is reported as acting.
    if (ClassOf(pActor) == kOwnPartnerClass) {
        SetColour(kLine, kGainColour);
        kFormat = DealtFormat(true, kResult.nAction, kResult.nHitResult);
    } else if (ClassOf(pTarget) == kOwnPartnerClass) {
        SetColour(kLine, kLossColour);
        kFormat = TakenFormat(kResult.nAction, kResult.nHitResult, ClassOf(pActor) == kMonsterClass);
    } else if (ClassOf(pActor) == kOwnTamerClass) {
        SetColour(kLine, kGainColour);
        kFormat = DealtFormat(false, kResult.nAction, kResult.nHitResult);
    } else {
        return false;
    }
    Fill(kFormat, kResult, pActor, pTarget, kLine);
    return true;
}

// Makes the line from the two objects alone, without a combat result. Unlike BuildLine it has no
// case for the tamer as actor and returns false there.
bool ChatBattleLogWindow::BuildKillLine(CsC_AvObject* pActor, CsC_AvObject* pTarget, sPENDING& kLine)
{
    // Only fills the parameter: neither format used here asks for a code or an amount.
    sRESULT kNone;
    if (ClassOf(pActor) == kOwnPartnerClass) {
        SetColour(kLine, kGainColour);
        Fill({kKilled, {NAME_TARGET}}, kNone, pActor, pTarget, kLine);
        return true;
    }
    if (ClassOf(pTarget) == kOwnPartnerClass) {
        SetColour(kLine, kLossColour);
        Fill({kPartnerDown}, kNone, pActor, pTarget, kLine);
        return true;
    }
    return false;
}
