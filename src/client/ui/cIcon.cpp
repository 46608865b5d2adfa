// cIcon: creation and teardown, the sheet table, sheet lookups and the slot-state masks.
#include "client/ui/cIcon.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include <iterator>

// Null until CreateIcon and again after DestroyIcon; UpdateIcon tests for that.
cIcon* g_pIcon = nullptr;
std::array<cText*, 10> g_pIconNumeralText{};
float g_fIconBlinkTime = 0.0f;
bool g_bIconBlink = false;

namespace {

constexpr float kTint = 0.98f;          // the UI's text colour
constexpr int kNumeralPointSize = 8;
// Length of one phase, so a mark is shown for half a second and hidden for the next: a full cycle
// takes one second.
constexpr float kBlinkSeconds = 0.5f;

// One row of the sheet table: id, file below the interface folder, cell size, texture size.
struct sSHEET_ROW
{
    // The key in m_mapSheet, by which the draw calls find the sheet. It must be unique, because a
    // second row with the same id would replace the first sheet.
    int nId;
    const char* pcFile;
    // Cell and texture size together give the grid: sheet 22 has 114 / 19 = 6 columns and 6 rows,
    // which RenderTypeIcon relies on.
    int nCellWidth;
    int nCellHeight;
    int nTexWidth;
    int nTexHeight;
};

// Every sheet, in the order of creation (the labels of sheet 21 follow it).
constexpr sSHEET_ROW kSheets[] = {
    {1, "Icon\\Icon01.bmp", 32, 32, 512, 512},
    {2, "Icon\\Icon02.bmp", 32, 32, 512, 512},
    {3, "Icon\\Icon03.bmp", 32, 32, 512, 512},
    {4, "Icon\\Icon04.bmp", 32, 32, 512, 512},
    {5, "Icon\\Icon05.bmp", 32, 32, 512, 512},
    {6, "Icon\\Icon06.bmp", 32, 32, 512, 512},
    {7, "Icon\\Icon07.bmp", 32, 32, 512, 512},
    {8, "Icon\\Icon08.bmp", 32, 32, 1024, 1024},
    {9, "Icon\\Icon09.bmp", 32, 32, 512, 512},
    {10, "Icon\\Icon10.bmp", 32, 32, 1024, 1024},
    {11, "Icon\\sIcon01.bmp", 32, 32, 512, 512},
    {12, "Icon\\sIcon02.bmp", 32, 32, 512, 512},
    {13, "Icon\\sIcon03.bmp", 32, 32, 512, 512},
    {15, "Icon\\sIcon04.bmp", 32, 32, 512, 512},  // there is no sheet 14
    {21, "Icon\\DEvolIcon.tga", 60, 19, 60, 114},
    {22, "Icon\\DAicon.tga", 19, 19, 114, 114},
    {23, "Icon\\GrowType.tga", 30, 19, 30, 76},
    {31, "Icon\\Minimap_Icon.tga", 22, 16, 110, 80},
    {32, "Icon\\MonsterAI.tga", 19, 19, 38, 19},
    {33, "Icon\\Stat.tga", 32, 32, 160, 128},
    {34, "Icon\\Community_Icon.tga", 18, 18, 144, 144},
    {35, "Icon\\Chat_Lv.tga", 14, 14, 140, 14},
    {36, "Icon\\Enchant_Lv.tga", 23, 16, 230, 32},
    {37, "Icon\\tarn_basetype.bmp", 40, 40, 200, 40},
    {101, "Icon\\Talk_Icon.tga", 16, 16, 128, 128},
    {500, "Icon\\ItemMask.tga", 32, 32, 128, 128},
    {1000, "Icon\\CashShop_Ribon.tga", 80, 80, 480, 480},
    {2101, "Icon\\CashShop2_101.tga", 80, 80, 480, 480},
    {2201, "Icon\\CashShop2_201.tga", 80, 80, 480, 480},
    {2301, "Icon\\CashShop2_301.tga", 80, 80, 480, 480},
    {3101, "Icon\\CashShop3_101.tga", 80, 80, 480, 480},
    {3102, "Icon\\CashShop3_102.tga", 80, 80, 480, 480},
    {3201, "Icon\\CashShop3_201.tga", 80, 80, 480, 480},
    {3301, "Icon\\CashShop3_301.tga", 80, 80, 480, 480},
    {3401, "Icon\\CashShop3_401.tga", 80, 80, 480, 480},
    {3501, "Icon\\CashShop3_501.tga", 80, 80, 480, 480},
    {4101, "Icon\\CashShop4_101.tga", 80, 80, 480, 480},
    {4201, "Icon\\CashShop4_201.tga", 80, 80, 480, 480},
    {4301, "Icon\\CashShop4_301.tga", 80, 80, 480, 480},
    {4401, "Icon\\CashShop4_401.tga", 80, 80, 480, 480},
    {4501, "Icon\\CashShop4_501.tga", 80, 80, 480, 480},
    {4601, "Icon\\CashShop4_601.tga", 80, 80, 480, 480},
    {5101, "Icon\\CashShop5_101.tga", 80, 80, 480, 480},
    {5102, "Icon\\CashShop5_102.tga", 80, 80, 480, 480},
    {5103, "Icon\\CashShop5_103.tga", 80, 80, 480, 480},
    {201, "Icon\\Achieve_Icon.tga", 32, 32, 512, 512},
    {202, "Icon\\Achieve_Icon_02.tga", 32, 32, 512, 512},
};
// Adding or removing a row means changing this number too, so a row cannot be lost unnoticed.
static_assert(std::size(kSheets) == 47);

// The slot-state overlays: a picture, or (null file) a solid colour.
struct sSTATE_ROW
{
    // Decides how Init builds the sprite: with a file the colour fields are not read, with null
    // they give the fill.
    const char* pcFile;
    int nSize;
    float r, g, b, a;
};
// The row position is the state index. RenderMask uses rows 0 to 2 and STATE_CURSOR_FRAME is row
// 5, so reordering rows changes which overlay is drawn.
constexpr sSTATE_ROW kStates[] = {
    {"Icon\\Mask_Drag.tga", 32, 1, 1, 1, 1},
    {"Icon\\Mask_Over.tga", 32, 1, 1, 1, 1},
    {"Icon\\Mask_Click.tga", 32, 1, 1, 1, 1},
    {"Icon\\Mask_Select.tga", 32, 1, 1, 1, 1},
    {nullptr, 32, 39.0f / 255.0f, 39.0f / 255.0f, 39.0f / 255.0f, 0.8f},  // the disabled grey
    {"Icon\\Item_Cursor.tga", 27, 1, 1, 1, 1},                            // the held-icon frame
    {"Icon\\Mask_Socket.tga", 32, 1, 1, 1, 1},
    {nullptr, 32, 1, 0, 0, 0.6f},
    {nullptr, 32, 1, 0, 0, 0.4f},
};
// Init walks m_apState and reads the row of the same index, so both must have the same length.
static_assert(std::size(kStates) == cIcon::STATE_COUNT);

// The position in this list is the style number that GetNumberSprite takes.
constexpr const char* kNumberFiles[] = {"Number0.tga", "Number1.tga", "Number2.tga",
                                        "Number3.tga", "Number4.tga", "Number5.tga"};
static_assert(std::size(kNumberFiles) == cIcon::NUMBER_STYLES);

// The position is left at 0, 0 because the draw calls pass their own. The colour 1, 1, 1 is white,
// unlike the slightly dimmed numerals.
std::unique_ptr<cSprite> MakeSprite(const char* pcFile, int nWidth, int nHeight)
{
    auto pSprite = std::make_unique<cSprite>();
    pSprite->Init(nullptr, 0, 0, nWidth, nHeight, pcFile, false, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

} // namespace

// --- start-up and shutdown ---

void CreateIcon()
{
    g_pIcon = new cIcon();
    g_pIcon->Init();
    // The index is the digit itself: element 7 holds the text "7". The array owns these texts
    // until DestroyIcon.
    for (size_t i = 0; i < g_pIconNumeralText.size(); ++i) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(kNumeralPointSize, kTint, kTint, kTint);
        kInfo.SetTextNumber(static_cast<int>(i));
        g_pIconNumeralText[i] = new cText();
        g_pIconNumeralText[i]->Init(nullptr, 0, 0, kInfo, false);
    }
}

void DestroyIcon()
{
    // Taken by reference so that the array element itself becomes null, which
    // ResetIconNumeralTexts checks.
    for (cText*& pText : g_pIconNumeralText) {
        delete pText;
        pText = nullptr;
    }
    if (g_pIcon != nullptr) {
        g_pIcon->Delete();
        delete g_pIcon;
        g_pIcon = nullptr;
    }
}

void UpdateIcon()
{
    if (g_pIcon == nullptr)
        return;
    g_fIconBlinkTime += g_fDeltaTime;
    if (g_fIconBlinkTime >= kBlinkSeconds) {
        // The timer restarts at 0 and drops any overshoot: 0.49 plus a frame of 0.03 gives 0.52,
        // which flips the flag once. A very long frame also flips it only once.
        g_fIconBlinkTime = 0.0f;
        g_bIconBlink = !g_bIconBlink;
    }
}

bool IsIconBlinkOff(int nCell)
{
    if (!g_bIconBlink)
        return false;
    // Two separate runs of cells: in the hidden half cell 11 is left out, while cell 5 is still
    // drawn.
    return (nCell >= 0 && nCell <= 2) || (nCell >= 10 && nCell <= 12);
}

void ResetIconNumeralTexts()
{
    for (cText* pText : g_pIconNumeralText)
        if (pText != nullptr)
            pText->ResetDevice();
}

// --- the object ---

cIcon::cIcon() = default;

cIcon::~cIcon()
{
    // DestroyIcon has already called Delete by this point; the second pass only meets null
    // pointers and an empty map.
    Delete();
}

void cIcon::Init()
{
    m_pPie = std::make_unique<cSprite>();
    m_pPie->InitTriangle(0.1f, 0.1f, 0.1f, 0.7f);

    for (size_t i = 0; i < m_apState.size(); ++i) {
        // Rows and sprites are paired by index, so the sprite at index 4 is the grey fill of row
        // 4.
        const sSTATE_ROW& k = kStates[i];
        if (k.pcFile != nullptr) {
            m_apState[i] = MakeSprite(k.pcFile, k.nSize, k.nSize);
        } else {
            m_apState[i] = std::make_unique<cSprite>();
            m_apState[i]->InitColor(nullptr, 0, 0, k.nSize, k.nSize, k.r, k.g, k.b, k.a, false);
        }
    }
    for (size_t i = 0; i < m_apNumber.size(); ++i)
        m_apNumber[i] = MakeSprite(kNumberFiles[i], 384, 128);
    m_pFaceFrame = MakeSprite("Icon\\Pelko_Face.tga", 32, 32);

    // The evolution labels are added in here, so the base tables should be loaded before Init;
    // without g_pBaseMng the sheet is created but gets no labels.
    CreateSheets();
}

void cIcon::CreateSheets()
{
    for (const sSHEET_ROW& k : kSheets) {
        auto pSheet = std::make_unique<sIcon_Sheet>();
        // The move below leaves pSheet null, so the raw pointer is taken first and used for Init.
        // The map owns the sheet from then on.
        sIcon_Sheet* pRaw = pSheet.get();
        m_mapSheet[k.nId] = std::move(pSheet);
        pRaw->Init(k.nCellWidth, k.nCellHeight, k.nTexWidth, k.nTexHeight, k.pcFile);
        // The sheet must already be in the map and initialised, because CreateEvolutionLabels
        // finds it through GetSheet.
        if (k.nId == SHEET_EVOLUTION)
            CreateEvolutionLabels();
    }
}

void cIcon::CreateEvolutionLabels()
{
    // The n-th name of the evolution types (ascending key, whatever the key) labels cell n.
    sIcon_Sheet* pSheet = GetSheet(SHEET_EVOLUTION);
    if (pSheet == nullptr || g_pBaseMng == nullptr)
        return;
    int nCell = 0;
    // Cells are counted separately from the keys: keys 1, 5 and 9 would label cells 0, 1 and 2.
    // The offset 40, 2 lies within the 60 x 19 cell.
    for (const auto& [nKey, kApply] : g_pBaseMng->GetEvolutionApplyMap())
        pSheet->AddText(nCell++, kApply.kName.c_str(), 40, 2);
}

// Can run more than once. Afterwards the lookups return null, so draws that go through them do
// nothing, and sheet or sprite pointers fetched earlier no longer point to live objects.
void cIcon::Delete()
{
    m_pPie.reset();
    for (auto& pState : m_apState)
        pState.reset();
    m_mapSheet.clear();
    for (auto& pNumber : m_apNumber)
        pNumber.reset();
    m_pFaceFrame.reset();
}

void cIcon::ResetDevice()
{
    ResetIconNumeralTexts();
    for (auto& [nId, pSheet] : m_mapSheet)
        pSheet->ResetDevice();
    // The state sprites are null before Init and after Delete, hence the check. Map entries need
    // none, as CreateSheets stores only real sheets.
    for (auto& pState : m_apState)
        if (pState)
            pState->ResetDevice();
}

// --- lookups ---

cIcon::sIcon_Sheet* cIcon::GetSheet(int nSheet) const
{
    // find is used instead of operator[], which would insert a null sheet for an unknown id;
    // ResetDevice would then dereference it.
    const auto it = m_mapSheet.find(nSheet);
    return it != m_mapSheet.end() ? it->second.get() : nullptr;
}

cSprite* cIcon::GetSheetSprite(int nSheet) const
{
    const sIcon_Sheet* pSheet = GetSheet(nSheet);
    return pSheet != nullptr ? pSheet->pSprite.get() : nullptr;
}

NiTexturePtr cIcon::GetSheetTexture(int nSheet) const
{
    const cSprite* pSprite = GetSheetSprite(nSheet);
    // The smart pointer holds its own reference, so the texture stays alive for the caller even
    // after the sheet is deleted.
    return pSprite != nullptr ? NiTexturePtr(pSprite->GetBaseTexture()) : NiTexturePtr();
}

cSprite* cIcon::GetStateSprite(int nIndex) const
{
    // The range is tested before the cast, since a negative index would turn into a huge size_t.
    return nIndex >= 0 && nIndex < STATE_COUNT ? m_apState[static_cast<size_t>(nIndex)].get() : nullptr;
}

cSprite* cIcon::GetNumberSprite(int nStyle) const
{
    return nStyle >= 0 && nStyle < NUMBER_STYLES ? m_apNumber[static_cast<size_t>(nStyle)].get() : nullptr;
}

// --- slot states ---

void cIcon::RenderMask(int nKind, int x, int y, int nWidth, int nHeight)
{
    // Kinds are not state indexes: kind 1 is index 0, and kind 4 shares index 2 with kind 3. Index
    // 3 is reachable only through RenderMaskIndex or its alpha variant.
    switch (nKind) {
    case 1:
        RenderMaskIndex(0, x, y, nWidth, nHeight);
        break;
    case 2:
        RenderMaskIndex(1, x, y, nWidth, nHeight);
        break;
    case 3:
    case 4:
        RenderMaskIndex(2, x, y, nWidth, nHeight);
        break;
    default:
        break;
    }
}

void cIcon::RenderMaskIndex(int nIndex, int x, int y, int nWidth, int nHeight)
{
    if (cSprite* pSprite = GetStateSprite(nIndex))
        pSprite->RenderSize(x, y, nWidth, nHeight);
}

void cIcon::RenderMaskIndexAlpha(int nIndex, int x, int y, int nWidth, int nHeight, float fAlpha)
{
    if (cSprite* pSprite = GetStateSprite(nIndex)) {
        // The alpha remains on the shared sprite, so a later RenderMaskIndex of the same state
        // draws with it too.
        pSprite->SetAlpha(fAlpha);
        pSprite->RenderSize(x, y, nWidth, nHeight);
    }
}

// --- cells ---

void cIcon::RenderIcon(int nSheet, int x, int y, int nWidth, int nHeight, int nIndex, int nCount)
{
    // Only the mini-map sheet blinks; the same cell numbers on other sheets are drawn in both
    // halves.
    if (nSheet == SHEET_MINIMAP && IsIconBlinkOff(nIndex))
        return;
    sIcon_Sheet* pSheet = GetSheet(nSheet);
    if (pSheet == nullptr)
        return;
    // Saved before the draw because stretching changes the shared sprite. A 32 x 32 cell drawn at
    // 64 x 64 would otherwise make the next RenderIconAt on this sheet draw at 64 x 64.
    const CsPoint kSize = pSheet->pSprite->GetSize();
    pSheet->RenderSize(nIndex, x, y, nWidth, nHeight);
    pSheet->pSprite->SetSize(kSize.x, kSize.y);
    // A count of 1 passes this test, but RenderCount draws numerals only from 2 upwards.
    if (nCount > 0)
        pSheet->RenderCount(nCount, x - 10, y - 8);
}

void cIcon::RenderIconAt(int nSheet, int x, int y, int nIndex)
{
    if (nSheet == SHEET_MINIMAP && IsIconBlinkOff(nIndex))
        return;
    if (sIcon_Sheet* pSheet = GetSheet(nSheet))
        pSheet->Render(nIndex, x, y);
}

void cIcon::RenderEvolIcon(int nNumber, int x, int y, int nWidth, int nHeight)
{
    // Numbers start at 1 and cells at 0. The sheet is one column of 114 / 19 = 6 rows, so number 3
    // is cell 2, the third row, with the third evolution name as its label. Number 0 gives cell
    // -1, which draws nothing.
    if (sIcon_Sheet* pSheet = GetSheet(SHEET_EVOLUTION))
        pSheet->RenderSize(nNumber - 1, x, y, nWidth, nHeight);
}

void cIcon::RenderTypeIcon(int nGroup, int nIndex, int x, int y, int nWidth, int nHeight)
{
    sIcon_Sheet* pSheet = GetSheet(SHEET_TYPE);
    if (pSheet == nullptr)
        return;
    constexpr int kColumns = 6;
    // Row 0 serves groups other than 1 and 2, where an index past 5 wraps within the row: 7 lands
    // in column 1.
    int nRow = 0;
    if (nGroup == 1)
        nRow = nIndex / kColumns + 1;
    else if (nGroup == 2)
        nRow = nIndex / kColumns + 3;
    pSheet->RenderColRowSize(nIndex % kColumns, nRow, x, y, nWidth, nHeight);
}

void cIcon::RenderTalkIcon(int x, int y, int nWidth, int nHeight, int nIndex)
{
    // The sheet is 128 / 16 = 8 cells wide and high, so indexes 0 to 63 lie on it.
    if (sIcon_Sheet* pSheet = GetSheet(SHEET_TALK))
        pSheet->RenderSize(nIndex, x, y, nWidth, nHeight);
}
