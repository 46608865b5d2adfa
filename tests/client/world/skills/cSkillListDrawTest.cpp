// Drawing a skill entry through the icon renderer (a renderer that records every drawn polygon), and the
// player's own skill lists behind the cursor's skill icons.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cSprite.h"
#include "client/world/skills/cSkillList.h"

#include "support/ui/IconTestSupport.h"

#include <gtest/gtest.h>

using namespace world_test;

namespace {

class SkillDrawTest : public test::IconTest
{
protected:
    // The pie's triangles among the drawn polygons.
    std::vector<test::sDRAWN> PieTriangles() const
    {
        std::vector<test::sDRAWN> kPie;
        for (const test::sDRAWN& kDrawn : Drawn())
            if (kDrawn.pShape == g_pIcon->GetPieSprite()->GetScreen())
                kPie.push_back(kDrawn);
        return kPie;
    }

    // An entry of the test's skill with an 8 s cooldown started at that time; the clock stands at 100 s.
    cSkillList::sSKILL CoolingSince(double dStart)
    {
        g_dGameTime = 100.0;
        cSkillList::sSKILL kEntry;
        kEntry.pSkill = &m_kSkill;
        kEntry.dCoolLength = 8.0;
        kEntry.dCoolStart = dStart;
        return kEntry;
    }

    CsSkillMng::sINFO m_kSkill = Skill(5005);
};

TEST_F(SkillDrawTest, AnEntryWithThreeEighthsOfItsCooldownLeftDrawsThreeCounterClockwiseOctants)
{
    RenderSkillEntry(CoolingSince(95.0), 100, 200);

    const std::vector<test::sDRAWN> kPie = PieTriangles();
    ASSERT_EQ(kPie.size(), 3u);
    const float afLastTriangle[3][2] = { { 116, 216 }, { 100, 216 }, { 100, 232 } }; // ends at the bottom-left corner
    for (int v = 0; v < 3; ++v) {
        EXPECT_NEAR(kPie[2].kPixels[static_cast<size_t>(v)].x, afLastTriangle[v][0], 0.01f) << v;
        EXPECT_NEAR(kPie[2].kPixels[static_cast<size_t>(v)].y, afLastTriangle[v][1], 0.01f) << v;
    }
    EXPECT_NEAR(kPie[0].kPixels[1].x, 116.0f, 0.01f) << "from the top middle";
    EXPECT_NEAR(kPie[0].kPixels[1].y, 200.0f, 0.01f);
}

TEST_F(SkillDrawTest, AnEntryThatIsNotCoolingDownDrawsNoPie)
{
    RenderSkillEntry(CoolingSince(92.0), 0, 0);
    EXPECT_TRUE(PieTriangles().empty());
}

TEST(OwnSkillLists, TheTamerIsOwnerMinusOneAndPartnersGoBySlot)
{
    ScopedCharMng kManager;
    test::FakeCharacters kSeam; // installed after the manager's own
    FakeCharacter kTamer(kTamerRTTI, 2, 5, L"Tamer", kSeam.kCalls);
    FakeCharacter kPartner(kPartnerRTTI, 1, 6, L"Partner", kSeam.kCalls);
    cSkillList kTamerSkills;
    cSkillList kPartnerSkills;
    kSeam.kSkillList.kOf = { { &kTamer, &kTamerSkills }, { &kPartner, &kPartnerSkills } };
    kManager.kManager.SetMyTamer(&kTamer);
    kManager.kManager.SetMyPelko(1, &kPartner);

    EXPECT_EQ(GetOwnSkillList(-1), &kTamerSkills);
    EXPECT_EQ(GetOwnSkillList(1), &kPartnerSkills);
    EXPECT_EQ(GetOwnSkillList(0), nullptr);
    EXPECT_EQ(GetOwnSkillList(3), nullptr);
    EXPECT_EQ(GetOwnSkillList(-2), nullptr);
    kManager.kManager.SetMyTamer(nullptr);
    kManager.kManager.SetMyPelko(1, nullptr);
}

} // namespace
