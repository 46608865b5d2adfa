#pragma once
// Content 41: the server's announcements of notable deeds (an evolution with an item, an enchantment, a
// large creature, a rare item). Each announcement (game event 394, packet 16034) becomes a text from a UI
// text template whose "#Token#" marks are replaced, and waits in a first-in first-out queue; the banner
// window (type 95, cPublicity) shows the queued texts one after another. The event handler lives from the
// in-game flow's start to its leave (and the content's end).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/IUIContentSubject.h"

#include <cstdint>
#include <deque>
#include <string>

namespace net {
struct sNEON_DISPLAY;
}

class CNeonDisplayContents : public IUIContentSubject<CNeonDisplayContents>
{
public:
    static constexpr int kContentsID = 41;
    // The one notification: the banner window takes the next text.
    static constexpr int kNotifyShowNext = 0;

    CNeonDisplayContents() = default;
    ~CNeonDisplayContents() override;

    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    void Update(float /*fFrameTime*/) override {}
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    void OnGameEnter() override; // registers the handler of event 394
    void OnGameLeave() override; // removes it

    // Builds the text of an announcement by its kind (0 to 3; others, and a text left empty, are ignored)
    // and queues it; opens the banner window and tells it when the window is not shown.
    void OnNeonDisplay(void* pPayload);
    // The text of an announcement; empty for an unknown kind.
    static std::wstring MakeText(const net::sNEON_DISPLAY& kAnnouncement);

    // Removes and answers the oldest queued text, or an empty text.
    std::wstring PopText();
    // Closes the banner window.
    void CloseBanner();
    // The creature table's name of the id; empty when missing.
    static std::wstring GetPelkoName(uint32_t nCreatureID);

    size_t GetQueuedCount() const { return m_kQueue.size(); }

private:
    std::deque<std::wstring> m_kQueue;
};
