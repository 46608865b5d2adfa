#pragma once
// The one recording fake of ResistHooks: installed for its lifetime (the implementation it replaced is put
// back when it goes), it records what the settings told the layers above the shell.

#include "client/shell/ResistHooks.h"

namespace test {

class FakeResistHooks final : public ResistHooks
{
public:
    FakeResistHooks() : m_pReplaced(SetResistHooks(this)) {}
    ~FakeResistHooks() override { SetResistHooks(m_pReplaced); }
    FakeResistHooks(const FakeResistHooks&) = delete;
    FakeResistHooks& operator=(const FakeResistHooks&) = delete;

    void KeyBindingsLoaded(sMACRO_KEY* pBindings) override
    {
        ++nBindingsLoaded;
        pLoadedBindings = pBindings;
    }
    void ResetKeyState() override { ++nKeyStateResets; }
    void ShowOwnTamerCostume() override { ++nTamerCostumeShows; }

    // --- records ---
    int nBindingsLoaded = 0;
    sMACRO_KEY* pLoadedBindings = nullptr;
    int nKeyStateResets = 0;
    int nTamerCostumeShows = 0;

private:
    ResistHooks* m_pReplaced;
};

} // namespace test
