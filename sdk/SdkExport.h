#pragma once
// Symbol visibility of the plug-in SDK. The SDK is compiled into the program and into every
// plug-in module. Its value types cross module boundaries and keep default visibility; the block
// allocator and its free routine stay private to each module, so every module allocates with its
// own allocator and every block is freed by the module that allocated it. The program's copy lives
// in the shared library Ostrel (KVT_SDK_SHARED): there the allocator is exported, and the program,
// Ostrel and the modules that link Ostrel count as one module with one allocator.

#if defined(__GNUC__) || defined(__clang__)
#define KVT_SDK_API __attribute__((visibility("default")))
#if defined(KVT_SDK_SHARED)
#define KVT_SDK_LOCAL __attribute__((visibility("default")))
#else
#define KVT_SDK_LOCAL __attribute__((visibility("hidden")))
#endif
#else
#define KVT_SDK_API
#define KVT_SDK_LOCAL
#endif
