/*
 * Lets a test stage the world before the code under test runs, then check what that code asked of
 * it. Setup calls and public fields feed the lookups, while creations, removals and target changes
 * are recorded as text. Characters come from Make, which keeps them in one owning list; the tables
 * and single pointers refer into that list. Tamers, pelkos, monsters and keepers are created
 * through Created, so a character placed beforehand under the matching object id is answered
 * instead of a new one. Removals leave the tables as they were, so a lookup after DeleteTamer
 * still finds the tamer and the log line is the evidence.
 */
#pragma once
// The one fake of net::IGameWorld: installed for its lifetime (the world it replaced is put back when it
// goes). It holds the characters the test places (FakeCharacter, by object id, table index and the
// player's own places) and makes one for each creation, answers the map's questions from its fields, and
// writes each creation, removal, target and door change as a line to its call log ("CreateMonster 7
// 31001 100 200 0", "DeleteTamer 5"): the log the ports' fakes share (FakeGamePorts), or one of its own.

#include "client/network/port/IGameWorld.h"
#include "support/net/game/CallLog.h"
#include "support/net/game/FakeCharacter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

class FakeGameWorld final : public net::IGameWorld
{
public:
    // On the shared log of the ports' fakes, or on a log of its own.
    explicit FakeGameWorld(CallLog& log) : m_log(log), m_previous(net::SetGameWorld(this)) {}
    // Passing m_ownLog before it is constructed works because the delegated constructor just binds
    // a reference to it; nothing is written to the log until construction is over.
    FakeGameWorld() : FakeGameWorld(m_ownLog) {}
    // Puts back whatever was installed at construction, so nested fakes must go in reverse order
    // of their making; otherwise an outer one's pointer could be reinstalled after its end.
    ~FakeGameWorld() override { net::SetGameWorld(m_previous); }
    FakeGameWorld(const FakeGameWorld&) = delete;
    FakeGameWorld& operator=(const FakeGameWorld&) = delete;

    const CallLog& Log() const { return m_log; }

    // A character the world holds under an object id (and, for tamers, under its table index).
    FakeCharacter& AddObject(uint16_t uid, const std::string& name, int32_t kind);
    // Fills the tamer table alone: GetTamer finds the character, FindObjectByUID16 does not. A
    // test that needs both calls AddObject as well, or goes through CreateTamer, which registers
    // both.
    FakeCharacter& AddTamer(uint16_t index, const std::string& name, int32_t kind);
    FakeCharacter& SetTamerUser(const std::string& name);
    // Places run from 0 to 2; any other place throws std::out_of_range, a negative one included,
    // since the cast to size_t makes it huge.
    FakeCharacter& SetPelkoUser(int32_t place, const std::string& name);
    // Makes a character of its own for the focus, distinct from those given to SetPelkoUser even
    // when the names are equal, so pointer comparisons between the two fail.
    FakeCharacter& SetFocus(const std::string& name);
    // A partner of the partner table at an index.
    FakeCharacter& AddPelko(uint16_t index, const std::string& name, int32_t kind);
    // What GetTarget answers. The test sets it; SetTarget logs its call and leaves this field
    // alone.
    FakeCharacter* target = nullptr;
    // A character of the kind whose name the test set (its name field).
    net::IGameCharacter* FindCharacterByName(const wchar_t* szName, int32_t nKind) override;
    std::map<uint32_t, int32_t> mapMonsterKinds; // monster type id to the map list's kind
    bool reachable = true;
    // Dummies are logged with their fields and made as characters named "dummy N" (N from 1 in order).
    net::IGameCharacter* AddDummy(uint16_t nOwner, float fX, float fY, float fZ, bool bFlag, float fLifetime) override;
    void DeleteDummiesOfOwner(uint16_t nOwner) override;
    // In order of creation, and not owned here. The size also gives the next dummy's number, so
    // clearing the list restarts the names at "dummy 1".
    std::vector<FakeCharacter*> dummies;

