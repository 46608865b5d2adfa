#pragma once
// The character manager (g_pCharMng): every character standing in the game world on this client, held
// in slot tables indexed by the server's table index (the 12 index bits of a type word). It creates and
// removes characters, updates and draws them each frame in a fixed order, answers picking and
// nearest-target questions, and takes removed characters out through a fading list before handing them
// to the loader's delete thread (through the world marks, IWorldHost::DeleteObject).
//
// Files: CCharMng.cpp (life, creation of local-only and dummy objects, look-ups, removal),
// CCharMng_pelko.cpp (partners and their model changes), CCharMng_tamer.cpp (tamers and pets), CCharMng_monster.cpp (monsters), CCharMng_employment.cpp (hired-shop employees), CCharMng_frame.cpp (UpdateAll, RenderAll, RenderLateAll), CCharMng_target.cpp (picking, targeting
// and the walks that change every character), CCharMng_labels.cpp (the walks over the overhead labels),
// CCharMng_seam.cpp (the character seam it installs).
//
// The tables hold CsC_AvObject pointers; the game classes add their creators as they land. Main
// thread only.

#include "client/object/CsC_PartObject.h"
#include "client/world/characters/cSlotTable.h"
#include "client/world/characters/cType.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>

class CPelko;
class CPelkoUser;
class CTamer;
class CTamerUser;
class CMonster;
class CEmployment;
class CsC_AvObject;
class ICharacters;

class CCharMng
{
public:
    static constexpr int32_t kTableCapacity = 4096;
    static constexpr int32_t kTempCapacity = 250;
    static constexpr int32_t kDummyCapacity = 50;
    static constexpr int32_t kMyPelkoSlots = 3;
    static constexpr float kMonsterRange = 1500.0f;
    static constexpr float kShortMonsterRange = 850.0f; // play mode 3
    static constexpr float kPartnerRange = 5000.0f;
    static constexpr const char* kDummyPath = "Data\\Dummy\\dummy.nif";

    // Which table FindNearestTarget walks (the class ids of its objects).
    enum eTARGET_KIND : int32_t { TARGET_PARTNERS = 12, TARGET_MONSTERS = 15 };

    // Empty tables without storage; the newest manager alive answers the character seam.
    CCharMng();
    ~CCharMng();
    CCharMng(const CCharMng&) = delete;
    CCharMng& operator=(const CCharMng&) = delete;
    // The newest manager's character seam, or null while none exists (GetCharacters).
    static ICharacters* GetNewestSeam();

    // --- life ---
    void InitTables();
    // Every character and dummy to the delete thread, the tables empty (map change). The highlight list
    // stays.
    void ResetAll();
    // As ResetAll, and the tables' storage freed (shutdown).
    void Clear();

    // --- local-only characters and dummies ---
    // The index for a local-only character: the last one released, else a new one (1, 2, ...).
    int32_t NewTempID();
    // An invisible anchor object for effects, with an optional time to live. Null when every dummy
    // index is in use.
    CsC_AvObject* AddDummy(uint32_t nOwnerID, float fX, float fY, float fZ, bool bTimed, float fTimeToLive);
    // Puts an object into the local-only table at a new index (the creators of the classes call it);
    // null and nothing added when the table is full.
    CsC_AvObject* AddTempChar(CsC_AvObject* pObject);
    // A local-only tamer (shown by the lobby, unknown to the server): a part object from its free list at
    // a new local-only index, placed with the creation record, its body and the costume parts requested.
    // Null, and nothing taken, when the local-only table is full.
    CTamer* AddTempTamer(float fX, float fY, float fZ, float fHeading, uint32_t nModelID,
                         const CsC_AvObject::sCREATE_INFO& kCreate, const CsC_PartObject::PartSet& kParts);
    // A local-only partner of a creature id at a new local-only index; its model is requested with the
    // creation record. Null when the local-only table is full.
    CPelko* AddTempPelko(const CsC_AvObject::sCREATE_INFO& kCreate, float fX, float fY, float fZ, float fHeading,
                         uint32_t nCreatureID);
    // A pet (following pOwner when one is given) in the pets table at an index the caller took from
    // NewTempID; its model is requested with the
    // creation record. The pet already at a used index; null for an index beyond the table. DeleteTempPat
    // removes it.
    CsC_AvObject* CreatePat(uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ, float fHeading,
                            const CsC_AvObject::sCREATE_INFO& kCreate, CsC_AvObject* pOwner = nullptr);

