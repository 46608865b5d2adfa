#pragma once
// A scripted random source: installed for its lifetime (the generator it replaced is put back when it
// goes), it answers the draws it holds in order, then starts over.

#include "client/shell/IRandomGenerator.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace test {

class ScriptedRandom final : public IRandomGenerator
{
public:
    explicit ScriptedRandom(std::vector<int> draws) : m_draws(std::move(draws)), m_pReplaced(SetRandomGenerator(this)) {}
    ~ScriptedRandom() override { SetRandomGenerator(m_pReplaced); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    int Next() override
    {
        ++drawn;
        if (m_draws.empty())
            return 0;
        const int nDraw = m_draws[m_next];
        m_next = (m_next + 1) % m_draws.size();
        return nDraw;
    }
    // Later draws come from these, from the first on.
    void Script(std::vector<int> draws)
    {
        m_draws = std::move(draws);
        m_next = 0;
    }

    int drawn = 0; // draws taken so far

private:
    std::vector<int> m_draws;
    std::size_t m_next = 0;
    IRandomGenerator* m_pReplaced;
};

} // namespace test
