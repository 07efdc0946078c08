#include "ui/run_blocker_text.h"

#include "core/text.h"
#include "core/wide_division.h"

namespace ui {

namespace {

// Rounded up for what is needed and down for what is free, so that the two
// figures shown never look equal.
std::wstring SizeText(ULONGLONG bytes, bool roundUp) {
    constexpr ULONGLONG kKilo = 1024, kMega = 1024 * 1024;
    const ULONGLONG unit = bytes < kMega ? kKilo : kMega / 10;
    const ULONGLONG count = core::DivideWide(roundUp ? bytes + unit - 1 : bytes, unit).quotient;
    // Sizes stay far below the range of a signed 64-bit number.
    std::wstring text = core::DecimalText(static_cast<long long>(count));
    if (bytes < kMega) return text + L" KB";
    // Tenths of a megabyte, at least 10 of them: the last digit is the
    // tenth.
    text.insert(text.size() - 1, 1, L'.');
    return text + L" MB";
}

}  // namespace

std::wstring HeldFileText(const MyTools::HeldFile& held) {
    return L"The file " + held.path + L" is in use" + (held.program.empty() ? L"" : L" by " + held.program);
}

std::wstring RunBlockerText(const MyTools::RunBlocker& blocker, const std::wstring& folder) {
    switch (blocker.kind) {
    case MyTools::BlockerKind::None:
        return {};
    case MyTools::BlockerKind::NoRoom:
        return L"Not enough free space to install into " + folder + L". \rThe installation needs " +
               SizeText(blocker.room.needed, true) + L"; " + SizeText(blocker.room.free, false) +
               L" is free.\rFree some space or choose another folder, then press \"N\u00e6ste\" again.";
    case MyTools::BlockerKind::FileInUse:
        return HeldFileText(blocker.held) + L". \rClose the program that uses it, then press \"N\u00e6ste\" again.";
    }
    return {};
}

}  // namespace ui