    // The pet of an owner, standing on the owner's index (a tamer's pet): as CreatePat with the pets'
    // load flags.
    CsC_AvObject* CreatePat(CsC_AvObject* pOwner, uint32_t nIDX, uint32_t nModelID, float fX, float fY, float fZ,
                            float fHeading);

    // --- tamers (CCharMng_tamer.cpp) ---
    // A tamer the server announced, on the ground at whole-number x and y, in the tamer table at the
    // index, wearing the parts (its own part loads queued) with the condition bits. The tamer already at
    // a used index; null, and nothing made, for an index beyond the table.
    CTamer* CreateTamer(uint32_t nIDX, uint32_t nTypeID, int32_t nX, int32_t nY, float fHeading, const wchar_t* pName,
                        const CsC_PartObject::PartSet& kParts, uint32_t nCondition);

    // The player's own tamer, as CreateTamer but never from a free list, remembered as the own tamer and
    // made with the own tamer's load flags.
    CTamerUser* CreateTamerUser(uint32_t nIDX, uint32_t nTypeID, int32_t nX, int32_t nY, float fHeading,
                                const wchar_t* pName, const CsC_PartObject::PartSet& kParts, uint32_t nCondition);

    // --- monsters (CCharMng_monster.cpp) ---
    // A monster the server announced, on the ground at whole-number x and y, in the monster table at the
    // index with the spawn state, its model requested; a type in the highlight list gets the outline.
    // The monster already at a used index; null, and nothing made, for an index beyond the table.
    CMonster* CreateMonster(uint32_t nIDX, uint32_t nMonsterID, int32_t nX, int32_t nY, float fHeading,
                            int32_t nSpawnState);

    // --- hired-shop employees (CCharMng_employment.cpp) ---
    // The employee of a hired shop: the base table's hired-shop model gives its model id and scale; in the
    // employee table at the index, its model requested. Null, and nothing made, for an index beyond the
    // table or in use, or an employment id the base table lacks.
    CEmployment* CreateEmployment(uint32_t nIDX, uint32_t nEmploymentID, float fX, float fY, float fZ, float fHeading);

    // --- partners (CCharMng_pelko.cpp) ---
    // One of the player's own partners (slot 0 the main partner, 1 and 2 mercenaries) on the ground at
    // whole-number x and y, of an evolution tree's base creature, in the partner table at the index and
    // remembered in its slot (place flag 1: it starts at its follow point). Never from a free list. The
    // partner already at a used index; null, and nothing made, for a slot outside 0-2 or an index
    // beyond the table.
    CPelkoUser* CreatePelkoUser(int32_t nSlot, uint32_t nIDX, uint32_t nCreatureID, int32_t nX, int32_t nY,
                                float fHeading, const wchar_t* pName, uint32_t nBaseID, int32_t nPlaceFlag = 0);
    // A partner the server announced, placed on the ground at whole-number x and y, in the partner table
    // at the index, its model requested. The partner already at a used index; null, and nothing made, for
    // an index beyond the table.
    CPelko* CreatePelko(uint32_t nIDX, uint32_t nCreatureID, int32_t nX, int32_t nY, float fHeading, const wchar_t* pName);
    // The partner at the index takes another creature id (the second form also its name and, for another
    // player's partner, its scale and stat values) and its new model is requested. Nothing for an index
    // without a partner.
    void ChangePelkoModel(uint32_t nIDX, uint32_t nCreatureID);
    void ChangePelkoModelEx(uint32_t nIDX, uint32_t nCreatureID, const wchar_t* pName, float fScale,
                            CsC_AvObject::sBASE_STAT* pStat);

