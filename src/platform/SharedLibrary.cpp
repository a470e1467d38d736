/*
 * Loads a library with dlopen and looks its functions up with dlsym. open() makes one attempt
 * under a lock that all objects share and keeps the handle or the failure sentence for later
 * calls; bind() goes through open() before it fills the caller's pointers.
 */
#include "platform/SharedLibrary.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <dlfcn.h>

namespace kv {

namespace {

// Opening and binding may happen on any thread (pictures are read on worker threads).
QMutex& sharedLibraryMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

SharedLibrary::SharedLibrary(const char* fileName, QString service)
    : m_fileName(fileName), m_service(std::move(service))
{
}

SharedLibrary::SharedLibrary(const QString& path, QString service)
    : m_fileName(QFile::encodeName(path)), m_service(std::move(service))
{
}

std::expected<void, QString> SharedLibrary::open()
{
    const QMutexLocker lock(&sharedLibraryMutex());
    if (!m_tried) {
        // Set before the attempt, so a failure is remembered too: later calls return the same
        // sentence without asking the loader again.
        m_tried = true;
        // A bare file name: the loader looks only in the system's library folders (and the program's
        // own run path), never in the working folder.
        m_handle = ::dlopen(m_fileName.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char* why = ::dlerror();
            m_failure = m_service + u" needs the library "_qs + QString::fromUtf8(m_fileName) +
                        u", which could not be loaded"_qs +
                        (why ? u" ("_qs + QString::fromLocal8Bit(why) + u')' : QString()) +
                        u". Install it to use this."_qs;
        }
    }
    if (!m_handle) return std::unexpected(m_failure);
    return {};
}

std::expected<void, QString> SharedLibrary::bind(std::initializer_list<Entry> table)
{
    // open() takes the lock itself and a QMutex is not recursive, so bind must not hold it here.
    if (auto opened = open(); !opened) return opened;
    QStringList missing;
    // The loop goes on past a missing name so that the sentence lists them all; the slots that
    // were found stay filled.
    for (const Entry& entry : table) {
        *entry.slot = address(entry.name);
        if (!*entry.slot) missing.append(QString::fromLatin1(entry.name));
    }
    if (!missing.isEmpty())
        return std::unexpected(m_service + u" cannot use the library "_qs + QString::fromUtf8(m_fileName) +
                               u": it lacks "_qs + missing.join(u", "_qs) + u'.');
    return {};
}

void* SharedLibrary::address(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

bool SharedLibrary::isLoadedInProcess(const char* fileName)
{
    // RTLD_NOLOAD gives a handle only for a library already loaded, and adds a reference that
    // dlclose returns.
    void* handle = ::dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    ::dlclose(handle);
    return true;
}

} // namespace kv
