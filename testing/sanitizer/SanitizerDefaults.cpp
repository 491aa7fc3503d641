// Sanitizer settings every test program of RIQ starts with, so that a test run directly, under
// ctest or in CI behaves the same without anyone exporting ASAN_OPTIONS. Options given in the
// environment still win.

#define RIQ_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

RIQ_SANITIZER_HOOK const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1";
}

RIQ_SANITIZER_HOOK const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Qt and fontconfig keep process-lifetime caches that LeakSanitizer reports at exit; SANE's
// test device leaves the buffers of a cancelled reader behind. Neither is ours to free.
RIQ_SANITIZER_HOOK const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6\n"
           "leak:libsane-test.so\n";
}
