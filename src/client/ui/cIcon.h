#pragma once
// The one shared icon renderer (g_pIcon): every small picture of the windows is a cell of an icon sheet
// (a texture cut into equal cells) drawn through it by sheet id and cell, or through an item, skill or
// icon number (sheet = number / 1000, cell = number mod 1000). It also draws the slot-state masks, stack
// counts, large styled numbers and the cooldown pie. Windows own no icon texture: they ask every frame.
//
// One sprite serves every icon of a sheet: each draw moves it and changes its texture rectangle. The
// stretched draws of RenderIcon and the item draws put the sheet sprite's size back afterwards, so that
// the next natural-size draw is the cell size; the evolution, type and talk icons leave it at the size
// they drew and the cursor draws set it to 32 x 32.
//
// What is missing draws nothing: a sheet id not in the table, an item or skill without a table record,
// a cell index below 0 (so a grade of 0 draws no grade frame), a negative RenderNumber value.
//
// Lifetime: CreateIcon at start-up after the device and the fonts, ResetDevice after a device reset
// (after the fonts and the window manager), UpdateIcon once a frame by the in-game and battle flows,
// DestroyIcon at shutdown. Main thread only.
// Files: cIcon.cpp (life, sheet table, masks, lookups), cIcon_Sheet.cpp (one sheet), cIcon_items.cpp
// (items, skills, partner slots, cursor pictures), cIcon_numbers.cpp (numbers, cooldowns, small icons).

#include "engine/system/NiMemObject.h"
#include "engine/main/image/NiTexture.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/cItemData.h"

#include <array>
#include <map>
#include <memory>

class cSprite;
class cText;

class cIcon
{
public:
    // Sheet ids the renderer itself draws from.
    static constexpr int SHEET_ITEM = 3;            // item icons; 4 when the slot's flag byte is set
    static constexpr int SHEET_ITEM_FLAGGED = 4;
    static constexpr int SHEET_SLOT_ICON = 6;       // cells 21-26 drawn by the rich-text icon element
    static constexpr int SHEET_SKILL = 11;          // skill numbers below 2000; cell 15 is the slot portrait
    static constexpr int SHEET_SKILL_2000 = 12;
    static constexpr int SHEET_SKILL_3000 = 13;
    static constexpr int SHEET_SKILL_4000 = 15;
    static constexpr int SHEET_EVOLUTION = 21;
    static constexpr int SHEET_TYPE = 22;
    static constexpr int SHEET_MINIMAP = 31;        // cells 0-2 and 10-12 blink
    static constexpr int SHEET_TALK = 101;
    static constexpr int SHEET_GRADE = 500;         // item grade frames: cell grade - 1
    // Skill icon numbers that stand for the portraits of mercenary slots 0-2.
    static constexpr int PARTNER_SLOT_FIRST = 50000;
    static constexpr int PARTNER_SLOT_LAST = 50002;
    static constexpr int STATE_COUNT = 9;
    static constexpr int STATE_CURSOR_FRAME = 5;    // the frame of an icon held by the cursor
    static constexpr int NUMBER_STYLES = 6;

    // A text drawn over one cell (offset from the cell's draw position, centred there).
    struct sIcon_Text : public NiMemObject
    {
        virtual ~sIcon_Text();  // deletes the text
        int nX = 0;
        int nY = 0;
        cText* pText = nullptr;  // owned
    };

    // One icon sheet: a texture of equal cells and the sprite that draws them.
    struct sIcon_Sheet
    {
        sIcon_Sheet();
        ~sIcon_Sheet();
        // Records the grid (columns = texture width / cell width, rows likewise) and creates the sprite at
        // the cell size from the file below the interface folder.
        void Init(int nCellWidth, int nCellHeight, int nTexWidth, int nTexHeight, const char* pcFile);
        // A label over a cell: the engine's first font at 9 points in the default colour.
        void AddText(int nIndex, const wchar_t* pText, int nX, int nY);
        void Render(int nIndex, int x, int y);  // at the sprite's current size
        void RenderColRow(int nColumn, int nRow, int x, int y);
        void RenderColRowSize(int nColumn, int nRow, int x, int y, int nWidth, int nHeight);
        void RenderSize(int nIndex, int x, int y, int nWidth, int nHeight);
        void RenderSizeAlpha(int nIndex, int x, int y, int nWidth, int nHeight, float fAlpha);  // alpha stays
        // The stack count in the bottom-right corner of a cell drawn at (x, y); nothing for 1 or less.
        void RenderCount(int nCount, int x, int y);
        void ResetDevice();
        void Delete();

