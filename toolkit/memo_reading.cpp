// Reading a memo's text back as lines. Only tests ask; in a file of its own
// so that the program, which never does, does not link it: on i686 the linker
// keeps every function of an object it takes that has an unwind table.
#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace toolkit {

int Memo::ShownLineCount() const { return static_cast<int>(::SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0)); }

std::vector<std::wstring> Memo::Lines() const {
    const std::wstring text = Caption();
    std::vector<std::wstring> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L"\r\n", start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 2;
    }
    return lines;
}

}  // namespace toolkit
