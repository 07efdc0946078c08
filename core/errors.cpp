/*
 * Forms each error's wide message and stores its narrow copy at construction, so what() only
 * returns a pointer.
 */
#include "core/errors.h"

#include <utility>

namespace core {

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace

// Narrow reads m_message because message is already moved from; m_message must stay declared
// first.
Error::Error(std::wstring message) : m_message(std::move(message)), m_narrow(Narrow(m_message)) {}

ResourceNotFound::ResourceNotFound(const std::wstring& name) : Error(L"Resource " + name + L" not found") {}

OsError::OsError(std::wstring message, unsigned long code) : Error(std::move(message)), m_code(code) {}

}  // namespace core
