// The records of characters coming into view in the world picture (1006, sub-types 1 and 3): tamers,
// partners and monsters of other players and of the map, dropped items and hired shop keepers. Every
// record is read whole even when nothing is made of it (the player's own characters, map 4), so the
// next record starts in step.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/MonsterSkills.h"
#include "client/network/SealSize.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsBuffMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/table/CsZavoViruziMng_records.h"

#include "base/CsLogFile.h"
#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using net::IGameCharacter;

constexpr char kFunction[] = "cCliGame::RecvSyncData";

enum eObjectClass : uint32_t {
    CLASS_PELKO = 1,
    CLASS_TAMER = 2,
    CLASS_ITEM = 3,
    CLASS_MONSTER = 4,
    CLASS_EMPLOYMENT = 7,
};

// A cType key packs three things: table index in bits 0 to 11, object class in bits 12 to 14, type
// id from bit 15 up. The key 0x92005 gives index 5, class 2 (a tamer) and type id 18; its UID is
// 0x2005, because the UID keeps the class bits.
constexpr uint32_t kIndexMask = 0x0FFF;
constexpr uint32_t kUIDMask = 0x7FFF;
constexpr uint32_t kNoCreateMap = 4; // tamers and partners of this map are read and not created
// In play mode 2 a partner record carries one more byte, between its condition and its enchant
// words.
constexpr int32_t kEntryModeExtraByte = 2;
constexpr char kCreateEffect[] = "system\\CreateScene.nif";
constexpr int kTamerTextEvent = 295;
constexpr uint32_t kTextConditionBit = 1u << 2;
// Bit 28 of a monster's condition set means it walks to its target; clear means it runs.
constexpr uint32_t kWalkConditionBit = 1u << 28;
// The mask is 12. Either bit alone in the owner's state flags is enough to hide the partner.
constexpr uint32_t kHiddenOwnerFlags = (1u << 2) | (1u << 3);
// Compared with the whole condition word and not tested as a bit, so a condition of 6 with a
// further bit set does not count as casting.
constexpr uint32_t kCastCondition = 6;
constexpr int32_t kCostumePart = 5;
constexpr int32_t kCostumeValue = 2147483647;
constexpr int32_t kMonsterStandsStill = 4;
constexpr uint16_t kGrowthSkillKind = 14;
constexpr uint16_t kGroundSkillKind = 18;
constexpr uint32_t kGrowthBuff = 40162;
constexpr char kGroundEffect[] = "system\\Raid_Skill\\Dot_Damage_Circle.nif";
constexpr uint32_t kGroundEffectFlags = 0x10011;
constexpr int32_t kBalloonNamed = 5;
constexpr int32_t kBalloonPlain = 3;

// The equipment block of a tamer: 12 slots of the item data record.
constexpr int kPartCount = 12;
// Twelve slots of 60 bytes make a block of 720 bytes. The fields are picked out by offset, so the
// slot size and the remain offset must follow the sender's layout.
constexpr int kItemDataSize = 60;
constexpr int kItemRemainOffset = 52;
// The item id is the low 17 bits of the slot's first word; the bits above are cut off. A word of
// 0x61234 yields the id 0x1234.
constexpr uint32_t kItemIDMask = 0x1FFFF;

using net::DeveloperLine;

// The object id and table index of a cType key.
uint16_t UIDOf(uint32_t nType) { return static_cast<uint16_t>(nType & kUIDMask); }
uint16_t IndexOf(uint32_t nType) { return static_cast<uint16_t>(nType & kIndexMask); }
uint32_t TypeIDOf(uint32_t nType) { return nType >> 15; }

// The character walks to its target when it differs from its place and the path finder accepts it.
void WalkToTarget(IGameCharacter* pObject, int32_t nX, int32_t nY, int32_t nTargetX, int32_t nTargetY)
{
    // The places are compared as whole numbers, before the conversion to float, so a character
    // already on its target gets no walk order and costs no path query.
    if (pObject == nullptr || (nX == nTargetX && nY == nTargetY))
        return;
    const float fX = static_cast<float>(nTargetX);
    const float fY = static_cast<float>(nTargetY);
    if (net::GetGameWorld().CanReach(fX, fY))
        pObject->WalkTo(fX, fY);
}

