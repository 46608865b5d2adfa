#pragma once
// The container of pet behaviour entries (g_pPatAIMng): one instance from the global set-up to the
// shutdown. Nothing in the client adds an entry yet; Destroy releases whatever is held. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CPat_AI_Mng
{
public:
    // A behaviour entry: a releasable object with a buffer of its own.
    class sENTRY
    {
    public:
        virtual ~sENTRY() = default;
        // Frees the buffer.
        virtual void Release() { m_kBuffer.clear(); m_kBuffer.shrink_to_fit(); }
        std::vector<uint8_t>& Buffer() { return m_kBuffer; }

    private:
        std::vector<uint8_t> m_kBuffer;
    };

    CPat_AI_Mng() = default;
    ~CPat_AI_Mng() { Destroy(); }
    CPat_AI_Mng(const CPat_AI_Mng&) = delete;
    CPat_AI_Mng& operator=(const CPat_AI_Mng&) = delete;

    // Every entry released (its buffer first) and freed; the map empty.
    void Destroy();

    // The entries by id.
    std::map<uint32_t, std::unique_ptr<sENTRY>>& Entries() { return m_kEntries; }

private:
    std::map<uint32_t, std::unique_ptr<sENTRY>> m_kEntries;
};

extern CPat_AI_Mng* g_pPatAIMng;
