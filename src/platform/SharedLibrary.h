#pragma once

// A system library opened the first time a service needs it, not when the program starts. Linking
// such a library would have the loader open it, with every library it needs in turn, before the first
// line of every program and test (text recognition alone brought some forty more and tens of millions
// of instructions to each start); opened here, only a program that uses the service pays for it.
//
// The library is found by its versioned name in the system's library folders (never in the working
// folder or a folder named from outside) and stays open until the program ends.

#include <QByteArray>
#include <QString>

#include <expected>
#include <initializer_list>

namespace kv {

class SharedLibrary
{
public:
    // `fileName` is the library's versioned name ("libtesseract.so.5"); `service` says what needs it,
    // for the sentence when it cannot be opened ("Text recognition").
    SharedLibrary(const char* fileName, QString service);
    // One of the program's own modules, by its full path (ProgramModule::locate).
    SharedLibrary(const QString& path, QString service);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library on the first call; a sentence for the person when it cannot be opened.
    std::expected<void, QString> open();

    // The function of that name, typed as `Function`; null when the library is not open or lacks it.
    template <typename Function>
    Function* function(const char* name) const
    {
        return reinterpret_cast<Function*>(address(name));
    }

    // Opens the library and finds every function of `table` (pointers to fill, with their names) in
    // it; a sentence naming what is missing otherwise.
    struct Entry
    {
        void** slot;
        const char* name;
    };
    std::expected<void, QString> bind(std::initializer_list<Entry> table);

    // Whether the library is open in this process (by this object or by anything else).
    bool isOpen() const { return m_handle != nullptr; }
    static bool isLoadedInProcess(const char* fileName);

private:
    void* address(const char* name) const;

    QByteArray m_fileName;
    QString m_service;
    void* m_handle = nullptr;
    QString m_failure;
    bool m_tried = false;
};

// An entry for SharedLibrary::bind: the function pointer `slot` filled from the library's function
// of the same name.
#define KV_LIBRARY_FUNCTION(slot) ::kv::SharedLibrary::Entry{reinterpret_cast<void**>(&(slot)), #slot}
// The same for a member of a table of pointers: KV_LIBRARY_MEMBER(table, crc32).
#define KV_LIBRARY_MEMBER(table, member)                                                                  \
    ::kv::SharedLibrary::Entry{reinterpret_cast<void**>(&(table).member), #member}

} // namespace kv
