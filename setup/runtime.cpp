// The program's own versions of two parts of the C++ runtime that it links
// statically. Defining them here keeps the runtime's versions out of the link,
// and with them most of the stub: the runtime's throw helpers construct
// std::logic_error and its kin, which bring the runtime's string, locale and
// system_error machinery along (about 90 KB); its terminate handler names the
// escaped exception's type through the demangler (about 60 KB). A release
// check fails if either comes back, and a link that needs something else from
// the same runtime file fails with "multiple definition" instead of growing.
//
// Behaviour stays as it was: an error the standard library raises still
// reaches the default error report (which shows the generic text for anything
// but the project's own error types), and running out of memory still raises
// std::bad_alloc, which allocates nothing.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

#include "core/errors.h"

namespace std {

// The containers and strings call these when an index or a length is out of
// range. The text is the library's fixed one, unformatted: it is only seen
// when debugging, never by the user.
void __throw_logic_error(const char* what) { throw core::InternalError(what); }
void __throw_domain_error(const char* what) { throw core::InternalError(what); }
void __throw_invalid_argument(const char* what) { throw core::InternalError(what); }
void __throw_length_error(const char* what) { throw core::InternalError(what); }
void __throw_out_of_range(const char* what) { throw core::InternalError(what); }
void __throw_out_of_range_fmt(const char* format, ...) { throw core::InternalError(format); }
void __throw_runtime_error(const char* what) { throw core::InternalError(what); }
void __throw_range_error(const char* what) { throw core::InternalError(what); }
void __throw_overflow_error(const char* what) { throw core::InternalError(what); }
void __throw_underflow_error(const char* what) { throw core::InternalError(what); }

// These types are small and carry no text: they stay the standard ones, so
// whatever catches them by type still does.
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
void __throw_bad_cast() { throw std::bad_cast(); }
void __throw_bad_typeid() { throw std::bad_typeid(); }
void __throw_bad_exception() { throw std::bad_exception(); }

}  // namespace std

namespace __gnu_cxx {

// Runs when an exception finds no handler or leaves a function that promised
// not to throw: a fault in the program, not an error the user can act on. The
// runtime's own version names the exception's type; its text is enough here.
// Then the program ends through abort(), as with the runtime's version.
void __verbose_terminate_handler() {
    std::fputs("terminate called", stderr);
    // Rethrown only when there is one: a bare rethrow without would end up
    // here again.
    if (abi::__cxa_current_exception_type()) {
        try {
            throw;
        } catch (const std::exception& error) {
            std::fputs(" after throwing: ", stderr);
            std::fputs(error.what(), stderr);
        } catch (...) {
            std::fputs(" after throwing an exception", stderr);
        }
    }
    std::fputs("\n", stderr);
    std::abort();
}

}  // namespace __gnu_cxx
