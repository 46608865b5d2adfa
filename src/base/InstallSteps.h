#pragma once
// What one library's Install<Lib>() changed, so that its Remove<Lib>() puts every piece back, newest
// first: the implementation each seam setter replaced, each registry as it was before, and the removal
// of each Install/Remove pair it ran. A library's
// install file keeps one of these; a removal without an installation changes nothing. Main thread only.

#include "base/Registry.h"

#include <functional>
#include <utility>
#include <vector>

class InstallSteps
{
public:
    InstallSteps() = default;
    InstallSteps(const InstallSteps&) = delete;
    InstallSteps& operator=(const InstallSteps&) = delete;

    // Installs the implementation through the seam's setter (Set<Name>, which returns the one it
    // replaces) and remembers the replaced one.
    template <class T, class U>
    void Seam(T* (*pfnSet)(T*), U& kImplementation)
    {
        T* pReplaced = pfnSet(&kImplementation);
        m_kUndo.emplace_back([pfnSet, pReplaced] { pfnSet(pReplaced); });
    }
    // Runs an Install/Remove pair's installation and remembers its removal.
    void Pair(void (*pfnInstall)(), void (*pfnRemove)())
    {
        pfnInstall();
        m_kUndo.emplace_back(pfnRemove);
    }
    // Remembers the registry's present table, put back by the removal; the entries are registered after.
    template <class V>
    void Keep(Registry<V>& kRegistry)
    {
        m_kUndo.emplace_back(
            [&kRegistry, kSaved = kRegistry.Save()]() mutable { kRegistry.Restore(std::move(kSaved)); });
    }
    // Undoes every step, newest first, and forgets them.
    void UndoAll()
    {
        while (!m_kUndo.empty()) {
            std::function<void()> fnUndo = std::move(m_kUndo.back());
            m_kUndo.pop_back();
            fnUndo();
        }
    }

private:
    std::vector<std::function<void()>> m_kUndo;
};
