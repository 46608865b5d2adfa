/*
 * Builds small table files in a temporary folder, loads them through the real table managers and
 * points the table globals at the result, so tooltips can be tested against a few chosen records.
 * The constructor remembers the earlier globals and the destructor puts them back, so these
 * objects must be destroyed in the reverse order of their creation. The fixture sets up the text
 * pools, the parser and a fixed game time around each test. The remaining helpers read a finished
 * line back as text, element counts or a sprite file name.
 */
#include "TooltipTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"

#include "support/TableFileWriter.h"

namespace test {

namespace {

// A file of only empty sections.
std::string Empty(int nCounts)
{
    // Each empty section is just a count of zero, so the argument must equal the number of
    // sections the loader reads from that file.
    TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

template <class T> std::string Plain(const std::vector<T>& kRecords, int nEmptyAfter)
{
    // The records fill the first section and the rest are written as empty ones, because a loader
    // reads on through its later sections even when a test has no use for them.
    TableFileWriter kFile;
    kFile.PlainSection(kRecords);
    return kFile.Str() + Empty(nEmptyAfter);
}

} // namespace

TooltipTables::TooltipTables(const std::vector<CsPelkoMng::sINFO>& kPelkos, const std::vector<CsItemMng::sINFO>& kItems,
                             const std::vector<CsMonsterMng::sINFO>& kMonsters,
                             const std::vector<std::vector<int32_t>>& kEvolutionLines)
    : m_pSavedPelkos(g_pPelkoMng), m_pSavedEvolution(g_pEvolutionMng), m_pSavedItems(g_pItemMng),
      m_pSavedMonsters(g_pMonsterMng)
{
    TableFileWriter kEvolution;
    kEvolution.Count(static_cast<int32_t>(kEvolutionLines.size()));
    for (const std::vector<int32_t>& kLine : kEvolutionLines) {
        // A line starts with its base creature, a zero and the number of slots, followed by one
        // record per slot. The base is the first entry, so a line must not be empty.
        kEvolution.I32(kLine.front()).I32(0).Count(static_cast<int32_t>(kLine.size()));
        for (size_t i = 0; i < kLine.size(); ++i) {
            CsEvolutionMng::sEVO_SLOT kSlot{};
            kSlot.nCreatureID = kLine[i];
            // Slot numbers start at 1: the line {31001, 41001} gives 31001 slot 1 and 41001 slot
            // 2.
            kSlot.nSlotNumber = static_cast<int32_t>(i + 1);
            kEvolution.Record(kSlot);
        }
    }
    kEvolution.Count(0);
    TableFileSet kFiles;
    kFiles.Add("PelkoEvo.bin", kEvolution.Str());
    kFiles.Add("Pelko_List.bin", Plain(kPelkos, 0));
    kFiles.Add("Ride.bin", Empty(1));
    kFiles.Add("New_Element.bin", Empty(2));
    kFiles.Add("Pelko_Book.bin", Empty(4));
    kFiles.Add("Data_Exchange.bin", Empty(1));
    // Items, then ten empty sections, the crafting recipes and the XAI data.
    kFiles.Add("ItemList.bin", Plain(kItems, 12));
    kFiles.Add("Monster.bin", Plain(kMonsters, 3));
    // The files must be on disk before the loads below, which are given just the folder.
    kFiles.WriteLoose(m_kDir.Path());
    const std::string kFolder = m_kDir.Narrow();
    EXPECT_TRUE(m_kPelkos.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kItems.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kMonsters.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kEvolution.Load(kFolder.c_str(), FT_FILE));
    g_pPelkoMng = &m_kPelkos;
    g_pEvolutionMng = &m_kEvolution;
    g_pItemMng = &m_kItems;
    g_pMonsterMng = &m_kMonsters;
}

TooltipTables::~TooltipTables()
{
    // The globals are put back before the tables are emptied, so they do not point at cleared
    // tables in between.
    g_pPelkoMng = m_pSavedPelkos;
    g_pEvolutionMng = m_pSavedEvolution;
    g_pItemMng = m_pSavedItems;
    g_pMonsterMng = m_pSavedMonsters;
    m_kPelkos.Delete();
    m_kItems.Delete();
    m_kMonsters.Delete();
    m_kEvolution.Delete();
}

void TooltipTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_dSavedTime = g_dGameTime;
    // A fixed time keeps anything that depends on the game clock the same from run to run. The old
    // time returns in TearDown.
    g_dGameTime = 100.0;
}

void TooltipTest::TearDown()
{
    g_dGameTime = m_dSavedTime;
    // Taken down in the reverse order of SetUp: the parser goes before the element pools, and the
    // font fixture last.
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

std::unique_ptr<cTooltip> TooltipTest::MakeTooltip()
{
    auto pTooltip = std::make_unique<cTooltip>();
    pTooltip->Create();
    return pTooltip;
}

std::wstring TooltipTest::LineText(const cString* pLine)
{
    // Icons and sprites add nothing, so a line made only of pictures gives an empty string. The
    // line itself must not be null.
    std::wstring kText;
    for (const cString::sELEMENT* pElement : pLine->GetElements()) {
        if (pElement->GetType() == cString::TEXT)
            kText += static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
    }
    return kText;
}

int TooltipTest::CountElements(const cString* pLine, int nType)
{
    int n = 0;
    for (const cString::sELEMENT* pElement : pLine->GetElements())
        n += pElement->GetType() == nType ? 1 : 0;
    return n;
}

std::string TooltipTest::FirstSpriteFile(const cString* pLine)
{
    const auto* pSprite = static_cast<const cString::sSPRITE*>(pLine->FindElementByType(cString::SPRITE));
    // A sprite element without a loaded control also gives the empty name, the same as a line with
    // no sprite.
    return pSprite != nullptr && pSprite->m_pControl != nullptr ? pSprite->m_pControl->GetFileName() : "";
}

} // namespace test
