/*
 * Builds the payloads the demo server sends, as plain functions from demo data to bytes. Each
 * function starts a fresh builder, appends the fields in wire order and returns it, so no state is
 * shared and calls can come in any order. The frame type is not part of a payload; the caller
 * pairs the two when sending. Fields carry no names or lengths of their own, so their order and
 * width are the whole contract with the client: one field too many or too narrow shifts everything
 * after it.
 */
#include "DemoFrames.h"

#include "support/net/game/InitGameDataWriter.h"
#include "support/net/lobby/LobbyTestSupport.h"

#include "net/NetText.h"

#include <iterator>

namespace demo {

namespace {

// Each sync payload built here is one section: a kind byte, a U16 record count, that many records,
// then kSyncEnd. Records have no length field, so the end byte is found only if every record has
// exactly its expected size.
constexpr uint8_t kSyncEnd = 0;
constexpr uint8_t kSyncInView = 3;
constexpr uint8_t kSyncWalk = 6;
constexpr unsigned int kWireCodePage = 949;

// Reads the text as code page 949 (Korean), so names kept as bytes in the demo data reach the
// builders that take wide strings.
std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    ToWideString(text, wide, kWireCodePage);
    return wide;
}

constexpr uint8_t kSyncLeave = 4;       // objects leave the view (each id with 8 bytes the client skips)
constexpr uint16_t kOtherTamerSpeed = 400;
constexpr size_t kTamerPartsSize = 12 * 60; // twelve worn parts of 60 bytes: all empty
constexpr uint8_t kFullRate = 100;
constexpr uint8_t kUsableFlag = 1;

} // namespace

// Appends to the caller's writer instead of returning a payload, so several characters can follow
// one another in one list. The names are handed over as bytes here, while InitGameDataOf converts
// the same names with Wide first.
void WriteCharacter(test::ByteWriter& out, const DemoCharacter& character)
{
    nettest::WireCharacter wire;
    wire.slot = character.slot;
    wire.mapID = static_cast<uint16_t>(kMapID);
    wire.tamerType = character.tamerType;
    wire.tamerLevel = character.tamerLevel;
    wire.tamerName = character.tamerName;
    wire.partnerType = character.partnerType;
    wire.partnerLevel = character.partnerLevel;
    wire.partnerName = character.partnerName;
    wire.Write(out);
}

// Only the place, types, names, levels, money and bag come from the character. Everything else is
// fixed, so two characters differ in nothing but those fields.
test::PayloadBuilder InitGameDataOf(const DemoCharacter& character)
{
    test::InitGameData data;
    data.x = character.x;
    data.y = character.y;
    data.tamerType = TypeKey(character.tamerType, kObjectClassTamer, kTamerIndex);
    data.tamerName = Wide(character.tamerName);
    data.money = character.money;
    data.openSlots = kBagSlots;
    // The position in the bag is the slot number, and empty slots (item 0) are skipped without
    // closing the gap: items at 0 and 3 go to inventory[0] and inventory[3].
    for (size_t i = 0; i < character.bag.size(); ++i) {
        if (character.bag[i].itemID != 0)
            data.inventory[static_cast<int>(i)] = test::ItemSlot(character.bag[i].itemID, character.bag[i].count);
    }
    data.warehouseValue = 0;
    data.shareStashValue = 0;
    data.tamerExperience = 0;
    data.tamerLevel = character.tamerLevel;
    // maximum HP, maximum DS, HP, DS, the value of position 28, attack, defence, move speed
    data.tamerStats = {100, 100, 100, 100, 0, 10, 10, 600};
    data.warehouseSlots = kWarehouseSlots;
    data.shareStashSlots = kShareStashSlots;
    data.questFirstByte = 0;
    data.hatch = {};
    data.startList1 = 0;
    data.partnerSlots = 1;
    test::StartCharacter& partner = data.partner;
    partner.type = TypeKey(character.partnerType, kObjectClassPartner, kPartnerIndex);
    partner.name = Wide(character.partnerName);
    partner.byteC = 0;
    partner.scale = 10000;
    partner.experience = 0;
    partner.level = character.partnerLevel;
    // The record's stats: the 11th to 13th are the move speed, the attack time (milliseconds) and the
    // attack range, a reach the partner can stand at beside the body of what it attacks.
    partner.stats = {100, 100, 10, 10, 100, 100, 0, 0, 0, 0, 600, 1000, kPartnerAttackRange, 0, 0, 0, 0, 0};
    partner.baseEvoUnit = 0;
    partner.evoSlots = 0;
    partner.enchantKind = 0;
    partner.startList2 = 0;
    partner.wordF = 0;
    partner.entries = 0;
    data.channel = 1;
    data.title = 0;
    data.creationWord = 0;
    data.tamerWord = 0;
    data.achieveValue = 0;
    data.tacticsFlag = 0;
    data.tacticsValue = 0;
    data.labelMark = 0;
    data.encyclopedia = 0;
    data.postLoadFlag = 0;
    return data.Build();
}

