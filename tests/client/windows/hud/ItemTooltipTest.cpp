// The item tooltip: which sections an item, a slot and an owner window give, the live countdowns and the
// equipped form.
#include "ItemTooltipTables.h"
#include "TooltipTestSupport.h"

#include "client/network/GameRules.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/table/cItemData.h"
#include "client/table/CsUITextMng.h"
#include "client/windows/system/MoneyDisplay.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"

#include "support/client/FakeRichTextHost.h"
#include "support/ui/PlainWindows.h"

#include "client/shell/event/GameEventMng.h"
#include "client/windows/common/PopUpEvents.h"

#include <functional>
#include <map>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// Expected lines are built from translated pieces, as the tooltip's are, so the tests hold in
// whichever language the translation gives.
std::wstring T(const wchar_t* pKey) { return TranslateKorToEng(pKey); }

// A server clock that stands still until a test moves it. It installs itself on construction and
// puts the replaced clock back on destruction, so two of them may overlap only if they end in
// reverse order.
class FixedServerClock final : public net::IGameServerClock
{
public:
    FixedServerClock() : m_pReplaced(net::SetGameServerClock(this)) {}
    ~FixedServerClock() override { net::SetGameServerClock(m_pReplaced); }
    FixedServerClock(const FixedServerClock&) = delete;
    FixedServerClock& operator=(const FixedServerClock&) = delete;
    int32_t GetTime() override { return nNow; }
    // A start well above zero keeps times shortly before now positive. Now - 5 is 99995 and cannot
    // be confused with 0 or the negative values that carry a meaning of their own in a slot.
    int32_t nNow = 100000;

private:
    net::IGameServerClock* m_pReplaced;
};

// The player's own tamer and partner, in a character manager of the test's while it lives.
class OwnCharacters
{
public:
    OwnCharacters() : m_pSaved(std::exchange(g_pCharMng, &m_kManager)) {}
    ~OwnCharacters() { g_pCharMng = m_pSaved; }
    OwnCharacters(const OwnCharacters&) = delete;
    OwnCharacters& operator=(const OwnCharacters&) = delete;

    // The manager receives a pointer to a member, so the tamer lives exactly as long as this
    // object. The level can be set again at any time through the same call.
    void SetTamer(int32_t nLevel)
    {
        m_kTamer.SetLevel(nLevel);
        m_kManager.SetMyTamer(&m_kTamer);
    }
    // Puts the partner in place 0. The record may be null for tests that need only a level;
    // otherwise just the pointer is kept, and the record has to outlive the partner's use.
    void SetPartner(int32_t nLevel, const CsPelkoMng::sINFO* pRecord)
    {
        m_kPartner.SetLevel(nLevel);
        m_kPartner.SetRecord(pRecord);
        m_kManager.SetMyPelko(0, &m_kPartner);
    }

private:
    class Tamer final : public CsC_AvObject
    {
    public:
        // The stat block is made in the constructor, so it is in place before SetLevel is ever
        // called on the character.
        Tamer() { m_pBaseStat = new sBASE_STAT(this); }
    };
    class Partner final : public CPelko
    {
    public:
        Partner() { m_pBaseStat = new sBASE_STAT(this); }
        // The table record is a member of the base class that tests cannot reach from outside;
        // this stores the pointer without copying the record.
        void SetRecord(const CsPelkoMng::sINFO* pRecord) { m_pTableInfo = pRecord; }
    };

    // Declared before m_pSaved on purpose: members are built in this order, so the manager is
    // complete when the initialiser of m_pSaved publishes it as g_pCharMng.
    CCharMng m_kManager;
    CCharMng* m_pSaved;
    Tamer m_kTamer;
    Partner m_kPartner;
};

// Gives every test a fixed server clock and a character manager of its own, and offers ways to
// find a line by its text. Tests install their tables first and build tooltips afterwards, because
// the lines are made from whatever the globals point to at that moment.
class ItemTooltipTest : public TooltipTest
{
protected:
    // The main lines' texts, one string per line.
    static std::vector<std::wstring> Texts(cTooltip& kTooltip)
    {
        std::vector<std::wstring> kTexts;
        for (const cString* pLine : kTooltip.GetMainLines().GetList())
            kTexts.push_back(LineText(pLine));
        return kTexts;
    }
    // Compares the whole line, with all its text pieces joined. A title and its value therefore
    // appear as one string, such as the count's title followed directly by "3".
    static bool HasLine(cTooltip& kTooltip, const std::wstring& kText)
    {
        for (const std::wstring& kLine : Texts(kTooltip)) {
            if (kLine == kText)
                return true;
        }
        return false;
    }
    // Matches only the beginning of a line. Tests use it for lines whose value varies, and to show
    // that a section is missing whatever its value would have been.
    static bool HasLineStarting(cTooltip& kTooltip, const std::wstring& kStart)
    {
        for (const std::wstring& kLine : Texts(kTooltip)) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a starts-with test.
            if (kLine.rfind(kStart, 0) == 0)
                return true;
        }
        return false;
    }
    // The colour of the last text element of the first line that starts with the text.
    static const cText::sTEXTINFO* LastTextOf(cTooltip& kTooltip, const std::wstring& kStart)
    {
        // Only the first matching line counts. The title comes first and the value last, so the
        // last text carries the value's colour. The result is null when no line matches or the
        // line has no text, and it points into the tooltip, which must therefore be kept in a
        // variable while the result is read.
        for (const cString* pLine : kTooltip.GetMainLines().GetList()) {
            if (LineText(pLine).rfind(kStart, 0) != 0)
                continue;
            const cText::sTEXTINFO* pInfo = nullptr;
            for (const cString::sELEMENT* pElement : pLine->GetElements()) {
                if (pElement->GetType() == cString::TEXT)
                    pInfo = &static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo();
            }
            return pInfo;
        }
        return nullptr;
    }
    // Builds a fresh tooltip for one item as the window nOwner would show it. A null slot stands
    // for a bare item id without an owned item. The two extra values carry what some windows add,
    // such as the egg's stage or the state of an expired slot.
    std::unique_ptr<cTooltip> Show(int nItem, int nOwner, cItemData* pSlot, int nValue3 = 0, int nValue4 = 0)
    {
        auto pTooltip = MakeTooltip();
        pTooltip->SetTooltip(10, 10, 5, 5, 310, cTooltip::KIND_ITEM, nItem, 0, nOwner, 0, nValue3, nValue4, 0, 0, pSlot);
        return pTooltip;
    }

    FixedServerClock m_kClock;
    OwnCharacters m_kOwn;
};

