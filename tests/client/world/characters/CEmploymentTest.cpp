// Hired-shop employees made by the character manager from the base table's hired-shop models, and the
// manager's frame rows that depend on shops and on the player's own tamer: a tamer with its shop open
// stands as a shop figure and is not drawn while shops are simplified; with tamers simplified only the
// pet the own tamer holds is drawn.
#include "CharMngTestSupport.h"
#include "TamerTestSupport.h"

#include "client/shell/cResist.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsTableBase.h"
#include "client/world/characters/CEmployment.h"
#include "client/world/characters/CPat_AI_Mng.h"
#include "client/world/characters/cStateFlags.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using world_test::ScopedCharMng;
using world_test::TestCharacter;

namespace {

// The record is looked up by kHiredShop and the employee then reports kShopModel. The two numbers
// differ so that a mix-up of record id and model id shows.
constexpr uint32_t kShopModel = 31001;
constexpr uint32_t kHiredShop = 3;

// "QVBase.bin" with nothing but the hired-shop models, as g_pBaseMng while it lives.
class HiredShopTable
{
public:
    // The member initialiser saves the old global before the body replaces it, so the destructor
    // can put it back.
    explicit HiredShopTable(const std::vector<CsBaseMng::sEMPLOYMENT>& kRecords) : m_pSaved(g_pBaseMng)
    {
        // The sections are told apart by their position alone, so these writes must keep the order
        // in which the table loads them. Sections the tests don't need are still written, as a
        // zero count or an empty record.
        test::TableFileWriter kFile;
        kFile.Count(0).Count(0).Count(0).Count(0); // level bases, map information, jump boosters
        kFile.Record(0.0f).Count(0);               // party value, guild levels
        kFile.Record(CsBaseMng::sLIMIT{});
        const float afPersonStore[3] = {};
        kFile.Record(afPersonStore);
        kFile.PlainSection(kRecords).Count(0).Count(0); // hired shops, fatigue penalties, evolution applies
        test::TableFileSet kFiles;
        kFiles.Add("QVBase.bin", kFile.Str());
        kFiles.WriteLoose(m_kDir.Path());
        // Load takes the folder, not the file name. A fatal ASSERT can't be used in a constructor,
        // so a failed load is reported here and the test goes on with the table it has.
        EXPECT_TRUE(m_kBase.Load(m_kDir.Narrow().c_str(), FT_FILE));
        g_pBaseMng = &m_kBase;
    }
    // The global is put back before the table is emptied, so g_pBaseMng doesn't point at a deleted
    // table in between.
    ~HiredShopTable()
    {
        g_pBaseMng = m_pSaved;
        m_kBase.Delete();
    }
    // A copy would restore the global a second time and hold its own table while g_pBaseMng still
    // points at the first one.
    HiredShopTable(const HiredShopTable&) = delete;
    HiredShopTable& operator=(const HiredShopTable&) = delete;

    // The braces zero the record, so fields not set here go to the file as zeros.
    static CsBaseMng::sEMPLOYMENT Model(int32_t nID, int32_t nModelID, float fScale)
    {
        CsBaseMng::sEMPLOYMENT kRecord{};
        kRecord.nId = nID;
        kRecord.nModelId = nModelID;
        kRecord.fScale = fScale;
        return kRecord;
    }

private:
    test::TempDir m_kDir;
    CsBaseMng m_kBase;
    CsBaseMng* m_pSaved;
};

} // namespace

