// LoadLibrary, FreeLibrary and GetProcAddress over the two test libraries,
// which this program does not link: every load here is a run-time load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plat/headless.h"
#include "plat/kernel.h"
#include "plat/user.h"
#include "testmod.h"

// It has C linkage so that its unmangled name can be resolved from the program.
extern "C" int ModuleTestProgramHook(void)
{
    return 3;
}

namespace {

using AddFn = int (*)(int, int);
using CountFn = int (*)();
using TwiceFn = int (*)(int);

// GetProcAddress's result as the function it really is.
template <class Fn>
Fn Proc(HMODULE module, LPCSTR name)
{
    // Both casts stay among function pointer types; the result has to be called through its real
    // signature Fn.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class Modules : public ::testing::Test {
protected:
    // Every test must balance each load with a free, including loads that came in as a dependency.
    void TearDown() override
    {
        // Nothing may stay loaded for the next test.
        EXPECT_EQ(GetModuleHandle("TESTMOD"), nullptr);
        EXPECT_EQ(GetModuleHandle("TESTMOD2"), nullptr);
    }
};

// Runs the same test once for each spelling of the library's name.
class LibraryNames : public Modules, public ::testing::WithParamInterface<const char*> {};

// Every form, whether a bare name, a different case, no extension or a path, loads the one
// library, which is then found as both "TESTMOD.DLL" and "testmod".
TEST_P(LibraryNames, NameTheLibraryBesideTheProgram)
{
    HMODULE h = LoadLibrary(GetParam());
    ASSERT_NE(h, nullptr) << GetParam();
    EXPECT_EQ(GetModuleHandle("TESTMOD.DLL"), h);
    EXPECT_EQ(GetModuleHandle("testmod"), h);
    EXPECT_TRUE(FreeLibrary(h));
}

INSTANTIATE_TEST_SUITE_P(Forms, LibraryNames,
                         ::testing::Values("TESTMOD.DLL", "testmod.dll", "TestMod", "C:\\VOSK\\TESTMOD.DLL",
                                           "./testmod.dll"));

TEST_F(Modules, MissingLibraryIsModNotFound)
{
    // The extension counts: "TESTMOD.EXE" does not find the library. An empty name is refused in
    // the same way.
    for (const char* name : {"NOSUCH.DLL", "", "TESTMOD.EXE"}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND)) << name;
    }
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
}

TEST_F(Modules, ExportsResolveByNameAndByOrdinalThroughTheTable)
{
    HMODULE h = LoadLibrary("TESTMOD.DLL");
    ASSERT_NE(h, nullptr);
    auto add = Proc<AddFn>(h, "TestModAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    // Ordinal 1 is TestModAdd and ordinal 2 is TestModCount; ordinal 5 also resolves.
    EXPECT_EQ(Proc<AddFn>(h, MAKEINTRESOURCE(1)), add);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(2)), GetProcAddress(h, "TestModCount"));
    EXPECT_NE(GetProcAddress(h, MAKEINTRESOURCE(5)), nullptr);

    struct Missing {
        LPCSTR name;
        const char* why;
    };
    // Export names are matched exactly, unlike library names. A function that is present in the
    // object but missing from the export table is not found.
    for (const Missing& m : {Missing{MAKEINTRESOURCE(3), "no ordinal 3"}, Missing{"TestModHidden", "not in the table"},
                             Missing{"testmodadd", "names are exact"}, Missing{MAKEINTRESOURCE(0), "no ordinal 0"}}) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(h, m.name), nullptr) << m.why;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND)) << m.why;
    }
    EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(Modules, ProgramFunctionsResolveByName)
{
    // A null module and GetModuleHandle(nullptr) both stand for the program itself.
    auto hook = Proc<CountFn>(nullptr, "ModuleTestProgramHook");
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook(), 3);
    EXPECT_EQ(Proc<CountFn>(GetModuleHandle(nullptr), "ModuleTestProgramHook"), hook);
}