// The event bus with the query answers a test registers.
class EventAnswers
{
public:
    EventAnswers() : m_pEvents(std::make_unique<GameEventMng>()) {}
    // The answer receives the query's payload as an untyped pointer and must cast it to the type
    // that event sends. Each test registers at most one answer per event number.
    void Answer(int nEvent, std::function<void(void*)> fnAnswer)
    {
        // The answer lives on the heap so that the address given to the bus stays the same when it
        // moves into the map.
        auto pAnswer = std::make_unique<sANSWER>();
        pAnswer->fnAnswer = std::move(fnAnswer);
        m_pEvents->AddEvent(nEvent, pAnswer.get(), &sANSWER::On);
        m_kAnswers[nEvent] = std::move(pAnswer);
    }

private:
    // The bus calls a member function of an object; this wraps a plain callable in one.
    struct sANSWER
    {
        void On(void* pPayload) { fnAnswer(pPayload); }
        std::function<void(void*)> fnAnswer;
    };
    std::unique_ptr<GameEventMng> m_pEvents;
    std::map<int, std::unique_ptr<sANSWER>> m_kAnswers;
};

// An owned stack of nCount pieces. Id and count are packed into one field, and everything else is
// zero: no rate, no time limits, not bound and with empty sockets.
cItemData Slot(uint32_t nId, uint32_t nCount)
{
    cItemData kSlot{};
    kSlot.m_nType = cItemData::PackType(nId, nCount);
    return kSlot;
}

TEST_F(ItemTooltipTest, AnUnknownItemBuildsNothing)
{
    // Without any records the lookup fails, and the tooltip must come out empty on both the main
    // and the side lines.
    TooltipTableSet kTables({});
    auto pTooltip = Show(4242, 50, nullptr);
    EXPECT_EQ(pTooltip->GetMainLines().GetSize(), 0);
    EXPECT_EQ(pTooltip->GetSideLines().GetSize(), 0);
}

TEST_F(ItemTooltipTest, ABareIdShowsNoSlotSections)
{
    sTOOLTIP_TABLES kData;
    // The record alone would justify sockets, a stack count and a usage time, so a section missing
    // below is missing because there is no slot.
    CsItemMng::sINFO kHelmet = MakeItem(7001, L"Helmet", 21);
    kHelmet.nCol8 = 2;        // sockets
    kHelmet.nMaxStack = 5;
    kHelmet.nTimeKind = 1;
    kHelmet.nUsePeriodMinutes = 60;
    kHelmet.nTimeGroup = 3;
    kData.kItems = {kHelmet};
    kData.kTimeGroups = {{3, 0, 30.0}};
    TooltipTableSet kTables(kData);

    auto pBare = Show(7001, 50, nullptr);
    EXPECT_FALSE(HasLineStarting(*pBare, T(L"적용시간")));
    EXPECT_FALSE(HasLineStarting(*pBare, T(L"개수")));
    EXPECT_FALSE(HasLineStarting(*pBare, L"Slot 1"));
    EXPECT_TRUE(HasLine(*pBare, T(L"속성적용") + L"0%")) << "the attribute line stands without a slot";
    EXPECT_TRUE(pBare->GetTimeLeftEntries().empty());
    EXPECT_FALSE(HasLine(*pBare, GetUIText("TOOLTIP_TRADE_LIMITED_MESSAGE")));

    cItemData kSlot = Slot(7001, 3);
    // Both times are absolute server times in seconds: the usage ends 600 s from now, the trade
    // limit in 5 s.
    kSlot.m_nUsePeriod = m_kClock.nNow + 600;
    kSlot.m_nEndTime = m_kClock.nNow + 5;
    auto pHeld = Show(7001, 50, &kSlot);
    EXPECT_TRUE(HasLineStarting(*pHeld, T(L"적용시간")));
    EXPECT_TRUE(HasLine(*pHeld, T(L"개수") + L"3"));
    EXPECT_TRUE(HasLineStarting(*pHeld, L"Slot 1"));
    EXPECT_TRUE(HasLineStarting(*pHeld, L"Slot 2"));
    // The record has two sockets, so the numbering must stop after Slot 2.
    EXPECT_FALSE(HasLineStarting(*pHeld, L"Slot 3"));
    EXPECT_EQ(pHeld->GetTimeLeftEntries().size(), 1u);
    EXPECT_TRUE(HasLine(*pHeld, GetUIText("TOOLTIP_TRADE_LIMITED_MESSAGE"))) << "an end time 5 s ahead";

    // Neither -1 nor 0 is a running limit, so the trade message must not appear for them.
    for (const int32_t nEnd : {-1, 0}) {
        kSlot.m_nEndTime = nEnd;
        auto pFree = Show(7001, 50, &kSlot);
        EXPECT_FALSE(HasLine(*pFree, GetUIText("TOOLTIP_TRADE_LIMITED_MESSAGE"))) << nEnd;
    }
}