    // --- putting created characters into the tables (the classes' creators call these) ---
    // False, and nothing added, for an index beyond the table (logged) or a used entry.
    bool AddTamer(uint32_t nIDX, CsC_AvObject* pObject);
    bool AddPelko(uint32_t nIDX, CsC_AvObject* pObject);
    bool AddMonster(uint32_t nIDX, CsC_AvObject* pObject);
    bool AddEmployment(uint32_t nIDX, CsC_AvObject* pObject);
    bool AddPat(uint32_t nIDX, CsC_AvObject* pObject);
    void SetMyTamer(CsC_AvObject* pTamer) { m_pMyTamer = pTamer; }
    void SetMyPelko(int32_t nSlot, CsC_AvObject* pPelko) { m_pMyPelko[nSlot] = pPelko; }

    // --- look-ups ---
    CsC_AvObject* GetTamer(uint32_t nIDX) const { return m_kTamers.ObjectAt(nIDX); }
    CsC_AvObject* GetPelko(uint32_t nIDX) const { return m_kPelkos.ObjectAt(nIDX); }
    CsC_AvObject* GetMonster(uint32_t nIDX) const { return m_kMonsters.ObjectAt(nIDX); }
    CsC_AvObject* GetEmployment(uint32_t nIDX) const { return m_kEmployments.ObjectAt(nIDX); }
    CsC_AvObject* GetPat(uint32_t nIDX) const { return m_kPats.ObjectAt(nIDX); }
    static bool IsSlotUsed(const cCharSlotTable& kTable, uint32_t nIDX) { return kTable.IsUsed(nIDX); }
    CsC_AvObject* GetMyTamer() const { return m_pMyTamer; }
    CsC_AvObject* GetMyPelko(int32_t nSlot) const { return m_pMyPelko[nSlot]; }
    bool IsTamerUser(uint32_t nIDX) const;
    bool IsPelkoUser(uint32_t nIDX) const;
    bool IsMyTamerUID(uint32_t nUID) const;
    bool IsMyPelkoUID(uint32_t nUID) const;
    CsC_AvObject* FindTamerByUID(uint32_t nUID);
    CsC_AvObject* FindDummyOf(uint32_t nOwnerID);
    // The third word of the own tamer's stat block (its level); 0 without a tamer or a stat block.
    int32_t GetMyTamerStatValue() const;
    // The object of a type class's table (cType::PELKO, TAMER, MONSTER, EMPLOYMENT); null otherwise.
    CsC_AvObject* FindByClass(uint32_t uClass, uint32_t nIDX) const;

    // --- removal (nothing for an index beyond the table or an unused entry) ---
    void DeleteTamer(uint32_t nIDX);
    void DeletePelko(uint32_t nIDX);
    void DeleteMonster(uint32_t nIDX, int32_t nFadeKind);
    void DeleteEmployment(uint32_t nIDX);
    void DeletePat(uint32_t nIDX);
    void DeleteTempChar(CsC_AvObject* pObject);
    // A pet made on a local-only index: out of the pets table at once (no fade), its index free again.
    void DeleteTempPat(CsC_AvObject* pObject);
    void DeleteDummy(CsC_AvObject* pObject);
    void DeleteDummiesOf(uint32_t nOwnerID);

    // --- per frame ---
    void UpdateAll(float fDeltaTime);
    void RenderAll();
    void RenderLateAll();

    // --- picking: the nearest hit below fBest over the table; the type word gets its index and class ---
    CsC_AvObject* PickTamer(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest, bool bIncludeOwn);
    CsC_AvObject* PickPelko(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest, bool bIncludeOwn);
    CsC_AvObject* PickMonster(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest);
    CsC_AvObject* PickEmployment(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest);

    // --- targeting ---
    // The nearest targetable monster (kind 15) or partner (kind 12, not of team nTeam) to pFrom in the
    // ground plane, at least as far as pExclude and within the kind's range; null for other kinds.
    CsC_AvObject* FindNearestTarget(CsC_AvObject* pFrom, CsC_AvObject* pExclude, int32_t nKind, int32_t nTeam);
    // The target-cycling key.
    void SelectNextTarget();
    CsC_AvObject* GetNearestMonsterOfType(uint32_t nTypeID);