TEST(CEmployment, TheManagerMakesAnEmployeeOfTheHiredShopModelAtItsScale)
{
    // Declared before the manager, so it is destroyed after it: the manager is torn down while the
    // base table is still in place.
    HiredShopTable kTable({ HiredShopTable::Model(kHiredShop, kShopModel, 1.5f) });
    ScopedCharMng kScope;
    CEmployment* pEmployee = kScope.kManager.CreateEmployment(12, kHiredShop, 10.0f, 20.0f, 30.0f, 0.5f);
    ASSERT_NE(pEmployee, nullptr);
    EXPECT_EQ(kScope.kManager.GetEmployment(12), pEmployee);
    EXPECT_EQ(pEmployee->GetClassID(), 17);
    EXPECT_EQ(pEmployee->GetKind(), 7);
    // The id holds the kind above the low 12 bits and the slot in them: 7 * 4096 + 12 = 28684.
    EXPECT_EQ(pEmployee->GetID(), (7 << 12) | 12);
    EXPECT_EQ(pEmployee->GetModelID(), kShopModel);
    EXPECT_FLOAT_EQ(pEmployee->GetScale(), 1.5f);
    EXPECT_FLOAT_EQ(pEmployee->GetPos().z, 30.0f);
    EXPECT_FLOAT_EQ(pEmployee->GetRotation(), 0.5f);
    const NiColor kBlue = pEmployee->GetNameColor();
    EXPECT_EQ(kBlue, NiColor(0.0f, 0.0f, 1.0f));

    // The second call passes zeros for the place and rotation. The z still being 30 shows that the
    // existing employee is handed back without being set up again.
    EXPECT_EQ(kScope.kManager.CreateEmployment(12, kHiredShop, 0.0f, 0.0f, 0.0f, 0.0f), pEmployee) << "the one in use";
    EXPECT_FLOAT_EQ(pEmployee->GetPos().z, 30.0f) << "a repeated create changes nothing";
    EXPECT_EQ(kScope.kManager.Employments().GetCount(), 1);
    EXPECT_EQ(kScope.kManager.CreateEmployment(13, 99, 0.0f, 0.0f, 0.0f, 0.0f), nullptr) << "no such model";
    EXPECT_EQ(kScope.kManager.GetEmployment(13), nullptr) << "nothing made for it";
    // Slot 4096 is one past the 4095 that fits the 12 slot bits of the id, so it is refused even
    // though the shop record exists.
    EXPECT_EQ(kScope.kManager.CreateEmployment(4096, kHiredShop, 0.0f, 0.0f, 0.0f, 0.0f), nullptr);

    // The slot is free at once, but the object moves to the fading list instead of being freed
    // here.
    kScope.kManager.DeleteEmployment(12);
    EXPECT_EQ(kScope.kManager.GetEmployment(12), nullptr);
    EXPECT_EQ(kScope.kManager.Fading().size(), 1u) << "it fades out like every removed character";
}

TEST(CCharMngShops, ATamerWithItsShopOpenIsAShopFigureAndNotDrawnWhileShopsAreSimplified)
{
    cResist kResist;
    kResist.m_Global.nSimplePersonalStores = 1;
    ScopedCharMng kScope;
    // This tamer lives on the stack and is destroyed before kScope, so it has to be taken out of
    // the manager by hand at the end of the test.
    tamer_test::TestTamer kShopKeeper(2);
    TestCharacter* pOther = kScope.Make(14, 2, 3);
    kScope.kManager.AddTamer(2, &kShopKeeper);
    kScope.kManager.AddTamer(3, pOther);
    // Both tamers are made visible below, so the open shop is what separates their results.
    kShopKeeper.GetStateFlags()->Set(cStateFlags::SHOP_OPEN);
    kShopKeeper.m_bVisible = 1;
    pOther->m_bVisible = 1;

    // The update pass sorts the characters: the shopkeeper becomes a figure, while the other tamer
    // gets a full update and no figure.
    kScope.kManager.UpdateAll(0.1f);
    ASSERT_EQ(kScope.kHooks.kFigures.size(), 1u);
    EXPECT_EQ(kScope.kHooks.kFigures[0].nKind, 2) << "the shop, not the tamer";
    ASSERT_EQ(pOther->kUpdates.size(), 1u);
    EXPECT_EQ(pOther->kUpdates[0].nFull, 1) << "a tamer without a shop animates";

    kScope.kManager.RenderAll();
    EXPECT_EQ(kShopKeeper.nRenders, 0);
    EXPECT_EQ(pOther->nRenders, 1);

    kResist.m_Global.bSimpleTamers = 1;
    // The recorded figures pile up over updates, so the earlier one is cleared before counting
    // again. The other tamer now becomes a figure too, of kind 0.
    kScope.kHooks.kFigures.clear();
    kScope.kManager.UpdateAll(0.1f);
    ASSERT_EQ(kScope.kHooks.kFigures.size(), 2u);
    EXPECT_EQ(kScope.kHooks.kFigures[0].nKind, 2) << "with both simplified the shop still shows as a shop";
    EXPECT_EQ(kScope.kHooks.kFigures[1].nKind, 0);

    kResist.m_Global.bSimpleTamers = 0;
    kResist.m_Global.nSimplePersonalStores = 0;
    // No update runs between the option change and this pass, so drawing follows the options as
    // they stand at render time.
    kScope.kManager.RenderAll();
    EXPECT_EQ(kShopKeeper.nRenders, 1) << "drawn when shops are not simplified";
    kScope.kManager.Tamers().Remove(2);
}

