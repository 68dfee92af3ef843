// The AddressSanitizer settings every test program starts from (ASAN_OPTIONS
// in the environment comes after them): freed memory is not given back to
// the system on a timer, so that a test counting the pages it touches counts
// the same however long a busy machine makes it take.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "allocator_release_to_os_interval_ms=-1";
}
