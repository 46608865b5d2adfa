// The game client's picture of the world around the player (1006): a frame of sub-records, each a
// sub-type byte and its body, up to the sub-type 0. This file reads the removals, the movements, the
// text lines (system lines, whispers, shouts, notices, megaphones), the conditions and the buff sync;
// the records of characters coming into view (sub-types 1 and 3) are read in cCliGame_syncin.cpp.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

using net::IGameCharacter;

constexpr char kFunction[] = "cCliGame::RecvSyncData";

// The numbers are the wire values, so an entry must not be renumbered. Values without an entry,
// such as 14 and 15, land in the default case of RecvSyncData.
enum eSyncType : uint8_t {
    SYNC_END = 0,
    SYNC_ENTER = 1,
    SYNC_VANISH = 2,
    SYNC_IN_VIEW = 3,
    SYNC_LEAVE = 4,
    SYNC_RUN = 5,
    SYNC_WALK = 6,
    SYNC_SYSTEM_LINES = 7,
    SYNC_WHISPERS = 8,
    SYNC_SHOUTS = 9,
    SYNC_NOTICES = 10,
    SYNC_SHOUTS_PLAIN = 11,
    SYNC_MEGAPHONES = 12,
    SYNC_CONDITIONS = 13,
    SYNC_BUFFS = 16,
};

// These are the values ClassOf takes out of an object id; they are separate from the KIND_ values
// that a character's GetKind returns.
enum eObjectClass : int32_t {
    CLASS_PELKO = 1,
    CLASS_TAMER = 2,
    CLASS_ITEM = 3,
    CLASS_MONSTER = 4,
    CLASS_EMPLOYMENT = 7,
};

constexpr uint16_t kIndexMask = 0x0FFF;
constexpr uint16_t kFirstObjectID = 4096; // ids below are no objects
constexpr uint16_t kForeignBit = 0x8000;
constexpr int32_t kMonsterStandsStill = 4;
constexpr int kVanishFade = 2;
constexpr char kClosedEffect[] = "system\\ClosedScene.nif";
constexpr char kClosedSound[] = "Game\\Character_Skillup_01.wav";
constexpr int kMsgNotice = 12000;
constexpr int32_t kShoutCode = 4;
constexpr int32_t kWhisperCode = 3;
constexpr int32_t kWhispererCode = 3349;
constexpr uint8_t kWhisperDelivered = 3;
constexpr unsigned int kWireCodePage = 949;
constexpr int32_t kStopsAnimation = 39; // a skill effect type that holds its target still
constexpr int kBuffEntrySize = 12;

int32_t ClassOf(uint16_t nUID)
{
    // Bits 12 to 14 hold the class: 0x4012 gives 4, a monster, and its low 12 bits give index 18.
    // The mask drops the top bit, so 0xC012 gives 4 too, which is why ReadRemovals tests
    // kForeignBit separately.
    return (nUID >> 12) & 7;
}

void FireLine(int32_t nCode, const std::wstring& kText, int32_t nKind = 0, int32_t nFlag = 0)
{
    // The argument order is turned around here: FireChatLine takes the kind first, while most
    // lines in this file need only a code and a text.
    FireChatLine(nKind, nCode, kText, nFlag);
}

std::wstring Format(const wchar_t* szFormat, const std::wstring& kFirst, const std::wstring& kSecond)
{
    // Both strings are always handed over. A format with a single %ls uses the first and ignores
    // the second, as the whisper failures do.
    wchar_t szLine[1024];
    swprintf(szLine, std::size(szLine), szFormat, kFirst.c_str(), kSecond.c_str());
    return szLine;
}

