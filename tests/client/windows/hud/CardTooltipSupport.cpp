/*
 * Builds the tables, characters and event answers that card tooltips read, and reads the finished
 * tooltip back as lines of text and colour. The tables are written as files into a temporary
 * folder and loaded by the real managers, so a test goes through the same loading code as the
 * client. The helper objects swap global pointers when constructed and put the saved ones back
 * when destroyed, so nested ones must end in reverse order. The fixture's methods all rest on the
 * main lines of the tooltip that Show builds.
 */
#include "CardTooltipSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsTableBase.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <utility>

namespace test {

namespace {

// A table file of nCounts sections, each with a count of zero and no records.
std::string Empty(int nCounts)
{
    TableFileWriter kFile;
    for (int i = 0; i < nCounts; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

// Writes the sections in the order the managers read them, loads them and only then installs the
// managers.
CreatureTableSet::CreatureTableSet(const sCREATURE_TABLES& kTables)
    : m_kBuffs(kTables.kBuffs), m_pSavedPelkos(g_pPelkoMng), m_pSavedEvolution(g_pEvolutionMng)
{
    TableFileWriter kEvolution;
    kEvolution.Count(static_cast<int32_t>(kTables.kTrees.size()));
    for (const std::vector<CsEvolutionMng::sEVO_SLOT>& kTree : kTables.kTrees) {
        // A tree is headed by the creature of its first slot, so front() needs each tree to have
        // at least one slot. A tree of three slots is written as the creature id, 0, the count 3
        // and three records.
        kEvolution.I32(kTree.front().nCreatureID).I32(0).Count(static_cast<int32_t>(kTree.size()));
        for (const CsEvolutionMng::sEVO_SLOT& kSlot : kTree)
            kEvolution.Record(kSlot);
    }
    kEvolution.Count(0);
    TableFileWriter kPelkos;
    kPelkos.PlainSection(kTables.kPelkos);
    TableFileWriter kRides;
    kRides.PlainSection(kTables.kRides);
    TableFileWriter kBook;
    // The zero counts stand for sections the tests leave empty; without them the decks would be
    // read from the wrong place.
    kBook.PlainSection(kTables.kEffects).Count(0).PlainSection(kTables.kDecks).Count(0);
    TableFileSet kFiles;
    kFiles.Add("PelkoEvo.bin", kEvolution.Str());
    kFiles.Add("Pelko_List.bin", kPelkos.Str());
    kFiles.Add("Ride.bin", kRides.Str());
    // Tables that no test fills are still written, with empty sections, so the loaders find them.
    kFiles.Add("New_Element.bin", Empty(2));
    kFiles.Add("Pelko_Book.bin", kBook.Str());
    kFiles.Add("Data_Exchange.bin", Empty(1));
    kFiles.WriteLoose(m_kDir.Path());
    const std::string kFolder = m_kDir.Narrow();
    // EXPECT and not ASSERT, as a fatal assertion returns from the function and cannot be used in
    // a constructor.
    EXPECT_TRUE(m_kPelkos.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kEvolution.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kBuffs.Loaded());
    g_pPelkoMng = &m_kPelkos;
    g_pEvolutionMng = &m_kEvolution;
}

// The old managers are back in place before these tables are emptied, so the globals never point
// to deleted records.
CreatureTableSet::~CreatureTableSet()
{
    g_pPelkoMng = m_pSavedPelkos;
    g_pEvolutionMng = m_pSavedEvolution;
    m_kPelkos.Delete();
    m_kEvolution.Delete();
}

CsPelkoMng::sINFO MakePelko(uint32_t nId, const wchar_t* pName, int32_t nEvoType)
{
    CsPelkoMng::sINFO kPelko{};
    kPelko.nId = nId;
    std::wcsncpy(kPelko.szName, pName, 63);
    kPelko.nEvoType = nEvoType;
    kPelko.nAttribute = 2;
    kPelko.nCol21 = 1;
    return kPelko;
}

CsEvolutionMng::sEVO_SLOT MakeSlot(int32_t nCreature, int32_t nSlot)
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = nCreature;
    // The slot number sits in the low 16 bits and the upper half is 1: slot 3 is stored as 65539.
    kSlot.nSlotNumber = nSlot | (1 << 16);
    return kSlot;
}

OwnCharacters::OwnCharacters() : m_pSaved(g_pCharMng)
{
    g_pCharMng = &m_kManager;
    m_kManager.SetMyTamer(&kTamer);
    m_kManager.SetMyPelko(0, &kPartner);
}

// The tamer and partner are members of this object, so the manager has to forget them before they
// are destroyed.
OwnCharacters::~OwnCharacters()
{
    m_kManager.SetMyTamer(nullptr);
    m_kManager.SetMyPelko(0, nullptr);
    g_pCharMng = m_pSaved;
}

// The previous bus is set aside and the global cleared before the new one is constructed.
QueryAnswers::QueryAnswers() : m_pSaved(std::exchange(g_pGameEventMng, nullptr))
{
    m_pEvents = std::make_unique<GameEventMng>();
}

// The bus goes first, because it holds plain pointers to the answers, which are freed only after
// this body.
QueryAnswers::~QueryAnswers()
{
    m_pEvents.reset();
    g_pGameEventMng = m_pSaved;
}

void QueryAnswers::Answer(int nEvent, std::function<void(int32_t*)> fnAnswer)
{
    auto pAnswer = std::make_unique<sANSWER>();
    pAnswer->fnAnswer = std::move(fnAnswer);
    // The bus gets a plain pointer and the map keeps the ownership. The answer lives on the heap,
    // so its address holds when it is moved into the map.
    m_pEvents->AddEvent(nEvent, pAnswer.get(), &sANSWER::On);
    m_kAnswers[nEvent] = std::move(pAnswer);
}

std::wstring CardTooltipTest::T(const wchar_t* pKorean) { return TranslateKorToEng(pKorean); }

std::unique_ptr<cTooltip> CardTooltipTest::Show(int nKind, int nMainId, int nSubId, std::vector<int> kValues,
                                                void* pData, int nMinWidth)
{
    // SetTooltip takes exactly six values: {4, 2} becomes 4, 2, 0, 0, 0, 0, and anything past the
    // sixth is dropped.
    kValues.resize(6, 0);
    auto pTooltip = MakeTooltip();
    pTooltip->SetTooltip(10, 10, 5, 5, nMinWidth, nKind, nMainId, nSubId, kValues[0], kValues[1], kValues[2],
                         kValues[3], kValues[4], kValues[5], pData);
    return pTooltip;
}

// Counts texts only: in a line of icon, text, text, n = 1 is the third element. Null when there
// are fewer. The result points into the tooltip and is valid only while that lives.
const cText::sTEXTINFO* CardTooltipTest::TextElement(const cString* pLine, int n)
{
    int i = 0;
    for (const cString::sELEMENT* pElement : pLine->GetElements()) {
        if (pElement->GetType() == cString::TEXT && i++ == n)
            return &static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo();
    }
    return nullptr;
}

std::vector<CardTooltipTest::sLINE> CardTooltipTest::Lines(cTooltip& kTooltip)
{
    std::vector<sLINE> kLines;
    for (const cString* pLine : kTooltip.GetMainLines().GetList()) {
        sLINE kLine;
        kLine.kText = LineText(pLine);
        for (const cString::sELEMENT* pElement : pLine->GetElements()) {
            // Overwritten by each text in turn, so the last one stays.
            if (pElement->GetType() == cString::TEXT)
                kLine.pLast = &static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo();
        }
        kLines.push_back(kLine);
    }
    return kLines;
}

std::vector<std::wstring> CardTooltipTest::Texts(cTooltip& kTooltip)
{
    std::vector<std::wstring> kTexts;
    for (const sLINE& kLine : Lines(kTooltip))
        kTexts.push_back(kLine.kText);
    return kTexts;
}

// Compares the whole line; FindLine is for a known beginning only.
bool CardTooltipTest::HasLine(cTooltip& kTooltip, const std::wstring& kText)
{
    for (const std::wstring& kLine : Texts(kTooltip)) {
        if (kLine == kText)
            return true;
    }
    return false;
}

const cString* CardTooltipTest::FindLine(cTooltip& kTooltip, const std::wstring& kStart)
{
    for (const cString* pLine : kTooltip.GetMainLines().GetList()) {
        // rfind from position 0 can match only at the start, so this is a prefix test that does
        // not search the rest of the line.
        if (LineText(pLine).rfind(kStart, 0) == 0)
            return pLine;
    }
    return nullptr;
}

// Null both when no line starts so and when the line has no text, so a test that dereferences it
// expects the line to be there.
const cText::sTEXTINFO* CardTooltipTest::LastTextOf(cTooltip& kTooltip, const std::wstring& kStart)
{
    for (const sLINE& kLine : Lines(kTooltip)) {
        if (kLine.kText.rfind(kStart, 0) == 0)
            return kLine.pLast;
    }
    return nullptr;
}

// A divider is recognised by the file of the line's first sprite, as it has no text to look for.
int CardTooltipTest::CountDividers(cTooltip& kTooltip)
{
    int n = 0;
    for (const cString* pLine : kTooltip.GetMainLines().GetList())
        n += FirstSpriteFile(pLine).find("N2Dlg_Line") != std::string::npos ? 1 : 0;
    return n;
}

} // namespace test