TEST_F(ItemTooltipTest, SectionsByRecordSlotAndOwner)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kGradeEight = MakeItem(7101, L"Odd", 40);
    // Any value without a grade name will do here; the grade's title is then shown with nothing
    // behind it.
    kGradeEight.nUseKind = 8;
    CsItemMng::sINFO kBits = MakeItem(7102, L"Bits", 172);
    kBits.nCol39 = 1000;
    kBits.nMaxStack = 9999;
    CsItemMng::sINFO kUseBound = MakeItem(7103, L"Bound", 40);
    kUseBound.nBindKind = 1;
    CsItemMng::sINFO kTakeBound = MakeItem(7104, L"Taken", 40);
    kTakeBound.nBindKind = 2;
    CsItemMng::sINFO kFree = MakeItem(7105, L"Free", 40);
    CsItemMng::sINFO kEgg = MakeItem(7106, L"Egg", 95);
    kEgg.nCol39 = 300;
    CsItemMng::sINFO kLevelled = MakeItem(7107, L"Levelled", 40);
    kLevelled.nRequiredLevel = 1;
    kLevelled.nCol29 = 2;
    CsItemMng::sINFO kCrate = MakeItem(7108, L"Crate", 21);
    kCrate.nCol8 = 5;
    kData.kItems = {kGradeEight, kBits, kUseBound, kTakeBound, kFree, kEgg, kLevelled, kCrate};
    TooltipTableSet kTables(kData);
    m_kOwn.SetTamer(10);
    m_kOwn.SetPartner(1, nullptr);

    auto pGrade = Show(7101, 50, nullptr);
    EXPECT_TRUE(HasLine(*pGrade, T(L"등급"))) << "grade 8 has no name";

    // At 1000 a piece, 999 pieces give 999000 and stay in Bit. One more makes 1000000, which is
    // shown in thousands as 1000 Mega.
    cItemData kStack = Slot(7102, 999);
    EXPECT_TRUE(HasLine(*Show(7102, 50, &kStack), T(L"보상되는 돈") + L"999000 Bit"));
    kStack = Slot(7102, 1000);
    EXPECT_TRUE(HasLine(*Show(7102, 50, &kStack), T(L"보상되는 돈") + L"1000 Mega"));
    // The largest count used here: 32767 x 1000 is 32767000, shown as 32767 Mega.
    kStack = Slot(7102, 32767);
    EXPECT_TRUE(HasLine(*Show(7102, 50, &kStack), T(L"보상되는 돈") + L"32767 Mega")) << "past 32 bits as a product";

    cItemData kBound = Slot(7103, 1);
    kBound.m_nBound = 1;
    // These owner windows suppress the binding lines altogether, although the slot is bound and
    // the record binds on use.
    for (const int nOwner : {0, 177, 49}) {
        EXPECT_FALSE(HasLine(*Show(7103, nOwner, &kBound), T(L"귀속 아이템"))) << nOwner;
        EXPECT_FALSE(HasLine(*Show(7103, nOwner, &kBound), T(L"사용시 귀속"))) << nOwner;
    }
    // In the inventory the same slot reads as bound, in red. With the flag cleared further down it
    // falls back to the notice that use will bind it.
    auto pBound = Show(7103, 50, &kBound);
    ASSERT_NE(LastTextOf(*pBound, T(L"귀속 아이템")), nullptr);
    EXPECT_FLOAT_EQ(LastTextOf(*pBound, T(L"귀속 아이템"))->fRed, 0.9412f);
    kBound.m_nBound = 0;
    EXPECT_TRUE(HasLine(*Show(7103, 50, &kBound), T(L"사용시 귀속")));
    // Binding on pick-up comes from the record alone, so it shows without a slot and in another
    // window, in a colour with full green.
    auto pTaken = Show(7104, 55, nullptr);
    ASSERT_NE(LastTextOf(*pTaken, T(L"획득 시 귀속")), nullptr);
    EXPECT_FLOAT_EQ(LastTextOf(*pTaken, T(L"획득 시 귀속"))->fGreen, 1.0f);

    // Requirements: 1 gives no line, 2 does (red against a partner of level 1).
    auto pLevelled = Show(7107, 50, nullptr);
    EXPECT_FALSE(HasLineStarting(*pLevelled, T(L"테이머 제한Lv")));
    // The partner set above has level 1 and the item asks for 2, hence the red value.
    ASSERT_NE(LastTextOf(*pLevelled, T(L"펠코 제한Lv")), nullptr);
    EXPECT_FLOAT_EQ(LastTextOf(*pLevelled, T(L"펠코 제한Lv"))->fRed, 0.9412f);

    // A count of five sockets shows the three the slot holds.
    cItemData kCrateSlot = Slot(7108, 1);
    auto pCrate = Show(7108, 50, &kCrateSlot);
    EXPECT_TRUE(HasLineStarting(*pCrate, L"Slot 3"));
    EXPECT_FALSE(HasLineStarting(*pCrate, L"Slot 4"));
    // An empty socket still gets its line: the number and "None" are two pieces that join without
    // a blank.
    EXPECT_TRUE(HasLine(*pCrate, L"Slot 1None"));
}