// Sub-types 2 and 4: the object ids leave the world; sub-type 2 with the closing effect.
bool ReadRemovals(cPacket& kPacket, bool bVanish)
{
    uint16_t nCount = 0;
    // A vanish entry is the 2-byte id alone. A leave entry has 8 more bytes, which are popped and
    // ignored so that the next id is read from the right place.
    const int nEntrySize = bVanish ? 2 : 10;
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, nEntrySize, kFunction))
        return false;
    net::IGameWorld& kWorld = net::GetGameWorld();
    for (uint16_t i = 0; i < nCount; ++i) {
        uint16_t nUID = 0;
        kPacket.pop(nUID);
        if (!bVanish) {
            uint8_t aIgnored[8];
            kPacket.PopBlock(aIgnored, static_cast<int>(sizeof(aIgnored)));
        }
        // The entry is skipped only after its bytes have been popped, so a refused id does not
        // disturb the ones behind it.
        if (nUID < kFirstObjectID || (nUID & kForeignBit) != 0)
            continue;
        const uint16_t nIndex = nUID & kIndexMask;
        // For sub-type 4 the pointer stays null on purpose: the cases below then skip effect and
        // sound and only delete.
        IGameCharacter* pObject = bVanish ? net::FindObject(nUID) : nullptr;
        switch (ClassOf(nUID)) {
        case CLASS_PELKO:
            // The effect has to be added while the object still exists, so it comes before the
            // delete. The player's own partner gets no effect, but the delete call is made for it
            // as well.
            if (pObject != nullptr && pObject->GetKind() != IGameCharacter::KIND_PELKO_USER)
                pObject->AddTableEffect(kClosedEffect);
            kWorld.DeletePelko(nIndex);
            break;
        case CLASS_TAMER:
            if (pObject != nullptr && pObject->GetKind() != IGameCharacter::KIND_TAMER_USER) {
                pObject->AddTableEffect(kClosedEffect);
                pObject->PlaySound(kClosedSound);
            }
            kWorld.DeleteTamer(nIndex);
            break;
        case CLASS_ITEM:
            kWorld.DeleteItem(nIndex);
            break;
        case CLASS_MONSTER:
            // Only a vanishing monster is given the fade value 2; one that merely leaves is
            // deleted with 0.
            kWorld.DeleteMonster(nIndex, bVanish ? kVanishFade : 0);
            break;
        case CLASS_EMPLOYMENT:
            kWorld.DeleteEmployment(nIndex);
            break;
        default:
            break;
        }
    }
    return true;
}

// Sub-types 5 and 6: characters walk to their points; monsters run for 5.
bool ReadMovements(cPacket& kPacket, bool bRun)
{
    uint16_t nCount = 0;
    // An entry is a 16-bit id and two 32-bit coordinates, 10 bytes. The check covers the whole
    // list, so the pops below need none.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, 10, kFunction))
        return false;
    net::IGameWorld& kWorld = net::GetGameWorld();
    for (uint16_t i = 0; i < nCount; ++i) {
        uint16_t nUID = 0;
        int32_t nX = 0;
        int32_t nY = 0;
        kPacket.pop(nUID);
        kPacket.pop(nX);
        kPacket.pop(nY);
        // The lookup comes after all three pops, so an unknown id costs only its own entry.
        IGameCharacter* pObject = net::FindObject(nUID);
        if (pObject == nullptr)
            continue;
        const float fX = static_cast<float>(nX);
        const float fY = static_cast<float>(nY);
        const int32_t nKind = pObject->GetKind();
        if (nKind == IGameCharacter::KIND_MONSTER) {
            // A monster stays where it is if its map kind is 4 or the point can't be reached. The
            // kind is asked for with the type key shifted right by 15, so a key of 98304 asks for
            // 3.
            if (kWorld.GetMapMonsterKind(pObject->GetTypeKey() >> 15) == kMonsterStandsStill || !kWorld.CanReach(fX, fY))
                continue;
            // The gait is set before the walk begins. Only monsters get it; for the other kinds
            // sub-types 5 and 6 have the same effect.
            pObject->SetRun(bRun);
            pObject->WalkTo(fX, fY);
        } else if (nKind == IGameCharacter::KIND_PELKO || nKind == IGameCharacter::KIND_TAMER ||
                   nKind == IGameCharacter::KIND_TAMER_USER) {
            // The player's own tamer is moved here, but the player's own partner is not among the
            // kinds listed, so a movement sent for it is ignored.
            if (kWorld.CanReach(fX, fY))
                pObject->WalkTo(fX, fY);
        }
    }
    return true;
}

