#pragma once
// The scene data table: the event scenes (short scripted sequences of dialogue lines) that the event-scene
// player runs when the quest windows ask for them, and the per-creature camera targets of that player.
//
// File "Scene.bin" in the bin folder:
//   1. int32 scene count; per scene: sSCENE_INFO, int32 line count, that many sSCENE_LINE (in order);
//      the scene is stored under its id (a later scene of an id replaces the earlier one);
//   2. a plain section of sTARGET records, each under its id.
//
// Quest links: each quest record carries four scene-link values (CsQuestMng::sINFO::aTrailing). In the
// workbook mode this table clears all four in every quest and fills the first and the fourth from its
// "scene_info" sheet. The table files carry no links of their own: there the quest table's file holds
// them, so the bin modes leave the quest records as that file gave them.

#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CsSceneDataMng : public CsTableBase {
public:
    // The head of a scene as stored.
    struct sSCENE_INFO {
        int32_t nSceneID;
        uint8_t aUnused[2];    // not filled by the development tools
        wchar_t szName[64];
        int32_t nGroup;        // the map id: the scene player collects scenes under the key group*100 + number
        int32_t nNumber;       // the map region
        uint8_t nSwitch;       // 1 or 0: the Skip button is offered
        char szText[64];       // code page 949: the music played while the scene runs (empty: none)
    };
    // One line of a scene as stored; the comments name the development sheet's columns. The talk scene
    // reads it through the getters: the speaking actor, the five portrait actors (slot 1 to 5; the sheet
    // has them left to right as they stand, slots 1, 4, 2, 5, 3), the speaker's animation, the line's
    // text, effect and sound.
    struct sSCENE_LINE {
        static constexpr int kPortraitCount = 5;

        int32_t GetSpeakerID() const { return nValue1; }
        // Slot 0 to 4 (portrait slot 1 to 5); 0 outside.
        int32_t GetPortraitID(int nSlot) const
        {
            const int32_t anIDs[kPortraitCount] = { nValue2, nValue3, nValue4, nValue5, nValue6 };
            return nSlot >= 0 && nSlot < kPortraitCount ? anIDs[nSlot] : 0;
        }
        int32_t GetAnimationID() const { return nValue7; } // 0: none
        const char* GetEffectFile() const { return szText1; } // empty: none
        const char* GetSoundFile() const { return szText2; }  // empty: none

        int32_t nValue1;       // column 2
        int32_t nValue2;       // column 4
        int32_t nValue3;       // column 8
        int32_t nValue4;       // column 12
        int32_t nValue5;       // column 6
        int32_t nValue6;       // column 10
        int32_t nValue7;       // column 14
        wchar_t szText[1024];  // column 18: the line's text
        char szText1[64];      // column 16
        char szText2[64];      // column 17
    };
    struct sSCENE {
        sSCENE_INFO kInfo{};
        std::vector<sSCENE_LINE> vecLine;   // in file order
    };
    // A camera target of the scene player, per creature model.
    struct sTARGET {
        int32_t nTargetID;
        int32_t nModelID;      // the player takes the target of the player's partner's model
        float fValue1;
        float fValue2;         // used for that partner (1.2 when no target matches)
        wchar_t szName[32];
    };

    // The scene of an id, or null.
    const sSCENE* FindScene(int32_t nSceneID) const;
    // The first target (in id order) of a creature model, or null.
    const sTARGET* FindTargetByModel(int32_t nModelID) const;
    const CsRecordMap<sSCENE>& GetSceneMap() const { return m_mapScene; }
    const CsRecordMap<sTARGET>& GetTargetMap() const { return m_mapTarget; }

    // Frees every scene with its lines and every target.
    void Delete() override;

    // The quest links, as stored in the quest records: positions 0 and 3 are filled by this table.
    static constexpr int kQuestLinkCount = 4;
    static constexpr int kQuestLinkFirst = 0;
    static constexpr int kQuestLinkFourth = 3;

protected:
    const char* _GetFileName() const override { return "Scene.bin"; }
    bool _ReadFile(CsTableReader& kReader) override;
    // Workbook "QV_Scene": clears the quest links, then reads "target" (one header row), "scene_data"
    // (two header rows; a run of rows of one scene id makes the scene, a later run of the id replaces
    // it; for 102 and 104 a line text of 1023 characters or more shows its box and stays empty) and
    // "scene_info" (one header row; fills the scenes' heads and the quests' first and fourth links).
    bool _LoadExcel() override;

private:
    // Sets all four scene-link values of every quest of the quest table to 0.
    static void _ClearQuestLinks();
    void _LoadTargetExcel(const char* szPath);
    void _LoadSceneDataExcel(const char* szPath);
    void _LoadSceneInfoExcel(const char* szPath);

    CsRecordMap<sSCENE> m_mapScene;
    CsRecordMap<sTARGET> m_mapTarget;
};

static_assert(sizeof(CsSceneDataMng::sSCENE_INFO) == 212);
static_assert(offsetof(CsSceneDataMng::sSCENE_INFO, aUnused) == 4);
static_assert(offsetof(CsSceneDataMng::sSCENE_INFO, szName) == 6);
static_assert(offsetof(CsSceneDataMng::sSCENE_INFO, nGroup) == 136);
static_assert(offsetof(CsSceneDataMng::sSCENE_INFO, nNumber) == 140);
static_assert(offsetof(CsSceneDataMng::sSCENE_INFO, nSwitch) == 144);
static_assert(offsetof(CsSceneDataMng::sSCENE_INFO, szText) == 145);
static_assert(sizeof(CsSceneDataMng::sSCENE_LINE) == 2204);
static_assert(offsetof(CsSceneDataMng::sSCENE_LINE, nValue2) == 4);
static_assert(offsetof(CsSceneDataMng::sSCENE_LINE, nValue7) == 24);
static_assert(offsetof(CsSceneDataMng::sSCENE_LINE, szText) == 28);
static_assert(offsetof(CsSceneDataMng::sSCENE_LINE, szText1) == 2076);
static_assert(offsetof(CsSceneDataMng::sSCENE_LINE, szText2) == 2140);
static_assert(sizeof(CsSceneDataMng::sTARGET) == 80);
static_assert(offsetof(CsSceneDataMng::sTARGET, nModelID) == 4);
static_assert(offsetof(CsSceneDataMng::sTARGET, fValue1) == 8);
static_assert(offsetof(CsSceneDataMng::sTARGET, fValue2) == 12);
static_assert(offsetof(CsSceneDataMng::sTARGET, szName) == 16);

extern CsSceneDataMng* g_pSceneDataMng;
