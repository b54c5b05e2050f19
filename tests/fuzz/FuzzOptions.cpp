// AddressSanitizer's settings for every fuzz target. The quarantine of freed memory is what grew
// in long runs (the targets' live heaps stay small): large replies and expansions fill the
// default quarantine, and the allocator then keeps that memory. A smaller one keeps a run of
// ten million inputs well inside the RSS limit and still catches a use of memory freed within
// the same input. ASAN_OPTIONS given by hand override these.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32";
}
