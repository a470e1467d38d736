// A program that links the store and does nothing: what every test program and tool built on the
// store pays before its first line. It keeps one function of the store so that the store's code is
// linked as in a real program.

#include "store/ProjectStore.h"

int main()
{
    static bool (kv::ProjectStore::* volatile kept)() const = &kv::ProjectStore::hasUnsavedChanges;
    return kept ? 0 : 1;
}
