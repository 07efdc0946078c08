// The program's own versions of parts of the C++ runtime that it links
// statically, and the one ending of a run that cannot go on.
//
// The runtime's __throw_* helpers construct std::logic_error and its kin, which
// bring the runtime's string, locale and system_error machinery along (about
// 90 KB); its terminate handler names the escaped exception's type through
// the demangler (about 60 KB); its operator new raises std::bad_alloc. The
// program raises nothing: each of these ends the run through
// win::EndForFault, which writes the last words to the open log, shows a box
// only in the wizard and ends with 1603. Defining them here keeps the
// runtime's versions out of the link; a release check fails if one comes
// back, and a link that needs something else from the same runtime file
// fails with "multiple definition" instead of growing.
//
// Test programs link this file as the product does, so that what they prove
// of these endings holds for the shipped program.
#include <csignal>
#include <cstdlib>
#include <new>

#include "win/last_words.h"

namespace {

[[noreturn]] void InternalFault() noexcept { win::EndForFault(win::FatalReason::InternalFault); }
[[noreturn]] void OutOfMemory() noexcept { win::EndForFault(win::FatalReason::OutOfMemory); }

// The standard library's own checks end in abort() (an empty optional's
// value(), a failed assertion), as does anything that finds no other way
// out. msvcrt's abort() shows its own box in a windowed program unless told
// to write to the standard error, which a windowed program has not; then it
// raises SIGABRT and, only if the handler returns, ends with 3.
extern "C" void OnAbort(int) { InternalFault(); }

// Before main: the test programs have no hook to call, and neither should the
// product need one.
const int kAbortRouted = [] {
    ::_set_error_mode(_OUT_TO_STDERR);
    std::signal(SIGABRT, OnAbort);
    return 0;
}();

}  // namespace

// Every allocation of the program: memory that runs out ends the run, so no
// caller checks for a null result. The nothrow forms too: a caller that would
// check could not do better than this ending.
void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    OutOfMemory();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
// Their partners, so that the runtime's (and the unwind tables they carry)
// stay out too.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace std {

// The containers and strings call these when an index or a length is out of
// range: a fault of the program, which the library's text would only name
// for whoever debugs it.
void __throw_logic_error(const char*) { InternalFault(); }
void __throw_domain_error(const char*) { InternalFault(); }
void __throw_invalid_argument(const char*) { InternalFault(); }
void __throw_length_error(const char*) { InternalFault(); }
void __throw_out_of_range(const char*) { InternalFault(); }
void __throw_out_of_range_fmt(const char*, ...) { InternalFault(); }
void __throw_runtime_error(const char*) { InternalFault(); }
void __throw_range_error(const char*) { InternalFault(); }
void __throw_overflow_error(const char*) { InternalFault(); }
void __throw_underflow_error(const char*) { InternalFault(); }
void __throw_system_error(int) { InternalFault(); }
void __throw_future_error(int) { InternalFault(); }
void __throw_bad_cast() { InternalFault(); }
void __throw_bad_typeid() { InternalFault(); }
void __throw_bad_exception() { InternalFault(); }
// An empty std::function called.
void __throw_bad_function_call() { InternalFault(); }

// A size computed beyond what can be allocated is memory that runs out.
void __throw_bad_alloc() { OutOfMemory(); }
void __throw_bad_array_new_length() { OutOfMemory(); }

}  // namespace std

namespace __gnu_cxx {

// Runs when the program would end through std::terminate: the runtime's own
// version names an exception's type through the demangler.
void __verbose_terminate_handler() { InternalFault(); }

}  // namespace __gnu_cxx
