#pragma once

// What a Swift file declares and uses, read the plain way a test needs it: comments and the insides
// of string literals are left out, and braces give the depth of each declaration.

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv::test {

// The text with every comment and the inside of every string literal taken out, line by line (an
// interpolation inside a literal goes with it).
inline QString swiftCode(const QString& text)
{
    static const QRegularExpression block(uR"(/\*.*?\*/)"_qs, QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression literal(uR"("(?:[^"\\]|\\.)*")"_qs);
    QString code = text;
    code.remove(block);
    QStringList lines;
    for (QString line : code.split(u'\n')) {
        line.replace(literal, u"\"\""_qs);
        if (const qsizetype comment = line.indexOf(u"//"_qs); comment >= 0) line.truncate(comment);
        lines.append(line);
    }
    return lines.join(u'\n');
}

// Every name of two characters or more that starts with a capital letter: the types, frameworks and
// functions the code names.
inline QSet<QString> capitalisedNames(const QString& text)
{
    static const QRegularExpression name(uR"((?<![\w])[A-Z][A-Za-z0-9_]+)"_qs);
    QSet<QString> names;
    for (auto it = name.globalMatch(swiftCode(text)); it.hasNext();) names.insert(it.next().captured());
    return names;
}

// The types the code declares, with the depth of braces each stands at (0 for a top-level type).
inline QList<std::pair<QString, int>> declaredTypes(const QString& text)
{
    static const QRegularExpression declaration(uR"(\b(?:struct|enum|class|protocol|actor|typealias)\s+([A-Z]\w*))"_qs);
    QList<std::pair<QString, int>> types;
    int depth = 0;
    for (const QString& line : swiftCode(text).split(u'\n')) {
        for (auto it = declaration.globalMatch(line); it.hasNext();) types.append({it.next().captured(1), depth});
        depth += int(line.count(u'{')) - int(line.count(u'}'));
    }
    return types;
}

// The members that the blocks opened by a line starting with `opening` declare at their own level
// ("var", "let" and "func" names), in order, repeats kept.
inline QStringList blockMembers(const QString& text, const QString& opening)
{
    static const QRegularExpression member(
        uR"(^\s*(?:@\w+(?:\([^)]*\))?\s+)*(?:(?:private|fileprivate|public|static|final|override|nonisolated)(?:\(set\))?\s+)*(?:var|let|func)\s+(\w+))"_qs);
    QStringList members;
    int depth = 0;
    int inside = -1;
    for (const QString& line : swiftCode(text).split(u'\n')) {
        if (inside < 0 && line.trimmed().startsWith(opening)) {
            inside = depth + 1;
        } else if (inside >= 0 && depth == inside) {
            if (const auto found = member.match(line); found.hasMatch()) members.append(found.captured(1));
        }
        depth += int(line.count(u'{')) - int(line.count(u'}'));
        if (inside >= 0 && depth < inside) inside = -1;
    }
    return members;
}

// One name the code declares: a type, a member, a case, a local, a parameter or a closure's
// parameter, with the type whose braces it stands in (a struct, class, enum, actor or extension;
// empty at the top level) and the function whose braces it stands in, its parameters included
// (empty outside any).
struct DeclaredName
{
    QString name;
    QString type;
    QString function;
};

// Every name the code declares, in order, repeats kept. Read line by line: a declaration head and
// its opening brace stand on one line, as the generator writes them.
inline QList<DeclaredName> declaredNames(const QString& text)
{
    static const QRegularExpression keyword(
        uR"(\b(var|let|func|case|struct|class|enum|protocol|typealias|actor|extension|for)\b\s*(\(?))"_qs);
    static const QRegularExpression word(uR"([A-Za-z_]\w*)"_qs);
    static const QRegularExpression closure(uR"(\{\s*\(?\s*([A-Za-z_]\w*(?:\s*,\s*[A-Za-z_]\w*)*)\s*\)?\s+in\b)"_qs);
    static const QRegularExpression parameter(uR"((?:^|[(,])\s*(?:[A-Za-z_]\w*\s+)?([A-Za-z_]\w*)\s*:)"_qs);
    struct Frame
    {
        QString type;
        QString function;
    };
    QList<DeclaredName> names;
    QList<Frame> frames{Frame{}};
    for (const QString& line : swiftCode(text).split(u'\n')) {
        const Frame outer = frames.last();
        Frame opened = outer;
        const auto add = [&](const QString& name, const Frame& in) {
            if (name != u"_" && name != u"let" && name != u"var") names.append({name, in.type, in.function});
        };
        for (auto it = keyword.globalMatch(line); it.hasNext();) {
            const auto found = it.next();
            const QString what = found.captured(1);
            const qsizetype after = found.capturedEnd();
            if (!found.captured(2).isEmpty()) {
                // A tuple: "let (data, _)", "for (a, b) in".
                const qsizetype close = line.indexOf(u')', after);
                for (auto w = word.globalMatch(line.mid(after, close - after)); w.hasNext();) add(w.next().captured(), outer);
                continue;
            }
            const auto named = word.match(line, after);
            if (!named.hasMatch() || named.capturedStart() != after) continue;
            const QString name = named.captured();
            if (what == u"extension") {
                opened.type = name;
            } else if (what == u"struct" || what == u"class" || what == u"enum" || what == u"protocol" ||
                       what == u"actor") {
                add(name, outer);
                opened.type = name;
            } else if (what == u"func") {
                add(name, outer);
                opened.function = name;
                const qsizetype open = line.indexOf(u'(', named.capturedEnd());
                qsizetype depth = 0;
                qsizetype close = open;
                for (; open >= 0 && close < line.size(); ++close) {
                    depth += line.at(close) == u'(' ? 1 : line.at(close) == u')' ? -1 : 0;
                    if (depth == 0) break;
                }
                if (open >= 0)
                    for (auto p = parameter.globalMatch(line.mid(open, close - open + 1)); p.hasNext();)
                        add(p.next().captured(1), opened);
            } else if (what != u"case" || !name.isEmpty()) {
                add(name, outer);
            }
        }
        for (auto it = closure.globalMatch(line); it.hasNext();)
            for (const QString& name : it.next().captured(1).split(u',')) add(name.trimmed(), opened);
        for (const QChar c : line) {
            if (c == u'{') {
                frames.append(opened);
                opened.function = frames.last().function;
            } else if (c == u'}' && frames.size() > 1) {
                frames.removeLast();
            }
        }
    }
    return names;
}

// The text without its comments: "//" to the end of the line.
inline QString withoutLineComments(const QString& text)
{
    static const QRegularExpression comment(u"//[^\n]*"_qs);
    return QString(text).remove(comment);
}

// Each property and function the files declare at the start of a line: its name, by the file.
inline QList<std::pair<QString, QString>> declaredMembers(const QHash<QString, QString>& files)
{
    static const QRegularExpression declaration(
        u"^\\s*(?:@\\w+(?:\\([^)]*\\))?\\s+)*(?:(?:private|fileprivate|static|nonisolated|mutating|lazy)\\s+)*"
        u"(?:var|let|func)\\s+([A-Za-z_][A-Za-z0-9_]*)"_qs,
        QRegularExpression::MultilineOption);
    QList<std::pair<QString, QString>> found;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        for (auto it = declaration.globalMatch(withoutLineComments(file.value())); it.hasNext();)
            found.append({file.key(), it.next().captured(1)});
    return found;
}

// What the files declare that nothing reads: each of their declared members whose name stands
// nowhere else in the files (comments aside, which read nothing), as "<file> declares <name>", of
// the files `checked` takes; every file is read. What Swift and SwiftUI call of their own (body,
// encode, hash) is not asked for.
struct UnreadDeclarations
{
    QStringList unread;
    qsizetype checked = 0;
};
inline UnreadDeclarations unreadDeclarations(const QHash<QString, QString>& files,
                                             const std::function<bool(const QString& path)>& checked)
{
    static const QRegularExpression word(u"[A-Za-z_][A-Za-z0-9_]*"_qs);
    static const QStringList calledBySwift{u"body"_qs, u"encode"_qs, u"hash"_qs};
    QHash<QString, qsizetype> words;
    for (const QString& text : files)
        for (auto it = word.globalMatch(withoutLineComments(text)); it.hasNext();) ++words[it.next().captured()];
    UnreadDeclarations found;
    for (const auto& [file, name] : declaredMembers(files)) {
        if (!checked(file) || calledBySwift.contains(name)) continue;
        ++found.checked;
        if (words.value(name) <= 1) found.unread.append(file + u" declares "_qs + name);
    }
    return found;
}

} // namespace kv::test
