#pragma once
// The tables the encyclopedia reads, written with the table writer and installed for the holder's
// lifetime: the evolution trees (families), the creatures with their models, the model table, the
// creature explanations (names and descriptions) and the creature book's exception and deck sheets.

#include "support/TempDir.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct BookFamily
{
    BookFamily(int32_t nIDIn, std::wstring strNameIn, std::vector<int> kSlots, std::vector<int> kDisabledIn = {},
               std::wstring strDescIn = L"A family of the tests")
        : nID(nIDIn), strName(std::move(strNameIn)), kSlotNumbers(std::move(kSlots)), kDisabled(std::move(kDisabledIn)),
          strDesc(std::move(strDescIn))
    {
    }

    int32_t nID = 0;                 // the tree's key, also the creature of slot 1
    std::wstring strName;            // the explanation's name
    std::vector<int> kSlotNumbers;   // slots of the tree (creature id = id * 100 + number; slot 1 = id)
    std::vector<int> kDisabled;      // slot numbers written with a zero enabled word
    std::wstring strDesc;
    std::vector<std::pair<int, int32_t>> kForms;  // slot number -> creature, in place of FormOf
};

struct BookDeck
{
    BookDeck(uint16_t nIDIn, std::wstring strNameIn, std::vector<std::array<int32_t, 3>> kMembersIn)
        : nID(nIDIn), strName(std::move(strNameIn)), kMembers(std::move(kMembersIn))
    {
    }

    uint16_t nID = 0;
    std::wstring strName;
    std::vector<std::array<int32_t, 3>> kMembers;  // family, second value, creature
    std::array<uint16_t, 3> anActivation{};
    std::array<uint16_t, 3> anTrigger{};
    std::array<uint16_t, 3> anEffect{};
    std::array<uint16_t, 3> anValue{};
    std::array<int32_t, 3> anChance{};
    std::array<int32_t, 3> anDuration{};
};

// Event 149 on the bus for a family: the level, the flags of slots 1-8, the AT, BL, CT, EV values, size x 100
// and the rewarded flag.
void FireBookEntry(uint32_t nFamily, uint16_t nLevel, std::vector<uint8_t> kFlags, std::array<uint16_t, 4> anATBLCTEV,
                   uint16_t nSize, uint8_t bRewarded);

// The creature of slot n of a family.
inline int32_t FormOf(int32_t nFamily, int nSlot) { return nSlot == 1 ? nFamily : nFamily * 100 + nSlot; }

// Every creature the tables write is named "Form <id>" and has this evolution type.
constexpr int32_t kFormEvolutionType = 9;

class EncyclopediaTables
{
public:
    // Every form gets a creature record (once, when families share a form); a form's model is
    // "Data\\Pelko\\<form>.nif" unless listed in kNoModel (the creature then names a model the model table
    // lacks).
    EncyclopediaTables(const std::vector<BookFamily>& kFamilies, const std::vector<BookDeck>& kDecks = {},
                       const std::vector<int32_t>& kExceptions = {}, const std::vector<int32_t>& kNoModel = {});
    ~EncyclopediaTables();
    EncyclopediaTables(const EncyclopediaTables&) = delete;
    EncyclopediaTables& operator=(const EncyclopediaTables&) = delete;

private:
    TempDir m_kDir;
    CsEvolutionMng m_kEvolution;
    CsPelkoMng m_kCreatures;
    CsTacticsMng m_kTactics;
    CsC_ModelTable m_kModels;
    CsEvolutionMng* m_pSavedEvolution = nullptr;
    CsPelkoMng* m_pSavedCreatures = nullptr;
    CsTacticsMng* m_pSavedTactics = nullptr;
    CsC_ModelTable* m_pSavedModels = nullptr;
};

} // namespace test
