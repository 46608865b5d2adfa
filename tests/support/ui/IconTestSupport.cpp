/*
 * Builds the world the icon renderer is tested in and turns what it draws into plain data. Two
 * small binary tables are written to disk and loaded into the table globals, the sheet pictures
 * are written below the interface folder, and then the renderer is created on top of them. Each
 * draw passes through the recording renderer, which stores the polygon in screen pixels, and a
 * test matches its shape pointer against the sheet, state or numeral lookups at the end.
 */
#include "support/ui/IconTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

#include "engine/main/geometry/NiScreenElements.h"
#include "support/ImageFileWriters.h"
#include "support/TableFileWriter.h"

namespace test {

namespace {

constexpr const char* kBinDir = "Bin";

// Fields not set here stay zero through the value initialisation.
CsItemMng::sINFO Item(uint32_t nId, int32_t nIcon, uint16_t nGrade, uint16_t nTimeGroup)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = static_cast<int32_t>(nId);
    kItem.nCol4 = nIcon;
    kItem.nUseKind = nGrade;
    kItem.nTimeGroup = nTimeGroup;
    return kItem;
}

// Sections follow one another in a fixed order, so an unused one is still written, as a zero
// count. Item 102 names time group 7, which has to match the group record written below.
std::string ItemFile()
{
    TableFileWriter kFile;
    kFile.PlainSection(std::vector<CsItemMng::sINFO>{Item(100, 3007, 2, 0), Item(101, 1005, 0, 0),
                                                     Item(102, 1006, 1, 7)});
    kFile.Count(0);  // type names
    CsItemMng::sTIME_GROUP_RECORD kGroup{};
    kGroup.nID = 7;
    kGroup.dDuration = 10.0;
    kFile.PlainSection(std::vector<CsItemMng::sTIME_GROUP_RECORD>{kGroup});
    for (int i = 0; i < 10; ++i)  // sub-categories to accessory enchants, crafting, XAI data
        kFile.Count(0);
    return kFile.Str();
}

// The evolution-type names in key order 2, 5, 9 (written out of order).
std::string BaseFile()
{
    TableFileWriter kFile;
    kFile.Count(0).Count(0);  // tamer and partner level bases
    kFile.Count(0);           // map information
    kFile.Count(0);           // jump boosters
    kFile.Record(0.0f);       // party value
    kFile.Count(0);           // guild levels
    kFile.Record(CsBaseMng::sLIMIT{});
    const float afPersonStore[3] = {};
    kFile.Record(afPersonStore);
    kFile.Count(0).Count(0);  // hired shops, fatigue penalties
    kFile.Count(3);
    kFile.I32(9).WideText(L"C").U32(100);
    kFile.I32(2).WideText(L"A").U32(100);
    kFile.I32(5).WideText(L"B").U32(100);
    return kFile.Str();
}

} // namespace

// Only polygon 0 is kept, and a shape that is not a screen element is passed to the base renderer
// without being recorded. Vertices are fractions of the screen, so x = 0.25 on a 1024 pixel wide
// screen is stored as 256.
void PolygonRecorder::Do_RenderShape(NiTriShape* pShape)
{
    TestRenderer::Do_RenderShape(pShape);
    auto* pScreen = NiTypeCastTo<NiScreenElements>(pShape);
    const NiScreenElementsData* pData = pScreen != nullptr ? pScreen->GetScreenData() : nullptr;
    const NiScreenElementsData::Polygon* pPolygon = pData != nullptr ? pData->GetPolygon(0) : nullptr;
    if (pPolygon == nullptr)
        return;
    sDRAWN kDrawn;
    kDrawn.pShape = pShape;
    for (uint16_t i = 0; i < pPolygon->m_usNumVertices; ++i) {
        const NiPoint3& k = pData->GetVertices()[pPolygon->m_usVOffset + i];
        kDrawn.kPixels.emplace_back(k.x * static_cast<float>(g_nScreenWidth), k.y * static_cast<float>(g_nScreenHeight));
        if (pData->GetTextures() != nullptr)
            kDrawn.kUV.push_back(pData->GetTextures()[pPolygon->m_usVOffset + i]);
    }
    m_kPolygons.push_back(std::move(kDrawn));
}

