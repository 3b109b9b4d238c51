#pragma once

// What every fuzz target shares: the input as a text, and a standard error
// stream that swallows the readers' diagnostics (a rejected input would
// otherwise print its whole rest on every run). Each fuzz program is one
// source file that includes this once.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

namespace fuzz_support {

inline std::string textOf(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A buffer that takes every character and keeps none.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

inline void silenceDiagnostics()
{
    static Discard discard;
    std::cerr.rdbuf(&discard);
}

// A property of the library that does not hold: report it and stop, so that
// libFuzzer keeps the input.
[[noreturn]] inline void finding(const std::string& what)
{
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzz_support

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::silenceDiagnostics();
    return 0;
}
