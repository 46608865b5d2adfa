#pragma once
// What the Direct3D 9 test doubles record and how they are scripted.
//
// Every call on a double is logged as a D3D9Call: the method name, its arguments as integers (enums
// and integers as themselves, pointers as addresses, floats as their bit patterns) and, where a pointer
// argument carries a record (a material, a light, shader constants, a matrix, the bytes of an unlocked
// buffer range), a copy of those bytes. Text() gives "SetRenderState(7, 1)" for table-driven checks.
//
// A D3D9Script overrides the HRESULT of named methods: a queued result answers the next call only,
// a set result every call until cleared. A scripted call is logged, not forwarded, and hands out null
// interfaces.

#include <windows.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace test {

struct D3D9Call {
    std::string name;
    std::vector<int64_t> args;
    std::vector<uint8_t> data;

    std::string Text() const;  // "name(a, b, c)"
    // The data reinterpreted as an array of T (empty when the data is shorter than one T).
    template <class T>
    std::vector<T> DataAs() const
    {
        std::vector<T> values(data.size() / sizeof(T));
        if (!values.empty()) {
            std::memcpy(values.data(), data.data(), values.size() * sizeof(T));
        }
        return values;
    }
};

// Argument conversion for the log.
template <class T>
int64_t D3D9Arg(T value)
{
    if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::bit_cast<uint32_t>(static_cast<float>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_signed_v<T>) {
        return static_cast<int64_t>(value);
    } else {
        return static_cast<int64_t>(static_cast<uint64_t>(value));
    }
}

class D3D9CallLog {
public:
    void Add(const char* name, std::initializer_list<int64_t> args, const void* data = nullptr, size_t bytes = 0);
    void Clear();

    std::vector<D3D9Call> Calls() const;
    std::vector<D3D9Call> Calls(const std::string& name) const;  // only calls of that method
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(const std::string& name) const;
    size_t Count(const std::string& name) const;
    size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<D3D9Call> m_calls;
};

class D3D9Script {
public:
    void SetResult(const std::string& method, HRESULT result);    // every call until cleared
    void QueueResult(const std::string& method, HRESULT result);  // the next call, before a set result
    void ClearResult(const std::string& method);                  // both kinds
    void ClearAll();
    // The scripted result of this call of `method`, if any (a queued one is used up).
    std::optional<HRESULT> Take(const char* method);

private:
    std::mutex m_mutex;
    std::map<std::string, std::deque<HRESULT>> m_queued;
    std::map<std::string, HRESULT> m_set;
};

} // namespace test
