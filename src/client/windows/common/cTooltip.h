#pragma once
// The floating information panel shown beside a hovered control after a short delay. Every window that
// describes the control under the mouse (an item slot, a skill icon, a stat label, a creature attribute
// icon, ...) asks for it in every frame the mouse rests there, with the control's screen rectangle, a kind
// and a set of ids. The content is rebuilt only when the request changes; the nine-part frame is sized to
// it and drawn on the side of the control that faces the screen centre. A frame without a request hides
// it; while the pop-up menu is open the main tooltip takes no request.
//
// States: idle (no request since the last draw: nothing drawn, ids reset to -1), waiting (requested, less
// than the show delay since the content was built or since the last idle frame) and shown.
//
// The holder cTooltipMng owns three of them: the main tooltip, the compare tooltip and the right-hand
// panel (cToolTip_Right). Main thread only.
//
// Files: cTooltip.cpp (life, requests, drawing), cTooltip_lines.cpp (the shared builder operations and the
// kind table), cTooltip_attribute.cpp (kinds 7, 8, 11, 18, 19, 20), cTooltip_creature.cpp (kinds 9, 17,
// 21, 26, 27, 28), cTooltip_item.cpp and cTooltip_itemparts.cpp (kind 1), cTooltip_social.cpp (kinds 12,
// 13, 14, 16), cTooltip_skill.cpp (kinds 3, 29), cTooltip_stat.cpp (5, 6), cTooltip_evolution.cpp (4, 30),
// cTooltip_buff.cpp (15, 24, 25), cTooltip_seal.cpp (23), TooltipTimeLeft.cpp (GetTimeLeftText and the
// time-left entries).

#include "client/table/CsItemMng.h"
#include "client/table/CsSkillMng.h"
#include "client/ui/UITypes.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class AdaptPartySystem;

class cTooltip : public NiMemObject
{
public:
    // The tooltip kinds: the `kind` argument of SetTooltip (SetTooltipCompare builds only 1-16).
    enum eKIND : int {
        KIND_NONE = 0,
        KIND_ITEM = 1,
        KIND_FRAME_ONLY = 2,
        KIND_SKILL = 3,
        KIND_EVOL_SLOT = 4,
        KIND_STAT_DETAIL = 5,
        KIND_STAT_TEXT = 6,
        KIND_ATTRIBUTE = 7,
        KIND_ATTACK_TENDENCY = 8,
        KIND_EXP = 9,
        KIND_TEXT = 10,  // SetTextTooltip only
        KIND_NATURE_STRENGTH = 11,
        KIND_WORLD_INFO = 12,
        KIND_SLOT_LEVEL = 13,
        KIND_PARTY_MEMBER = 14,
        KIND_BUFF = 15,
        KIND_GUILD_RANK = 16,
        KIND_BATTLE_TAG = 17,
        KIND_AGGRESSION = 18,
        KIND_TARGET_ATTRIBUTE = 19,
        KIND_TARGET_NATURE = 20,
        KIND_MAIL = 21,
        KIND_EMPTY = 22,
        KIND_SEAL_CARD = 23,
        KIND_DECK_EFFECTS = 24,
        KIND_DECK_EFFECT = 25,
        KIND_PELKO_CARD = 26,
        KIND_FRIENDSHIP = 27,
        KIND_EVOL_TARGET = 28,
        KIND_SKILL_SECOND = 29,
        KIND_EVOL_SLOT_OF = 30,
        KIND_COUNT
    };

    static constexpr int kMainGap = 7;          // between the main lines
    static constexpr int kSideGap = 2;          // between the side lines
    static constexpr int kTextWrap = 290;       // plain-text requests wrap here
    static constexpr int kTextSize = 260;       // characters of a plain-text request, terminator included
    static constexpr int kLabelColumn = 76;     // the label column of the small tooltips
    static constexpr uint32_t kPeriodEnded = 0xFFFFFFFFu;  // a time-left entry whose period has ended

