#pragma once
// A non-player character (class 16, kind 5 of the 16-bit object id): stands where the map's placement
// table puts it, carries a label with its name and title, shows portal and quest marks over its head,
// plays its reaction animations while the player talks to it, and hides itself by the player's quest
// state. NPC table ids count from 90000; the slot of an NPC is its id modulo 90000.
//
// Standalone kinds: 0 an NPC of the map (the NPC manager updates it), 1 the event NPC, 2 a dialogue
// display model (both updated by the close-up view only).
//
// Files: CNpc.cpp (life, the base's answers, initialisation), CNpc_update.cpp (marks, animation ends,
// talk animations, visibility, range). Main thread only.

#include "client/object/CsC_AvObject.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsNpcMng.h"
#include "client/world/characters/cCharLabel.h"

#include "engine/main/math/NiColor.h"

#include <cstdint>

class cCharImage;

class CNpc : public CsC_AvObject
{
public:
    static const CsC_ClassRTTI ms_kRTTI;

    static constexpr uint32_t kFirstNpcID = 90000;
    static constexpr float kFadeDistance = 9000.0f;
    static constexpr int32_t kTypePortal = 3;
    static constexpr int32_t kTypeHatching = 4;
    static constexpr int32_t kTypeCapsule = 10;
    static constexpr int32_t kTypeGotcha = 15;
    static constexpr uint32_t kPortalMarkKind = 0x10000000; // + the portal's mark type 0 or 1
    static constexpr float kPortalMarkRise = 250.0f;
    // Animation ids of the reactions.
    enum eANI : int32_t {
        ANI_TALK_1 = 901111,
        ANI_TALK_2 = 901112,
        ANI_TALK_3 = 901113,
        ANI_GOTCHA_PLAY = 901101,
        ANI_OPEN = 902902,
        ANI_OPEN_LOOP = 902903,
        ANI_HATCH_1 = 902904,
        ANI_HATCH_2 = 902905,
        ANI_CLOSE = 902906,
        ANI_EMPTY_LOOP = 902907,
        ANI_OPEN_EMPTY = 902908,
        ANI_HATCH_3 = 902909,
    };
    enum eSTANDALONE : int32_t { MAP_NPC = 0, EVENT_NPC = 1, DISPLAY_MODEL = 2 };

    CNpc() = default;
    ~CNpc() override = default;
    CNpc(const CNpc&) = delete;
    CNpc& operator=(const CNpc&) = delete;

    // --- the base's operations ---
    int32_t GetClassID() const override;
    const CsC_ClassRTTI* GetClassRTTI() const override;
    // The base reset, then the placement and NPC records dropped.
    void ResetObject() override;
    // The portrait released and the quest mark record dropped, the base release, then the label's texts.
    void PreDelete() override;
    // Drawn only while shown.
    int32_t Render() override;
    // The label, while shown and not faded out by distance.
    void RenderLate() override;
    bool OnAniEnd(int32_t nAniID) override;
    int32_t GetKind() override { return 5; }
    int32_t GetID() override;
    NiColor GetNameColor() override;
    // The record's model id, or the stored index without a record.
    uint32_t GetModelID() override;
    float GetFadeDistance() override { return kFadeDistance; }
    const wchar_t* GetName() override { return m_kLabel.GetName(); }
    bool IsShowName() override;
    bool IsPickable() override;

    // --- initialisation ---
    // An NPC of the map: placed from the placement table on the terrain, labelled from its record.
    void InitMapNpc(uint32_t nIDX, uint32_t nNpcID, const sCREATE_INFO* pCreate);
    // A dialogue display model (no NPC record) at the origin.
    void InitDisplayModel(uint32_t nModelID, const sCREATE_INFO* pCreate, int32_t nStandalone);
    // The event NPC: the record of the id, the model at the origin.
    void InitEventNpc(uint32_t nModelID, uint32_t nNpcID, const sCREATE_INFO* pCreate, int32_t nStandalone);
    // The base update; while shown, the portal and quest marks of this frame.
    void UpdateNpc(float fDeltaTime);

    // --- talking ---
    // Whether the player's own tamer stands horizontally closer than the range (three times the range
    // for an NPC that walks a path). False without a tamer.
    bool IsInRange(float fRange);
    void PlayOpenAni();
    void PlayCloseAni();
    // Plays one of the talk animations, unless the NPC walks a path.
    void PlayTalkAni(int32_t nAniID);
    // Shows or hides the NPC by its record's display conditions and the player's quests.
    void RefreshVisibility();

    // --- state ---
    const CsNpcMng::sNPC* GetNpcRecord() const { return m_pNpcRecord; }
    const CsMapNpcMng::sMAP_NPC* GetPlacement() const { return m_pPlacement; }
    // The NPC table id (0 without a record).
    uint32_t GetNpcID() const { return m_pNpcRecord != nullptr ? static_cast<uint32_t>(m_pNpcRecord->nNpcID) : 0; }
    int32_t GetNpcType() const;
    bool IsMoving() const { return m_pNpcRecord != nullptr && m_pNpcRecord->nCol3 == 1; }
    bool IsTargetable() const { return m_pNpcRecord == nullptr || (m_pNpcRecord->nFlags & 1) != 0; }
    int32_t GetStandalone() const { return m_nStandalone; }
    bool IsShown() const { return m_bShown; }
    // The portrait the world marks made for the NPC's model; null when they had none.
    cCharImage* GetPortrait() const { return m_pPortrait; }
    cCharLabel* GetLabel() { return &m_kLabel; }
    void SetQuestMark(int32_t nState, const uint32_t* pRecord)
    {
        m_nQuestMarkState = nState;
        m_pQuestMarkRecord = pRecord;
    }
    void ClearQuestMarkRecord() { m_pQuestMarkRecord = nullptr; }
    // The player's quest lists: the NPC's mark word, and the flag of a running quest that asks the
    // player to talk to this NPC.
    void SetQuestMarkRecord(const uint32_t* pRecord) { m_pQuestMarkRecord = pRecord; }
    void SetQuestTalk(bool bTalk) { m_nQuestMarkState = bTalk ? 1 : 0; }
    bool IsQuestTalk() const { return m_nQuestMarkState == 1; }
    const uint32_t* GetQuestMarkRecord() const { return m_pQuestMarkRecord; }

private:
    using CsC_AvObject::Init;

    // Plays an animation at speed 1 when the model's animation set holds it.
    void PlayIfPresent(int32_t nAniID);
    void AddMarks();

    const CsMapNpcMng::sMAP_NPC* m_pPlacement = nullptr;
    const CsNpcMng::sNPC* m_pNpcRecord = nullptr;
    cCharImage* m_pPortrait = nullptr;
    cCharLabel m_kLabel;
    int32_t m_nStandalone = MAP_NPC;
    bool m_bShown = true;
    int32_t m_nQuestMarkState = 0;
    const uint32_t* m_pQuestMarkRecord = nullptr; // first word: the mark kind
};

// The NPC class of an object, or null.
CNpc* AsNpc(CsC_AvObject* pObject);