// The 12 worn parts of a tamer; all empty, the cursor unmoved, when the block does not end inside the frame.
void ReadParts(cPacket& kPacket, net::sTAMER_PART (&aParts)[kPartCount])
{
    uint8_t aBlock[kPartCount * kItemDataSize];
    // The remaining length is tested before PopBlock so that a short block takes nothing from the
    // packet. aParts then keeps what the caller put in it, which is why the caller starts it
    // zeroed.
    if (kPacket.GetReadRemaining() < static_cast<int>(sizeof(aBlock)) || !kPacket.PopBlock(aBlock, static_cast<int>(sizeof(aBlock))))
        return;
    for (int i = 0; i < kPartCount; ++i) {
        const uint8_t* pSlot = aBlock + i * kItemDataSize;
        uint32_t nWord = 0;
        uint32_t nRemain = 0;
        // The words are copied out with memcpy because a byte buffer gives no promise of alignment
        // for a 32-bit read.
        std::memcpy(&nWord, pSlot, sizeof(nWord));
        std::memcpy(&nRemain, pSlot + kItemRemainOffset, sizeof(nRemain));
        // Empty slots are handed on too, with id 0, so the position in aParts and the slot number
        // stay the same.
        aParts[i] = {nWord & kItemIDMask, i, nRemain};
    }
}

// The seal leader's companion shown at a tamer; an unknown leader shows nothing.
void ShowSealLeader(IGameCharacter* pTamer, uint16_t nLeaderID)
{
    // A leader id of 0 means the tamer has none. The null test lets the caller pass a tamer that
    // was not created.
    if (pTamer == nullptr || nLeaderID == 0 || g_pZavoViruziMng == nullptr)
        return;
    const CsZavoViruziMng::sSEAL_LEADER* pLeader = g_pZavoViruziMng->FindSubEntry(nLeaderID);
    if (pLeader == nullptr)
        return;
    const uint32_t nModelID = static_cast<uint32_t>(pLeader->nModelId);
    // The old companion goes before the new one is made. The new one's size is worked out from its
    // model id; the record does not carry it.
    pTamer->RemoveSealCompanion();
    pTamer->CreateSealCompanion(nModelID, net::SealCompanionSize(nModelID));
}

using net::FindMonsterSkill;

// The growth skill's stack: buff 40162 carries the count and the monster grows by the skill's rate.
void ApplyGrowth(IGameCharacter* pMonster, uint32_t nSkillID, uint32_t nStack)
{
    const CsMonsterMng::sSKILL* pSkill = FindMonsterSkill(nSkillID);
    // A monster without growth leaves here quietly, with a stack of 0 or a skill that is not in
    // the table. Only a known skill of another kind is reported below.
    if (pSkill == nullptr || nStack == 0)
        return;
    if (pSkill->nCol17 != kGrowthSkillKind) {
        DeveloperLine(L"SyncInMonster :: 몬스터 스킬 효과(Effect)가 성장타입이 아님\n\n Idx : %d \n Effect : %d",
                      static_cast<int>(nSkillID), static_cast<int>(pSkill->nCol17));
        return;
    }
    // Tested after the kind, so a wrong skill kind is reported even when the monster could not be
    // created.
    if (pMonster == nullptr)
        return;
    // The buff is added only when missing, and before its stack is set, so that SetBuffStack has a
    // buff to work on when the same monster is synced again.
    if (!pMonster->HasBuff(kGrowthBuff))
        pMonster->AddBuff(kGrowthBuff, 0, 0, 0, 0);
    pMonster->SetBuffStack(kGrowthBuff, nStack);
    net::GrowByStack(*pMonster, nSkillID, nStack, net::GROWTH_LINE_SCALE);
}

