// SPDX-License-Identifier: MIT
// Hints to the compiler, empty where it takes none.
#ifndef BRIVANE_PLATFORM_COMPILER_H
#define BRIVANE_PLATFORM_COMPILER_H

// Keeps a rarely taken way out of its caller, so that the common way stays
// short and needs few registers.
#if defined(__GNUC__)
#define BRIVANE_OUT_OF_LINE __attribute__((noinline))
#else
#define BRIVANE_OUT_OF_LINE
#endif

#endif  // BRIVANE_PLATFORM_COMPILER_H
