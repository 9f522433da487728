/*
 * Prints the place, the text of the failed condition and the advice to stderr, then aborts; no
 * build switch here turns it off.
 */
#pragma once
// Asserts for our own mistakes. The message says how to fix it.
#include <cstdio>
#include <cstdlib>

// The do-while wrapper makes it one statement, so it fits an unbraced if/else. `fix` must be a C
// string.
#define PH_ASSERT(cond, fix)                                                              \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", __FILE__, __LINE__, \
                         #cond, fix);                                                     \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
