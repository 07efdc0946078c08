#pragma once
// The project's own error types. Each carries the text a user sees in the
// default error report; what() gives a narrow copy for diagnostics only.
#include <exception>
#include <string>

namespace core {

class Error : public std::exception {
public:
    explicit Error(std::wstring message);
    const std::wstring& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_narrow.c_str(); }

private:
    std::wstring m_message;
    std::string m_narrow;  // ASCII rendering; non-ASCII becomes '?'
};

// A named raw-data entry is not in the module.
class ResourceNotFound : public Error {
public:
    explicit ResourceNotFound(const std::wstring& name);
};

// An index outside a list's bounds, such as the last line of an empty list.
class ListIndexError : public Error {
public:
    explicit ListIndexError(long long index);
};

// A value outside the range a counter or control can hold.
class RangeError : public Error {
public:
    explicit RangeError(std::wstring message);
};

// A fault the standard library caught inside the program, such as an index or
// a length beyond what a container holds. Not a core::Error: the user sees the
// default report's generic text, as for any fault of the program. Allocates
// nothing; the text is the library's fixed one, for diagnostics.
class InternalError : public std::exception {
public:
    explicit InternalError(const char* what) noexcept : m_what(what) {}
    const char* what() const noexcept override { return m_what; }

private:
    const char* m_what;
};

// Raised by the platform layer with the system's own text for a failed call.
class OsError : public Error {
public:
    OsError(std::wstring message, unsigned long code);
    unsigned long Code() const noexcept { return m_code; }

private:
    unsigned long m_code;
};

}  // namespace core
