// SPDX-License-Identifier: MIT
// Export macro for the classes and functions of the public API.
#ifndef BRIVANE_EXPORT_H
#define BRIVANE_EXPORT_H

#if defined(BRIVANE_STATIC)
#define BRIVANE_API
#elif defined(_WIN32)
#if defined(BRIVANE_BUILDING)
#define BRIVANE_API __declspec(dllexport)
#else
#define BRIVANE_API __declspec(dllimport)
#endif
#else
#define BRIVANE_API __attribute__((visibility("default")))
#endif

// Marks a private member of an exported class, which only the library
// calls: on ELF it stays out of the dynamic symbol table, so that calls to
// it bind at build time and can be inlined rather than go through the PLT.
#if defined(BRIVANE_STATIC) || defined(_WIN32)
#define BRIVANE_LOCAL
#else
#define BRIVANE_LOCAL __attribute__((visibility("hidden")))
#endif

#endif  // BRIVANE_EXPORT_H