    // The palette of the builders.
    static constexpr float kBody[3] = {0.98f, 0.98f, 0.98f};
    static constexpr float kTitle[3] = {0.9686f, 0.8275f, 0.6f};
    static constexpr float kYellow[3] = {1.0f, 1.0f, 0.0f};
    static constexpr float kRed[3] = {0.9412f, 0.0f, 0.2f};
    static constexpr float kGrey[3] = {0.5f, 0.5f, 0.5f};
    // The item, social and skill tooltips' further colours; their label is kTitle, their value kBody and
    // their warning kRed.
    static constexpr float kMessageRed[3] = {0.98f, 0.1f, 0.1f};
    static constexpr float kPureRed[3] = {1.0f, 0.0f, 0.0f};
    static constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
    static constexpr float kLightGrey[3] = {0.6f, 0.6f, 0.6f};
    static constexpr int kItemLabelColumn = 114;  // the label column of the item, skill and stat tooltips

    // One text whose remaining time Update rewrites while the tooltip is requested.
    struct sTIME_LEFT
    {
        uint32_t nEndTime = 0;  // server seconds; kPeriodEnded once the period has ended
        cString::sTEXT* pText = nullptr;
    };

    cTooltip();
    // --- the virtual operations, in slot order ---
    virtual ~cTooltip();
    virtual void Delete();  // the time-left entries, the frame, the five sprites and both line lists
    virtual void Create();  // the frame, the divider and the four sprites; then the show delay
    // Draws at a given point (the compare tooltip beside the main one). With bExact false the point is
    // first moved by the tooltip's own width, to the left when its own anchor lies right of the centre.
    virtual void RenderBeside(int x, int y, bool bExact);
    virtual void Render();  // at the placement of the anchor rectangle
    virtual void ResetDevice();
    virtual void Update(float fDeltaTime);  // the time-left texts, while a request is pending

    cTooltip(const cTooltip&) = delete;
    cTooltip& operator=(const cTooltip&) = delete;

    // --- the requests of one frame; (x, y, w, h) is the hovered control's screen rectangle ---
    void SetTooltip(int x, int y, int w, int h, int nMinWidth, int nKind, int nMainId, int nSubId, int nValue1 = 0,
                    int nValue2 = 0, int nValue3 = 0, int nValue4 = 0, int nValue5 = 0, int nValue6 = 0,
                    void* pData = nullptr);
    // The equipped counterpart of a hovered item: not refused while the pop-up menu is open, a moved
    // anchor alone never rebuilds, only kinds 1-16 are built (kind 1 in its equipped form).
    void SetTooltipCompare(int x, int y, int w, int h, int nMinWidth, int nKind, int nMainId, int nSubId,
                           int nValue1 = 0, int nValue2 = 0, int nValue3 = 0, int nValue4 = 0, int nValue5 = 0,
                           int nValue6 = 0, void* pData = nullptr);
    // A plain text (kind 10; the markup parser's text), wrapped at kTextWrap pixels at the point size.
    void SetTextTooltip(int x, int y, int w, int h, const wchar_t* pText, int nPointSize);

    // --- the shared builder operations (cTooltip_lines.cpp) ---
    // An optional empty line, then a line holding the divider (resized to the minimum width - 16) 8
    // pixels taller.
    void AddDividerLine(bool bBlankFirst);
    // An icon element (cell index as given for icon kind 14, index mod 1000 otherwise; sub index 1)
    // occupying nColumnWidth pixels on the line; with a null line an empty line (6 pixels taller) is
    // appended first and a new line made, which the caller appends. Answers the line.
    cString* AddIconLine(int nIconKind, int nIndex, int nWidth, int nHeight, int nColumnWidth, int nOffsetX,
                         int nOffsetY, cString* pLine);
    // An empty line, then a line with the 32 x 32 item icon in a kLabelColumn column (the grade mark from
    // the data record's rate byte when one is set). Answers the line.
    cString* AddItemIconLine(int nItemType);
    // A time-left text for Update to refresh, appended at the end; a full array grows first. An array
    // never used before starts in doubling mode with capacity 1 and step 1.
    void AddTimeLeftEntry(uint32_t nEndTime, cString::sTEXT* pText);
    // Doubling mode: the capacity doubles (0 becomes the step); step mode: it grows by the step.
    void GrowTimeLeftEntries();
    void SetTimeLeftGrowth(bool bDoubling, int nStep);
    int GetTimeLeftCapacity() const { return m_nTimeLeftCapacity; }
    // A labelled line appended to the main lines: the label (through the dictionary) in the label
    // colour at point size 9 in a column of nColumn pixels, then the value (as given) in the colour.
    // Answers the value's text element.
    cString::sTEXT* AddLabelledLine(const wchar_t* pLabel, const wchar_t* pValue, const float (&afColor)[3] = kBody,
                                    int nColumn = kItemLabelColumn);
    // A new line holding only the label in its column; the caller adds the value and appends the line.
    static cString* MakeLabelLine(const wchar_t* pLabel, int nColumn = kItemLabelColumn);

