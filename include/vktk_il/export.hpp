#pragma once

// The library is built with hidden visibility; what it exports is marked with
// this, exception types included, so that their type information is shared
// with callers and catch clauses outside the library match.
#define VKTK_IL_API __attribute__((visibility("default")))