TEST_F(ItemTooltipTest, TheStoreHintsAndTheEquippedTitle)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kFree = MakeItem(7105, L"Free", 40);
    CsItemMng::sINFO kEgg = MakeItem(7106, L"Egg", 95);
    kEgg.nCol39 = 300;
    CsItemMng::sINFO kPriced = MakeItem(7109, L"Priced", 40);
    kPriced.nCol39 = 250;
    kData.kItems = {kFree, kEgg, kPriced};
    TooltipTableSet kTables(kData);
    FakeRichTextHost kRich;
    // A price is shown as a small money window and not as text. The fake host records each request
    // and this function supplies a real display, so tests check amounts through kMoneyRequests.
    kRich.kMakeMoneyDisplay = [](UI::sMONEY_DISPLAY& kDisplay) { return static_cast<cWindow*>(MakeMoneyDisplay(kDisplay)); };

    PlainWindowManager<55> kWindows;
    // Window 55 has to be open for the selling lines to appear; the check that follows makes sure
    // the set-up took effect before the lines are judged.
    kWindows.Manager().OpenWindow(55);
    ASSERT_TRUE(cGameInterface::IsShowWindowSafe(55));
    cItemData kSlot = Slot(7105, 1);
    EXPECT_TRUE(HasLine(*Show(7105, 50, &kSlot), T(L"판매불가"))) << "price 0";
    kSlot = Slot(7106, 1);
    EXPECT_TRUE(HasLine(*Show(7106, 50, &kSlot), T(L"판매불가"))) << "type 95 with a price";
    kSlot = Slot(7109, 1);
    // An item with a price that may be sold asks for a money display of 250 in place of the
    // refusal. The last request is read because earlier tooltips may have asked too.
    auto pPriced = Show(7109, 50, &kSlot);
    EXPECT_FALSE(HasLine(*pPriced, T(L"판매불가")));
    ASSERT_FALSE(kRich.kMoneyRequests.empty());
    EXPECT_EQ(kRich.kMoneyRequests.back().nAmount, 250);
    EXPECT_FALSE(HasLine(*Show(7105, 52, &kSlot), T(L"판매불가"))) << "only the inventory's items";

    auto pMain = Show(7109, 50, &kSlot);
    auto pEquipped = MakeTooltip();
    // The comparison form takes the same item, owner and slot, so the main lines must agree word
    // for word. Only the title among the side lines differs: it is the name followed by an opening
    // bracket and a note.
    pEquipped->SetTooltipCompare(10, 10, 5, 5, 310, cTooltip::KIND_ITEM, 7109, 0, 50, 0, 0, 0, 0, 0, &kSlot);
    EXPECT_EQ(Texts(*pMain), Texts(*pEquipped));
    ASSERT_EQ(pMain->GetSideLines().GetSize(), 1);
    ASSERT_EQ(pEquipped->GetSideLines().GetSize(), 1);
    EXPECT_EQ(LineText(pMain->GetSideLines().GetString(0)), L"Priced");
    EXPECT_NE(LineText(pEquipped->GetSideLines().GetString(0)), L"Priced");
    EXPECT_EQ(LineText(pEquipped->GetSideLines().GetString(0)).rfind(L"Priced (", 0), 0u);
}

TEST_F(ItemTooltipTest, ChipsetsMatchTheirFamilyOrEveryPartner)
{
    CsPelkoMng::sINFO kPartner{};
    // The partner belongs to family 8. The chips below carry their family in nCol37: 17 fits every
    // partner and 9 does not fit this one.
    kPartner.nId = 31001;
    kPartner.nCol15 = 8;
    TooltipTables kCreatures({kPartner}, {}, {});
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kAny = MakeItem(7201, L"Any chip", 52);
    kAny.nSkillCode = 7201;
    kAny.nRequiredLevel = 1;
    CsItemMng::sINFO kOther = MakeItem(7202, L"Other chip", 52);
    kOther.nSkillCode = 7202;
    CsItemMng::sINFO kLost = MakeItem(7203, L"Lost chip", 52);
    // No skill 7203 is added to the tables. The price is there to show that the lines after the
    // missing skill are dropped as well.
    kLost.nSkillCode = 7203;
    kLost.nCol39 = 100;
    kData.kItems = {kAny, kOther, kLost};
    CsSkillMng::sINFO kAll = MakeSkill(7201);
    kAll.nCol37 = 17;
    CsSkillMng::sINFO kNine = MakeSkill(7202);
    kNine.nCol37 = 9;
    kData.kSkills = {kAll, kNine};
    TooltipTableSet kTables(kData);
    m_kOwn.SetTamer(5);
    // The record is looked up in the creature tables installed at the top of the test, so they
    // have to be in place before this call.
    m_kOwn.SetPartner(5, GameFormula::FindPelko(31001));

    auto pAny = Show(7201, 50, nullptr);
    EXPECT_TRUE(HasLine(*pAny, T(L"- 칩셋 능력 적용가능")));
    // Elsewhere a required level of 1 is left out, as the section test shows; the chipset block
    // prints it.
    EXPECT_TRUE(HasLine(*pAny, T(L"테이머 제한Lv") + L"1")) << "the chipset block shows a requirement of 1";
    EXPECT_TRUE(HasLine(*Show(7202, 50, nullptr), T(L"- 칩셋 능력 적용 불가능")));
    auto pLost = Show(7203, 50, nullptr);
    EXPECT_FALSE(HasLineStarting(*pLost, T(L"칩셋 속성"))) << "no chip skill: the content ends";
    EXPECT_FALSE(HasLineStarting(*pLost, T(L"회수비용")));
}

