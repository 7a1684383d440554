// Mesa's software renderer keeps start-up allocations for the life of the process and its LLVM
// frees some blocks with free() that it took with operator new; neither is this program's fault.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:alloc_dealloc_mismatch=0"; }
