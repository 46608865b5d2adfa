#pragma once
// The extra records of NPCs: rules that decide when an NPC is visible. The quest kind (0) is the only
// kind there is; an NPC holds at most one.

#include <cstdint>
#include <memory>
#include <vector>

struct sNPC_EXTRA_BASE {
    explicit sNPC_EXTRA_BASE(int32_t nExtraKind) : m_nExtraKind(nExtraKind) {}
    virtual ~sNPC_EXTRA_BASE() = default;
    sNPC_EXTRA_BASE(const sNPC_EXTRA_BASE&) = delete;
    sNPC_EXTRA_BASE& operator=(const sNPC_EXTRA_BASE&) = delete;

    // Frees every rule.
    virtual void Clear() = 0;
    // Back to the default visibility.
    virtual void Reset() = 0;

    int32_t m_nExtraKind;  // 0: quest
};

// Visibility by quest state. The player's quest data evaluates the rules in order; every rule whose
// condition holds sets the visibility to its result, so the last such rule wins; with none, the default
// applies.
struct sNPC_EXTRA_QUEST final : sNPC_EXTRA_BASE {
    // Kind 0: every listed quest is completed; kind 1: every listed quest is in progress with all its
    // conditions fulfilled. The NPC is shown when the result is 1.
    struct sRULE {
        int32_t nKind = 0;
        int32_t nResult = 0;
        std::vector<int32_t> listQuestID;
    };

    sNPC_EXTRA_QUEST() : sNPC_EXTRA_BASE(0) {}

    void Clear() override { m_arrayRule.clear(); }
    // The default visibility becomes 1 (shown).
    void Reset() override { m_nDefaultShow = 1; }

    // Appends an empty rule and returns it; it stays where it is while more are appended.
    sRULE* AddRule();

    int32_t m_nDefaultShow = 1;  // visibility when no rule holds; 1 = shown
    std::vector<std::unique_ptr<sRULE>> m_arrayRule;
};
