/*
 * Writes a small, consistent set of creature, ride, evolution, buff and map-region tables, loads
 * them and installs them as the game's global tables for as long as a PelkoTables object lives.
 * The helpers each build one record or one file image, keyed by the creature ids of the header, so
 * that one id picks out one case. TestPelko then creates a partner from such an id and takes it
 * down again in its destructor.
 */
#include "PelkoTestSupport.h"

#include "CharacterFakes.h"

#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTableBase.h"
#include "support/TableFileWriter.h"

#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>

namespace pelko_test {

namespace {

CsPelkoMng::sINFO Creature(uint32_t nID, int32_t nType)
{
    CsPelkoMng::sINFO kCreature{};
    kCreature.nId = nID;
    // The model id equals the creature id, so a recorded model change can be read directly as a
    // creature.
    kCreature.nModelId = nID;
    kCreature.nEvoType = nType;
    // The record starts zeroed and the copy stops one short of the field, so the name stays
    // terminated.
    std::strncpy(kCreature.szCol5, "Agu", sizeof kCreature.szCol5 - 1);
    for (float& fDistance : kCreature.aDistance)
        fDistance = 300.0f;
    return kCreature;
}

CsPelkoMng::sRIDE Ride(uint32_t nID, int32_t nRideModel, int32_t nKind)
{
    CsPelkoMng::sRIDE kRide{};
    kRide.nId = static_cast<int32_t>(nID);
    kRide.nCol2 = nRideModel;
    kRide.nCol17 = nKind;
    return kRide;
}

CsEvolutionMng::sEVO_SLOT Slot(uint32_t nID, int32_t nNumber, bool bJoint, uint16_t nPartner, uint16_t nKind)
{
    CsEvolutionMng::sEVO_SLOT kSlot{};
    kSlot.nCreatureID = static_cast<int32_t>(nID);
    kSlot.nSlotNumber = nNumber;
    kSlot.nCol35 = bJoint ? 1 : 0;
    kSlot.nCol33 = nPartner;
    kSlot.nCol36 = nKind;
    return kSlot;
}

CsPelkoMng::sINFO Ranged(uint32_t nID, int32_t nAttackType)
{
    // Both ranged creatures get the same range of 120 and differ only in attack type, so a
    // difference in their reach comes from that type.
    CsPelkoMng::sINFO kCreature = Creature(nID, 0);
    kCreature.aCol29[8] = 120;
    kCreature.nCol40 = static_cast<uint8_t>(nAttackType);
    return kCreature;
}

std::string CreatureFile()
{
    const std::vector<CsPelkoMng::sINFO> kCreatures = {
        Creature(kPlain, 0),         Creature(kEvolved, 0),       Creature(kJointByPartner, 0), Creature(kJointByKind, 0),
        Creature(kJointFlagOnly, 0), Creature(kSecondEvolved, 0), Creature(kCapsule, 0),        Creature(kNoLevelType, 7),
        Creature(kAuraType, 12),     Creature(kTiltRide, 0),      Creature(kModelRide, 0),      Ranged(kScaledRange, 1),
        Ranged(kFixedRange, 0),
    };
    return test::TableFileWriter().PlainSection(kCreatures).Str();
}

std::string EvolutionFile()
{
    // Only the base slot names both bones; the aura creature's slot names a single one.
    CsEvolutionMng::sEVO_SLOT kBase = Slot(kPlain, 1, false, 0, 1);
    std::strncpy(kBase.szCol71, "Bip01 Spine", sizeof kBase.szCol71 - 1);
    std::strncpy(kBase.szCol72, "Bip01 Head", sizeof kBase.szCol72 - 1);
    CsEvolutionMng::sEVO_SLOT kCapsuleSlot = Slot(kCapsule, 7, false, 0, 3);
    kCapsuleSlot.nCol81 = 9001;
    CsEvolutionMng::sEVO_SLOT kAura = Slot(kAuraType, 8, false, 0, 1);
    std::strncpy(kAura.szCol72, "Pelko Bip01 Neck", sizeof kAura.szCol72 - 1);
    const std::vector<CsEvolutionMng::sEVO_SLOT> kSlots = {
        kBase,
        Slot(kEvolved, 2, false, 0, 1),
        Slot(kJointByPartner, 3, true, static_cast<uint16_t>(kPlain), 1),
        Slot(kJointByKind, 4, true, 0, 2),
        Slot(kJointFlagOnly, 5, true, 0, 1),
        Slot(kSecondEvolved, 6, false, 0, 1),
        kCapsuleSlot,
        kAura,
    };
    test::TableFileWriter kFile;
    // The tree is headed by kPlain, and its eight slots, numbered 1 to 8, follow as one section.
    kFile.I32(1).I32(static_cast<int32_t>(kPlain)).I32(0).PlainSection(kSlots);
    kFile.I32(0);
    return kFile.Str();
}

std::string MapRegionFile()
{
    // The zeroed record puts the centre at (0, 0), so on map 7 a point 400 units from the origin
    // lies inside the area and one 600 units away lies outside.
    CsMapRegionMng::sLIMIT_EVO kArea{};
    kArea.nMapId = kLimitMap;
    kArea.nRadius = 500;
    test::TableFileWriter kFile;
    kFile.Count(0);                            // no region groups
    kFile.Count(1).Count(1).Record(kArea);     // one group of limit areas
    kFile.Count(0);                            // no buff region groups
    return kFile.Str();
}

// Writes nothing but zero counts, one for each section, for files that the loader reads but whose
// rows the tests do not need: Sections(2) is two empty sections.
std::string Sections(int nCount)
{
    test::TableFileWriter kFile;
    for (int i = 0; i < nCount; ++i)
        kFile.Count(0);
    return kFile.Str();
}

} // namespace

PelkoTables::PelkoTables()
    : m_pSavedCreatures(g_pPelkoMng), m_pSavedEvolution(g_pEvolutionMng), m_pSavedBuffs(g_pBuffMng),
      m_pSavedRegions(g_pMapRegionMng)
{
    // Creature 31020 is ridden without a ride model (0), while 31021 has ride model 31030; the
    // kinds differ too, 5 and 1.
    const std::vector<CsPelkoMng::sRIDE> kRides = { Ride(kTiltRide, 0, 5), Ride(kModelRide, 31030, 1) };
    const std::vector<CsBuffMng::sBUFF_INFO> kBuffs = { world_test::Buff(static_cast<uint16_t>(CPelko::kLimitAreaBuff), 1) };
    test::TableFileSet kFiles;
    kFiles.Add("Bin\\Pelko_List.bin", CreatureFile());
    kFiles.Add("Bin\\Ride.bin", test::TableFileWriter().PlainSection(kRides).Str());
    kFiles.Add("Bin\\New_Element.bin", Sections(2));
    kFiles.Add("Bin\\Pelko_Book.bin", Sections(4));
    kFiles.Add("Bin\\Data_Exchange.bin", Sections(1));
    kFiles.Add("Bin\\PelkoEvo.bin", EvolutionFile());
    kFiles.Add("Bin\\Buff.bin", test::TableFileWriter().PlainSection(kBuffs).Str());
    kFiles.Add("Bin\\MapRegion.bin", MapRegionFile());
    // All files have to be on disk before the first Load, as the creature table is spread over
    // several of them.
    kFiles.WriteLoose(m_kDir.Path());

    const std::string strBin = m_kDir.Narrow() + "\\Bin";
    // A failed load is reported but does not stop the constructor, so the globals are replaced
    // either way and the destructor can always restore them.
    EXPECT_TRUE(m_kCreatures.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kEvolution.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kBuffs.Load(strBin.c_str(), FT_FILE));
    EXPECT_TRUE(m_kRegions.Load(strBin.c_str(), FT_FILE));
    g_pPelkoMng = &m_kCreatures;
    g_pEvolutionMng = &m_kEvolution;
    g_pBuffMng = &m_kBuffs;
    g_pMapRegionMng = &m_kRegions;
}

PelkoTables::~PelkoTables()
{
    // The globals go back first, so that they do not point at tables being emptied. Nested
    // PelkoTables objects must end in reverse order of creation, since each restores what it
    // found.
    g_pPelkoMng = m_pSavedCreatures;
    g_pEvolutionMng = m_pSavedEvolution;
    g_pBuffMng = m_pSavedBuffs;
    g_pMapRegionMng = m_pSavedRegions;
    m_kCreatures.Delete();
    m_kEvolution.Delete();
    m_kBuffs.Delete();
    m_kRegions.Delete();
}

TestPelko::TestPelko(uint32_t nCreatureID, uint32_t nIDX)
{
    sCREATE_INFO kCreate;
    // The properties and the stat block are requested before InitFromTable, which receives them
    // through kCreate.
    kCreate.dwPropFlags = PF_ANIMATION | 0x10 | PF_ATTACK | PF_EFFECT;
    kCreate.dwLoadOption = kLoadOptionStatBlock;
    InitFromTable(nIDX, nCreatureID, 0.0f, 0.0f, 0.0f, 0.0f, L"Agumon", &kCreate);
}

TestPelko::~TestPelko()
{
    // Done in this destructor because the object is still a TestPelko here; in a base destructor,
    // virtual calls would no longer reach the recording overrides.
    PreDelete();
    ResetObject();
}

} // namespace pelko_test