    net::IGameCharacter* FindObjectByUID16(uint16_t nUID) override;
    net::IGameCharacter* GetTamer(uint16_t nIndex) override;
    net::IGameCharacter* GetTamerUser() override { return m_tamerUser; }
    net::IGameCharacter* GetPelkoUser(int32_t nPlace) override;
    net::IGameCharacter* GetFocusCharacter() override { return m_focus; }
    net::IGameCharacter* GetPelko(uint16_t nIndex) override;
    net::IGameCharacter* GetTarget() override { return target; }
    void SetTarget(net::IGameCharacter* pTarget, bool bFlag) override;
    net::IGameCharacter* GetPelkoOfTamer(net::IGameCharacter* pTamer) override;
    // Filled by the test, keyed by the tamer's pointer. CreateTamer and CreatePelko add no pair,
    // so GetPelkoOfTamer answers null until the test links the two.
    std::map<net::IGameCharacter*, FakeCharacter*> tamerPelkos; // a tamer's partner
    void DeletePelko(uint16_t nIndex) override;
    void DeleteTamer(uint16_t nIndex) override;
    void DeleteMonster(uint16_t nIndex, int32_t nFade) override;
    void DeleteEmployment(uint16_t nIndex) override;
    void DeleteItem(uint16_t nIndex) override;
    int32_t GetMapMonsterKind(uint32_t nMonsterID) override;
    bool CanReach(float, float) override { return reachable; }
    // The terrain's free points: every point but those the test blocks.
    bool IsFreePoint(float fX, float fY) override { return blockedPoints.count({fX, fY}) == 0; }
    // Matched by exact float equality: with {100, 200} in the set, (100, 200) is blocked and
    // (100.5, 200) is free.
    std::set<std::pair<float, float>> blockedPoints;
    float GetTerrainHeight(float, float) override { return terrainHeight; }
    uint32_t GetMapID() override { return mapID; }
    // The own tamer wears the wearer types of the set; wearerModels names the model a type requires.
    bool CanWearEx(uint32_t, int32_t nWearerType) override { return wearable.count(nWearerType) != 0; }
    // A type with no entry answers 0, the same as an entry whose model is 0.
    uint32_t GetWearerModelID(int32_t nWearerType) override
    {
        const auto it = wearerModels.find(nWearerType);
        return it != wearerModels.end() ? it->second : 0;
    }
    // Independent of wearerModels: a type can be wearable without a model, or have a model and not
    // be wearable.
    std::set<int32_t> wearable;
    std::map<int32_t, uint32_t> wearerModels;
    uint32_t mapID = 0;
    // Creations are logged with their fields; each makes (or answers) a character named after its
    // class and index ("tamer 5", "pelko 0", "monster 7", "keeper 1") under its object id.
    bool IsTamerUser(uint16_t nIndex) override { return ownTamerIndexes.count(nIndex) != 0; }
    bool IsPelkoUser(uint16_t nIndex) override { return ownPelkoIndexes.count(nIndex) != 0; }
    net::IGameCharacter* CreateTamer(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                     const wchar_t* szName, const net::sTAMER_PART* pParts, int nParts,
                                     uint32_t nCreationWord) override;
    net::IGameCharacter* CreatePelko(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                     const wchar_t* szName) override;
    net::IGameCharacter* CreateMonster(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float fDirection,
                                       int32_t nInView) override;
    net::IGameCharacter* CreateEmployment(uint16_t nIndex, uint32_t nShopKind, float fX, float fY, uint32_t nFirst) override;
    void CreateItem(uint16_t nIndex, uint32_t nItemID, float fX, float fY, uint32_t nOwner, bool bBlueCard) override;
    float terrainHeight = 0.0f;
    // Consulted by IsTamerUser alone. Listing an index here does not make GetTamerUser answer that
    // tamer; SetTamerUser does that, and it adds no index here.
    std::set<uint16_t> ownTamerIndexes;
    std::set<uint16_t> ownPelkoIndexes;
    // A copy of the entries, so it can be read after the caller's array is gone; each CreateTamer
    // replaces the whole list.
    std::vector<net::sTAMER_PART> lastTamerParts; // the parts list of the last CreateTamer
    void ResetDoorActors() override;
    void ApplyDoorActor(uint32_t nActorID, bool bOpen) override;

private:
    FakeCharacter& Make(const std::string& name, int32_t kind);
    FakeCharacter& Created(uint16_t uid, const std::string& name, int32_t kind);