// The casting skill of a condition-6 monster: a warning skill locks the monster and starts its cast.
void StartCast(IGameCharacter* pMonster, uint16_t nUID, uint32_t nSkillID)
{
    // Unlike ApplyGrowth and AddGroundDummy, this step reports an absent monster. The return only
    // skips the cast; SyncInMonster goes on reading the record.
    if (pMonster == nullptr) {
        DeveloperLine(L"SyncInMonster :: Sync 내에 존재하지 않는 몬스터 - UID : %d", static_cast<int>(nUID));
        return;
    }
    const CsMonsterMng::sSKILL* pSkill = FindMonsterSkill(nSkillID);
    if (pSkill == nullptr) {
        DeveloperLine(L"SyncInMonster :: 존재하지 않는 몬스터스킬 - SkillIdx : %d", static_cast<int>(nSkillID));
        return;
    }
    // Skills whose nWarning is not 1 are left alone: the monster gets its condition but no lock
    // and no cast animation from here.
    if (pSkill->nWarning != 1)
        return;
    // The lock and the attack reset come before the animation, so the cast starts on a monster
    // that is no longer busy with an attack.
    pMonster->SetControlLock(0, true);
    pMonster->ResetAttack();
    // The animation number is the skill's column value plus 20: a value of 3 plays animation 23.
    pMonster->SetAnimation(static_cast<uint32_t>(pSkill->nCol21 + 20), 1.0f);
    pMonster->StartCasting();
}

// A ground dummy of a kind-18 skill: at the point on the terrain, its effect scaled by the skill's terms.
void AddGroundDummy(IGameCharacter* pMonster, const CsMonsterMng::sSKILL& kSkill, uint32_t nSkillID, int32_t nX,
                    int32_t nY, uint32_t nDuration)
{
    if (pMonster == nullptr)
        return;
    const float fX = static_cast<float>(nX);
    const float fY = static_cast<float>(nY);
    const float fScale = net::TermsScaleOf(kSkill);
    // A skill row with an empty effect path falls back to the common ground circle.
    const char* szEffect = kSkill.szCol34[0] != '\0' ? kSkill.szCol34 : kGroundEffect;
    // The height is taken from the terrain because the record gives only x and y. The duration is
    // divided by a thousand: 2500 in the record becomes 2.5.
    pMonster->AddTimedDummy(fX, fY, net::GetGameWorld().GetTerrainHeight(fX, fY), szEffect, nSkillID, kGroundEffectFlags,
                            fScale, static_cast<float>(nDuration) * 0.001f);
}

// Class 3: the item object table takes the item unless its slot is used.
bool ReadItem(cPacket& kPacket, uint32_t nType, int32_t nX, int32_t nY)
{
    uint32_t nOwner = 0;
    uint8_t nFlags = 0;
    // Both fields are read before the world is touched, so a record cut short creates no item.
    if (!net::ReadFields(kPacket, kFunction, nOwner, nFlags))
        return false;
    net::GetGameWorld().CreateItem(IndexOf(nType), TypeIDOf(nType), static_cast<float>(nX), static_cast<float>(nY), nOwner,
                                   (nFlags & 1) != 0);
    return true;
}

// Class 7: a hired shop keeper with its shop name in a balloon; a shop kind of 0 is a server error.
bool ReadEmployment(cPacket& kPacket, uint32_t nType, int32_t nX, int32_t nY)
{
    uint32_t nFirst = 0;
    uint32_t nShopKind = 0;
    std::wstring kShopName;
    if (!net::ReadFields(kPacket, kFunction, nFirst, nShopKind, kShopName))
        return false;
    // The record has been read to its end by now, so a bad shop kind skips this keeper only.
    // Returning true lets the next record be read.
    if (nShopKind == 0) {
        WriteTextLog(g_pCriticalLog, L"위탁상점 정보 이상 : UID = %d", static_cast<int>(UIDOf(nType)));
        return true;
    }
    IGameCharacter* pKeeper = net::GetGameWorld().CreateEmployment(IndexOf(nType), nShopKind, static_cast<float>(nX),
                                                                   static_cast<float>(nY), nFirst);
    if (pKeeper == nullptr)
        return true;
    // The balloon kind depends on whether the keeper's model id has a name in the base table.
    // Without the table the plain balloon is used.
    const bool bNamed = g_pBaseMng != nullptr && g_pBaseMng->FindNameByValue(static_cast<int32_t>(pKeeper->GetModelID())) != nullptr;
    pKeeper->SetBalloon(kShopName.c_str(), bNamed ? kBalloonNamed : kBalloonPlain);
    return true;
}

} // namespace

