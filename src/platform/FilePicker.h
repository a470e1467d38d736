#pragma once

// The open and save panels: the person picks one file or folder, or names a new one. The window
// shows file dialogs; tests answer from a script.

#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

// What the panel asks for (FilePicker::Request).
struct FilePickerRequest
{
    enum class Mode {
        openFile,         // one existing file
        openFolder,       // one existing folder
        openFileOrFolder, // one file, or one folder that is a package (".mlpackage")
        save,             // a new name in a folder
    };
    Mode mode = Mode::openFile;
    QString prompt;         // the text of the confirming button
    QString message;        // a line above the file list; empty for none
    QStringList extensions; // allowed file name extensions, lower case, without dots; empty: any
    QString proposedName;   // save panels only
    // What kind of file is picked ("project", "export", "import", "photo", ...): the panel starts
    // in the folder last used for that kind.
    QString kind;
    QString startFolder; // where the panel opens; filled in by the store from that memory
};

class FilePicker
{
public:
    using Request = FilePickerRequest;

    virtual ~FilePicker() = default;
    // The absolute path chosen; none when the person cancelled.
    virtual std::optional<QString> choose(const Request& request) = 0;
};

} // namespace kv
