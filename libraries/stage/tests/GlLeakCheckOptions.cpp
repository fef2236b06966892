// Leak checking for the test programs that draw through Mesa.
//
// The leak checker of this toolchain can crash at exit while it walks the
// dynamic thread-local storage of libraries that Mesa loads at run time, so
// these programs leave thread-local storage out of the scan. That can only
// add reports, never hide a leak. The blocks that system libraries keep only
// in thread-local storage (GLib's and SDL's per-thread data, the
// loader's error buffers) are the added reports; they are suppressed here so
// that the programs are also clean when run by hand or listed by the build.
// SDL's own allocations stay fully checked in the audio tests.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\n"
           "leak:add_to_global_resize\n"
           "leak:_dl_map_object_deps\n"
           "leak:dl_open_worker\n"
           "leak:_dlerror_run\n"
           "leak:_dl_exception_create\n"
           "leak:libSDL2-2.0.so\n";
}
