#pragma once
// The one recording fake of UI::WorldViewHooks: installed for its lifetime (the implementation it replaced
// is put back when it goes), it records every damage number shown.

#include "client/ui/WorldViewHooks.h"

#include <cstdint>
#include <vector>

namespace test {

class FakeWorldViewHooks final : public UI::WorldViewHooks
{
public:
    struct sNUMBER
    {
        int32_t nMotion, nSet, nValue;
        float fX, fY, fZ, fAngle;
    };

    FakeWorldViewHooks() : m_pReplaced(UI::SetWorldViewHooks(this)) {}
    ~FakeWorldViewHooks() override { UI::SetWorldViewHooks(m_pReplaced); }
    FakeWorldViewHooks(const FakeWorldViewHooks&) = delete;
    FakeWorldViewHooks& operator=(const FakeWorldViewHooks&) = delete;

    void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                          float fAngle) override
    {
        kNumbers.push_back({nMotion, nSet, nValue, fX, fY, fZ, fAngle});
    }

    // --- records ---
    std::vector<sNUMBER> kNumbers;

private:
    UI::WorldViewHooks* m_pReplaced;
};

} // namespace test
