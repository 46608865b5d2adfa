#pragma once
// An entry of the world engine's sort list that notes each time the list draws it. The engine facade's
// post-effect pass draws the list first, with the game camera's active camera; the probe brings a game
// camera of its own while the test has none. The list forgets its entries when it draws them, so the
// probe is queued again before each frame it should see.

#include "client/map/CGeometry.h"
#include "client/map/CsGBCamera.h"
#include "client/map/CsGBSortList.h"

#include "engine/main/geometry/NiTriShape.h"

#include <functional>
#include <memory>
#include <utility>

namespace app_test {

class SortListProbe final
{
public:
    explicit SortListProbe(std::function<void()> fnDrawn) : m_kEntry(std::move(fnDrawn))
    {
        if (g_pCamera == nullptr) {
            m_pCamera = std::make_unique<CsGBCamera>();
            m_pCamera->Init(nullptr, nullptr);
        }
        m_spShape = new NiTriShape;
        m_kEntry.SetGeometry(m_spShape);
        m_kEntry.SetFlags(CGeometry::FLAG_ALPHA); // deferred to the list's draw
    }
    ~SortListProbe() { g_SortList.Clear(); } // no entry of the probe outlives it
    SortListProbe(const SortListProbe&) = delete;
    SortListProbe& operator=(const SortListProbe&) = delete;

    // The probe waits in the list for its next draw.
    void Queue() { g_SortList.Submit(&m_kEntry); }

private:
    class Entry final : public CGeometry
    {
    public:
        explicit Entry(std::function<void()> fnDrawn) : m_fnDrawn(std::move(fnDrawn)) {}
        int32_t GetType() const override { return DATA; }
        void Render() override { m_fnDrawn(); }

    private:
        std::function<void()> m_fnDrawn;
    };

    std::unique_ptr<CsGBCamera> m_pCamera;
    NiPointer<NiTriShape> m_spShape;
    Entry m_kEntry;
};

} // namespace app_test