// Sub-types 7 to 12: the text lines.
bool ReadTexts(cPacket& kPacket, uint8_t nSubType)
{
    uint8_t nCount = 0;
    // Text entries vary in length, so one byte per entry is only a rough limit that stops absurd
    // counts. The real check is made after each entry below.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, 1, kFunction))
        return false;
    for (uint8_t i = 0; i < nCount; ++i) {
        std::wstring kFirst;
        std::wstring kSecond;
        switch (nSubType) {
        case SYNC_SYSTEM_LINES: {
            uint16_t nKind = 0;
            kPacket.pop(nKind);
            kPacket.pop(kFirst);
            FireLine(0, kFirst, nKind);
            break;
        }
        case SYNC_WHISPERS: {
            uint8_t nResult = 0;
            std::wstring kText;
            kPacket.pop(nResult);
            kPacket.pop(kFirst);
            kPacket.pop(kSecond);
            kPacket.pop(kText);
            net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
            // The own name decides the direction of a delivered whisper: if the sender is the
            // player the line reads "To." and the receiver, otherwise "From." and the sender.
            const std::wstring kOwnName = pTamer != nullptr ? pTamer->GetName() : L"";
            static const wchar_t* const kFailures[] = {
                L"[Whisper fail] %ls (a)is not a connection.",
                L"[Whisper fail] %ls (a)of the current zone is moving. Please try again later.",
                L"[Whisper fail] %ls (a)is the ID does not exist.",
            };
            std::wstring kLine;
            // Results 0 to 2 index the failure texts directly, so the order of that array is part
            // of the protocol. Each names kSecond, the one the whisper was meant for.
            if (nResult < std::size(kFailures)) {
                kLine = Format(kFailures[nResult], kSecond, L"");
            } else if (nResult == kWhisperDelivered && kFirst == kOwnName) {
                kLine = Format(L"To.%ls : %ls", kSecond, kText);
            } else if (nResult == kWhisperDelivered) {
                // The sender's bare name goes out first under its own code, ahead of the readable
                // line, and only for whispers that come from someone else.
                FireLine(kWhispererCode, kFirst);
                kLine = Format(L"From.%ls : %ls", kFirst, kText);
            }
            FireLine(kWhisperCode, kLine);
            break;
        }
        case SYNC_SHOUTS:
        case SYNC_SHOUTS_PLAIN:
            kPacket.pop(kFirst);
            kPacket.pop(kSecond);
            FireLine(kShoutCode, Format(nSubType == SYNC_SHOUTS ? L"[전체외치기] %ls : %ls" : L"%ls : %ls", kFirst, kSecond));
            break;
        case SYNC_NOTICES: {
            // The text stays in code page 949 on the wire and is converted for the message.
            std::string kNarrow;
            kPacket.pop(kNarrow);
            ToWideString(kNarrow, kFirst, kWireCodePage);
            PrintMessageByCode(kMsgNotice, kFirst.data());
            break;
        }
        case SYNC_MEGAPHONES: {
            uint16_t nItemID = 0;
            uint8_t nValue = 0;
            kPacket.pop(kFirst);
            kPacket.pop(kSecond);
            kPacket.pop(nItemID);
            kPacket.pop(nValue);
            // The item's class becomes the chat code. An item the table lacks gives class 0, which
            // matches no branch, so the line is dropped while its fields have already been read.
            const CsItemMng::sINFO* pItem = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
            const int32_t nClass = pItem != nullptr ? pItem->nClass : 0;
            // Classes 165 and 167 have no use for the extra byte; 166, 168 and 169 pass it on as
            // the line's flag.
            if (nClass == 165 || nClass == 167)
                FireLine(nClass, Format(L"%ls     : %ls", kFirst, kSecond));
            else if (nClass == 166 || nClass == 168 || nClass == 169)
                FireLine(nClass, Format(L"%ls     : %ls", kFirst, kSecond), 0, nValue);
            break;
        }
        default:
            break;
        }
        // The strings carry their own lengths, so only now is it known whether the entry was
        // complete. False ends the whole frame, because the start of the next sub-record can't be
        // found any more.
        if (IsShortFrame(kPacket, kFunction))
            return false;
    }
    return true;
}

