#pragma once
// Included once, by the main file of a program that may start the web engine.
//
// The engine's own code deletes some of its objects through a smaller base than the one it made
// (every page that closes does). Harmless there and out of this program's reach, but the address
// sanitizer stops the program at it; its other checks stay. ASAN_OPTIONS still decides the rest.
#if defined(__SANITIZE_ADDRESS__)
#define DORMEK_WEB_ENGINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DORMEK_WEB_ENGINE_ASAN 1
#endif
#endif

#ifdef DORMEK_WEB_ENGINE_ASAN
extern "C" const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif
