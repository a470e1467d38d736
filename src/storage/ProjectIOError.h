#pragma once

#include <QString>

namespace kv {

// Why a project folder could not be written or read, as one sentence for the person.
struct ProjectIOError
{
    enum class Kind {
        notAProjectFolder, // the folder has no project.json
        fileSystem,        // a folder or file could not be made, moved, read or written
        damaged,           // a file that must be read is not readable JSON of its kind
        nameClash,         // two items would be stored under one file name
        badName,           // a name cannot be a file name
        link,              // a link stands where a file or folder of the project belongs
    };

    Kind kind = Kind::fileSystem;
    QString message;

    QString sentence() const { return message; }

    // "<folder name> does not contain a project.json."
    static ProjectIOError notAProjectFolder(const QString& folder);
};

} // namespace kv