namespace {

// A tamer's view record after its place and type key: walking to its target, no parts, no guild.
void WriteOtherTamer(test::PayloadBuilder& sync, const Point& target)
{
    sync.I32(target.x).I32(target.y).Str(Wide(kOtherTamerName)).U8(kOtherTamerLevel).F32(0.0f).U16(kOtherTamerSpeed)
        .U8(255);
    sync.Zeros(kTamerPartsSize);
    sync.U32(0).U32(0).U16(0).U8(0); // condition, creation word, no partner, no guild
    sync.U16(0).U8(0).U16(0);        // title, mark, seal leader
    sync.U32(0);                     // no costume
}

// Serves items and money alike: both are a 12-byte head (place and type key) and 5 bytes of body,
// 17 in all.
void WriteDropped(test::PayloadBuilder& sync, const Dropped& dropped)
{
    sync.I32(dropped.x).I32(dropped.y).U32(TypeKey(dropped.itemID, kObjectClassItem, dropped.index));
    sync.U32(0).U8(0); // anyone may pick it up; not a card
}

} // namespace

// The type key in a record's head tells its class, and the class decides what follows: an NPC is
// 12 bytes, a monster 38.
test::PayloadBuilder WorldInView()
{
    test::PayloadBuilder sync;
    // The count must match the records written below: one NPC, the monsters, then three more (the
    // other tamer, the dropped item, the dropped money). With two monsters it is 1 + 2 + 3 = 6.
    // Adding a record means changing this sum too.
    sync.U8(kSyncInView).U16(static_cast<uint16_t>(1 + std::size(kMonsters) + 3));
    sync.I32(kNpc.x).I32(kNpc.y).U32(TypeKey(kNpc.tableID, kObjectClassNpc, kNpc.index)); // an NPC has no body
    for (const Placed& monster : kMonsters) {
        sync.I32(monster.x).I32(monster.y).U32(TypeKey(monster.tableID, kObjectClassMonster, monster.index));
        // target (its place: it stands), HP, level, no growth skill, condition 0, no skill entries
        sync.I32(monster.x).I32(monster.y).U8(kMonsterHP).U8(kMonsterLevel).U32(0).U32(0).U32(0).U32(0);
    }
    sync.I32(kOtherTamer.x).I32(kOtherTamer.y).U32(TypeKey(kOtherTamer.tableID, kObjectClassTamer, kOtherTamer.index));
    // The target equals the tamer's own place, so it comes into view standing. WanderStep with an
    // even step names the same point.
    WriteOtherTamer(sync, {kOtherTamer.x, kOtherTamer.y});
    WriteDropped(sync, kDroppedItem);
    WriteDropped(sync, kDroppedMoney);
    sync.U8(kSyncEnd);
    return sync;
}

// Steps 0, 2, 4 give the starting place and steps 1, 3, 5 the point kOtherTamerStep further along
// x; y stays the same. The place depends on the step alone, so a caller can ask where the tamer is
// without having kept its path.
Point OtherTamerPoint(uint32_t step)
{
    return {kOtherTamer.x + (step % 2 == 1 ? kOtherTamerStep : 0), kOtherTamer.y};
}

