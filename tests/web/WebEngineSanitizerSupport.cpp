// Chromium, inside Qt WebEngine, frees some of its own objects through a base of another size; the
// address sanitizer of this program would stop at that, in code that is not ours. Everything else it
// checks stays on.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
