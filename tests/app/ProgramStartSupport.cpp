// The application's windows are tried as the designer program starts them: what the program sets up
// before its application object is made is set up here too (the web module opened from where it is
// built rather than from beside the program).

#include "app/ProgramStart.h"

extern "C" void kv_before_test_application()
{
    kv::ProgramStart::beforeApplication({QStringLiteral(KV_WEB_MODULE_FOLDER)});
}
