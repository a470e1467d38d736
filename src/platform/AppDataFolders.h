#pragma once

// The designer's own folders: the built-in samples, the remote-control folder, the phone
// reports, the player app and the never-saved projects kept when the program was told to end, all
// under the user's data folder (so tests move them with XDG_DATA_HOME), and one private folder for
// temporary work.

#include <QString>

#include <expected>

namespace kv {

class AppDataFolders
{
public:
    enum class Folder { samples, remote, reports, player, unsaved };

    // Why one of the designer's folders cannot be used.
    struct Failure
    {
        enum class Kind {
            cannotMake,        // the folder could not be made
            unusableTemporary, // the private temporary folder is not safe to use; `why` says how
        };
        Kind kind = Kind::cannotMake;
        QString folder;
        QString why;

        // The whole sentence for the person.
        QString description() const;
        bool operator==(const Failure&) const = default;
    };

    // "<generic data location>/Kelvaster Zoruri".
    static QString root();
    // The folder's path; it may not exist yet.
    static QString path(Folder folder);
    // The folder's path, made when it is missing (as makePrivate does); or why it cannot be.
    static std::expected<QString, Failure> ensure(Folder folder);
    // Makes the folder and every missing folder above it with mode 0700, as the designer's own
    // folders are: only this user may look into them. Folders that exist are left as they are.
    // Whether the folder is there afterwards.
    static bool makePrivate(const QString& folder);

    // A folder only this user can enter (mode 0700), made when missing, for temporary work.
    // Lives under the system's temporary folder (TMPDIR) but never under a name another user
    // could have prepared: a folder that is not ours, is a symbolic link or is open to others
    // is refused.
    static std::expected<QString, Failure> privateTemporaryFolder();
    // Where a tried paper and a PDF the played app makes are written: "papers" in the private
    // temporary folder, made when missing. A try leaves nothing in the project's folder.
    static std::expected<QString, Failure> triedPapersFolder();
};

} // namespace kv
