#pragma once
// The raising error types of the last code that still catches: the removal
// (engine/removal_sequence.cpp, ui/removal.cpp) and the installation
// sequence's CurrentFailure (engine/install_sequence.cpp). Everything else
// reports a win::Failure; these go once those files no longer catch. Each
// carries the text a user sees; what() gives a narrow copy for diagnostics.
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

// A named raw-data entry is not in the module (MyTools::LoadResourceList's
// compatibility form).
class ResourceNotFound : public Error {
public:
    explicit ResourceNotFound(const std::wstring& name);
};

// A failed system call with the system's own text (win::Raise).
class OsError : public Error {
public:
    OsError(std::wstring message, unsigned long code);
    unsigned long Code() const noexcept { return m_code; }

private:
    unsigned long m_code;
};

}  // namespace core