        std::unique_ptr<cSprite> pSprite;
        int nCellWidth = 0;
        int nCellHeight = 0;
        int nColumns = 0;
        int nRows = 0;
        float fStepU = 0.0f;
        float fStepV = 0.0f;
        std::map<int, std::unique_ptr<sIcon_Text>> mapText;

    private:
        void RenderLabel(int nIndex, int x, int y);
        bool CellUV(int nColumn, int nRow, float& fU, float& fV) const;  // false for a cell before the grid
    };

    cIcon();
    ~cIcon();
    cIcon(const cIcon&) = delete;
    cIcon& operator=(const cIcon&) = delete;

    // --- life ---
    void Init();    // the pie, state, number and face-frame sprites, every sheet, then sheet 21's labels
    void Delete();  // everything Init made
    void ResetDevice();

    // --- sheets ---
    sIcon_Sheet* GetSheet(int nSheet) const;
    cSprite* GetSheetSprite(int nSheet) const;
    NiTexturePtr GetSheetTexture(int nSheet) const;  // empty when the sheet or its texture is missing

    // --- slot states ---
    // Kind 1 the drag mask, 2 the hover mask, 3 and 4 the press mask; any other kind nothing.
    void RenderMask(int nKind, int x, int y, int nWidth, int nHeight);
    void RenderMaskIndex(int nIndex, int x, int y, int nWidth, int nHeight);  // state sprite 0-8
    void RenderMaskIndexAlpha(int nIndex, int x, int y, int nWidth, int nHeight, float fAlpha);  // alpha stays

    // --- cells ---
    // Stretched, the sheet sprite's size put back; a count above 0 at (x - 10, y - 8).
    void RenderIcon(int nSheet, int x, int y, int nWidth, int nHeight, int nIndex, int nCount);
    void RenderIconAt(int nSheet, int x, int y, int nIndex);  // at the sheet sprite's current size
    void RenderEvolIcon(int nNumber, int x, int y, int nWidth, int nHeight);  // cell number - 1 of sheet 21
    void RenderTypeIcon(int nGroup, int nIndex, int x, int y, int nWidth, int nHeight);  // sheet 22
    void RenderTalkIcon(int x, int y, int nWidth, int nHeight, int nIndex);  // sheet 101

    // --- items (cIcon_items.cpp); 0 when the item table has no record of the item ---
    int RenderItem(const cItemData* pItem, int x, int y, bool bCount);
    int RenderItemSize(const cItemData* pItem, int x, int y, int nWidth, int nHeight, bool bCount);
    void RenderItemId(uint32_t nItemId, int x, int y);
    void RenderItemIdSize(uint32_t nItemId, int x, int y, int nWidth, int nHeight);
    void RenderItemIdAlpha(uint32_t nItemId, int x, int y, int nWidth, int nHeight, float fAlpha);
    void RenderItemById(uint32_t nItemId, int x, int y, int nCount);

    // --- partner slots: ids 50000-50002 are mercenary slots 0-2; other ids draw the face frame only ---
    void RenderPartnerSlot(int nId, int x, int y);
    void RenderPartnerSlotCursor(int nId, int x, int y);  // at 27 x 27