    // --- the builders of the attribute and tendency tooltips (cTooltip_attribute.cpp) ---
    // The dictionary text of a natural element index 0-9 into the record; other indices leave it.
    static void GetNatureName(cText::sTEXTINFO& kInfo, int nIndex);
    void BuildAttributeTooltip();       // 7
    void BuildFamilyTooltip(const wchar_t* pName, const wchar_t* pDescription);
    void BuildNatureTooltip(const wchar_t* pName, int nStrongIndex, int nWeakIndex);
    void BuildAttackTendencyTooltip();  // 8
    void BuildNatureStrengthTooltip();  // 11
    void BuildAggressionTooltip();      // 18
    void BuildTargetAttributeTooltip(); // 19
    void BuildTargetNatureTooltip();    // 20

    // --- the builders of the creature, experience and notice tooltips (cTooltip_creature.cpp) ---
    void BuildExpTooltip();              // 9
    void BuildBattleTagTooltip();        // 17
    void BuildMailTooltip();             // 21
    void BuildPelkoCardTooltip();        // 26
    void BuildFriendshipTooltip();       // 27
    void BuildEvolutionTargetTooltip();  // 28

    // --- the item tooltip (cTooltip_item.cpp, cTooltip_itemparts.cpp); bEquipped: the compare form ---
    void BuildItemTooltip(bool bEquipped);  // 1

    // --- the party, guild, partner-slot and world tooltips (cTooltip_social.cpp) ---
    void BuildWorldInfoTooltip();       // 12
    void BuildTacticsLevelTooltip();    // 13
    void BuildPartyMemberTooltip();     // 14
    void BuildGuildPromotionTooltip();  // 16

    // --- the skill tooltips (cTooltip_skill.cpp) ---
    void BuildSkillTooltip();      // 3: a skill of the player's tamer or partner
    void BuildSkillTooltipById();  // 29: a skill by its code
    // The effect lines of a skill at a level (none for a memory skill): bOwned for an owned skill at the
    // owner's level (kind 3), else a skill by its code (kind 29).
    void AddSkillEffectLines(const CsSkillMng::sINFO& kSkill, int nLevel, bool bOwned);
    // One effect line of entry i at a level; bOwned: the owned form (enchanted damage, equipment bonus,
    // the buff a chance effect starts).
    void AddSkillEffectLine(const CsSkillMng::sINFO& kSkill, int i, int nLevel, bool bOwned);

    // --- the stat tooltips (cTooltip_stat.cpp) ---
    void BuildStatTooltip();      // 5: a stat broken down into its sources
    void BuildStatInfoTooltip();  // 6: what a stat does
    // The title line of a stat (false, nothing added, for a stat without one).
    bool AddStatTitle(int nStat);
    // A line starting with the stat icon of the index, with the value in its form; answers the line.
    cString* AddStatLine(int nStat, int nIcon, int64_t nValue, const float (&afColor)[3]);
    // The value of a stat in its form, appended to the line; bAttached: the bracketed, signed form.
    static void AddStatValue(cString* pLine, int nStat, int64_t nValue, const float (&afColor)[3], bool bAttached);

    // --- the evolution slot tooltips (cTooltip_evolution.cpp) ---
    void BuildEvolutionSlotTooltip();          // 4: a slot of the player's partner
    void BuildCreatureEvolutionSlotTooltip();  // 30: a slot of a given creature's tree

    // --- the buff and deck tooltips (cTooltip_buff.cpp) ---
    void BuildBuffTooltip();        // 15
    void BuildDeckTooltip();        // 24
    void BuildDeckEffectTooltip();  // 25
    // The fixed effect lines of the buffs whose skill the table lacks.
    void AddSpecialBuffEffect(int nBuffId);