TEST_F(ItemTooltipTest, EggsShowTheirCostsAndTheStagesTheRecordHas)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kEgg = MakeItem(7301, L"Egg", 93);
    kEgg.nCol39 = 500;
    kEgg.nCol38 = 70;
    CsItemMng::sINFO kData1 = MakeItem(7302, L"Data chip", 80);
    CsItemMng::sINFO kCold = MakeItem(7303, L"Cold egg", 93);
    kData.kItems = {kEgg, kData1, kCold};
    // Code 8001 is type 80 with sub type 1. The egg record names its material by this code, and
    // the entry leads to item 7302, whose name the tooltip shows.
    kData.kSubCategories[8001] = 7302;
    CsTacticsMng::sOVREL_EVO kRecord{};
    // Two stages: stage 0 needs two pieces of the material and stage 1 needs none. The record says
    // nothing of a stage 2.
    kRecord.nValue1 = 8001;
    kRecord.nCount1 = 2;
    kRecord.nValue2 = 8001;
    kRecord.nCount2 = 0;
    kData.kEggs[7301] = kRecord;
    TooltipTableSet kTables(kData);
    FakeRichTextHost kRich;
    kRich.kMakeMoneyDisplay = [](UI::sMONEY_DISPLAY& kDisplay) { return static_cast<cWindow*>(MakeMoneyDisplay(kDisplay)); };

    CDataMng kPlayerData;
    // An empty player inventory makes the material short, since 0 of the 2 needed pieces are
    // owned. The old pointer is put back at the end because this data is local to the test.
    CDataMng* pSaved = std::exchange(g_pDataMng, &kPlayerData);
    auto pShort = Show(7301, 58, nullptr, 0);
    EXPECT_TRUE(HasLine(*pShort, T(L"필요Data") + L"Data chip"));
    // The translated text begins with its placeholder, so replacing the first two characters puts
    // the needed count in.
    EXPECT_TRUE(HasLine(*pShort, T(L"필요갯수") + T(L"%d (재료부족)").replace(0, 2, L"2")));
    ASSERT_GE(kRich.kMoneyRequests.size(), 2u);
    // The two costs are asked for in the order they stand in the tooltip: 500 from nCol39, then 70
    // from nCol38.
    EXPECT_EQ(kRich.kMoneyRequests[0].nAmount, 500);
    EXPECT_EQ(kRich.kMoneyRequests[1].nAmount, 70);

    auto pBeyond = Show(7301, 58, nullptr, 2);
    EXPECT_FALSE(HasLineStarting(*pBeyond, T(L"필요Data"))) << "a stage beyond the record";
    EXPECT_FALSE(HasLineStarting(*pBeyond, T(L"필요갯수")));
    auto pNothing = Show(7301, 58, nullptr, 1);
    EXPECT_TRUE(HasLine(*pNothing, T(L"필요갯수") + L"0")) << "a stage that needs nothing counts no hatchings";
    // Item 7303 is of the egg type but has no egg record, which gives the notice that it cannot be
    // hatched at present.
    EXPECT_TRUE(HasLine(*Show(7303, 58, nullptr), T(L"현재는 부화할 수 없는 용병알 입니다.")));
    g_pDataMng = pSaved;
}

TEST_F(ItemTooltipTest, LiveEntriesCountDown)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kPotion = MakeItem(7401, L"Potion", 61);
    kPotion.nTimeGroup = 4;
    CsItemMng::sINFO kPass = MakeItem(7402, L"Pass", 40);
    kPass.nTimeKind = 2;
    kData.kItems = {kPotion, kPass};
    kData.kTimeGroups = {{4, 0, 30.0}};
    TooltipTableSet kTables(kData);

    CsItemMng::sCOOLDOWN* pCooldown = kTables.Items().GetTimeGroup(kData.kItems[0]);
    ASSERT_NE(pCooldown, nullptr);
    // The cooldown lasts 30 s and began 10 s ago by game time, so 20 s remain. The entry counts in
    // server time, which is why the expected end is now + 20.
    pCooldown->dLastStart = g_dGameTime - 10.0;
    auto pPotion = Show(7401, 50, nullptr);
    ASSERT_EQ(pPotion->GetTimeLeftEntries().size(), 1u);
    const cString::sTEXT* pLeft = pPotion->GetTimeLeftEntries()[0].pText;
    EXPECT_EQ(std::wstring(pLeft->m_kText.GetInfo().GetText()), GetTimeLeftText(m_kClock.nNow + 20, m_kClock.nNow, 0));
    // Only the server clock moves. The entry's end stays at 100020, so at 100005 there are 15 s
    // left.
    m_kClock.nNow += 5;
    // Repeating the same request must keep the lines already built: pLeft still points at the text
    // element of the first call, and Update rewrites that element in place.
    pPotion->SetTooltip(10, 10, 5, 5, 310, cTooltip::KIND_ITEM, 7401, 0, 50);
    pPotion->Update(0.1f);
    EXPECT_EQ(std::wstring(pLeft->m_kText.GetInfo().GetText()), GetTimeLeftText(m_kClock.nNow + 15, m_kClock.nNow, 0));

    cItemData kSlot = Slot(7402, 1);
    kSlot.m_nUsePeriod = m_kClock.nNow - 5;  // passed, not yet marked ended
    auto pPass = Show(7402, 50, &kSlot);
    ASSERT_EQ(pPass->GetTimeLeftEntries().size(), 1u);
    const cText::sTEXTINFO& kPassed = pPass->GetTimeLeftEntries()[0].pText->m_kText.GetInfo();
    // A time that has passed is still shown as a time left and in the normal colour; only the
    // marker -1 below gives the ended text in red.
    EXPECT_EQ(std::wstring(kPassed.GetText()), GetTimeLeftText(m_kClock.nNow - 5, m_kClock.nNow, 0));
    EXPECT_FLOAT_EQ(kPassed.fRed, 0.98f);
    kSlot.m_nUsePeriod = -1;
    auto pEnded = Show(7402, 50, &kSlot);
    const cText::sTEXTINFO& kEnded = pEnded->GetTimeLeftEntries()[0].pText->m_kText.GetInfo();
    EXPECT_EQ(std::wstring(kEnded.GetText()), T(L"종료"));
    EXPECT_FLOAT_EQ(kEnded.fRed, 0.9412f);
    EXPECT_FLOAT_EQ(kEnded.fBlue, 0.2f);
}

