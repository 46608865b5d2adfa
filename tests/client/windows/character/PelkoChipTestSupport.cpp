/*
 * Builds a small item table on disk, loads it through the real loader and puts it in place of
 * g_pItemMng for as long as a ChipItemTable lives. The fixture creates that table on top of the
 * status window's set-up, opens some bag slots and gives the partner a form suited to chips. Its
 * helpers then write chip values straight into the partner, open the element tab, and drive the
 * window with single updates and simulated mouse input. OpenElementTab has to succeed before Frame
 * or Click is used.
 */
#include "PelkoChipTestSupport.h"

#include "client/table/CsItemMng_records.h"
#include "client/table/CsTableBase.h"
#include "client/ui/cGameInterface.h"
#include "support/TableFileWriter.h"

#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>

namespace test {

namespace {

std::vector<int32_t> Sequence(int32_t nFirst, int nCount)
{
    std::vector<int32_t> kIds;
    for (int i = 0; i < nCount; ++i)
        kIds.push_back(nFirst + i);
    return kIds;
}

// The record starts zeroed and the copy stops one character short, so even a cut name stays
// terminated.
CsItemMng::sINFO ChipItem(int32_t nId)
{
    CsItemMng::sINFO kItem{};
    kItem.nID = nId;
    const std::wstring strName = ChipItemTable::NameOf(nId);
    std::wcsncpy(kItem.szName, strName.c_str(), std::size(kItem.szName) - 1);
    return kItem;
}

} // namespace

std::wstring ChipItemTable::NameOf(int32_t nItem)
{
    return L"Chip " + std::to_wstring(nItem);
}

// Three attribute chips cover the attributes 2 to 4 as indexes 0 to 2, and ten element chips cover
// the elements 0 to 9.
ChipItemTable::ChipItemTable() : ChipItemTable(Sequence(kAttributeChipFirst, 3), Sequence(kElementChipFirst, 10)) {}

ChipItemTable::ChipItemTable(const std::vector<int32_t>& kAttributeChips, const std::vector<int32_t>& kElementChips)
    : m_pSaved(g_pItemMng)
{
    std::vector<CsItemMng::sINFO> kItems;
    for (const auto& [nId, nSkill] : {std::pair{kChipsetAny, kChipSkillAny}, std::pair{kChipsetFamily, kChipSkillFamily},
                                      std::pair{kChipsetHighLevel, kChipSkillAny}}) {
        CsItemMng::sINFO kChipset = ChipItem(static_cast<int32_t>(nId));
        kChipset.nSkillCode = nSkill;
        if (nId == kChipsetHighLevel)
            kChipset.nRequiredLevel = 99;
        kItems.push_back(kChipset);
    }
    // A 0 in a map gets no item here but is still written to the map below, which keeps later
    // chips at their positions.
    for (const std::vector<int32_t>* pMap : {&kAttributeChips, &kElementChips})
        for (const int32_t nId : *pMap)
            if (nId != 0)
                kItems.push_back(ChipItem(nId));
    // Items, type names, time groups, sub-category values and texts, ranks; the chip maps (attribute data
    // of kinds 0 and 1, each value under its position); exchanges, accessories, crafting and XAI empty.
    TableFileWriter kFile;
    // The loader reads the sections by order alone, so an empty one still needs its zero count.
    kFile.PlainSection(kItems);
    kFile.Count(0).Count(0).Count(0).Count(0).Count(0);
    for (const std::vector<int32_t>* pMap : {&kAttributeChips, &kElementChips}) {
        kFile.Count(static_cast<int32_t>(pMap->size()));
        for (const int32_t nId : *pMap)
            kFile.I32(nId);
    }
    for (int i = 0; i < 5; ++i)
        kFile.Count(0);
    TableFileSet().Add("ItemList.bin", kFile.Str()).WriteLoose(m_kDir.Path());
    EXPECT_TRUE(m_kItems.Load(m_kDir.Narrow().c_str(), FT_FILE));
    g_pItemMng = &m_kItems;
}

ChipItemTable::~ChipItemTable()
{
    // The global is restored before the items are deleted, so it does not point at an emptied
    // table.
    g_pItemMng = m_pSaved;
    m_kItems.Delete();
}

void PelkoChipTest::SetUp()
{
    PelkoStatusTest::SetUp();
    m_pChips = std::make_unique<ChipItemTable>();
    m_pData->GetInven().SetOpenSlotCount(4);
    m_pPartner->ChangeModel(kChipForm);
}

// The partner takes its start values as six raw bytes, so the three words are copied in order for
// the attributes 2, 3 and 4.
void PelkoChipTest::SetAttributes(uint16_t nType2, uint16_t nType3, uint16_t nType4)
{
    const uint16_t anWords[3] = {nType2, nType3, nType4};
    uint8_t abBytes[6];
    std::memcpy(abBytes, anWords, sizeof(abBytes));
    m_pPartner->SetStartValues(abBytes);
}

// Elements not listed are set to 0, so a call replaces earlier values. Slots must be 0 to 9, as
// the index is unchecked.
void PelkoChipTest::SetElements(std::initializer_list<std::pair<int, uint16_t>> kValues)
{
    uint16_t anValues[10] = {};
    for (const auto& [nSlot, nValue] : kValues)
        anValues[nSlot] = nValue;
    m_pPartner->SetElementValues(anValues);
}

// The model changes before the window is told, so the window refreshes from the new form. Without
// an open window only the model changes.
void PelkoChipTest::Become(uint32_t nCreature)
{
    m_pPartner->ChangeModel(nCreature);
    if (m_pPelko != nullptr) {
        m_pPelko->OnPartnerEvolved(nCreature);
        Frame();
    }
}

cPelkoStatus* PelkoChipTest::OpenElementTab()
{
    if (OpenPelko() == nullptr)
        return nullptr;
    m_pPelko->SelectTab(cPelkoStatus::TAB_ELEMENT);
    Frame();
    return m_pPelko;
}

void PelkoChipTest::Frame()
{
    float fElapsed = 0.0f;
    m_pPelko->Update(&fElapsed);
}

// The move comes first so the cursor is already over the slot when the button goes down and up.
void PelkoChipTest::Click(CsPoint kWindowPoint)
{
    PelkoMouse(kWindowPoint, CCursor::NONE);
    PelkoMouse(kWindowPoint, CCursor::PRIMARY_DOWN);
    PelkoMouse(kWindowPoint, CCursor::PRIMARY_UP);
}

} // namespace test
