// The seal card tooltip (kind 23): the grades, the counts to the next grade and the master bonus.
#include "CardTooltipSupport.h"
#include "ItemTooltipTables.h"

#include "client/table/CsZavoViruziMng_records.h"

#include "support/windows/WindowsTestSupport.h"

#include <cwchar>

namespace test {
namespace {

// Feeds one hand-made seal record to the seal card tooltip and compares the lines that come out.
// The fixture builds an item table with a single card, a text table of short templates and a
// record of six grades; Card() then asks for a tooltip at a chosen grade and count. Because the
// templates are plain English, the expected strings show directly which grade and value filled
// each placeholder. A test may alter the record before it calls Card().
constexpr int kCard = 9001;

class SealTooltipTest : public CardTooltipTest
{
protected:
    void SetUp() override
    {
        CardTooltipTest::SetUp();
        sTOOLTIP_TABLES kData;
        kData.kItems = {MakeItem(kCard, L"Card", 190)};
        m_pTables = std::make_unique<TooltipTableSet>(kData);
        m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
            {"ZAVOVIRUZI_TOOLTIP_STATE", L"#state# +#value#"},
            {"ZAVOVIRUZI_TOOLTIP_NEXTSTATE", L"next #state# +#value#"},
            {"ZAVOVIRUZI_TOOLTIP_SEALCOUNT", L"#sealcount# more"},
            {"ZAVOVIRUZI_TOOLTIP_NONE_LEVEL_STATE", L"none #state#"},
            {"ZAVOVIRUZI_TOOLTIP_MASTER_STATE", L"master #state# +#value#"},
            {"ZAVOVIRUZI_STATE_CT", L"Critical"},
            {"ZAVOVIRUZI_STATE_AT", L"Attack"},
        });
        std::wcsncpy(m_kSeal.szName, L"Wolf", 63);
        const int anNeeded[6] = {1, 5, 10, 15, 20, 30};
        // By default grade g gives attack 10 * g, so grade 3 gives 30. Grades 2 and 5 are
        // overwritten below with critical, which lets the text tell which grade was read.
        for (int g = 0; g < 6; ++g) {
            m_kSeal.aGrade[g].nSealCount = static_cast<uint16_t>(anNeeded[g]);
            m_kSeal.aGrade[g].nValue1 = 5;  // attack
            m_kSeal.aGrade[g].nValue2 = static_cast<uint16_t>(10 * g);
        }
        m_kSeal.aGrade[2].nValue1 = 9;  // critical, hundredths of a percent
        m_kSeal.aGrade[2].nValue2 = 1234;
        m_kSeal.aGrade[5].nValue1 = 9;
        m_kSeal.aGrade[5].nValue2 = 5;
    }
    void TearDown() override
    {
        m_pTexts.reset();
        m_pTables.reset();
        CardTooltipTest::TearDown();
    }
    // The 64-bit grade travels as two ints, low half first: 5 becomes 5 and 0, while -1 becomes -1
    // in both halves, which is how the case without a grade reaches the tooltip.
    std::unique_ptr<cTooltip> Card(int64_t nGrade, int nCollected)
    {
        return Show(cTooltip::KIND_SEAL_CARD, kCard, 0,
                    {0, 0, static_cast<int>(nGrade), static_cast<int>(nGrade >> 32), nCollected}, &m_kSeal);
    }

    std::unique_ptr<TooltipTableSet> m_pTables;
    std::unique_ptr<UITextTable> m_pTexts;
    CsZavoViruziMng::sMASTER_SEAL m_kSeal{};
};

TEST_F(SealTooltipTest, GradesAndCounts)
{
    auto pMaster = Card(5, 40);
    EXPECT_EQ(Texts(*pMaster), (std::vector<std::wstring>{L"Wolf(" + T(L"마 스 터") + L")", L"Critical +0.05%"}))
        << "the master grade has no next part";

    auto pSilver = Card(2, 10);
    EXPECT_TRUE(HasLine(*pSilver, L"Wolf(" + T(L"실버") + L")"));
    EXPECT_TRUE(HasLine(*pSilver, L"Critical +12.34%"));
    EXPECT_TRUE(HasLine(*pSilver, L"5 more")) << "15 needed for grade 3, 10 registered";
    EXPECT_TRUE(HasLine(*pSilver, L"next Attack +30"));

    auto pNone = Card(-1, 0);
    EXPECT_EQ(Texts(*pNone).front(), L"Wolf") << "no grade: no brackets";
    // Grade 0 of the record is attack, so Critical here shows that the line takes its stat from a
    // later grade.
    EXPECT_TRUE(HasLine(*pNone, L"none Critical"));
    EXPECT_TRUE(HasLine(*pNone, L"master Critical +0.05%"));

    EXPECT_EQ(Texts(*Card(7, 0)), (std::vector<std::wstring>{L"Wolf"})) << "another grade: the title only";
    EXPECT_EQ(Show(cTooltip::KIND_SEAL_CARD, kCard, 0, {0, 0, 2, 0, 10})->GetMainLines().GetSize(), 0) << "no record";
    EXPECT_EQ(Show(cTooltip::KIND_SEAL_CARD, 4242, 0, {0, 0, 2, 0, 10}, &m_kSeal)->GetMainLines().GetSize(), 0)
        << "a card the item table lacks";
}

TEST_F(SealTooltipTest, EvenStatKindsHaveNoName)
{
    m_kSeal.aGrade[0].nValue1 = 4;
    m_kSeal.aGrade[0].nValue2 = 12;
    // The template's own space stays, so the line begins with a blank.
    EXPECT_TRUE(HasLine(*Card(0, 1), L" +12")) << "#state# gives way to nothing";
}

} // namespace
} // namespace test