    // --- the seal card tooltip (cTooltip_seal.cpp) ---
    void BuildSealCardTooltip();  // 23

    // The rows of a creature card: an empty line, the name (title size 11) in the colour, a divider, the
    // evolution type icon, then class, attribute, family and element icons. False (nothing added) for a
    // creature the table lacks.
    bool AddCreatureRows(uint32_t nPelkoId, const float (&afNameColor)[3]);

    // --- queries ---
    int GetKind() const { return m_nKind; }
    int GetMainId() const { return m_nMainId; }
    int GetSubId() const { return m_nSubId; }
    int GetRequestValue(int i) const { return i >= 0 && i < 6 ? m_anValue[i] : 0; }  // value1 is 0
    const wchar_t* GetRequestText() const { return m_szText; }  // a plain text's
    const void* GetRequestData() const { return m_pData; }      // the last request's data record
    bool IsRequested() const { return m_bRequested; }
    CsPoint GetAnchor() const { return m_ptAnchor; }  // the last request's control rectangle
    CsPoint GetAnchorSize() const { return m_ptAnchorSize; }
    // Forgets this frame's request: the tooltip is not drawn until the next one.
    void ClearRequest() { m_bRequested = false; }
    CsPoint GetDrawnPos() const { return m_ptDrawn; }
    CsPoint GetFrameSize() const { return {m_nFrameWidth, m_nFrameHeight}; }
    int GetMinWidth() const { return m_nMinWidth; }
    double GetHoverStart() const { return m_dHoverStart; }
    double GetShowDelay() const { return m_dShowDelay; }
    // Times the content was rebuilt (requests that changed something), for the owner's checks.
    int GetBuildCount() const { return m_nBuildCount; }
    cStringList& GetMainLines() { return m_kMainLines; }
    cStringList& GetSideLines() { return m_kSideLines; }
    const std::vector<sTIME_LEFT>& GetTimeLeftEntries() const { return m_kTimeLeft; }
    cPopUp* GetFrame() const { return m_pFrame.get(); }
    AdaptPartySystem* GetPartyAdapter() const { return m_pPartyAdapter; }
    // The party windows hand the tooltip their adapter (not owned); null takes it away.
    void SetPartyAdapter(AdaptPartySystem* pAdapter) { m_pPartyAdapter = pAdapter; }

    // The frame of a content of size kContent (lines with their gaps): max(width + 20, minimum width) x
    // (height + 25); a plain text's: (width + 20) x (height + 12).
    static CsPoint FrameSizeOf(const CsPoint& kContent, int nMinWidth);
    static CsPoint TextFrameSizeOf(const CsPoint& kContent);

protected:
    // The 64-bit number of two 32-bit ids (the low word first).
    static int64_t Join64(int nLow, int nHigh);
    // The text style of the builders: the engine's first font at the point size in the colour.
    static cText::sTEXTINFO TextInfo(int nPointSize, const float (&afColor)[3]);
    // A new line holding one text (through the dictionary when bTranslate); the caller appends it.
    static cString* MakeTextLine(const wchar_t* pText, int nPointSize, const float (&afColor)[3], bool bTranslate);
    // Appends one text line; answers it.
    cString* AddTextLine(const wchar_t* pText, int nPointSize, const float (&afColor)[3], bool bTranslate = true);
    // The text parsed into wrapped lines (value -1) at the width.
    void AddParsedLines(const wchar_t* pText, int nWidth, int nPointSize, const float (&afColor)[3]);
    // An empty line n pixels taller than nothing, appended.
    void AddEmptyLine(int n);

    // Empties the time-left entries and both line lists, restarts the delay.
    void ClearContent();
    // The builder of the stored kind; bEquipped is the compare form of an item.
    void Build(bool bEquipped);
    // The frame and the divider sized to the main lines; the time-left texts refreshed once.
    void SizeToContent();
    // Rewrites the time-left texts against the server time.
    void RefreshTimeLeft();
    // Draws the frame and the lists at (fx, fy); the side list at fy + nSideManyY when it holds more
    // than one line.
    void DrawAt(int fx, int fy, int nSideManyY);
    // Step 1 and 2 of a draw: false (nothing drawn) when idle or still waiting.
    bool ReadyToDraw();

