#pragma once
// Symbol visibility of the plug-in SDK. The SDK is compiled into the program and into every
// plug-in module. Its value types cross module boundaries and keep default visibility; the block
// allocator and its free routine stay private to each module, so every module allocates with its
// own allocator and every block is freed by the module that allocated it.

#if defined(__GNUC__) || defined(__clang__)
#define KVT_SDK_API __attribute__((visibility("default")))
#define KVT_SDK_LOCAL __attribute__((visibility("hidden")))
#else
#define KVT_SDK_API
#define KVT_SDK_LOCAL
#endif
