/*
 * Turns system codes into Failure values whose code is never 0; the pattern overloads format their
 * text first, then hand over to the plain ones.
 */
#include "win/failure.h"

#include "core/format.h"

namespace win {

Failure LastFailure(std::wstring what) {
    const DWORD code = ::GetLastError();
    return {code != ERROR_SUCCESS ? code : static_cast<unsigned long>(ERROR_UNIDENTIFIED_ERROR), std::move(what)};
}

Failure StatusFailure(unsigned long status, std::wstring what) {
    return {status != ERROR_SUCCESS ? status : static_cast<unsigned long>(ERROR_UNIDENTIFIED_ERROR), std::move(what)};
}

Failure HrFailure(HRESULT hr, std::wstring what) {
    // A success code here, S_FALSE (1) included, becomes E_UNEXPECTED, so a failure never carries
    // a code that reads as success.
    return {SUCCEEDED(hr) ? static_cast<unsigned long>(E_UNEXPECTED) : static_cast<unsigned long>(hr), std::move(what)};
}

Failure LastFailure(const char* pattern, const std::wstring& value) {
    // Read before the text is built: an allocation may touch it.
    const DWORD code = ::GetLastError();
    // Goes through StatusFailure with the saved code, since LastFailure would read the error again
    // after Format has run.
    return StatusFailure(code != ERROR_SUCCESS ? code : static_cast<unsigned long>(ERROR_UNIDENTIFIED_ERROR),
                         core::Format(pattern, {value}));
}

Failure StatusFailure(unsigned long status, const char* pattern, const std::wstring& value) {
    return StatusFailure(status, core::Format(pattern, {value}));
}

Failure HrFailure(HRESULT hr, const char* pattern, const std::wstring& value) {
    return HrFailure(hr, core::Format(pattern, {value}));
}

}  // namespace win