// Walk records name the object by its 16-bit id, not by the 32-bit type key used when it came into
// view; both are made from the same class and index, which is how they refer to one object.
test::PayloadBuilder WanderStep(uint32_t step)
{
    test::PayloadBuilder sync;
    sync.U8(kSyncWalk).U16(1);
    const Point walk = OtherTamerPoint(step);
    sync.U16(ObjectID(kObjectClassTamer, kOtherTamer.index)).I32(walk.x).I32(walk.y);
    sync.U8(kSyncEnd);
    return sync;
}

// Announces kOverlongCount records but writes a single one. With a count above 1, a reader that
// follows the count meets the end byte where the second record should begin and then runs out of
// payload.
test::PayloadBuilder OverlongSync()
{
    const Placed& monster = kMonsters[0];
    test::PayloadBuilder sync;
    sync.U8(kSyncWalk).U16(kOverlongCount);
    sync.U16(ObjectID(kObjectClassMonster, monster.index)).I32(monster.x).I32(monster.y);
    sync.U8(kSyncEnd);
    return sync;
}

test::PayloadBuilder ItemShown(uint32_t itemID)
{
    test::PayloadBuilder shown;
    shown.U8(1).U32(itemID).U32(1);
    return shown;
}

test::PayloadBuilder MoneyGain(uint16_t picker)
{
    test::PayloadBuilder gain;
    gain.U16(picker).U32(kMoneyAmount).U32(kMoneyBonus).U32(kMoneyExtra);
    return gain;
}

test::PayloadBuilder LeaveView(uint16_t object)
{
    test::PayloadBuilder sync;
    sync.U8(kSyncLeave).U16(1).U16(object).Zeros(8).U8(kSyncEnd);
    return sync;
}

// The whole content is an object id, so the frame type sent with it alone gives it a meaning.
test::PayloadBuilder ObjectOnly(uint16_t object)
{
    test::PayloadBuilder frame;
    frame.U16(object);
    return frame;
}

// HP after the blow and maximum HP close the payload, 20 bytes in all. KillingBlow stops before
// them, at 12 bytes, so the two are not interchangeable under one frame type.
test::PayloadBuilder Blow(uint16_t attacker, uint16_t target, int32_t damage, int32_t hp, int32_t maxHP)
{
    test::PayloadBuilder blow;
    blow.U16(attacker).U16(target).I32(damage).I32(0).I32(hp).I32(maxHP);
    return blow;
}

test::PayloadBuilder KillingBlow(uint16_t attacker, uint16_t target, int32_t damage)
{
    test::PayloadBuilder blow;
    blow.U16(attacker).U16(target).I32(damage).I32(0);
    return blow;
}

// The target is written twice: once as the main target and once inside the single result, which
// carries the HP change and the rate.
test::PayloadBuilder MonsterSkillHit(uint16_t monster, int32_t skill, uint16_t target, int32_t change, uint8_t rate)
{
    // One result; the main target follows the count (the skill's type names none before it).
    test::PayloadBuilder hit;
    hit.U16(monster).I32(skill).U16(1).U16(target);
    hit.U8(0).U16(target).I32(change).U8(rate);
    return hit;
}

test::PayloadBuilder ItemAdded(uint32_t itemID, uint32_t count)
{
    test::PayloadBuilder added;
    added.U8(0).U32(itemID).U32(count).U8(kFullRate).U32(0);
    return added;
}

test::PayloadBuilder TamerWears(uint16_t tamer, uint32_t itemID)
{
    test::PayloadBuilder worn;
    worn.U16(tamer).U32(itemID).U16(1).U8(kFullRate).U16(0); // 0: the same tamer resets its parts
    return worn;
}

test::PayloadBuilder ErrorText(const std::string& text)
{
    test::PayloadBuilder error;
    error.U32(0).Text(text);
    return error;
}

// Writes one U32 for each group from 1 to kCooldownGroups, without group numbers: the position is
// the group. Group 2 gives 0, end, 0 and so on. A group outside the range, such as 0, gives all
// zeros.
test::PayloadBuilder CooldownEnds(uint32_t group, uint32_t end)
{
    test::PayloadBuilder ends;
    for (uint32_t g = 1; g <= kCooldownGroups; ++g)
        ends.U32(g == group ? end : 0);
    return ends;
}