    // --- cursor pictures: 25 x 25 at (x + 1, y + 1), then the held-icon frame at (x, y) ---
    void RenderItemCursor(const cItemData* pItem, int x, int y);  // no grade frame, no count
    void RenderIconNumberCursor(int nNumber, int x, int y);
    void RenderSkillIconCursor(int nNumber, int x, int y);
    // A skill list entry's icon by its skill record (null: nothing): the cell at 32 x 32, the sprite
    // left at that size; 50000-50002 draw the mercenary slot portrait.
    void RenderSkill(const CsSkillMng::sINFO* pSkill, int x, int y);
    void RenderSkillCursor(const CsSkillMng::sINFO* pSkill, int x, int y);

    // --- numbers and cooldowns (cIcon_numbers.cpp) ---
    // Align 1 centred, 2 right, else left of x; style 0-5; value 0-99999 (no numerals from 100000 on).
    void RenderNumber(int nAlign, int nStyle, int nValue, int x, int y, int nWidth, int nHeight, bool bSuffix);
    // The dark share f of the square of side 2r at (x, y), from the top middle along the edges.
    void RenderCoolPie(int x, int y, float r, double dRemaining, double dTotal);      // counter-clockwise
    void RenderCoolPieCW(int x, int y, float r, float fElapsed, float fTotal);        // clockwise
    // A cooldown on the game clock; a start in the future is moved to now.
    void RenderCoolTime(int x, int y, float r, CsItemMng::sCOOLDOWN* pCooldown);
    void RenderCoolTimeObj(int x, int y, float r, const CsItemMng::sINFO* pItem);  // its time group

    // sheet = number / 1000, cell = number mod 1000; sheet 3 becomes 4 when the item's flag byte is set.
    static void SplitItemIconNumber(int& nSheet, int& nCell, const cItemData* pItem, int nNumber);
    // The sheet of a skill icon number (below 50000).
    static int GetSkillSheet(int nNumber);

    cSprite* GetPieSprite() const { return m_pPie.get(); }
    cSprite* GetStateSprite(int nIndex) const;
    cSprite* GetNumberSprite(int nStyle) const;
    cSprite* GetFaceFrame() const { return m_pFaceFrame.get(); }

private:
    void CreateSheets();
    void CreateEvolutionLabels();
    // The item's record, icon sheet and cell; null when the record or the sheet is missing.
    sIcon_Sheet* FindItemIcon(uint32_t nItemId, const cItemData* pFlagged, int& nCell,
                              const CsItemMng::sINFO*& pRecord) const;
    // Cell grade - 1 of sheet 500 (nothing for a grade of 0).
    void RenderGradeFrame(const CsItemMng::sINFO& kRecord, int x, int y);
    void RenderGradeFrameSize(const CsItemMng::sINFO& kRecord, int x, int y, int nWidth, int nHeight);
    // A sheet cell as a cursor picture, the frame, then the sheet sprite set to 32 x 32.
    void RenderCursorCell(sIcon_Sheet* pSheet, int nCell, int x, int y);
    void RenderCursorFrame(int x, int y);
    void RenderPie(int x, int y, float r, double dFraction, bool bClockwise);

    std::unique_ptr<cSprite> m_pPie;
    std::array<std::unique_ptr<cSprite>, STATE_COUNT> m_apState;
    std::array<std::unique_ptr<cSprite>, NUMBER_STYLES> m_apNumber;
    std::unique_ptr<cSprite> m_pFaceFrame;
    std::map<int, std::unique_ptr<sIcon_Sheet>> m_mapSheet;
};

extern cIcon* g_pIcon;
// The numerals 0-9 of the stack counts (the engine's first font, 8 points); null outside CreateIcon and
// DestroyIcon.
extern std::array<cText*, 10> g_pIconNumeralText;

void CreateIcon();
void DestroyIcon();
// The blink of the mini-map marks: seconds into the current half second, and the hidden half's flag.
extern float g_fIconBlinkTime;
extern bool g_bIconBlink;

// Advances the blink of the mini-map marks by the frame's seconds.
void UpdateIcon();
// True for cells 0, 1, 2, 10, 11 and 12 while their blink is in its hidden half.
bool IsIconBlinkOff(int nCell);
void ResetIconNumeralTexts();
