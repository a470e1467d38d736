/*
 * Finds the files a page links to in its own folder by matching patterns in the text, without
 * parsing the markup, and goes on through the linked pages breadth first. filesBeside reads a
 * page, gets candidate names from namesBeside and queues those it accepts; isPage then decides
 * which queued files are opened.
 */
#include "core/models/objects/DocumentLinks.h"

#include "core/models/objects/KDocument.h"
#include "platform/PathSafety.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace kv::DocumentLinks {

QStringList namesBeside(const QString& text)
{
    // The name stops at # or ?, so "a.html#top" gives a.html, while "#top" gives no match because
    // the group needs a character.
    static const QRegularExpression attribute(uR"((?:href|src)\s*=\s*["']([^"'#?]+))"_qs,
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
    // A space ends the target, so a title after it is left off: (a.png "Logo") gives a.png.
    static const QRegularExpression markdown(uR"(\]\(\s*<?([^)\s#?>]+))"_qs,
                                             QRegularExpression::UseUnicodePropertiesOption);
    QStringList names;
    for (const auto* pattern : {&attribute, &markdown})
        for (auto found = pattern->globalMatch(text); found.hasNext();) {
            // Decoding comes first so that the checks see the real name: "a%2Fb.png" is tested as
            // "a/b.png".
            const QString name = QUrl::fromPercentEncoding(found.next().captured(1).trimmed().toUtf8());
            if (PathSafety::isSingleComponent(name) && !name.contains(u':') && !names.contains(name))
                names.append(name);
        }
    return names;
}

bool isPage(const QString& name)
{
    return KDocument::linksToPages(KDocument::kindForAddress(name));
}

Found filesBeside(const QString& folder, const QString& page, const std::function<bool(const QString&)>& passOver)
{
    Found found;
    // The list grows while the loop walks it, hence the index instead of iterators.
    QStringList pages{page};
    QSet<QString> seen{page};
    for (qsizetype i = 0; i < pages.size() && found.names.size() < mostFiles; ++i) {
        if (!isPage(pages[i])) continue;
        QFile file(QDir(folder).filePath(pages[i]));
        if (!RegularFile::open(file)) continue;
        const QString text = QString::fromUtf8(file.read(readLimit));
        for (const QString& name : namesBeside(text)) {
            if (seen.contains(name) || found.names.size() >= mostFiles) continue;
            // Marked before the checks, so a refused name is not examined again and pages linking
            // to each other end the walk.
            seen.insert(name);
            const QString source = QDir(folder).filePath(name);
            const QFileInfo info(source);
            if (!info.isFile() || !PathSafety::staysInside(folder, source)) continue;
            if (passOver && passOver(name)) continue;
            if (info.size() > largestFile) {
                found.tooLarge.append(name);
                continue;
            }
            found.names.append(name);
            pages.append(name);
        }
    }
    return found;
}

} // namespace kv::DocumentLinks
