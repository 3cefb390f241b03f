// Leak reports to ignore in sanitizer builds: fontconfig keeps its caches for
// the life of the process by design (freeing them with FcFini while another
// font service may still use them would be worse). SDL's D-Bus connection,
// made when a real window opens, keeps a buffer libdbus never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