// Reads the count, then each record's place and key, and hands the body to the reader for its
// class. Records carry no length of their own, so the next one is found only by reading the
// present one exactly. A reader therefore returns false only when the step is lost, and true when
// it merely made nothing of the record. Records handled before a failure stay in effect.
bool cCliGame::SyncInView(bool bEntering)
{
    cPacket& kPacket = *GetPacket();
    uint16_t nCount = 0;
    // 12 bytes are the x, y and key that open every record, the least a record can take. The count
    // is checked against that before the loop starts.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !net::CountFits(kPacket, nCount, 12, kFunction))
        return false;
    for (uint16_t i = 0; i < nCount; ++i) {
        int32_t nX = 0;
        int32_t nY = 0;
        uint32_t nType = 0;
        if (!net::ReadFields(kPacket, kFunction, nX, nY, nType))
            return false;
        bool bInStep = true;
        // Bits 12 to 14 hold the class, so it ranges from 0 to 7. Classes without a case end after
        // their 12 bytes, and the loop goes straight on to the next record.
        switch ((nType >> 12) & 7) {
        case CLASS_PELKO:
            bInStep = SyncInPelko(nType, nX, nY, bEntering);
            break;
        case CLASS_TAMER:
            bInStep = SyncInTamer(nType, nX, nY, bEntering);
            break;
        case CLASS_ITEM:
            bInStep = ReadItem(kPacket, nType, nX, nY);
            break;
        case CLASS_MONSTER:
            bInStep = SyncInMonster(nType, nX, nY, bEntering);
            break;
        case CLASS_EMPLOYMENT:
            bInStep = ReadEmployment(kPacket, nType, nX, nY);
            break;
        default:
            break; // no body
        }
        if (!bInStep)
            return false;
    }
    return true;
}

