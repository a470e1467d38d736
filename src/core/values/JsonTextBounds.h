#pragma once

// How long the texts of a project's files may be: far longer than anything a person types or the
// designer shows, far shorter than what would hold the window while a name or a label is laid out.
// The reader holds every text it reads to the bound of its place (a longer one is read cut, and
// the cut is told), and whatever takes a text into the project (a property's row, a rename, an
// import) refuses a longer one with the same bound and says so.

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kv::JsonTextBounds {

// The longest name (of the project, a screen, an object, a table, a column, a module, a paper, a
// variable…), in UTF-16 units.
inline constexpr qsizetype longestName = 1000;
// The longest other text (a label's text, a caption, a step's value…), as a property takes it.
inline constexpr qsizetype longestText = 100000;

// The bound of a text stored under the key, or in a list under it (`listed`): a name's for the keys
// "name" and "startScreen" and the lists "screenOrder", "moduleOrder" and "screenFolders", any
// other text's for the rest. A longer text is read cut to it.
qsizetype longestUnder(QStringView key, bool listed);

// Why a name or another text cannot be kept in a project: the whole sentence for the person
// ("A name may have at most 1,000 characters, and this one has 1,001."); none when it can. `longest`
// is the bound of the place the text goes, never more than the file's own.
std::optional<QString> nameRefusal(QStringView name);
std::optional<QString> textRefusal(QStringView text, qsizetype longest = longestText);

// Why the JSON text holds a text too long for its place (used where a record that holds one is left
// out whole and kept as written: a table, which steps and controls name), as words that follow
// "could not be read"
// ("a name in it has 1,048,576 characters, and a name may have at most 1,000"); none when every
// text is within its bound. Names are the values of the keys "name" and "startScreen" and the
// entries of "screenOrder", "moduleOrder" and "screenFolders"; the cells of a table's rows
// ("sampleRows") are bounded where they are read, not here. The bytes are scanned once, without
// building the document; what is not JSON passes, for the reader to say so.
std::optional<QString> oversized(QByteArrayView json);

} // namespace kv::JsonTextBounds
