#include "win/failure.h"

namespace win {

Failure LastFailure(std::wstring what) {
    const DWORD code = ::GetLastError();
    return {code != ERROR_SUCCESS ? code : static_cast<unsigned long>(ERROR_UNIDENTIFIED_ERROR), std::move(what)};
}

Failure StatusFailure(unsigned long status, std::wstring what) {
    return {status != ERROR_SUCCESS ? status : static_cast<unsigned long>(ERROR_UNIDENTIFIED_ERROR), std::move(what)};
}

Failure HrFailure(HRESULT hr, std::wstring what) {
    return {SUCCEEDED(hr) ? static_cast<unsigned long>(E_UNEXPECTED) : static_cast<unsigned long>(hr), std::move(what)};
}

}  // namespace win