// Reading and applying alternate: the tamer is created once its name, parts and creation word are
// known, and the rest is read afterwards. Every read must happen whether or not there is a tamer.
// A false from a later read leaves the tamer in the world with only its first values set.
bool cCliGame::SyncInTamer(uint32_t nType, int32_t nX, int32_t nY, bool bEntering)
{
    cPacket& kPacket = *GetPacket();
    net::IGameWorld& kWorld = net::GetGameWorld();
    int32_t nTargetX = 0;
    int32_t nTargetY = 0;
    std::wstring kName;
    uint8_t nLevel = 0;
    float fDirection = 0.0f;
    uint16_t nMoveSpeed = 0;
    uint8_t nHP = 0;
    if (!net::ReadFields(kPacket, kFunction, nTargetX, nTargetY, kName, nLevel, fDirection, nMoveSpeed, nHP))
        return false;
    net::sTAMER_PART aParts[kPartCount] = {};
    ReadParts(kPacket, aParts);
    uint32_t nCondition = 0;
    uint32_t nCreationWord = 0;
    uint16_t nPartnerID = 0;
    uint8_t nGuildFlag = 0;
    if (!net::ReadFields(kPacket, kFunction, nCondition, nCreationWord, nPartnerID, nGuildFlag))
        return false;

    const uint16_t nIndex = IndexOf(nType);
    // The player's own tamer must not be created a second time from a sync record. It is logged
    // and pTamer stays null, while the reads below go on as usual.
    const bool bOwn = kWorld.IsTamerUser(nIndex);
    if (bOwn)
        NET_LOG_ERROR(kFunction, "the own tamer %d in a sync record is not taken", static_cast<int>(nIndex));
    IGameCharacter* pTamer = nullptr;
    if (!bOwn && net::g_nMapID != kNoCreateMap)
        pTamer = kWorld.CreateTamer(nIndex, TypeIDOf(nType), static_cast<float>(nX), static_cast<float>(nY), fDirection,
                                    kName.c_str(), aParts, kPartCount, nCreationWord);
    if (pTamer != nullptr) {
        // The partner id is cut to its low 12 bits, the table index. SyncInPelko links the partner
        // back to its owner in the same way.
        pTamer->SetLinkedIndex(static_cast<uint16_t>(nPartnerID & kIndexMask));
        pTamer->SetLevel(nLevel);
        pTamer->SetMoveSpeed(static_cast<float>(nMoveSpeed));
        // The creation effect belongs to characters that enter now; those synced without bEntering
        // appear without it.
        if (bEntering)
            pTamer->AddTableEffect(kCreateEffect);
    }

    uint32_t nGuildValue = 0;
    std::wstring kGuildName;
    // The guild value and name are in the record only when the flag is not 0. Otherwise they stay
    // 0 and empty, and SetGuild receives them like that.
    if (nGuildFlag != 0 && !net::ReadFields(kPacket, kFunction, nGuildValue, kGuildName))
        return false;
    uint16_t nTitleID = 0;
    uint8_t nMark = 0;
    uint16_t nLeaderID = 0;
    if (!net::ReadFields(kPacket, kFunction, nTitleID, nMark, nLeaderID))
        return false;
    std::wstring kText;
    // The text sits between the leader id and the costume id. Testing any other bit here would
    // shift the costume id and all records after it.
    if ((nCondition & kTextConditionBit) != 0 && !net::ReadFields(kPacket, kFunction, kText))
        return false;
    uint32_t nCostumeID = 0;
    if (!net::ReadFields(kPacket, kFunction, nCostumeID))
        return false;

    if (pTamer != nullptr) {
        pTamer->SetGuild(kGuildName.c_str(), nGuildValue);
        pTamer->SetTitle(nTitleID);
        pTamer->SetLabelMark(nMark);
    }
    ShowSealLeader(pTamer, nLeaderID);
    // Fired even when no tamer was created. The payload points to a local string, so it is valid
    // only until this method returns.
    if ((nCondition & kTextConditionBit) != 0)
        net::FireGameEvent(kTamerTextEvent, &kText);
    if (pTamer == nullptr)
        return true;
    // A costume id of 0 leaves the parts as CreateTamer received them. Any other id is put on part
    // 5 after them, so it has to follow the creation.
    if (nCostumeID != 0) {
        pTamer->SetParts(nCostumeID, kCostumePart, kCostumeValue);
        pTamer->SetCostume(nCostumeID);
    }
    WalkToTarget(pTamer, nX, nY, nTargetX, nTargetY);
    pTamer->SetHP(nHP);
    pTamer->SetCondition(nCondition);
    return true;
}

