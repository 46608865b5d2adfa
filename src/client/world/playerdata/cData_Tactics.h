#pragma once
// The mercenary partners: six partner records the player keeps in reserve and can swap with the active
// partner, how many of their slots are opened, and how many mercenary frames show them. A member of
// CDataMng; protocol handlers fill it, the mercenary frames and the partner-change request read it.
// Main thread only. Indices outside the six records answer null or false and change nothing.

#include "client/world/playerdata/sCHAR_INFO.h"

#include <cstdint>
#include <vector>

class CsC_AvObject;

class cData_Tactics
{
public:
    static constexpr int32_t kRecordCount = 6;
    static constexpr int32_t kFrameCount = 3; // mercenary frames after Init

    // What a fusion selector found (see SelectFusion*).
    enum eFUSION_STATE : int32_t {
        FUSION_NONE = 0,    // fewer records match the required partners than required
        FUSION_MATCHED = 1, // enough records match, but not enough pass the evolution test
        FUSION_PASSED = 2,  // a record passes (the selectors go on to choose one)
        FUSION_CHOSEN = 3,  // a record was chosen
    };
    struct sFUSION
    {
        int32_t nState = FUSION_NONE;
        int32_t nIndex = -1;              // the chosen record, -1 when none
        sCHAR_INFO* pRecord = nullptr;
        std::vector<int32_t> kMatchIndex; // per required id, the first record that matched it (-1: none)
    };

    // --- life cycle (cData_Tactics.cpp) ---
    // Empties the six records (key and base evolution unit), no opened slot, three frames.
    void Init();
    // Empties the six records (key and base evolution unit).
    void Release();

    // --- records (cData_Tactics.cpp) ---
    int32_t GetOpenSlotCount() const { return m_nOpenSlotCount; }
    void SetOpenSlotCount(int32_t nCount) { m_nOpenSlotCount = nCount; }
    // How many mercenary frames show records, which is also how many slots the device tab shows.
    int32_t GetFrameCount() const { return m_nFrameCount; }
    // Kept to 0-6.
    void SetFrameCount(int32_t nCount);
    sCHAR_INFO* GetRecord(int32_t nIndex);
    const sCHAR_INFO* GetRecord(int32_t nIndex) const;
    // Among the opened slots, the first record holding no partner; null when all are used.
    sCHAR_INFO* FindFreeRecord();
    // A record received from the server; its frame shows the record's base evolution unit. An index
    // outside 0-5 is dropped with a log line.
    void SetRecord(int32_t nIndex, const sCHAR_INFO& kSource);
    // Empties a record (key and base evolution unit) and blanks its frame.
    void ClearRecord(int32_t nIndex);
    // Each frame shows its record's base evolution unit.
    void RefreshFrames() const;
    // The record of the slot holds a partner.
    bool IsSlotUsed(int32_t nSlot) const;

    // --- the live partner (cData_Tactics_partner.cpp) ---
    // Writes the live partner's level, experience, scale, four enchant levels and 17 evolution slots
    // into the record; its other fields stay. Nothing when the partner's values are unknown.
    static void FillFromPartner(sCHAR_INFO& kRecord, CsC_AvObject* pPartner);
    // Puts mercenary nIndex in the place of the current partner: the start data's current-partner
    // record (with the live partner's values) and the mercenary record exchange, and the frame shows
    // the new mercenary. Nothing without a start record or for an index outside 0-5.
    void SwapWithPartner(CsC_AvObject* pPartner, int32_t nIndex);
    // The check before a partner-change request; a refusal may print a message.
    bool CanChangePartner() const;
    // The player's partner changes form, its current form is flagged or its evolution type (16) never
    // changes: no partner may take its place nor leave the party now. False without a partner.
    static bool IsPartnerFormLocked();
    // A joint form of the player's partner: the frames of the mercenaries of the joint partner (their
    // base evolution unit) show the joint form's creature.
    void ShowJointForm(uint32_t nJointPartnerID, uint32_t nCreatureID) const;

    // --- fusion evolutions (cData_Tactics_fusion.cpp) ---
    // In the evolution tree of the record's base unit, one of the 17 slots holds an entry of the model
    // that is a fusion (evolution kind 2) and is opened in the record.
    bool CheckEvolution(uint32_t nEvolutionTarget, const sCHAR_INFO& kRecord) const;
    // The mercenary that joins a fusion evolution into nEvolutionTarget, whose table entry requires the
    // partners of kRequired (base evolution units): among the records that match and pass
    // CheckEvolution, the one of lowest level (the first of equal levels). The first selector needs as
    // many passing records as required ids; the second also reports which record matched each id; the
    // third prints 30509 when too few match and 30510 when none passes.
    sFUSION SelectFusionAll(uint32_t nEvolutionTarget, const std::vector<uint32_t>& kRequired);
    sFUSION SelectFusionAny(uint32_t nEvolutionTarget, const std::vector<uint32_t>& kRequired);
    sFUSION SelectFusionWithMessage(uint32_t nEvolutionTarget, const std::vector<uint32_t>& kRequired);

private:
    enum class eSELECTOR { ALL, ANY, WITH_MESSAGE };
    sFUSION SelectFusion(uint32_t nEvolutionTarget, const std::vector<uint32_t>& kRequired, eSELECTOR eSelector);

    static void EmptyRecord(sCHAR_INFO& kRecord);
    static void ShowFrame(int32_t nIndex, uint32_t nBaseEvoUnit);

    int32_t m_nFrameCount = kFrameCount;
    sCHAR_INFO m_aRecord[kRecordCount] = {};
    int32_t m_nOpenSlotCount = 0;
};
