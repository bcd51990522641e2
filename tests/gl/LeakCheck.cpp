// The software GL driver the picture tests run on keeps allocations it never frees, made from code
// it loads and unloads at run time, so a leak report cannot tell them from ours. Leak checking is
// off for this program only; the address checks stay on, and every other program keeps both.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