// The partner is created from the first half of the record and finished from the second. As with
// tamers, the second half is read even when pPelko is null, and a failed read there leaves a
// partner without owner link, HP and condition.
bool cCliGame::SyncInPelko(uint32_t nType, int32_t nX, int32_t nY, bool bEntering)
{
    cPacket& kPacket = *GetPacket();
    net::IGameWorld& kWorld = net::GetGameWorld();
    int32_t nTargetX = 0;
    int32_t nTargetY = 0;
    std::wstring kName;
    uint16_t nScale = 0;
    uint8_t nLevel = 0;
    float fDirection = 0.0f;
    uint16_t nMoveSpeed = 0;
    uint16_t nAttackSpeed = 0;
    if (!net::ReadFields(kPacket, kFunction, nTargetX, nTargetY, kName, nScale, nLevel, fDirection, nMoveSpeed, nAttackSpeed))
        return false;

    const uint16_t nIndex = IndexOf(nType);
    const bool bOwn = kWorld.IsPelkoUser(nIndex);
    if (bOwn)
        NET_LOG_ERROR(kFunction, "the own partner %d in a sync record is not taken", static_cast<int>(nIndex));
    IGameCharacter* pPelko = nullptr;
    if (!bOwn && net::g_nMapID != kNoCreateMap)
        pPelko = kWorld.CreatePelko(nIndex, TypeIDOf(nType), static_cast<float>(nX), static_cast<float>(nY), fDirection,
                                    kName.c_str());
    if (pPelko != nullptr) {
        // The scale is sent in ten-thousandths: 10000 is 1.0 and 12500 is 1.25.
        pPelko->SetScale(static_cast<float>(nScale) * 0.0001f);
        pPelko->SetLevel(nLevel);
        pPelko->SetMoveSpeed(static_cast<float>(nMoveSpeed));
        pPelko->SetStat(IGameCharacter::STAT_ATTACK_SPEED, nAttackSpeed);
        if (bEntering)
            pPelko->AddTableEffect(kCreateEffect);
        WalkToTarget(pPelko, nX, nY, nTargetX, nTargetY);
    }

    uint16_t nOwnerID = 0;
    uint8_t nHP = 0;
    uint32_t nCondition = 0;
    uint8_t nEntryByte = 0;
    uint16_t aEnchant[7] = {};
    if (!net::ReadFields(kPacket, kFunction, nOwnerID, nHP, nCondition))
        return false;
    // The byte is read to stay in step and is not used. Leaving it out in this mode would shift
    // the seven enchant words by one byte.
    if (g_nPlayMode == kEntryModeExtraByte && !net::ReadFields(kPacket, kFunction, nEntryByte))
        return false;
    if (!net::ReadFields(kPacket, kFunction, aEnchant[0], aEnchant[1], aEnchant[2], aEnchant[3], aEnchant[4], aEnchant[5],
                         aEnchant[6]))
        return false;
    if (pPelko == nullptr)
        return true;
    const uint16_t nOwnerIndex = static_cast<uint16_t>(nOwnerID & kIndexMask);
    pPelko->SetLinkedIndex(nOwnerIndex);
    pPelko->SetHP(nHP);
    pPelko->SetCondition(nCondition);
    sENCHANT_STAT kEnchant;
    // The present values are fetched first and only the fields named below are replaced, so that
    // writing the structure back does not wipe the others.
    pPelko->GetEnchantStat(kEnchant);
    kEnchant.nKind = aEnchant[0];
    kEnchant.nValue8 = aEnchant[1];
    kEnchant.nValue9 = aEnchant[2];
    kEnchant.nValue10 = aEnchant[3];
    kEnchant.nValue12 = aEnchant[5];
    pPelko->SetEnchantStat(kEnchant);
    // The owner is looked up by index and may not be in the world yet, in which case the partner
    // stays visible as far as this method goes.
    IGameCharacter* pOwner = kWorld.GetTamer(nOwnerIndex);
    if (pOwner != nullptr && (pOwner->GetStateFlags() & kHiddenOwnerFlags) != 0)
        pPelko->Hide();
    return true;
}

