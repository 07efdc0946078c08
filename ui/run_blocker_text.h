#pragma once
// What the wizard tells the person when the checks before the run found
// something in the way: the text of its error box, which names the "Næste"
// button to press again once the cause is gone.
#include <string>

#include "engine/run_check.h"

namespace ui {

// "The file <path> is in use[ by <program>]": how a held file is named in
// every box and log line, installing or removing.
std::wstring HeldFileText(const MyTools::HeldFile& held);

// Empty when nothing is in the way.
std::wstring RunBlockerText(const MyTools::RunBlocker& blocker, const std::wstring& folder);

}  // namespace ui