test::PayloadBuilder StatSet(uint16_t object, uint16_t statKind, uint32_t value)
{
    test::PayloadBuilder stats;
    stats.U16(object).U16(1).U16(statKind).U32(value);
    return stats;
}

// The count is a U32 here but an I16 in CashStorage, though the item records after it are built
// the same way.
test::PayloadBuilder StoreItems(const std::vector<BagSlot>& sold)
{
    test::PayloadBuilder items;
    items.U32(static_cast<uint32_t>(sold.size()));
    for (const BagSlot& slot : sold)
        items.Rec(test::ItemSlot(slot.itemID, slot.count));
    return items;
}

// Both balances are U32, so swapping them would still parse and only show the wrong amounts.
test::PayloadBuilder CashBalance(uint32_t bonus, uint32_t real)
{
    test::PayloadBuilder balance;
    balance.U32(0).U32(bonus).U32(real);
    return balance;
}

test::PayloadBuilder CashStorage(const std::vector<BagSlot>& records)
{
    test::PayloadBuilder storage;
    storage.I16(static_cast<int16_t>(records.size()));
    for (const BagSlot& record : records)
        storage.Rec(test::ItemSlot(record.itemID, record.count));
    return storage;
}

// The count is one byte, so at most 255 changes fit, and each item count must fit an I16 (up to
// 32767). A record is 9 bytes: the 7 that StoreSold writes, then the rate and the usable flag.
test::PayloadBuilder StoreBought(uint64_t money, const std::vector<SlotChange>& changes)
{
    test::PayloadBuilder bought;
    bought.U64(money).U8(static_cast<uint8_t>(changes.size()));
    for (const SlotChange& change : changes)
        bought.U8(change.index).U32(change.itemID).I16(static_cast<int16_t>(change.count)).U8(kFullRate).U8(kUsableFlag);
    return bought;
}

test::PayloadBuilder StoreSold(uint64_t money, const std::vector<SlotChange>& changes)
{
    test::PayloadBuilder sold;
    sold.U64(money).U8(static_cast<uint8_t>(changes.size()));
    for (const SlotChange& change : changes)
        sold.U8(change.index).U32(change.itemID).I16(static_cast<int16_t>(change.count));
    return sold;
}

test::PayloadBuilder MailNotice(const std::string& sender, uint32_t time, const std::string& text)
{
    test::PayloadBuilder mail;
    mail.Str(Wide(sender)).U32(time).Str(Wide(text));
    return mail;
}

test::PayloadBuilder PartyInvitation()
{
    test::PayloadBuilder invitation;
    invitation.Str(Wide(kOtherTamerName));
    return invitation;
}

// Only the leader is listed as a member; the receiver appears just as its own slot in the head.
// The 0 after the tamer's object id stands in the partner's place.
test::PayloadBuilder PartyJoined()
{
    constexpr uint8_t kLootRule = 0;
    constexpr uint8_t kRandom = 0;
    constexpr uint8_t kGradeRule = 1;
    constexpr uint32_t kChannel = 1;
    constexpr uint32_t kListEnd = 0xFFFFFFFFu;
    test::PayloadBuilder party;
    party.U32(kPartyID).U32(kPartyOwnSlot).U32(kPartyLeaderSlot).U8(kLootRule).U8(kRandom).U8(kGradeRule);
    // the member's slot, its tamer and partner (type, level, name), map and channel, their object ids
    party.U32(kPartyLeaderSlot)
        .U32(kOtherTamer.tableID)
        .U16(kOtherTamerLevel)
        .Str(Wide(kOtherTamerName))
        .U32(kPartnerType)
        .U16(kOtherTamerLevel)
        .Str(Wide(kOtherPartnerName))
        .U32(kMapID)
        .U32(kChannel)
        .U16(ObjectID(kObjectClassTamer, kOtherTamer.index))
        .U16(0);
    // The member list has no count, so this value, written where the next member's slot would be,
    // ends it.
    party.U32(kListEnd);
    return party;
}

// The slot is one byte here, while PartyJoined writes slots as U32.
test::PayloadBuilder PartyLeft(uint8_t slot)
{
    test::PayloadBuilder left;
    left.U8(slot);
    return left;
}

} // namespace demo
