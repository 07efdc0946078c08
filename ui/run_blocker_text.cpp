#include "ui/run_blocker_text.h"

#include "core/format.h"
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
    if (bytes < kMega) return core::Format("{} KB", {text});
    // Tenths of a megabyte, at least 10 of them: the last digit is the
    // tenth.
    text.insert(text.size() - 1, 1, L'.');
    return core::Format("{} MB", {text});
}

}  // namespace

std::wstring HeldFileText(const MyTools::HeldFile& held) {
    return held.program.empty() ? core::Format("The file {} is in use", {held.path})
                                : core::Format("The file {} is in use by {}", {held.path, held.program});
}

std::wstring RunBlockerText(const MyTools::RunBlocker& blocker, const std::wstring& folder) {
    switch (blocker.kind) {
    case MyTools::BlockerKind::None:
        return {};
    case MyTools::BlockerKind::NoRoom:
        return core::Format("Not enough free space to install into {}. \rThe installation needs {}; {} is free.\rFree "
                            "some space or choose another folder, then press \"N\u00e6ste\" again.",
                            {folder, SizeText(blocker.room.needed, true), SizeText(blocker.room.free, false)});
    case MyTools::BlockerKind::FileInUse:
        return core::Format("{}. \rClose the program that uses it, then press \"N\u00e6ste\" again.",
                            {HeldFileText(blocker.held)});
    }
    return {};
}

}  // namespace ui
