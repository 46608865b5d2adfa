#pragma once
// Shorthands of the method bodies of the Direct3D 9 doubles (their own sources only): each double
// has Record(name, args, data, bytes) and a D3D9Script m_script.
//   RECORD_CALL(args...)               logs the call under the method's name
//   RECORD_CALL_DATA(ptr, bytes, args) the same with a copy of the bytes `ptr` points at (null: none)
//   SCRIPTED_RESULT()                  returns the scripted result of this call, if any
//   SCRIPTED_RESULT_NULLING(out)       the same, storing null through the interface out-pointer first

#define RECORD_CALL(...) Record(__func__, {__VA_ARGS__})
#define RECORD_CALL_DATA(pointer, bytes, ...) \
    Record(__func__, {__VA_ARGS__}, (pointer), (pointer) ? static_cast<size_t>(bytes) : 0)
#define SCRIPTED_RESULT()                                 \
    do {                                                  \
        if (auto scripted_ = m_script.Take(__func__)) {   \
            return *scripted_;                            \
        }                                                 \
    } while (false)
#define SCRIPTED_RESULT_NULLING(out)                      \
    do {                                                  \
        if (auto scripted_ = m_script.Take(__func__)) {   \
            if (out) {                                    \
                *(out) = nullptr;                         \
            }                                             \
            return *scripted_;                            \
        }                                                 \
    } while (false)
