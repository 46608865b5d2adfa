/*
 * Turns each request into an announcement object of its kind, already holding its line, and queues
 * it at the end of an owned list. The update runs only the front of the list, while drawing walks
 * all of it, so waiting announcements must draw invisibly until their turn.
 */
#include "client/windows/hud/cGlobalMessage.h"

#include "client/windows/hud/cFileBless.h"
#include "client/windows/hud/cLevelUpMsg.h"
#include "client/windows/hud/cRandomRegen.h"

cGlobalMessage* g_pGlobalMessage = nullptr;

namespace {

std::wstring Cut(const std::wstring& kText)
{
    // Starting at 0 never throws, even on an empty text: 70 characters become 63, 5 stay 5.
    return kText.substr(0, cGlobalMessage::kMaxTextLength);
}

} // namespace

void cGlobalMessage::AddMessage(int32_t nKind, const std::wstring& kText1, const std::wstring& kText2,
                                const std::wstring& kText3, const std::wstring& kText4)
{
    if (kText1.empty())
        return;
    switch (nKind) {
    case KIND_BLESS: {
        auto pBless = std::make_unique<cFileBless>();
        pBless->AddLine(Cut(kText1), Cut(kText2), Cut(kText3), Cut(kText4));
        m_kMessages.push_back(std::move(pBless));
        return;
    }
    case KIND_LEVEL_UP: {
        auto pLevelUp = std::make_unique<cLevelUpMsg>();
        pLevelUp->AddLine(Cut(kText1), Cut(kText2), Cut(kText3));
        m_kMessages.push_back(std::move(pLevelUp));
        return;
    }
    case KIND_REGEN_APPEARED:
    case KIND_REGEN_DEFEATED: {
        auto pRegen = std::make_unique<cRandomRegen>();
        pRegen->AddLine(Cut(kText1), nKind == KIND_REGEN_DEFEATED);
        m_kMessages.push_back(std::move(pRegen));
        return;
    }
    default:
        return;
    }
}

void cGlobalMessage::Update(float fElapsed)
{
    // After an erase the next announcement gets the same fElapsed in this frame, so no frame is
    // lost between two.
    for (auto it = m_kMessages.begin(); it != m_kMessages.end();) {
        if ((*it)->Update(fElapsed) != cGlobal::STATE_DONE)
            return;
        it = m_kMessages.erase(it);
    }
}

bool cGlobalMessage::Render()
{
    bool bDrew = false;
    // Render stands left of the || so that it still runs once bDrew is true.
    for (const std::unique_ptr<cGlobal>& pMessage : m_kMessages)
        bDrew = pMessage->Render() || bDrew;
    return bDrew;
}
