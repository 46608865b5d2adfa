// The process-wide class registry (class name -> create function) and the post-load callbacks.
// Loads on loader threads read the registry while the renderer's creation or a library's start-up
// may change it, so every access takes a reader-writer lock.
#include "engine/main/object/NifStream.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct ClassRegistry {
    // Guards both containers below. FindCreateFunction and CopyPostLoadCallbacks take it shared,
    // the four methods that change a container take it exclusively. It lives inside the registry,
    // so it cannot protect against DestroyRegistry running at the same time.
    std::shared_mutex m_kLock;
    // 59 is the starting minimum of buckets, not a limit. The keys are copies of the names, so a
    // caller's string need not outlive the registration.
    std::unordered_map<std::string, NifStream::CreateFunction> m_kClasses{59};
    std::vector<NifStream::PostLoadCallback> m_kCallbacks;  // empty slots are null
};

// Created and destroyed by the core library's start-up and shutdown, while no load runs.
std::atomic<ClassRegistry*> s_pkRegistry{nullptr};

} // namespace

void NifStream::CreateRegistry()
{
    // A repeated call keeps the existing registry with everything registered in it.
    if (!s_pkRegistry.load()) {
        s_pkRegistry.store(new ClassRegistry());
    }
}

void NifStream::DestroyRegistry()
{
    // The pointer is swapped to null before the delete, so later calls see no registry and take
    // their early return.
    delete s_pkRegistry.exchange(nullptr);
}

bool NifStream::RegistryExists()
{
    return s_pkRegistry.load() != nullptr;
}

int NifStream::RegisterStreamableClass(const char* name, CreateFunction create)
{
    ClassRegistry* registry = s_pkRegistry.load();
    if (!registry || !name) {
        return -1;
    }
    std::unique_lock lock(registry->m_kLock);
    // Assignment replaces the create function of a name that is already registered, and the result
    // is 0 in that case too.
    registry->m_kClasses[name] = create;
    return 0;
}

bool NifStream::UnregisterStreamableClass(const char* name)
{
    ClassRegistry* registry = s_pkRegistry.load();
    if (!registry || !name) {
        return false;
    }
    std::unique_lock lock(registry->m_kLock);
    return registry->m_kClasses.erase(name) > 0;
}

NifStream::CreateFunction NifStream::FindCreateFunction(const char* name)
{
    ClassRegistry* registry = s_pkRegistry.load();
    if (!registry || !name) {
        return nullptr;
    }
    std::shared_lock lock(registry->m_kLock);
    const auto it = registry->m_kClasses.find(name);
    return it == registry->m_kClasses.end() ? nullptr : it->second;
}

void NifStream::AddPostLoadCallback(PostLoadCallback callback)
{
    ClassRegistry* registry = s_pkRegistry.load();
    if (!registry || !callback) {
        return;
    }
    std::unique_lock lock(registry->m_kLock);
    for (PostLoadCallback& slot : registry->m_kCallbacks) {
        // A slot emptied earlier is reused first: adding D to [A, null, C] gives [A, D, C].
        // Duplicates are not looked for, so a callback added twice needs two removals.
        if (!slot) {
            slot = callback;
            return;
        }
    }
    registry->m_kCallbacks.push_back(callback);
}

void NifStream::RemovePostLoadCallback(PostLoadCallback callback)
{
    ClassRegistry* registry = s_pkRegistry.load();
    if (!registry || !callback) {
        return;
    }
    std::unique_lock lock(registry->m_kLock);
    auto& slots = registry->m_kCallbacks;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == callback) {
            // Only the last slot is really removed; one further forward becomes null so that the
            // others keep their places. Removing B from [A, B, C] leaves [A, null, C].
            if (i + 1 == slots.size()) {
                slots.pop_back();
            } else {
                slots[i] = nullptr;
            }
            return;
        }
    }
}

std::vector<NifStream::PostLoadCallback> NifStream::CopyPostLoadCallbacks()
{
    // The caller gets a snapshot and can run it with the lock released, so a callback may itself
    // add or remove callbacks without blocking on this lock.
    std::vector<PostLoadCallback> callbacks;
    if (ClassRegistry* registry = s_pkRegistry.load()) {
        std::shared_lock lock(registry->m_kLock);
        for (PostLoadCallback callback : registry->m_kCallbacks) {
            if (callback) {
                callbacks.push_back(callback);
            }
        }
    }
    return callbacks;
}