// Sub-type 13: condition flags. The id, the condition and a tamer's extra word are read before the
// object is looked up, so an absent object leaves the frame in step.
bool ReadConditions(cPacket& kPacket)
{
    uint16_t nCount = 0;
    // Six bytes are the least an entry can take, the id and the condition. A tamer's entry takes
    // 10, so the count can pass here and the frame still run out, which the check inside the loop
    // catches.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, 6, kFunction))
        return false;
    for (uint16_t i = 0; i < nCount; ++i) {
        uint16_t nUID = 0;
        uint32_t nCondition = 0;
        kPacket.pop(nUID);
        kPacket.pop(nCondition);
        // The class comes from the id and not from the object, so the extra word is consumed even
        // for a tamer that is not in view.
        if (ClassOf(nUID) == CLASS_TAMER) {
            uint32_t nExtra = 0;
            kPacket.pop(nExtra);
        }
        if (IsShortFrame(kPacket, kFunction))
            return false;
        IGameCharacter* pObject = net::FindObject(nUID);
        if (pObject == nullptr)
            continue;
        const int32_t nKind = pObject->GetKind();
        // The range depends on the order of the KIND_ enumerators from KIND_PELKO_USER to
        // KIND_MONSTER; a kind added between them starts to receive conditions.
        if (nKind >= IGameCharacter::KIND_PELKO_USER && nKind <= IGameCharacter::KIND_MONSTER)
            pObject->SetCondition(nCondition);
    }
    return true;
}

void DeveloperLine(const wchar_t* szFormat, int nValue)
{
    // The format must hold exactly one %d for the int passed, and the finished line has to fit
    // into 64 characters.
    wchar_t szLine[64];
    swprintf(szLine, std::size(szLine), szFormat, nValue);
    FireLine(net::kChatLineNotice, szLine);
}

// True when one of the skill's three effects holds its target still.
bool StopsAnimation(uint32_t nSkillID)
{
    // A missing table or an unknown skill counts as not stopping, so the target's animation keeps
    // running.
    const CsSkillMng::sINFO* pSkill = g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), nSkillID) : nullptr;
    if (pSkill == nullptr)
        return false;
    for (const CsSkillMng::sAPPLY& kApply : pSkill->aApply)
        if (kApply.nType == kStopsAnimation)
            return true;
    return false;
}

// One buff of the sync on its object: other partners, other tamers and monsters take it anew.
void SyncBuff(uint16_t nUID, uint16_t nBuff, uint16_t nLevel, uint32_t nEnd, uint32_t nSkillID)
{
    DeveloperLine(L"nBuffCode : %d", nBuff);
    IGameCharacter* pObject = net::FindObject(nUID);
    if (pObject == nullptr) {
        DeveloperLine(L"Not Find UID : %d", nUID);
        return;
    }
    // The player's own partner and tamer are turned away here, so this sync leaves their buffs
    // untouched.
    const int32_t nKind = pObject->GetKind();
    if (nKind != IGameCharacter::KIND_PELKO && nKind != IGameCharacter::KIND_TAMER &&
        nKind != IGameCharacter::KIND_MONSTER) {
        DeveloperLine(L"Not Find RTTI : %d", nKind);
        return;
    }
    // Skill id 0 skips the table search. Only monsters are stopped; a tamer or partner with the
    // same buff keeps moving.
    if (nKind == IGameCharacter::KIND_MONSTER && nSkillID != 0 && StopsAnimation(nSkillID)) {
        pObject->StopAnimation();
        FireLine(net::kChatLineNotice, L"애니 정지");
    }
    // Removing first means that a sync repeated for the same buff code replaces the old entry,
    // with the new end and level, and does not add a second one beside it.
    pObject->RemoveBuff(nBuff);
    pObject->AddBuff(nBuff, nUID, nEnd, nLevel, nSkillID);
}

