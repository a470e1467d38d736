// The application's windows are tried as the designer program starts them: what the program sets up
// before its application object is made is set up here too (the web module opened from where it is
// built rather than from beside the program).

#include "app/ProgramStart.h"

extern "C" void kv_before_test_application()
{
    kv::ProgramStart::beforeApplication({QStringLiteral(KV_WEB_MODULE_FOLDER)});
}

// Chromium, inside Qt WebEngine, frees some of its own objects through a base of another size; the
// address sanitizer of this program, which shows web pages as the designer does, would stop at that,
// in code that is not ours. Everything else it checks stays on.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