TEST_F(ItemTooltipTest, TheEntryArrayGrows)
{
    auto pTooltip = MakeTooltip();
    // The capacity is noted after each added entry. It doubles when full, so four entries give 1,
    // 2, 4 and 4.
    std::vector<int> kCapacities;
    for (int i = 0; i < 4; ++i) {
        pTooltip->AddTimeLeftEntry(1, nullptr);
        kCapacities.push_back(pTooltip->GetTimeLeftCapacity());
    }
    EXPECT_EQ(kCapacities, (std::vector<int>{1, 2, 4, 4}));
    // With doubling off, growth goes by fixed steps of 3: the fifth entry finds 4 places taken and
    // raises the capacity to 4 + 3 = 7.
    pTooltip->SetTimeLeftGrowth(false, 3);
    pTooltip->AddTimeLeftEntry(1, nullptr);
    EXPECT_EQ(pTooltip->GetTimeLeftCapacity(), 7) << "step mode";
    EXPECT_EQ(pTooltip->GetTimeLeftEntries().size(), 5u);
}

TEST_F(ItemTooltipTest, ThePowerLineEndsAtItsColumn)
{
    sTOOLTIP_TABLES kData;
    kData.kItems = {MakeItem(7501, L"Ring", 29)};
    kData.kItems[0].nSkillCode = 700;  // an accessory's power is its rate once it has options
    TooltipTableSet kTables(kData);
    // One rate with two digits and one with three, so the power text has two different widths that
    // must end at the same column.
    for (const uint8_t nRate : {uint8_t{80}, uint8_t{120}}) {
        cItemData kSlot = Slot(7501, 1);
        kSlot.m_nRate = nRate;
        auto pTooltip = Show(7501, 50, &kSlot);
        // The empty line and the icon, the divider, then the power line.
        const cString* pLine = pTooltip->GetMainLines().GetString(3);
        ASSERT_NE(pLine, nullptr);
        std::wstring kPower;
        int nSpaceX = 0;
        int x = 0;
        // Blank pieces are told from the power text by their content. Each blank overwrites
        // nSpaceX, so it ends as the x of the trailing one, which is where the power text stops.
        for (const cString::sELEMENT* pElement : pLine->GetElements()) {
            const std::wstring kText = static_cast<const cString::sTEXT*>(pElement)->m_kText.GetInfo().GetText();
            if (kText != L" ")
                kPower = kText;
            else
                nSpaceX = x;
            x += pElement->m_nWidth;
        }
        EXPECT_EQ(kPower, T(L"누마리 파워") + L" " + std::to_wstring(nRate) + L"%");
        // The text ends at 280 for both rates. At 80 percent the line has a leading blank, the
        // text and a trailing blank; at 120 percent the leading blank is left out.
        EXPECT_EQ(nSpaceX, 280) << int{nRate};
        EXPECT_EQ(pLine->GetElementCount(), nRate < 100 ? 3 : 2) << "a leading blank below 100";
    }
    // A rate of 0 means not appraised: the hint stands in place of the power line.
    cItemData kUnappraised = Slot(7501, 1);
    auto pHint = Show(7501, 50, &kUnappraised);
    EXPECT_TRUE(HasLine(*pHint, T(L"- 옵션 미 확인 ( 감정 가능 )")));
    EXPECT_FALSE(HasLineStarting(*pHint, T(L"누마리 파워")));
}

TEST_F(ItemTooltipTest, RestrictionsIdentificationAndWindowHints)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kLimited = MakeItem(7601, L"Limited", 40);
    kLimited.nSkillCode = 1;
    kLimited.nCol59 = 1;
    CsItemMng::sINFO kOpen = MakeItem(7602, L"Open", 40);
    kOpen.nSkillCode = 1;
    CsItemMng::sINFO kOre = MakeItem(7603, L"Ore", 120);
    CsItemMng::sINFO kTonic = MakeItem(7604, L"Tonic", 61);
    kTonic.nCol23 = 1;
    kTonic.nCol30 = 2;
    kData.kItems = {kLimited, kOpen, kOre, kTonic};
    // Text 16 is empty on purpose. It must leave no gap or extra comma, so the line reads "Quest,
    // Event".
    kData.kNameTexts = {{8, L"Quest"}, {16, L""}, {17, L"Event"}};
    TooltipTableSet kTables(kData);

    auto pLimited = Show(7601, 50, nullptr);
    EXPECT_TRUE(HasLine(*pLimited, T(L"습득 제한") + L"Quest, Event"));
    ASSERT_NE(LastTextOf(*pLimited, T(L"습득 제한")), nullptr);
    EXPECT_FLOAT_EQ(LastTextOf(*pLimited, T(L"습득 제한"))->fGreen, 0.1f) << "message red";
    // Without a value in nCol59 the restriction line remains and says there is none.
    EXPECT_TRUE(HasLine(*Show(7602, 50, nullptr), T(L"습득 제한") + T(L"제한 없음")));

    cItemData kOreSlot = Slot(7603, 1);
    // A rate of 1 marks the ore as identified. That is honoured for the inventory's slot only;
    // window 52, or no slot at all, gives the unidentified text.
    kOreSlot.m_nRate = 1;
    EXPECT_TRUE(HasLine(*Show(7603, 50, &kOreSlot), T(L"- 확인 (합성 가능)")));
    EXPECT_TRUE(HasLine(*Show(7603, 52, &kOreSlot), T(L"- 미 확인 (합성 불가능)")));
    EXPECT_TRUE(HasLine(*Show(7603, 50, nullptr), T(L"- 미 확인 (합성 불가능)")));

    // nCol23 gives the target line and nCol30 the line that forbids use in battle; neither needs a
    // slot.
    auto pTonic = Show(7604, 50, nullptr);
    EXPECT_TRUE(HasLine(*pTonic, T(L"대상") + T(L"펠코")));
    EXPECT_TRUE(HasLine(*pTonic, T(L"사용제한") + T(L"전투시 사용 불능")));

    // The hints wrap at 280 pixels: their first words begin a line.
    auto Start = [](const wchar_t* pKey) { return T(pKey).substr(0, 20); };
    cItemData kSlot = Slot(7602, 1);
    // The first extra value marks the slot as expired and gives the hint, and a second value of 1
    // withdraws it. Window 75 has its own wording for the same state, while window 176 shows its
    // moving hint without either value.
    EXPECT_TRUE(HasLineStarting(*Show(7602, 50, &kSlot, 1, 0), Start(L"슬롯의 유효 기간이 지나 아이템 회수만 가능 합니다.")));
    EXPECT_FALSE(HasLineStarting(*Show(7602, 50, &kSlot, 1, 1), Start(L"슬롯의 유효 기간이 지나 아이템 회수만 가능 합니다.")));
    EXPECT_TRUE(HasLineStarting(*Show(7602, 75, &kSlot, 1, 0), Start(L"슬롯의 유효 기간이 지나서 아이템 회수만 가능 합니다.")));
    EXPECT_TRUE(HasLineStarting(*Show(7602, 176, &kSlot), Start(L"마우스 우 클릭으로 인벤토리로 아이템을 이동시킬 수 있습니다.")));
}