// The recorder replaces the renderer set by the base set-up before anything is drawn. Tables and
// pictures must be in place before CreateIcon, and the final Clear drops whatever creation drew,
// so a test starts with an empty list.
void IconTest::SetUp()
{
    FontTest::SetUp();
    m_spRecorder = new PolygonRecorder();
    m_spRenderer = m_spRecorder;
    m_dSavedGameTime = g_dGameTime;
    m_fSavedDeltaTime = g_fDeltaTime;
    g_fIconBlinkTime = 0.0f;
    g_bIconBlink = false;
    m_kTables.Install();
    WriteSheets();
    CreateIcon();
    ASSERT_NE(g_pIcon, nullptr);
    Clear();
}

// Undoes SetUp in reverse: the icon renderer goes while its tables, font and renderer still exist.
// Our reference to the recorder is dropped here, the base fixture's in its own TearDown.
void IconTest::TearDown()
{
    DestroyIcon();
    m_kTables.Restore();
    g_dGameTime = m_dSavedGameTime;
    g_fDeltaTime = m_fSavedDeltaTime;
    g_fIconBlinkTime = 0.0f;
    g_bIconBlink = false;
    m_spRecorder = nullptr;
    FontTest::TearDown();
}

void IconTables::Install()
{
    m_pSavedItemMng = g_pItemMng;
    m_pSavedBaseMng = g_pBaseMng;
    const std::string kDir = std::string(kBinDir) + "\\";
    TableFileSet kFiles;
    kFiles.Add(kDir + "ItemList.bin", ItemFile());
    kFiles.Add(kDir + "QVBase.bin", BaseFile());
    kFiles.WriteLoose(m_kFolder.Path());
    // Load is given the relative folder "Bin", so the current directory has to be the temporary
    // folder while both tables load.
    ScopedCurrentDirectory kCwd(m_kFolder.Path());
    ASSERT_TRUE(m_kItemMng.Load(kBinDir, FT_FILE));
    ASSERT_TRUE(m_kBaseMng.Load(kBinDir, FT_FILE));
    g_pItemMng = &m_kItemMng;
    g_pBaseMng = &m_kBaseMng;
}

// The globals are put back first, so they never point at emptied tables.
void IconTables::Restore()
{
    g_pItemMng = m_pSavedItemMng;
    g_pBaseMng = m_pSavedBaseMng;
    m_kItemMng.Delete();
    m_kBaseMng.Delete();
}

// Item number and count share the one packed field m_nType; the flag byte travels in m_nRate.
cItemData IconSlot(uint32_t nItemId, uint32_t nCount, uint8_t nFlag)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemId, nCount);
    kItem.m_nRate = nFlag;
    return kItem;
}

void IconTest::WriteSheets()
{
    // The pictures the tests look at, at the sizes of the sheet table.
    WriteTga("Icon\\ItemMask.tga", 128, 128);
    WriteTga("Icon\\Minimap_Icon.tga", 110, 80);
    WriteTga("Icon\\DEvolIcon.tga", 60, 114);
    WriteTga("Icon\\Talk_Icon.tga", 128, 128);
    WriteTga("Icon\\Item_Cursor.tga", 27, 27);
    for (const char* pcFile : {"Icon\\Icon03.bmp", "Icon\\Icon04.bmp", "Icon\\sIcon01.bmp"}) {
        BmpFile kBmp;
        kBmp.width = 512;
        kBmp.height = 512;
        // Three bytes per pixel of mid grey, 512 x 512 x 3 = 786432 bytes.
        kBmp.pixels.assign(size_t(512) * 512 * 3, 0x80);
        const std::vector<uint8_t> kBytes = kBmp.Bytes();
        m_kFolder.WriteFile(pcFile, kBytes.data(), kBytes.size());
    }
}

// Null when the sheet has no sprite, whereas the state and numeral lookups below expect theirs to
// exist.
const void* IconTest::SheetShape(int nSheet)
{
    const cSprite* pSprite = g_pIcon->GetSheetSprite(nSheet);
    return pSprite != nullptr ? pSprite->GetScreen() : nullptr;
}

const void* IconTest::StateShape(int nIndex)
{
    return g_pIcon->GetStateSprite(nIndex)->GetScreen();
}

const void* IconTest::NumeralShape(int nNumeral)
{
    return g_pIconNumeralText[static_cast<size_t>(nNumeral)]->GetSprite()->GetScreen();
}


} // namespace test
