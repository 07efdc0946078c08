#pragma once
// The one currency of a failure: Windows' code and the text to show or log.
// Made here from what the system reported, so that no caller reads
// GetLastError() after another call has changed it.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace win {

// code is 0 where the failure is the program's own, such as a missing payload
// entry; the text then says all.
struct Failure {
    unsigned long code = 0;
    std::wstring text;
};

// GetLastError() now, never 0: some calls fail without setting it, and a 0
// would read "The operation completed successfully."
Failure LastFailure(std::wstring what);
// A status that a call returned (the registry's LSTATUS, a Win32 code).
Failure StatusFailure(unsigned long status, std::wstring what);
// An HRESULT that a COM or shell call returned; the code is the HRESULT's
// bits, which win::SystemMessage turns into text as it does a Win32 code.
Failure HrFailure(HRESULT hr, std::wstring what);
// The same, with what put together from a narrow pattern and the one value
// its "{}" names (core::Format): the commonest failure text, a few words and
// a path, is then built here once instead of at every caller.
Failure LastFailure(const char* pattern, const std::wstring& value);
Failure StatusFailure(unsigned long status, const char* pattern, const std::wstring& value);
Failure HrFailure(HRESULT hr, const char* pattern, const std::wstring& value);

// A value, or why there is none.
template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}  // NOLINT: a value converts, as a return reads
    Result(Failure failure) : m_failure(std::move(failure)) {}  // NOLINT

    explicit operator bool() const noexcept { return m_value.has_value(); }
    T& operator*() noexcept { return *m_value; }
    const T& operator*() const noexcept { return *m_value; }
    T* operator->() noexcept { return &*m_value; }
    const T* operator->() const noexcept { return &*m_value; }
    const Failure& Why() const noexcept { return m_failure; }

private:
    std::optional<T> m_value;
    Failure m_failure;
};

}  // namespace win