TEST_F(ItemTooltipTest, AnEggWaitingToHatchIsNamedByTheHatchingAnswers)
{
    sTOOLTIP_TABLES kData;
    kData.kItems = {MakeItem(7701, L"Egg", 93), MakeItem(7702, L"Sun egg", 93)};
    TooltipTableSet kTables(kData);
    EventAnswers kEvents;
    // The event bus exists already, but no answer is registered, so the query finds no waiting
    // egg.
    EXPECT_FALSE(HasLine(*Show(7701, 50, nullptr), T(L"부화 대기중인 펠코"))) << "nothing answers: no egg waits";

    // Three queries make up the section: 213 says with one byte whether an egg waits, 212 gives
    // its stage and 214 its item id. The payload types differ, so each answer casts to its own.
    kEvents.Answer(213, [](void* p) { *static_cast<uint8_t*>(p) = 1; });
    kEvents.Answer(212, [](void* p) { *static_cast<int32_t*>(p) = 3; });
    kEvents.Answer(214, [](void* p) { *static_cast<int32_t*>(p) = 7702; });
    auto pWaiting = Show(7701, 50, nullptr);
    EXPECT_TRUE(HasLine(*pWaiting, T(L"부화 대기중인 펠코")));
    // The waiting egg is named by the answer's id 7702 and not by the item the tooltip is for.
    // Placeholders are replaced by search, since their places depend on the translation.
    std::wstring kLine = T(L"    %s - 단계:%d");
    kLine.replace(kLine.find(L"%s"), 2, L"Sun egg");
    kLine.replace(kLine.find(L"%d"), 2, L"3");
    EXPECT_TRUE(HasLine(*pWaiting, kLine));
}

TEST_F(ItemTooltipTest, AnsweredGuildQueriesMeetTheConditions)
{
    sTOOLTIP_TABLES kData;
    CsBaseMng::sGUILD kLevel{};
    // The conditions for guild level 2, as the checks below read them: fame 500, a master of level
    // 30 and 10 members.
    kLevel.nLevel = 2;
    kLevel.nCol2 = 500;
    kLevel.nCol12 = 30;
    kLevel.nCol13 = 10;
    kData.kGuildLevels = {kLevel};
    TooltipTableSet kTables(kData);
    EventAnswers kEvents;
    uint32_t nAskedModel = 0;
    kEvents.Answer(popup_event::GUILD_INFO_QUERY, [](void* p) {
        auto* pGuild = static_cast<sGUILD_INFO*>(p);
        // Exactly the needed member count and one fame too few, so the checks cover both sides of
        // the limit.
        pGuild->nMemberCount = 10;
        pGuild->nFame = 499;
    });
    kEvents.Answer(popup_event::GUILD_OWN_MEMBER, [&](void* p) {
        auto* pMember = static_cast<sGUILD_MEMBER*>(p);
        // The payload works both ways: the tooltip fills in the model it asks about, which is
        // noted here, and the answer writes the level back.
        nAskedModel = pMember->nModel;
        pMember->nLevel = 30;
    });
    auto pTooltip = MakeTooltip();
    // Asked at level 1, the tooltip lists the conditions of the next one, which is why the table
    // holds level 2.
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_GUILD_RANK, 1, 0);
    ASSERT_EQ(pTooltip->GetMainLines().GetSize(), 5);
    EXPECT_EQ(nAskedModel, 80001u);
    // Element 0 of a condition line is its title and element 1 the value. Green 0.98 is the normal
    // colour of a met condition, 0.1 that of the red for an unmet one.
    auto ValueGreen = [&](int n) {
        const cString* pLine = pTooltip->GetMainLines().GetString(n);
        return static_cast<const cString::sTEXT*>(pLine->GetElement(1))->m_kText.GetInfo().fGreen;
    };
    EXPECT_FLOAT_EQ(ValueGreen(2), 0.98f) << "master level met";
    EXPECT_FLOAT_EQ(ValueGreen(3), 0.98f) << "member count met";
    EXPECT_FLOAT_EQ(ValueGreen(4), 0.1f) << "fame short by one";
}

