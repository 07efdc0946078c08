#include "core/security_text.h"

#include "core/format.h"
#include "core/text.h"

namespace core {

namespace {

// Protected ("P"): nothing above the object adds to its list. Object and
// container inherit ("OICI"): what is made inside gets the same.
constexpr char kAdministratorsFull[] = "(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

}  // namespace

std::wstring PrivateFolderSddl(bool elevated, std::wstring_view userSid) {
    if (elevated) return Format("O:BAD:P{}", {kAdministratorsFull});
    return Format("D:P{}(A;OICI;FA;;;{})", {kAdministratorsFull, userSid});
}

std::wstring AdministratorsFolderSddl() {
    // 0x1200A9: read, list and traverse (FILE_GENERIC_READ | FILE_GENERIC_EXECUTE).
    return Format("O:BAD:P{}(A;OICI;0x1200A9;;;BU)", {kAdministratorsFull});
}

std::wstring LockSddl(bool elevated) {
    const std::wstring full = HexText(kLockFullRights, 6);
    return Format("{}(A;;0x{};;;SY)(A;;0x{};;;BA)(A;;0x{};;;AU)",
                  {elevated ? "O:BAD:" : "D:", full, full, HexText(kLockUserRights, 6)});
}

}  // namespace core
