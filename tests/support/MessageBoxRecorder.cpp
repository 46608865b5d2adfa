/*
 * Stands in for the system message box during tests by installing a handler that either records
 * the box or fails the test. A live recorder is reached through one global pointer, which
 * RecorderHandler reads on each call. Only one recorder should live at a time: a second takes over
 * the pointer, and destroying either clears it.
 */
#include "support/MessageBoxRecorder.h"

#include "base/SystemMessageBox.h"

#include <gtest/gtest.h>

#include <atomic>

namespace test {

namespace {
std::atomic<MessageBoxRecorder*> g_active{nullptr};

// Characters outside ASCII become '?', which keeps the failure message printable.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += (c < 0x80) ? static_cast<char>(c) : '?';
    return out;
}

int UnexpectedBox(void*, const wchar_t* text, const wchar_t* caption, unsigned int style)
{
    ADD_FAILURE() << "unexpected message box: caption '" << Narrow(caption ? caption : L"(null)") << "' text '"
                  << Narrow(text ? text : L"") << "' style 0x" << std::hex << style;
    return 2; // IDCANCEL
}
} // namespace

int RecorderHandler(void* owner, const wchar_t* text, const wchar_t* caption, unsigned int style)
{
    MessageBoxRecorder* recorder = g_active.load();
    if (recorder == nullptr)
        return UnexpectedBox(nullptr, text, caption, style);
    return recorder->Answer(owner, text, caption, style);
}

MessageBoxRecorder::MessageBoxRecorder(int defaultAnswer) : m_defaultAnswer(defaultAnswer)
{
    // The pointer is set before the handler is installed, so a box arriving in between cannot
    // reach RecorderHandler without a recorder.
    g_active.store(this);
    SetSystemMessageBoxHandler(&RecorderHandler);
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // A box that still enters RecorderHandler after this finds null and is reported as unexpected.
    g_active.store(nullptr);
    SetSystemMessageBoxHandler(&UnexpectedBox);
}

void MessageBoxRecorder::QueueAnswer(int answer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back(answer);
}

std::vector<RecordedBox> MessageBoxRecorder::Boxes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_boxes;
}

size_t MessageBoxRecorder::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_boxes.size();
}

int MessageBoxRecorder::Answer(void* owner, const wchar_t* text, const wchar_t* caption, unsigned int style)
{
    // Recording the box and taking its answer happen under one lock, so boxes shown from several
    // threads get answers in the order they are recorded.
    std::lock_guard<std::mutex> guard(m_lock);
    RecordedBox box;
    box.text = text ? text : L"";
    box.hasCaption = caption != nullptr;
    box.caption = caption ? caption : L"";
    box.style = style;
    box.owner = owner;
    m_boxes.push_back(box);
    if (m_answers.empty())
        return m_defaultAnswer;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void InstallUnexpectedBoxGuard()
{
    SetSystemMessageBoxHandler(&UnexpectedBox);
}

} // namespace test
