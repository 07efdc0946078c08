#pragma once
// A function held by value, for events and sinks. What the program hands
// one is a lambda of one or two references ([this], [&log]) or a function:
// such a lambda copies as bytes and needs neither the heap nor the copy and
// destroy functions that std::function brings along for every lambda type.
#include <concepts>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace win {

template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: cleared as a pointer is
    // A function that returns nothing where R is wanted gives R's empty
    // value: an event handler that cannot fail.
    template <typename Fn>
        requires std::invocable<const Fn&, Args...> && (!std::same_as<std::decay_t<Fn>, Callback>)
    Callback(Fn fn) noexcept : m_call(&Call<Fn>) {  // NOLINT: a lambda converts, as an assignment reads
        static_assert(sizeof(Fn) <= sizeof(m_store) && alignof(Fn) <= alignof(void*),
                      "a callback holds at most two references");
        static_assert(std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>,
                      "a callback copies as bytes: capture by reference");
        ::new (static_cast<void*>(m_store)) Fn(std::move(fn));
    }

    explicit operator bool() const noexcept { return m_call != nullptr; }
    R operator()(Args... args) const { return m_call(m_store, std::forward<Args>(args)...); }

private:
    template <typename Fn>
    static R Call(const void* store, Args... args) {
        const Fn& fn = *static_cast<const Fn*>(store);
        if constexpr (std::is_void_v<std::invoke_result_t<const Fn&, Args...>> && !std::is_void_v<R>) {
            fn(std::forward<Args>(args)...);
            return R{};
        } else {
            return fn(std::forward<Args>(args)...);
        }
    }

    alignas(void*) unsigned char m_store[2 * sizeof(void*)]{};
    R (*m_call)(const void*, Args...) = nullptr;
};

}  // namespace win
