#pragma once

// The files a document's page links to beside it: the pages and pictures of a small site, found by
// their links ("second.html", "logo.png") in the page's own folder, and those their pages link to.
// An import brings them into the project with the page, and an export carries them beside it, so
// that the links still lead somewhere.

#include <QString>
#include <QStringList>

#include <functional>

namespace kv::DocumentLinks {

// How many files a page brings along beside it, how much of each page is read for its links, and
// how large one of them may be (as large as a page on a board shows a picture).
inline constexpr int mostFiles = 64;
inline constexpr qint64 readLimit = 1 << 20;
inline constexpr qint64 largestFile = 32LL << 20;

// The names a page's links and pictures give that are plain file names beside it: never a folder,
// a scheme, a "..", or a link to a place in the page itself.
QStringList namesBeside(const QString& text);

// Whether the file of this name is a page that links on (HTML or Markdown).
bool isPage(const QString& name);

struct Found
{
    QStringList names;    // the files beside, in the order they were found
    QStringList tooLarge; // named, but larger than largestFile: left out
};

// The regular files inside `folder` that the page `page` (a file of that folder) links to, at any
// depth through the pages among them, at most mostFiles. `passOver` names a file that is neither
// taken nor followed.
Found filesBeside(const QString& folder, const QString& page,
                  const std::function<bool(const QString& name)>& passOver = {});

} // namespace kv::DocumentLinks
