// The leak checker's defaults in the sanitized build (KV_SANITIZE), compiled
// into every program that draws text: fontconfig, under cairo's font
// selection, keeps its configuration for the life of the process, and the
// leak checker is told so; it checks everything else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
