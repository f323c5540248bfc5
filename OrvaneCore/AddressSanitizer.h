// Whether this build runs under AddressSanitizer, whose allocator and shadow memory stand in for glibc's
// heap and change what a process may do with its memory. GCC says so with a macro of its own; clang
// tells it only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORVANE_ADDRESS_SANITIZER
#define ORVANE_ADDRESS_SANITIZER 0
#endif
