/*
 * Writes the whole game start payload in one pass from the values held in an InitGameData, with
 * helpers that append to the same builder. The order and width of the writes are the layout, so a
 * field added, dropped or widened shifts all that follows. Some parts appear only when an earlier
 * flag or value calls for them, and the mercenary and party lists end with the key 99 instead of
 * starting with a count.
 */
#include "InitGameDataWriter.h"

namespace test {

namespace {

// Writes exactly count records, filling gaps with default items. With count 12 and only slot 3
// set, records 0 to 2 and 4 to 11 are defaults. Keys outside 0 to count - 1 are not written.
void Slots(PayloadBuilder& out, const std::map<int, cItemData>& slots, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto it = slots.find(i);
        out.Rec(it != slots.end() ? it->second : cItemData{});
    }
}

// Entries are numbered from 1 in all four fields: a count of 2 writes 2, then 1, 1, 1, 1 and 2, 2,
// 2, 2.
void StartList(PayloadBuilder& out, uint16_t count)
{
    out.U16(count);
    for (uint32_t i = 0; i < count; ++i)
        out.U16(static_cast<uint16_t>(i + 1)).U16(static_cast<uint16_t>(i + 1)).U32(i + 1).U32(i + 1);
}

void Character(PayloadBuilder& out, const StartCharacter& c, bool partner)
{
    out.U32(c.type).Str(c.name).U8(c.byteC).U16(c.scale).U64(c.experience).U16(c.level).Rec(c.stats);
    out.U32(c.baseEvoUnit).U8(c.evoSlots);
    for (int slot = 1; slot <= c.evoSlots; ++slot)
        out.Block(14, static_cast<uint8_t>(slot));
    out.U16(c.enchantKind).Rec(c.enchant);
    // Only the partner has this second list; mercenaries go straight on to the thirteen words.
    if (partner)
        StartList(out, c.startList2);
    for (int i = 0; i < 13; ++i)
        out.U16(static_cast<uint16_t>(i));
    out.U16(c.wordF).U8(c.entries);
    for (int i = 0; i < c.entries; ++i)
        out.U8(static_cast<uint8_t>(i + 1)).U32(1).U32(2).U32(3).U32(4);
}

} // namespace

// Id and count share the one packed type field; the other fields stay at their defaults.
cItemData ItemSlot(uint32_t id, uint32_t count)
{
    cItemData slot{};
    slot.m_nType = cItemData::PackType(id, count);
    return slot;
}

PayloadBuilder InitGameData::Build() const
{
    PayloadBuilder out;
    out.I32(playMode).I32(x).I32(y).U32(tamerType).Str(tamerName).U64(money).U16(openSlots);
    out.U16(warehouseValue).U16(shareStashValue).U64(tamerExperience).U16(tamerLevel).Rec(tamerStats);
    Slots(out, equip, 12);
    Slots(out, chips, 12);
    out.Rec(device);
    Slots(out, {}, 5);
    Slots(out, inventory, 84);
    Slots(out, warehouse, warehouseSlots);
    Slots(out, {}, shareStashSlots);
    out.U8(questFirstByte).Zeros(907);
    for (uint32_t value : hatch)
        out.U32(value);
    StartList(out, startList1);
    out.I8(partnerSlots);
    if (playMode == 2)
        out.U8(partnerExtraByte).U32(0);
    Character(out, partner, true);
    // Each mercenary is preceded by its key, so 99 cannot be used as one: it marks the end.
    for (const auto& [key, mercenary] : mercenaries) {
        out.U8(key);
        Character(out, mercenary, false);
    }
    out.U8(99);
    out.U32(channel).Block(192, 0x81).U32(0);
    out.U32(partyID).U32(0x1FF).U8(2).U8(3).U8(4);
    for (const PartyMember& member : party) {
        out.U8(member.key).U16(1).U16(2).U32(80001).U16(3).Str(member.name).U32(31001).U16(4).Str(L"Second");
        out.U32(5).U32(6);
    }
    out.U8(99).U16(title);
    for (uint32_t end : cooldownEnds)
        out.U32(end);
    out.U32(creationWord).U32(0).U32(0);
    for (const BossEntry& boss : bosses) {
        out.U32(boss.id).U8(boss.flag);
        // A nonzero flag ends the entry after 5 bytes. With flag 0 the value follows, and the
        // count only if that value is not 0.
        if (boss.flag == 0) {
            out.U32(boss.value);
            if (boss.value != 0)
                out.U8(boss.count);
        }
    }
    out.U32(0).U8(pcRoom);
    if (pcRoom == 1)
        out.U32(pcRoomValue);
    if (partyID != 0)
        out.U32(0).U32(0);
    out.U32(storePresent);
    if (storePresent != 0)
        out.U32(storeA).U32(storeX).U32(storeY).U32(storeB);
    out.U32(tamerWord).U32(achieveValue).U8(tacticsFlag).U16(tacticsValue);
    // The count is one byte, so a test can list at most 255 cooldowns; the same holds for the item
    // skills below.
    out.U8(static_cast<uint8_t>(skillCooldowns.size()));
    for (const auto& [skill, end] : skillCooldowns)
        out.U32(skill).U32(end);
    out.U8(static_cast<uint8_t>(itemSkills.size()));
    for (const auto& entry : itemSkills)
        out.U32(entry[0]).U32(entry[1]).U32(entry[2]);
    out.U8(labelMark).U32(encyclopedia).U8(postLoadFlag).U32(static_cast<uint32_t>(actors.size()));
    for (uint32_t actor : actors)
        out.U32(actor);
    return out;
}

} // namespace test