TEST_F(ItemTooltipTest, UsageTimesEffectsSocketsAndDeviceSlots)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kTicket = MakeItem(7801, L"Ticket", 40);
    kTicket.nTimeKind = 1;
    kTicket.nUsePeriodMinutes = 90;
    kTicket.nStartsOnFirstUse = 1;
    CsItemMng::sINFO kScroll = MakeItem(7802, L"Scroll", 62);
    kScroll.nSubClass = 30;
    kScroll.nSkillCode = 7802;
    kScroll.nRateMin = 100;
    kScroll.nRateMax = 100;
    CsItemMng::sINFO kHat = MakeItem(7803, L"Hat", 21);
    kHat.nCol8 = 1;
    kHat.nCol11 = 50;
    CsItemMng::sINFO kGem = MakeItem(7804, L"Gem", 40);
    kGem.nSkillCode = 7802;
    kGem.nRequiredLevel = 40;
    CsItemMng::sINFO kDevice = MakeItem(7805, L"Device", 53);
    kDevice.nSecondGroupCount = 2;
    kDevice.nChipSlotCount = 3;
    kData.kItems = {kTicket, kScroll, kHat, kGem, kDevice};
    CsSkillMng::sINFO kSkill = MakeSkill(7802);
    SetApply(kSkill, 0, 5, 10, 0, 101);
    kData.kSkills = {kSkill};
    TooltipTableSet kTables(kData);
    m_kOwn.SetTamer(50);

    cItemData kTicketSlot = Slot(7801, 1);
    // The value -16 marks a ticket whose time starts with its first use and has not begun.
    kTicketSlot.m_nUsePeriod = -16;
    EXPECT_TRUE(HasLine(*Show(7801, 50, &kTicketSlot), T(L"미사용")));
    // Window 176 shows the whole period for the same slot: 90 minutes as 5400 seconds, measured
    // from 0.
    EXPECT_TRUE(HasLine(*Show(7801, 176, &kTicketSlot), T(L"적용시간") + GetTimeLeftText(90 * 60, 0, 1)));

    // Mode 0 of type 62 with sub type 30 names the item, then the slot's effects.
    cItemData kScrollSlot = Slot(7802, 1);
    // At rate 100 the skill's base of 10 appears unchanged.
    kScrollSlot.m_nRate = 100;
    auto pScroll = Show(7802, 50, &kScrollSlot);
    EXPECT_TRUE(HasLine(*pScroll, L"Scroll"));
    EXPECT_TRUE(HasLine(*pScroll, T(L"공격력") + L" 10 " + T(L"상승")));

    // The socket's item raises the tamer requirement and adds its effect after the socket's number.
    cItemData kHatSlot = Slot(7803, 1);
    // The hat asks for no level itself, so the 40 shown comes from the gem in its socket.
    kHatSlot.m_nSocket[0] = 7804;
    // The gem's 10 at 100 percent stays 10, and the hat's 50 percent makes it 5, which the line
    // spells out as "(10 x 50%)".
    kHatSlot.m_aBytes14[0] = 100;
    auto pHat = Show(7803, 50, &kHatSlot);
    EXPECT_TRUE(HasLine(*pHat, T(L"테이머 제한Lv") + L"40"));
    EXPECT_TRUE(HasLine(*pHat, T(L"속성적용") + L"50%"));
    EXPECT_TRUE(HasLine(*pHat, L"Slot 1" + T(L"공격력") + L" 5 " + T(L"상승") + L"  (10 x 50%)"));
    EXPECT_FALSE(HasLineStarting(*Show(7803, 50, nullptr), T(L"테이머 제한Lv"))) << "no slot: the record's own 0";

    // The two slot counts are fields of the record, so a bare id is enough to show them.
    auto pDevice = Show(7805, 50, nullptr);
    EXPECT_TRUE(HasLine(*pDevice, T(L"스킬 Slot") + L"2"));
    EXPECT_TRUE(HasLine(*pDevice, T(L"칩셋 Slot") + L"3"));
}

TEST_F(ItemTooltipTest, TheRequiredQuestIsRedUntilCompleted)
{
    sTOOLTIP_TABLES kData;
    CsItemMng::sINFO kKey = MakeItem(7901, L"Key", 40);
    kKey.nCol52 = 1201;
    CsItemMng::sINFO kLost = MakeItem(7902, L"Lost key", 40);
    kLost.nCol52 = 1202;  // a quest the table lacks
    kData.kItems = {kKey, kLost};
    kData.kQuestTitles[1201] = L"The Gate";
    TooltipTableSet kTables(kData);
    CDataMng kPlayerData;
    // Fresh player data has no quest completed, so the first tooltip must show the required quest
    // in red.
    CDataMng* pSaved = std::exchange(g_pDataMng, &kPlayerData);

    auto pOpen = Show(7901, 50, nullptr);
    ASSERT_NE(LastTextOf(*pOpen, T(L"필요퀘스트")), nullptr);
    EXPECT_EQ(std::wstring(LastTextOf(*pOpen, T(L"필요퀘스트"))->GetText()), L"The Gate");
    EXPECT_FLOAT_EQ(LastTextOf(*pOpen, T(L"필요퀘스트"))->fRed, 0.9412f);
    // Only the completed bit changes. A new tooltip is built afterwards, because the colour is
    // chosen when the lines are made.
    kPlayerData.GetQuest().GetInfo().SetCompletedBit(1201);
    auto pDone = Show(7901, 50, nullptr);
    EXPECT_FLOAT_EQ(LastTextOf(*pDone, T(L"필요퀘스트"))->fRed, 0.98f);
    // Quest 1202 has no title to show, so the whole line is left out.
    EXPECT_FALSE(HasLineStarting(*Show(7902, 50, nullptr), T(L"필요퀘스트")));
    g_pDataMng = pSaved;
}

} // namespace
} // namespace test