TEST_F(Modules, DependencyAttachesFirstAndDetachesLast)
{
    HMODULE h2 = LoadLibrary("TESTMOD2.DLL");
    ASSERT_NE(h2, nullptr);
    // Loading TESTMOD2 pulls in TESTMOD, which attaches before its user.
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\nattach TESTMOD2\n");
    auto twice = Proc<TwiceFn>(h2, MAKEINTRESOURCE(1));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    EXPECT_NE(GetModuleHandle("TESTMOD"), nullptr);

    EXPECT_TRUE(FreeLibrary(h2));
    // Freeing the user detaches in reverse order, which leaves both libraries unloaded for
    // TearDown.
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\nattach TESTMOD2\ndetach TESTMOD2\ndetach TESTMOD\n");
}

TEST_F(Modules, EachLoadAddsAReferenceAndTheLastFreeUnloads)
{
    HMODULE h = LoadLibrary("TESTMOD.DLL");
    ASSERT_NE(h, nullptr);
    // A second load under another spelling returns the same handle and adds a reference.
    EXPECT_EQ(LoadLibrary("testmod"), h);
    auto count = Proc<CountFn>(h, "TestModCount");
    EXPECT_EQ(count(), 1);
    // Both calls reach the same data, so the counter goes on from 1 to 2.
    EXPECT_EQ(count(), 2);

    EXPECT_TRUE(FreeLibrary(h));
    // One reference is left, so the library stays loaded and nothing detaches.
    EXPECT_EQ(GetModuleHandle("TESTMOD"), h);
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\n");
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\ndetach TESTMOD\n");
    SetLastError(0);
    // Once the library is unloaded its handle is no longer valid.
    EXPECT_FALSE(FreeLibrary(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

    // Unloaded for real: a new load starts from fresh data.
    HMODULE again = LoadLibrary("TESTMOD.DLL");
    ASSERT_NE(again, nullptr);
    // The counter restarts at 1, which shows the data was really discarded.
    EXPECT_EQ(Proc<CountFn>(again, "TestModCount")(), 1);
    EXPECT_TRUE(FreeLibrary(again));
}

TEST_F(Modules, DependencyLoadedByNameOutlivesItsUser)
{
    HMODULE h2 = LoadLibrary("TESTMOD2.DLL");
    HMODULE h = LoadLibrary("TESTMOD.DLL");
    ASSERT_NE(h2, nullptr);
    ASSERT_EQ(h, GetModuleHandle("TESTMOD"));
    // The debug text is cleared so that the checks below see only what the frees print.
    Headless::ClearDebugText();

    EXPECT_TRUE(FreeLibrary(h2));
    // TESTMOD holds its own reference from the load by name, so only TESTMOD2 detaches.
    EXPECT_EQ(Headless::DebugText(), "detach TESTMOD2\n");
    auto add = Proc<AddFn>(h, "TestModAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(1, 1), 2);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(Headless::DebugText(), "detach TESTMOD2\ndetach TESTMOD\n");
}

TEST_F(Modules, LibraryFreedByNameStaysWhileAUserLinksIt)
{
    HMODULE h = LoadLibrary("TESTMOD.DLL");
    HMODULE h2 = LoadLibrary("TESTMOD2.DLL");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h2, nullptr);
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\nattach TESTMOD2\n");

    EXPECT_TRUE(FreeLibrary(h));
    // The load by name is released, but TESTMOD2's link still holds TESTMOD.
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\nattach TESTMOD2\n") << "TESTMOD2 still links it";
    EXPECT_EQ(Proc<TwiceFn>(h2, "TestMod2Twice")(4), 8);
    EXPECT_TRUE(FreeLibrary(h2));
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\nattach TESTMOD2\ndetach TESTMOD2\ndetach TESTMOD\n");
}

TEST_F(Modules, RefusedAttachFailsTheLoadAndUndoesWhatCameWithIt)
{
    // The variable is removed right after the load so that the retry below is accepted.
    setenv("TESTMOD2_REFUSE", "1", 1);
    SetLastError(0);
    EXPECT_EQ(LoadLibrary("TESTMOD2.DLL"), nullptr);
    unsetenv("TESTMOD2_REFUSE");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // TESTMOD was attached as a dependency and is detached again when TESTMOD2 refuses.
    EXPECT_EQ(Headless::DebugText(), "attach TESTMOD\nattach TESTMOD2 refused\ndetach TESTMOD\n");

    HMODULE h2 = LoadLibrary("TESTMOD2.DLL");
    ASSERT_NE(h2, nullptr);
    EXPECT_TRUE(FreeLibrary(h2));
}

// A library freed while windows that call into it live stays mapped until
// they are gone: their destruction still reaches its procedure. Its class,
// which its detach could not unregister, leaves with the last of them, and
// the next load starts afresh. The same for a window of another class that
// the library's procedure subclasses.
TEST_F(Modules, LibraryFreedWhileItsWindowsLiveStaysUntilTheyGo)
{
    WNDCLASS plain{};
    plain.lpfnWndProc = DefWindowProc;
    plain.lpszClassName = "ModuleTestPlain";
    ASSERT_TRUE(RegisterClass(&plain));
    // In the first pass the top window is of the library's class; in the second it is of a plain
    // class and subclassed to the library's procedure.
    for (bool subclassed : {false, true}) {
        SCOPED_TRACE(subclassed ? "subclassed" : "of its class");
        HMODULE h = LoadLibrary("TESTMOD.DLL");
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(Proc<CountFn>(h, "TestModCount")(), 1);
        HWND top = CreateWindow(subclassed ? "ModuleTestPlain" : TESTMOD_CLASS, "", WS_POPUP, 0, 0, 50, 50,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        HWND child = CreateWindow(TESTMOD_CLASS, "", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        // The child window leaves before the free, so in the subclassed pass no window of the
        // library's class remains.
        DestroyWindow(child);
        if (subclassed)
            SetWindowLongPtr(top, GWLP_WNDPROC,
                             reinterpret_cast<LONG_PTR>(Proc<WNDPROC>(h, "TestModWindowProc")));
        Headless::ClearDebugText();

        EXPECT_TRUE(FreeLibrary(h));
        // The library is no longer found by name even though its code stays mapped.
        EXPECT_EQ(GetModuleHandle("TESTMOD"), nullptr);
        WNDCLASS info{};
        EXPECT_EQ(GetClassInfo(nullptr, TESTMOD_CLASS, &info), subclassed ? FALSE : TRUE)
            << "a class without windows leaves with its library";
        EXPECT_TRUE(DestroyWindow(top));
        // Detach ran at the free, yet destroying the top window still reached the library's
        // procedure afterwards.
        EXPECT_EQ(Headless::DebugText(), "detach TESTMOD\ndestroy\nncdestroy\n");
        EXPECT_FALSE(GetClassInfo(nullptr, TESTMOD_CLASS, &info));

        h = LoadLibrary("TESTMOD.DLL");
        ASSERT_NE(h, nullptr);
        // Once the windows have gone, a reload attaches afresh and registers the class again.
        EXPECT_EQ(Proc<CountFn>(h, "TestModCount")(), 1) << "unloaded for real once its windows went";
        EXPECT_TRUE(GetClassInfo(nullptr, TESTMOD_CLASS, &info));
        EXPECT_TRUE(FreeLibrary(h));
        EXPECT_FALSE(GetClassInfo(nullptr, TESTMOD_CLASS, &info));
    }
    UnregisterClass("ModuleTestPlain", nullptr);
}

TEST_F(Modules, ProgramAndBadHandles)
{
    HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    // The program's own handle cannot be freed, and a pointer that is not a module is refused by
    // both calls.
    EXPECT_FALSE(FreeLibrary(program));
    int local = 0;
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&local)));
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&local), "TestModAdd"), nullptr);
    EXPECT_EQ(GetModuleHandle("NOSUCH"), nullptr);
}

}  // namespace
