// A small program built with the product's flags and linked with its runtime
// file, made to fail as nothing in the product should: it must end as the
// product would, with 1603 and its last words in the log, and no box (no
// wizard is running). No hook of the product's is called: the ending is the
// runtime's own.
//
//   last_words_program <allocate|empty-optional|index|empty-function|abort|terminate> <log file>
//
// Each failure reaches the ending by another door: the program's operator
// new, abort() from the library's own check (an empty optional's value()
// without exceptions; with them, std::terminate), a __throw_* helper, the
// empty std::function's helper, abort() called outright and std::terminate
// called outright (its handler must end the run, not rethrow).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "win/last_words.h"
#include "win/unique.h"

namespace {

// Read through a volatile so that the compiler cannot prove the outcome and
// drop the call that fails.
volatile std::size_t g_size = static_cast<std::size_t>(PTRDIFF_MAX) / 2;
volatile std::size_t g_index = 3;
char* volatile g_memory = nullptr;
volatile int g_value = 0;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    win::UniqueFile log(::CreateFileW(argv[2], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return 3;
    const win::LastWordsLog lastWords(log.Get());
    const std::wstring_view what = argv[1];
    if (what == L"allocate") {
        g_memory = new char[g_size];
    } else if (what == L"empty-optional") {
        std::optional<int> none;
        if (g_index == 0) none = 1;
        g_value = none.value();
    } else if (what == L"index") {
        std::vector<int> three{1, 2, 3};
        g_value = three.at(g_index);
    } else if (what == L"empty-function") {
        std::function<int()> none;
        if (g_index == 0) none = [] { return 1; };
        g_value = none();
    } else if (what == L"abort") {
        std::abort();
    } else if (what == L"terminate") {
        std::terminate();
    } else {
        return 4;
    }
    // Still here: the failure did not end the program.
    return 0;
}
