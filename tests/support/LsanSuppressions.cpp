// Leak reports to ignore in sanitizer builds: fontconfig keeps its caches for
// the life of the process by design (freeing them with FcFini while another
// font service may still use them would be worse).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