    // --- walks that change every character ---
    bool AddTamerEffect(uint32_t nUID, const char* szFile, float fScale, uint32_t dwAttachFlags, bool bUrgent);
    // Recolours every tamer's / partner's label (party membership changed).
    void RefreshTamerLabels();
    void RefreshPelkoLabels();
    // Removes the guild line of every tamer whose label shows exactly this guild name, the player's
    // own tamer last (a guild was dissolved).
    void ClearGuildNameOf(const wchar_t* pGuildName);
    void ApplyShadersAll();
    void SetMonsterTypeHighlight(uint32_t nTypeID, bool bOn);
    bool IsHighlightType(uint32_t nTypeID) const;

    // --- the tables themselves (walks of other libraries, tests) ---
    cCharSlotTable& Tamers() { return m_kTamers; }
    cCharSlotTable& Pelkos() { return m_kPelkos; }
    cCharSlotTable& Monsters() { return m_kMonsters; }
    cCharSlotTable& Employments() { return m_kEmployments; }
    cCharSlotTable& Pats() { return m_kPats; }
    cCharSlotTable& TempChars() { return m_kTempChars; }
    cDummySlotTable& Dummies() { return m_kDummies; }
    const std::list<CsC_AvObject*>& Fading() const { return m_kFading; }

private:
    bool AddToTable(cCharSlotTable& kTable, uint32_t nIDX, CsC_AvObject* pObject, const char* szTable);
    // True when a creator makes a new object at the index: inside the table and free. Otherwise pExisting
    // is what the creator answers: the object already there (a repeated create changes nothing), or null
    // for an index beyond the table (logged with the kind).
    static bool IsFreeIndex(const cCharSlotTable& kTable, uint32_t nIDX, const wchar_t* szKind,
                            CsC_AvObject*& pExisting);
    // OnCharRemoved, SetDeleteType, into the fading list, entry removed.
    void FadeOut(cCharSlotTable& kTable, uint32_t nIDX, int32_t nFadeKind);
    void QueueTable(cCharSlotTable& kTable, std::deque<int32_t>* pFreeIDs);
    void QueueFadingAndDummies();
    void RemoveDummyEntry(uint32_t nIDX);
    void UpdatePartners(float fDeltaTime, bool bSimple);
    void UpdateTamers(float fDeltaTime, bool bSimple, bool bShops);
    void UpdateEmployments(float fDeltaTime, bool bSimple);
    void UpdatePats(float fDeltaTime, bool bSimple);
    void UpdateFading(float fDeltaTime);
    void UpdateDummies(float fDeltaTime);
    // The own tamer forgets the target it was walking to attack.
    void ClearPendingAttackTarget();
    // The pet the player's own tamer holds, or null.
    CsC_AvObject* OwnPet() const;
    CsC_AvObject* PickIn(cCharSlotTable& kTable, uint32_t uClass, int32_t nOwnClassID, const NiPoint3& kOrigin,
                         const NiPoint3& kDir, cType& kType, float& fBest, bool bIncludeOwn);

    cCharSlotTable m_kTamers;
    CsC_AvObject* m_pMyTamer = nullptr;
    cCharSlotTable m_kPelkos;
    CsC_AvObject* m_pMyPelko[kMyPelkoSlots] = {};
    cCharSlotTable m_kMonsters;
    cCharSlotTable m_kEmployments;
    cCharSlotTable m_kPats;
    cCharSlotTable m_kTempChars;
    std::deque<int32_t> m_kTempFreeIDs;
    std::list<CsC_AvObject*> m_kFading;
    cDummySlotTable m_kDummies;
    std::deque<int32_t> m_kDummyFreeIDs;
    std::list<uint32_t> m_kHighlightTypes;
    std::unique_ptr<ICharacters> m_pSeam;
    CCharMng* m_pOlder = nullptr; // the manager that was newest before this one
};

extern CCharMng* g_pCharMng;

// The character seam over a manager (CCharMng_seam.cpp): the world's object look-ups read its tables.
std::unique_ptr<ICharacters> MakeCharacters(CCharMng& kManager);

// The shared counters of local-only and dummy indices (never reset; the next index is counter + 1).
int32_t& CharMngTempCounter();
int32_t& CharMngDummyCounter();
