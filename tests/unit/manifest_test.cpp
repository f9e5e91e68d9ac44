// The manifest that Windows reads from the built program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The program's manifest resource (type 24, id 1), as text; empty when it cannot be read.
std::string program_manifest() {
    wchar_t self[MAX_PATH];
    std::wstring path(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    path.erase(path.find_last_of(L'\\'));
    path += L"\\..\\app\\vask.exe";
    HMODULE program = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!program) return std::string();
    std::string text;
    HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
    if (const void* data = loaded ? LockResource(loaded) : nullptr)
        text.assign(static_cast<const char*>(data), SizeofResource(program, found));
    FreeLibrary(program);
    return text;
}

// Without a requested execution level Windows runs a 32-bit program with file-system
// virtualisation: deletions under Program Files or Windows could act on VirtualStore copies.
TEST(ProgramManifest, RunsAsInvokerWithCommonControls6) {
    const std::string manifest = program_manifest();
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
}

}  // namespace