    // The item tooltip's sections, in screen order; what they read is gathered once (cTooltip_item.h).
    struct sITEM_VIEW;
    void AddItemUpperSections(const sITEM_VIEW& kView);  // power line to identification
    bool AddItemChipSections(const sITEM_VIEW& kView);   // cooldown and chipset; false ends the content
    void AddItemLowerSections(const sITEM_VIEW& kView);  // linked effects to trade restriction
    void AddItemSocketSections(const sITEM_VIEW& kView);
    void AddItemEggSections(const sITEM_VIEW& kView);
    void AddItemHintSections(const sITEM_VIEW& kView);
    // A label line followed by a money element of the amount, kept at the label's height; answers it.
    cString* AddMoneyLine(const wchar_t* pLabel, int64_t nAmount);

    // What one request names; compared to decide a rebuild.
    struct sREQUEST
    {
        int nKind = KIND_NONE;
        int nMainId = -1;
        int nSubId = -1;
        int anValue[6] = {};
        void* pData = nullptr;
    };
    bool SameIds(const sREQUEST& kRequest) const;
    void StoreIds(const sREQUEST& kRequest);

    std::unique_ptr<cPopUp> m_pFrame; // owned
    std::unique_ptr<cSprite> m_pDivider;
    cStringList m_kMainLines;
    cStringList m_kSideLines;
    std::unique_ptr<cSprite> m_pUpArrow;
    std::unique_ptr<cSprite> m_pDownArrow;
    std::unique_ptr<cSprite> m_pEmptySlot;
    std::unique_ptr<cSprite> m_pMailIcon;
    bool m_bRequested = false;
    int m_nKind = KIND_NONE;
    int m_nMainId = -1;
    int m_nSubId = -1;
    int m_anValue[6] = {};
    void* m_pData = nullptr;
    int m_nMinWidth = 0;
    uint16_t m_nDataWord = 0;  // bits 17-31 of the data record's first word (an item slot's stack count)
    int m_nPointSize = 0;
    CsPoint m_ptAnchor;
    CsPoint m_ptAnchorSize;
    CsPoint m_ptDrawn;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    wchar_t m_szText[kTextSize] = {};
    double m_dHoverStart = 0.0;
    double m_dShowDelay = 0.0;
    std::vector<sTIME_LEFT> m_kTimeLeft;
    int m_nTimeLeftCapacity = 0;  // what the array holds before it grows
    int m_nTimeLeftStep = 0;
    bool m_bTimeLeftDoubling = true;
    bool m_bTimeLeftUsed = false;
    // The party query adapter the party member and dropped-item rows ask; none until the party windows
    // provide one, which the rows allow for.
    AdaptPartySystem* m_pPartyAdapter = nullptr;
    int m_nBuildCount = 0;
};

// The remaining time from now to the end (server seconds) in one of four formats, in a static buffer of 64
// wide characters valid until the next call: 0 "%d 일 %d 시간 %d 분" down to seconds; 1 days only, then
// hours and minutes; 2 "%.2d:%.2d:%.2d" in total hours; 3 one unit, "1분 미만" under a minute and "온라인"
// once ended. A format outside 0-3 leaves the buffer as it was. Texts go through the dictionary.
const wchar_t* GetTimeLeftText(uint32_t nEndTime, uint32_t nNow, int nFormat);

// The dictionary text of a natural element type 16-26 ("암흑" for 23, "무속성" for 26) copied into dst, cut
// to the buffer (always terminated); other types, or no room, leave dst as it was.
void GetNatureNameByType(wchar_t* pDst, int nSize, int nType);
// A value in hundredths of a percent as the seal texts show it: two places, cut rather than rounded ("12.34").
std::wstring SealPercentText(int nHundredths);

// The attribute damage bonus of an equipment slot: for an item whose partner and tamer level requirements
// the player's own partner and tamer meet, the sum of its option values of option kind 6 times the slot's
// rate byte times 0.01; else 0.
float GetEquipAttributeBonus(int nEquipSlot);
// The same for any option kind (the skill tooltip's damage option 5).
float GetEquipOptionSum(int nEquipSlot, int nOptionKind);