    // Stays empty when a shared log is passed in. Declared before m_characters so that it is
    // destroyed after the characters, which are constructed with the log.
    CallLog m_ownLog;
    // Refers to m_ownLog or to the caller's log; a caller's log must outlive this object.
    CallLog& m_log;
    net::IGameWorld* m_previous;
    // The sole owner of the characters. Nothing is erased before the fake itself goes, so pointers
    // and references handed out stay valid through the Delete calls.
    std::vector<std::unique_ptr<FakeCharacter>> m_characters;
    // Keyed by full object id, while m_tamers and m_pelkos are keyed by the bare index: tamer 5
    // made by CreateTamer is 0x2005 here and 5 there.
    std::map<uint16_t, FakeCharacter*> m_objects;
    std::map<uint16_t, FakeCharacter*> m_tamers;
    std::map<uint16_t, FakeCharacter*> m_pelkos;
    FakeCharacter* m_tamerUser = nullptr;
    std::array<FakeCharacter*, 3> m_pelkoUsers{};
    FakeCharacter* m_focus = nullptr;
};

// Reuses the character already under the id and then ignores name and kind. After
// AddObject(0x4007, "boss", kind), CreateMonster for index 7 answers "boss", not a new "monster
// 7". A repeated creation likewise answers the same character.
inline FakeCharacter& FakeGameWorld::Created(uint16_t uid, const std::string& name, int32_t kind)
{
    const auto it = m_objects.find(uid);
    if (it != m_objects.end())
        return *it->second;
    return AddObject(uid, name, kind);
}
inline net::IGameCharacter* FakeGameWorld::CreateTamer(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float,
                                                const wchar_t* szName, const net::sTAMER_PART* pParts, int nParts,
                                                uint32_t nCreationWord)
{
    m_log.Add("CreateTamer " + call_log::Num(nIndex) + " " + call_log::Num(nTypeID) + " " + call_log::Num(fX) + " " + call_log::Num(fY) + " " + call_log::Narrow(szName) + " " +
              call_log::Num(nCreationWord));
    // Copies nParts entries, so pParts must point to at least that many; a count of 0 leaves the
    // list empty.
    lastTamerParts.assign(pParts, pParts + nParts);
    // The object id is the index with a class prefix set by OR: 0x2000 here, 0x1000 for pelkos,
    // 0x4000 for monsters, 0x7000 for keepers. Indexes below 0x1000 keep the groups apart; a
    // larger one can meet another group's id, as monster 0x3001 and keeper 1 both give 0x7001.
    FakeCharacter& tamer = Created(static_cast<uint16_t>(0x2000 | nIndex), "tamer " + call_log::Num(nIndex), net::IGameCharacter::KIND_TAMER);
    // Replaces a tamer the test placed at this index with AddTamer, because that one has no object
    // id through which Created could find it.
    m_tamers[nIndex] = &tamer;
    return &tamer;
}
inline net::IGameCharacter* FakeGameWorld::CreatePelko(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float,
                                                const wchar_t* szName)
{
    m_log.Add("CreatePelko " + call_log::Num(nIndex) + " " + call_log::Num(nTypeID) + " " + call_log::Num(fX) + " " + call_log::Num(fY) + " " + call_log::Narrow(szName));
    // The type id, position and direction are not stored on the character; the first two can be
    // checked in the log line, the direction is dropped.
    FakeCharacter& pelko = Created(static_cast<uint16_t>(0x1000 | nIndex), "pelko " + call_log::Num(nIndex), net::IGameCharacter::KIND_PELKO);
    m_pelkos[nIndex] = &pelko;
    return &pelko;
}
inline net::IGameCharacter* FakeGameWorld::CreateMonster(uint16_t nIndex, uint32_t nTypeID, float fX, float fY, float,
                                                  int32_t nInView)
{
    m_log.Add("CreateMonster " + call_log::Num(nIndex) + " " + call_log::Num(nTypeID) + " " + call_log::Num(fX) + " " + call_log::Num(fY) + " " +
              call_log::Num(nInView));
    return &Created(static_cast<uint16_t>(0x4000 | nIndex), "monster " + call_log::Num(nIndex), net::IGameCharacter::KIND_MONSTER);
}
inline net::IGameCharacter* FakeGameWorld::CreateEmployment(uint16_t nIndex, uint32_t nShopKind, float fX, float fY, uint32_t nFirst)
{
    m_log.Add("CreateEmployment " + call_log::Num(nIndex) + " " + call_log::Num(nShopKind) + " " + call_log::Num(fX) + " " + call_log::Num(fY) + " " + call_log::Num(nFirst));
    // Keepers get kind 0 and no table by index, so they are reached through the object id, such as
    // 0x7001 for keeper 1.
    return &Created(static_cast<uint16_t>(0x7000 | nIndex), "keeper " + call_log::Num(nIndex), 0);
}
// Makes no character, so FindObjectByUID16 finds nothing for an item created this way; the log
// line is its whole trace.
inline void FakeGameWorld::CreateItem(uint16_t nIndex, uint32_t nItemID, float fX, float fY, uint32_t nOwner, bool bBlueCard)
{
    m_log.Add("CreateItem " + call_log::Num(nIndex) + " " + call_log::Num(nItemID) + " " + call_log::Num(fX) + " " + call_log::Num(fY) + " " + call_log::Num(nOwner) + " " +
              call_log::Num(bBlueCard));
}
inline FakeCharacter& FakeGameWorld::Make(const std::string& name, int32_t kind)
{
    // Held by pointer so that growth of the vector moves the pointers and not the characters; the
    // references returned earlier depend on this.
    m_characters.push_back(std::make_unique<FakeCharacter>(m_log, name, kind));
    return *m_characters.back();
}
inline net::IGameCharacter* FakeGameWorld::FindCharacterByName(const wchar_t* szName, int32_t nKind)
{
    // Searches every character made, whether or not a table refers to it, in order of creation, so
    // the earliest match wins. The empty check keeps characters without a name from matching an
    // empty szName.
    for (const std::unique_ptr<FakeCharacter>& character : m_characters)
        if (character->GetKind() == nKind && !character->name.empty() && character->name == szName)
            return character.get();
    return nullptr;
}
inline FakeCharacter& FakeGameWorld::AddObject(uint16_t uid, const std::string& name, int32_t kind)
{
    FakeCharacter& character = Make(name, kind);
    // A second character under the same id takes over the entry; the first stays owned and can
    // still be found by name. Created differs here, as it keeps the first.
    m_objects[uid] = &character;
    return character;
}
inline FakeCharacter& FakeGameWorld::AddTamer(uint16_t index, const std::string& name, int32_t kind)
{
    FakeCharacter& character = Make(name, kind);
    m_tamers[index] = &character;
    return character;
}
inline FakeCharacter& FakeGameWorld::SetTamerUser(const std::string& name)
{
    m_tamerUser = &Make(name, net::IGameCharacter::KIND_TAMER_USER);
    return *m_tamerUser;
}
inline FakeCharacter& FakeGameWorld::SetPelkoUser(int32_t place, const std::string& name)
{
    FakeCharacter& character = Make(name, net::IGameCharacter::KIND_PELKO_USER);
    m_pelkoUsers.at(static_cast<size_t>(place)) = &character;
    return character;
}
inline FakeCharacter& FakeGameWorld::SetFocus(const std::string& name)
{
    m_focus = &Make(name, net::IGameCharacter::KIND_PELKO_USER);
    return *m_focus;
}
inline FakeCharacter& FakeGameWorld::AddPelko(uint16_t index, const std::string& name, int32_t kind)
{
    FakeCharacter& character = Make(name, kind);
    m_pelkos[index] = &character;
    return character;
}
inline net::IGameCharacter* FakeGameWorld::GetPelko(uint16_t nIndex)
{
    const auto it = m_pelkos.find(nIndex);
    return it != m_pelkos.end() ? it->second : nullptr;
}
inline net::IGameCharacter* FakeGameWorld::FindObjectByUID16(uint16_t nUID)
{
    const auto it = m_objects.find(nUID);
    return it != m_objects.end() ? it->second : nullptr;
}
inline net::IGameCharacter* FakeGameWorld::GetTamer(uint16_t nIndex)
{
    const auto it = m_tamers.find(nIndex);
    return it != m_tamers.end() ? it->second : nullptr;
}
inline net::IGameCharacter* FakeGameWorld::GetPelkoUser(int32_t nPlace)
{
    // Out-of-range places answer null, where SetPelkoUser throws; a place in range that was not
    // set is null too.
    return nPlace >= 0 && nPlace < 3 ? m_pelkoUsers[static_cast<size_t>(nPlace)] : nullptr;
}
inline void FakeGameWorld::DeletePelko(uint16_t nIndex) { m_log.Add("DeletePelko " + call_log::Num(nIndex)); }
inline void FakeGameWorld::DeleteTamer(uint16_t nIndex) { m_log.Add("DeleteTamer " + call_log::Num(nIndex)); }
inline void FakeGameWorld::DeleteMonster(uint16_t nIndex, int32_t nFade)
{
    m_log.Add("DeleteMonster " + call_log::Num(nIndex) + " " + call_log::Num(nFade));
}
inline void FakeGameWorld::DeleteEmployment(uint16_t nIndex) { m_log.Add("DeleteEmployment " + call_log::Num(nIndex)); }
inline void FakeGameWorld::DeleteItem(uint16_t nIndex) { m_log.Add("DeleteItem " + call_log::Num(nIndex)); }
inline net::IGameCharacter* FakeGameWorld::AddDummy(uint16_t nOwner, float fX, float fY, float fZ, bool bFlag, float fLifetime)
{
    m_log.Add("AddDummy " + call_log::Num(nOwner) + " " + call_log::Num(fX) + " " + call_log::Num(fY) + " " + call_log::Num(fZ) + " " + call_log::Num(bFlag) + " " +
              call_log::Num(fLifetime));
    // The number is taken before the dummy joins the list, so the first is 0 + 1, "dummy 1". A
    // dummy gets no object id, and its owner, flag and lifetime are kept in the log line alone.
    FakeCharacter& dummy = Make("dummy " + std::to_string(dummies.size() + 1), net::IGameCharacter::KIND_NONE);
    dummy.x = fX;
    dummy.y = fY;
    dummy.z = fZ;
    dummies.push_back(&dummy);
    return &dummy;
}
// Leaves dummies untouched, so the test can still inspect them, and later dummies go on counting
// from there.
inline void FakeGameWorld::DeleteDummiesOfOwner(uint16_t nOwner) { m_log.Add("DeleteDummiesOfOwner " + call_log::Num(nOwner)); }
inline net::IGameCharacter* FakeGameWorld::GetPelkoOfTamer(net::IGameCharacter* pTamer)
{
    const auto it = tamerPelkos.find(pTamer);
    return it != tamerPelkos.end() ? it->second : nullptr;
}
inline void FakeGameWorld::SetTarget(net::IGameCharacter* pTarget, bool bFlag)
{
    // The cast gives null for a null target as well as for a character that is not a
    // FakeCharacter, so clearing the target with bFlag false is logged as "SetTarget ? 0".
    const auto* pFake = dynamic_cast<FakeCharacter*>(pTarget);
    m_log.Add("SetTarget " + (pFake != nullptr ? pFake->Name() : std::string("?")) + (bFlag ? " 1" : " 0"));
}
inline int32_t FakeGameWorld::GetMapMonsterKind(uint32_t nMonsterID)
{
    const auto it = mapMonsterKinds.find(nMonsterID);
    // Monster types the test did not list answer kind 0.
    return it != mapMonsterKinds.end() ? it->second : 0;
}
inline void FakeGameWorld::ResetDoorActors() { m_log.Add("ResetDoorActors"); }
inline void FakeGameWorld::ApplyDoorActor(uint32_t nActorID, bool bOpen)
{
    m_log.Add("ApplyDoorActor " + call_log::Num(nActorID) + (bOpen ? " open" : " closed"));
}

} // namespace test