TEST(CCharMngShops, WithTamersSimplifiedOnlyThePetTheOwnTamerHoldsIsDrawn)
{
    cResist kResist;
    ScopedCharMng kScope;
    tamer_test::TestTamer kOwn(5);
    TestCharacter* pOwnPet = kScope.Make(18, 0, 6);
    // This pet is given slot 5, the own tamer's index, on purpose: a match by index instead of by
    // the held pet would draw the wrong one.
    TestCharacter* pOtherPet = kScope.Make(18, 0, 5);
    kScope.kManager.AddTamer(5, &kOwn);
    kScope.kManager.SetMyTamer(&kOwn);
    kScope.kManager.AddPat(6, pOwnPet);
    kScope.kManager.AddPat(5, pOtherPet);
    kOwn.HoldPet(pOwnPet);

    // Baseline pass before tamers are simplified. The render counters add up, so the next pass
    // must leave 2 and 1.
    kScope.kManager.RenderAll();
    EXPECT_EQ(pOwnPet->nRenders, 1);
    EXPECT_EQ(pOtherPet->nRenders, 1);

    kResist.m_Global.bSimpleTamers = 1;
    kScope.kManager.RenderAll();
    EXPECT_EQ(pOwnPet->nRenders, 2) << "the pet the tamer holds";
    EXPECT_EQ(pOtherPet->nRenders, 1) << "not a pet that only shares the tamer's index";

    // kOwn is destroyed before the manager, so the manager's own-tamer pointer and its slot 5 are
    // cleared first.
    kOwn.HoldPet(nullptr);
    kScope.kManager.SetMyTamer(nullptr);
    kScope.kManager.Tamers().Remove(5);
}

TEST(CPat_AI_Mng, DestroyReleasesEveryEntryBufferFirstAndEmptiesTheMap)
{
    struct Entry : CPat_AI_Mng::sENTRY
    {
        // The buffer is filled so that finding it empty in the destructor proves that someone
        // released it.
        Entry(std::vector<int>* pLog, int nID) : m_pLog(pLog), m_nID(nID) { Buffer().resize(16); }
        // The sign carries the result: entry 2 logs 2 if its buffer was already empty and -2 if it
        // still held data.
        ~Entry() override { m_pLog->push_back(Buffer().empty() ? m_nID : -m_nID); }
        std::vector<int>* m_pLog;
        int m_nID;
    };
    std::vector<int> kLog;
    CPat_AI_Mng kManager;
    // Entry 2 goes in before entry 1, so a log of 1, 2 shows key order and not insertion order.
    kManager.Entries()[2] = std::make_unique<Entry>(&kLog, 2);
    kManager.Entries()[1] = std::make_unique<Entry>(&kLog, 1);
    kManager.Destroy();
    EXPECT_EQ(kLog, (std::vector<int>{ 1, 2 })) << "each freed after its buffer was released, in id order";
    EXPECT_TRUE(kManager.Entries().empty());
    // A second call on the empty map must free nothing more, so the log keeps its two lines.
    kManager.Destroy();
    EXPECT_EQ(kLog.size(), 2u);
}
