#include "platform/everything.h"

#include "platform/program.h"
#include "platform/wide_text.h"
#include "platform/window.h"

namespace {

const char kLibrary[] = "everything32.dll";

// Loaded once and kept for the life of the program, as the engine's own SDK stub would be.
HMODULE library() {
    static HMODULE module = [] {
        // The program's own copy first, by full path; only then the system's search order.
        HMODULE own = LoadLibraryW(to_wide(program_directory() + "\\" + kLibrary).c_str());
        return own ? own : LoadLibraryW(to_wide(kLibrary).c_str());
    }();
    return module;
}

// The address of an export, or the program stops.
FARPROC bind(const char* function) {
    HMODULE module = library();
    FARPROC address = module ? GetProcAddress(module, function) : nullptr;
    if (!address)
        fatal_error(Text("无法找到指定DLL库文件“") + kLibrary + "”中的输出命令“" + function + "”");
    return address;
}

// Each entry point is looked up at its own first call, and only then.
template <class Function>
Function entry(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(bind(name)));
}

}  // namespace

void Everything_SetSort(DWORD sort) {
    static const auto function = entry<void(WINAPI*)(DWORD)>("Everything_SetSort");
    function(sort);
}

void Everything_SetSearchA(const char* search) {
    static const auto function = entry<void(WINAPI*)(const char*)>("Everything_SetSearchA");
    function(search);
}

BOOL Everything_QueryA(BOOL wait) {
    static const auto function = entry<BOOL(WINAPI*)(BOOL)>("Everything_QueryA");
    return function(wait);
}

DWORD Everything_GetNumResults() {
    static const auto function = entry<DWORD(WINAPI*)()>("Everything_GetNumResults");
    return function();
}

const char* Everything_GetResultFileNameA(DWORD index) {
    static const auto function = entry<const char*(WINAPI*)(DWORD)>("Everything_GetResultFileNameA");
    return function(index);
}

const char* Everything_GetResultPathA(DWORD index) {
    static const auto function = entry<const char*(WINAPI*)(DWORD)>("Everything_GetResultPathA");
    return function(index);
}