// Sub-type 16: three groups (tamers, partners, monsters) of objects with their buffs.
bool ReadBuffSync(cPacket& kPacket)
{
    FireLine(net::kChatLineNotice, L"Recv BuffSync");
    static const wchar_t* const kGroupLines[] = {L"nTamerCnt : %d", L"nPelkoCnt : %d", L"nMonsterCnt : %d"};
    // The three groups have the same layout, and the group changes only the developer line. What
    // happens to a buff is decided by the object's own kind in SyncBuff.
    for (const wchar_t* szGroupLine : kGroupLines) {
        uint16_t nCount = 0;
        // Three bytes are the smallest entry, an id and a buff count of 0. Larger entries are
        // checked by their own buff count below.
        if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, 3, kFunction))
            return false;
        DeveloperLine(szGroupLine, nCount);
        for (uint16_t i = 0; i < nCount; ++i) {
            uint16_t nUID = 0;
            uint8_t nBuffs = 0;
            // A buff takes 2 + 2 + 4 + 4 = 12 bytes, so 5 buffs need 60. With that confirmed, the
            // inner loop pops freely. SyncBuff is called after the pops and returns nothing, so an
            // unknown object can't put the frame out of step.
            if (!net::ReadFields(kPacket, kFunction, nUID, nBuffs) ||
                !net::CountFits(kPacket, nBuffs, kBuffEntrySize, kFunction))
                return false;
            for (uint8_t j = 0; j < nBuffs; ++j) {
                uint16_t nBuff = 0;
                uint16_t nLevel = 0;
                uint32_t nEnd = 0;
                uint32_t nSkillID = 0;
                kPacket.pop(nBuff);
                kPacket.pop(nLevel);
                kPacket.pop(nEnd);
                kPacket.pop(nSkillID);
                SyncBuff(nUID, nBuff, nLevel, nEnd, nSkillID);
            }
        }
    }
    return true;
}

} // namespace

// It is static, so all cCliGame objects share one maximum, which only grows while the program
// runs.
uint32_t cCliGame::s_nLargestSyncFrame = 0;

void cCliGame::RecvSyncData()
{
    cPacket& kPacket = *GetPacket();
    // While the player is moving between places the whole frame is dropped unread, removals and
    // buffs included.
    if (m_bMoving != 0) {
        NET_LOG_ERROR(kFunction, "PORTAL PROCESS LOCKING");
        return;
    }
    // A line is logged only when a frame beats the largest so far: lengths of 300, 200 and 500 log
    // 300 and 500.
    if (kPacket.GetLength() > s_nLargestSyncFrame) {
        s_nLargestSyncFrame = kPacket.GetLength();
        NET_LOG_ERROR(kFunction, "RecvSyncData(packet max size:%d)", static_cast<int>(s_nLargestSyncFrame));
    }
    for (;;) {
        uint8_t nSubType = SYNC_END;
        // The loop ends at sub-type 0, and just as well when the frame has no further byte to
        // read.
        if (!net::ReadFields(kPacket, kFunction, nSubType) || nSubType == SYNC_END)
            return;
        // Sub-records carry no length of their own, so each reader must consume its body exactly.
        // Once one reports false the next sub-type byte can't be located, and the rest of the
        // frame is given up. What earlier sub-records changed stays in effect.
        bool bInStep = true;
        switch (nSubType) {
        case SYNC_VANISH:
        case SYNC_LEAVE:
            // One reader serves both sub-types of a pair, and the comparison tells it which one it
            // has. The movements and the characters in view are handled the same way.
            bInStep = ReadRemovals(kPacket, nSubType == SYNC_VANISH);
            break;
        case SYNC_RUN:
        case SYNC_WALK:
            bInStep = ReadMovements(kPacket, nSubType == SYNC_RUN);
            break;
        case SYNC_SYSTEM_LINES:
        case SYNC_WHISPERS:
        case SYNC_SHOUTS:
        case SYNC_NOTICES:
        case SYNC_SHOUTS_PLAIN:
        case SYNC_MEGAPHONES:
            bInStep = ReadTexts(kPacket, nSubType);
            break;
        case SYNC_CONDITIONS:
            bInStep = ReadConditions(kPacket);
            break;
        case SYNC_BUFFS:
            bInStep = ReadBuffSync(kPacket);
            break;
        case SYNC_ENTER:
        case SYNC_IN_VIEW:
            bInStep = SyncInView(nSubType == SYNC_ENTER);
            break;
        default:
            break; // no body
        }
        if (!bInStep)
            return;
    }
}
