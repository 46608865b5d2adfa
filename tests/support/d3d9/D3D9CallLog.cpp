/*
 * Stores the calls a test double reports, in order, and the results a test scripts for its
 * methods. Log readers get copies made under the lock, so they can walk them while other threads
 * add calls. Texts and Count build on Calls, and Take is where a double asks for its scripted
 * result.
 */
#include "support/d3d9/D3D9CallLog.h"

namespace test {

// A call "Draw" with arguments 36, 0 and -4 reads "Draw(36, 0, -4)"; without arguments it reads
// "Draw()". The data bytes are left out.
std::string D3D9Call::Text() const
{
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(args[i]);
    }
    return text + ")";
}

void D3D9CallLog::Add(const char* name, std::initializer_list<int64_t> args, const void* data, size_t bytes)
{
    D3D9Call call{name, args, {}};
    // The bytes are copied because the caller's buffer may change after the call. A null pointer
    // or zero size leaves the data empty.
    if (data && bytes) {
        const auto* begin = static_cast<const uint8_t*>(data);
        call.data.assign(begin, begin + bytes);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void D3D9CallLog::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

std::vector<D3D9Call> D3D9CallLog::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<D3D9Call> D3D9CallLog::Calls(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<D3D9Call> found;
    for (const D3D9Call& call : m_calls) {
        if (call.name == name) {
            found.push_back(call);
        }
    }
    return found;
}

std::vector<std::string> D3D9CallLog::Texts() const
{
    std::vector<std::string> texts;
    // Calls takes the lock itself. Holding m_mutex here as well would lock it twice, which
    // std::mutex does not allow.
    for (const D3D9Call& call : Calls()) {
        texts.push_back(call.Text());
    }
    return texts;
}

std::vector<std::string> D3D9CallLog::Texts(const std::string& name) const
{
    std::vector<std::string> texts;
    for (const D3D9Call& call : Calls(name)) {
        texts.push_back(call.Text());
    }
    return texts;
}

size_t D3D9CallLog::Count(const std::string& name) const
{
    return Calls(name).size();
}

size_t D3D9CallLog::Size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.size();
}

void D3D9Script::SetResult(const std::string& method, HRESULT result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set[method] = result;
}

void D3D9Script::QueueResult(const std::string& method, HRESULT result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued[method].push_back(result);
}

// Drops the standing result and any queued ones still waiting.
void D3D9Script::ClearResult(const std::string& method)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set.erase(method);
    m_queued.erase(method);
}

void D3D9Script::ClearAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set.clear();
    m_queued.clear();
}

// Queued results are used up first, one per call, then the standing one repeats. With S_OK queued
// twice and E_FAIL set, the answers are S_OK, S_OK, then E_FAIL from there on. An empty optional
// means nothing is scripted for the method.
std::optional<HRESULT> D3D9Script::Take(const char* method)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queued.empty() && m_set.empty()) {
        return std::nullopt;
    }
    auto queued = m_queued.find(method);
    // A used-up queue stays in the map, so it must be checked for emptiness before front is read.
    if (queued != m_queued.end() && !queued->second.empty()) {
        const HRESULT result = queued->second.front();
        queued->second.pop_front();
        return result;
    }
    auto set = m_set.find(method);
    if (set != m_set.end()) {
        return set->second;
    }
    return std::nullopt;
}

} // namespace test
