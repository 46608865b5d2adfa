#pragma once
// The one recording fake of IResistHost: installed for its lifetime (the implementation it replaced is put
// back when it goes), it records what the settings told the layers above the shell.

#include "client/shell/IResistHost.h"

namespace test {

class FakeResistHost final : public IResistHost
{
public:
    FakeResistHost() : m_pReplaced(SetResistHost(this)) {}
    ~FakeResistHost() override { SetResistHost(m_pReplaced); }
    FakeResistHost(const FakeResistHost&) = delete;
    FakeResistHost& operator=(const FakeResistHost&) = delete;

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
    IResistHost* m_pReplaced;
};

} // namespace test