// Unlike tamers and partners, the monster is created before its body is read, since key and place
// are enough. It may be null, so each later step either tests it or calls a helper that does,
// while reading continues.
bool cCliGame::SyncInMonster(uint32_t nType, int32_t nX, int32_t nY, bool bEntering)
{
    cPacket& kPacket = *GetPacket();
    net::IGameWorld& kWorld = net::GetGameWorld();
    // A monster of this kind gets direction 0, and its target is set to its own place further
    // down.
    const bool bStandsStill = kWorld.GetMapMonsterKind(TypeIDOf(nType)) == kMonsterStandsStill;
    const float fDirection = bStandsStill ? 0.0f : static_cast<float>(rand() % 648 - 314) * 0.01f;
    IGameCharacter* pMonster = kWorld.CreateMonster(IndexOf(nType), TypeIDOf(nType), static_cast<float>(nX),
                                                    static_cast<float>(nY), fDirection, bEntering ? 0 : 1);
    int32_t nTargetX = 0;
    int32_t nTargetY = 0;
    uint8_t nHP = 0;
    uint8_t nLevel = 0;
    uint32_t nGrowthSkill = 0;
    uint32_t nStack = 0;
    uint32_t nCondition = 0;
    if (!net::ReadFields(kPacket, kFunction, nTargetX, nTargetY, nHP, nLevel, nGrowthSkill, nStack, nCondition))
        return false;
    // With the target equal to the place, the comparison before the walk fails, so a standing
    // monster does not move whatever target was sent.
    if (bStandsStill) {
        nTargetX = nX;
        nTargetY = nY;
    }
    if (pMonster != nullptr) {
        pMonster->SetHP(nHP);
        pMonster->SetLevel(nLevel);
    }
    ApplyGrowth(pMonster, nGrowthSkill, nStack);
    if (pMonster != nullptr) {
        pMonster->SetCondition(nCondition);
        // A monster that enters now stays at its place; only one synced without bEntering
        // continues to its target. The tests of WalkToTarget are repeated here because SetRun must
        // come between them and WalkTo.
        if (!bEntering && (nTargetX != nX || nTargetY != nY) &&
            kWorld.CanReach(static_cast<float>(nTargetX), static_cast<float>(nTargetY))) {
            pMonster->SetRun((nCondition & kWalkConditionBit) == 0);
            pMonster->WalkTo(static_cast<float>(nTargetX), static_cast<float>(nTargetY));
        }
    }

    // A casting monster names its skill; a skill of 0 ends the record. An absent monster or skill still
    // leaves the entries after it to be read, so the next record starts in step.
    if (nCondition == kCastCondition) {
        uint32_t nCastSkill = 0;
        if (!net::ReadFields(kPacket, kFunction, nCastSkill))
            return false;
        // No entry count follows a cast skill of 0. Reading one would take bytes from the next
        // record. The timed dummies are left as they are on this path.
        if (nCastSkill == 0)
            return true;
        StartCast(pMonster, UIDOf(nType), nCastSkill);
    }

    // The entries below give the complete set of dummies, so the old ones go first; otherwise a
    // repeated sync would pile them up.
    if (pMonster != nullptr)
        pMonster->RemoveTimedDummies();
    uint32_t nEntries = 0;
    // 4 bytes are the skill id, the least an entry can take. Ground skill entries are longer, so
    // their own reads are still checked in the loop.
    if (!net::ReadFields(kPacket, kFunction, nEntries) || !net::CountFits(kPacket, nEntries, 4, kFunction))
        return false;
    for (uint32_t i = 0; i < nEntries; ++i) {
        uint32_t nSkillID = 0;
        if (!net::ReadFields(kPacket, kFunction, nSkillID))
            return false;
        // An id of 0 ends the list before the count is used up. The record is then finished and in
        // step.
        if (nSkillID == 0)
            return true;
        const CsMonsterMng::sSKILL* pSkill = FindMonsterSkill(nSkillID);
        if (pSkill == nullptr) {
            // The entry's size depends on its skill: nothing after it can be read in step.
            DeveloperLine(L"SyncInMonster :: 존재하지 않는 몬스터스킬 - SkillIdx : %d", static_cast<int>(nSkillID));
            NET_LOG_ERROR(kFunction, "monster skill %u unknown: the rest of the frame is dropped", nSkillID);
            return false;
        }
        // Only ground skills have a body. For other kinds the entry is just its 4-byte id, and the
        // next id follows at once.
        if (pSkill->nCol17 != kGroundSkillKind)
            continue;
        int32_t nDummyX = 0;
        int32_t nDummyY = 0;
        uint32_t nDuration = 0;
        // A ground skill entry is 16 bytes in all: the id, then x, y and duration. They are read
        // before the monster is tested, which AddGroundDummy does.
        if (!net::ReadFields(kPacket, kFunction, nDummyX, nDummyY, nDuration))
            return false;
        AddGroundDummy(pMonster, *pSkill, nSkillID, nDummyX, nDummyY, nDuration);
    }
    return true;
}
