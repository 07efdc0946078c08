#include "core/security_text.h"

#include "core/text.h"

namespace core {

namespace {

// Protected ("P"): nothing above the object adds to its list. Object and
// container inherit ("OICI"): what is made inside gets the same.
constexpr wchar_t kAdministratorsFull[] = L"(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

}  // namespace

std::wstring PrivateFolderSddl(bool elevated, std::wstring_view userSid) {
    std::wstring sddl = elevated ? L"O:BAD:P" : L"D:P";
    sddl += kAdministratorsFull;
    if (!elevated) sddl += L"(A;OICI;FA;;;" + std::wstring(userSid) + L")";
    return sddl;
}

std::wstring AdministratorsFolderSddl() {
    // 0x1200A9: read, list and traverse (FILE_GENERIC_READ | FILE_GENERIC_EXECUTE).
    return std::wstring(L"O:BAD:P") + kAdministratorsFull + L"(A;OICI;0x1200A9;;;BU)";
}

std::wstring LockSddl(bool elevated) {
    const std::wstring full = L";;0x" + HexText(kLockFullRights, 6) + L";;;";
    std::wstring sddl = elevated ? L"O:BAD:" : L"D:";
    sddl += L"(A" + full + L"SY)(A" + full + L"BA)(A;;0x" + HexText(kLockUserRights, 6) + L";;;AU)";
    return sddl;
}

}  // namespace core
