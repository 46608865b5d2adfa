#pragma once
// The quick-slot bars' and centre-bar pads' tests' set-up: the HUD frames' set-up with the bars (type 8,
// subs 0-2) and pads (type 10, subs 0-1) made by the window manager among its fixed windows; an item and
// skill table written by the table writer; the player's tamer and partner with their skill lists behind
// the character seam, bound to their quick-slot holders (emptied) and to bars 0 and 1; an extra record
// for bar 2; the slots' uses recorded instead of carried out.

#include "HudFramesTestSupport.h"
#include "ItemTooltipTables.h"

#include "client/windows/hud/cCenterbar.h"
#include "client/windows/hud/cQuickSlot.h"
#include "client/world/skills/cSkillList.h"

#include "support/client/FakeCharacters.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace test {

// The uses the bars and pads ask for.
class QuickSlotUseRecorder final : public cQuickSlotUse
{
public:
    struct sUSE
    {
        CsC_AvObject* pOwner;
        const sQUICKSLOT* pSet;
        int32_t nEntry;
    };
    int UseQuickSlot(CsC_AvObject* pOwner, const sQUICKSLOT& kSet, int32_t nEntry) override
    {
        kUses.push_back({pOwner, &kSet, nEntry});
        return 1;
    }
    void UseItemByPos(int32_t nPos) override { kPositions.push_back(nPos); }

    std::vector<sUSE> kUses;
    std::vector<int32_t> kPositions;
};

class QuickSlotTest : public HudFramesTest {
protected:
    // Items by what takes them.
    static constexpr uint32_t kPotion = 7001;      // type 51: the bars and the pads
    static constexpr uint32_t kScroll = 7002;      // type 32: the pads only
    static constexpr uint32_t kCard = 7003;        // type 195: the bars only
    static constexpr uint32_t kTicket = 7004;      // type 201: the bars only
    static constexpr uint32_t kStone = 7005;       // type 5: neither
    static constexpr uint32_t kBattleItem = 7006;  // type 51, not usable in battle
    // Skills: the tamer's list holds kStrike, kGuard; the partner's kShot, kStrike.
    static constexpr int32_t kStrike = 5001;  // DS cost 50
    static constexpr int32_t kShot = 5002;    // range kind 2, ranges 100, 200, 300, 400
    static constexpr int32_t kGuard = 5003;

    void SetUp() override;
    void TearDown() override;

    cQuickSlot& Bar(int nBar) const;
    cCenterbar& Pad(int nPad) const;
    // The entries a bar shows.
    sQUICKSLOT& Set(int nBar) const;
    // A slot's centre on the screen.
    CsPoint SlotPoint(int nBar, int nSlot) const;
    CsPoint PadPoint(int nPad, int nSlot) const;
    // Inventory slot nIndex holds nCount of the item (0: emptied).
    void GiveItem(int32_t nIndex, uint32_t nItem, uint32_t nCount);
    // The cursor holds the icon at the point and drops it through the window manager; the manager's answer.
    bool Drop(CsPoint kAt, int nKind, int nId, int nSubOwner = 0, int nSubKind = 0, int nSubId = 0);
    const std::vector<int>& Printed() const { return m_kMessages.kPrinted; }

    // The player's characters as the character seam's fake tells them (installed over the manager's in
    // SetUp): the tamer and the partner with their skill lists, the partner in form kPartnerForm.
    static constexpr int32_t kPartnerForm = 3;
    std::optional<FakeCharacters> m_kSeam;
    QuickSlotUseRecorder m_kUses;
    std::unique_ptr<TooltipTableSet> m_pTables;
    std::unique_ptr<FrameCharacter> m_pTamer;
    std::unique_ptr<FrameCharacter> m_pPartner;
    cSkillList m_kTamerSkills;
    cSkillList m_kPartnerSkills;
    cResist::sCHAR_QUICKSLOT m_kExtra{};

private:
    cQuickSlotUse* m_pSavedUse = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedQuickSlotCreators;
};

} // namespace test
