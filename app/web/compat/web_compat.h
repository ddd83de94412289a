// Included into every file of the browser build: what its C++ library (older than the desktop
// one) lacks of C++20. std::from_chars parses integers only: the overloads below add
// floating-point numbers with the standard's contract for the general format (no leading
// spaces or '+', no hexadecimal). std::bit_cast is missing: the compiler's builtin gives it.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

template <class Real>
inline from_chars_result web_from_chars_real(const char* first, const char* last, Real& value) {
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n') {
        return {first, errc::invalid_argument};
    }
    const std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const long double parsed = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<Real>(parsed);
    return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_from_chars_real(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_from_chars_real(first, last, value);
}

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
