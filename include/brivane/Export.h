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

#endif  // BRIVANE_EXPORT_H
