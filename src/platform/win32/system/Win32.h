#pragma once

// <windows.h> as the Windows backend uses it: the wide API, no min/max macros, and no CreateWindow
// macro to rename WindowSystem::CreateWindow.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef CreateWindow
