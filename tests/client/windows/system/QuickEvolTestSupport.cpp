/*
 * Writes small creature, evolution and map region tables to a temporary folder, loads them with
 * the client's own loaders and installs them as the global managers while the object lives. The
 * helpers start from zeroed records and fill only the columns the tests need. Creature and Tree
 * search whatever managers are installed, so they need a living QuickEvolTables, and the pointers
 * they return must not be used after it is gone.
 */
#include "QuickEvolTestSupport.h"

#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/table/RecordLookup.h"

#include "support/TableFileWriter.h"

#include <gtest/gtest.h>

namespace test {
namespace {

CsPelkoMng::sINFO Pelko(int32_t nId, int32_t nType)
{
    CsPelkoMng::sINFO kPelko{};
    kPelko.nId = static_cast<uint32_t>(nId);
    kPelko.nModelId = static_cast<uint32_t>(nId);
    kPelko.nEvoType = nType;
    kPelko.nAttribute = 2;
    kPelko.nCol21 = 1;
    return kPelko;
}

CsEvolutionMng::sEVO_SLOT Slot(int32_t nCreature, int32_t nNumber)
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = nCreature;
    // The slot number sits in the low 16 bits and a 1 in the high half: slot 3 is stored as
    // 0x00010003, or 65539.
    kSlot.nSlotNumber = nNumber | (1 << 16);
    return kSlot;
}

CsPelkoMng::sRIDE Ride(int32_t nId)
{
    CsPelkoMng::sRIDE kRide{};
    kRide.nId = nId;
    return kRide;
}

std::string Counts(int n)
{
    TableFileWriter kFile;
    // Each zero count stands for one empty section, so n is the number of sections the file gets.
    for (int i = 0; i < n; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

QuickEvolTables::QuickEvolTables()
    : m_pSavedPelkos(g_pPelkoMng), m_pSavedEvolution(g_pEvolutionMng), m_pSavedRegions(g_pMapRegionMng)
{
    CsEvolutionMng::sEVO_SLOT kBase = Slot(FORM_BASE, 1);
    const int32_t anTargets[] = {FORM_PLAIN, FORM_SECOND, FORM_EXEMPT, FORM_X, FORM_RIDER};
    // Link k leads to slot k + 2, because slot 1 is the base itself: k = 0 gives slot 2 with form
    // 701, k = 4 gives slot 6 with form 705. The order of anTargets must therefore match the slot
    // numbers used in kTree.
    for (int k = 0; k < 5; ++k)
        kBase.aLink[k] = {static_cast<uint16_t>(k + 2), 0, anTargets[k]};
    CsEvolutionMng::sEVO_SLOT kPlain = Slot(FORM_PLAIN, 2);
    // The column is 16 bits wide; 9001 fits, but an item id above 65535 would be cut.
    kPlain.nCol43 = static_cast<uint16_t>(kConsumedItem);
    kPlain.nCol45 = 2;
    CsEvolutionMng::sEVO_SLOT kExempt = Slot(FORM_EXEMPT, 4);
    kExempt.nCol36 = 3;
    const std::vector<CsEvolutionMng::sEVO_SLOT> kTree = {kBase, kPlain, Slot(FORM_SECOND, 3), kExempt, Slot(FORM_X, 5),
                                                          Slot(FORM_RIDER, 6)};
    TableFileWriter kEvolution;
    // One tree, found under the base form's id, with its number of slots ahead of the slot
    // records. The count is taken from kTree, so adding a form there keeps the file consistent.
    kEvolution.Count(1).I32(FORM_BASE).I32(0).Count(static_cast<int32_t>(kTree.size()));
    for (const CsEvolutionMng::sEVO_SLOT& kSlot : kTree)
        kEvolution.Record(kSlot);
    kEvolution.Count(0);

    const std::vector<CsPelkoMng::sINFO> kPelkos = {Pelko(FORM_BASE, 3),   Pelko(FORM_PLAIN, 4), Pelko(FORM_SECOND, 5),
                                                    Pelko(FORM_EXEMPT, 5), Pelko(FORM_X, 12),    Pelko(FORM_RIDER, 9)};
    CsMapRegionMng::sLIMIT_EVO kLimit{kLimitedMap, kRegionX, kRegionY, kRegionRadius};
    TableFileWriter kRegions;
    // The limited region is the middle one of three sections; the other two are written as empty.
    kRegions.Count(0).Count(1).PlainSection(std::vector{kLimit}).Count(0);

    TableFileSet kFiles;
    kFiles.Add("PelkoEvo.bin", kEvolution.Str());
    kFiles.Add("Pelko_List.bin", TableFileWriter().PlainSection(kPelkos).Str());
    kFiles.Add("Ride.bin", TableFileWriter().PlainSection(std::vector{Ride(FORM_BASE), Ride(FORM_RIDER)}).Str());
    kFiles.Add("New_Element.bin", Counts(2));
    kFiles.Add("Pelko_Book.bin", Counts(4));
    kFiles.Add("Data_Exchange.bin", Counts(1));
    kFiles.Add("MapRegion.bin", kRegions.Str());
    // The whole set must be on disk before the first Load, since the loaders read from this
    // folder.
    kFiles.WriteLoose(m_kDir.Path());
    const std::string kFolder = m_kDir.Narrow();
    // A constructor cannot use the ASSERT macros, as they return from the function, so a failed
    // load is recorded and the construction goes on.
    EXPECT_TRUE(m_kPelkos.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kEvolution.Load(kFolder.c_str(), FT_FILE));
    EXPECT_TRUE(m_kRegions.Load(kFolder.c_str(), FT_FILE));
    g_pPelkoMng = &m_kPelkos;
    g_pEvolutionMng = &m_kEvolution;
    g_pMapRegionMng = &m_kRegions;
}

QuickEvolTables::~QuickEvolTables()
{
    // The globals go back to the saved managers before the tables are emptied, so they do not
    // point at deleted records in between.
    g_pPelkoMng = m_pSavedPelkos;
    g_pEvolutionMng = m_pSavedEvolution;
    g_pMapRegionMng = m_pSavedRegions;
    m_kPelkos.Delete();
    m_kEvolution.Delete();
    m_kRegions.Delete();
}

const CsPelkoMng::sINFO* QuickEvolTables::Creature(int32_t nId)
{
    // Answers null when no creature table is installed, so a caller can check the result alone.
    return g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nId)) : nullptr;
}

const CsEvolutionMng::sEVO_INFO* QuickEvolTables::Tree()
{
    return g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(FORM_BASE) : nullptr;
}

} // namespace test
