#pragma once
// Runs a function when the scope ends, however it ends: the one guard for
// undoing a change (a working folder, an error mode, a half-made file) that
// has no handle of its own to own it.
#include <utility>

namespace win {

template <typename Fn>
class ScopeExit {
public:
    explicit ScopeExit(Fn fn) noexcept : m_fn(std::move(fn)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (m_armed) m_fn();
    }

    // After the last step of a change succeeded: nothing is undone.
    void Release() noexcept { m_armed = false; }

private:
    Fn m_fn;
    bool m_armed = true;
};

}  // namespace win
