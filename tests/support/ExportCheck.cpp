#include "ExportCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <QXmlStreamReader>

#include <optional>

namespace kv::test {

namespace {

QByteArray exportCheckRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList exportCheckFilesEndingIn(const QString& folder, const QStringList& endings)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const auto& ending : endings)
            if (path.endsWith(ending)) {
                found << QDir(folder).relativeFilePath(path);
                break;
            }
    }
    found.sort();
    return found;
}

// --- XML property lists ---------------------------------------------------------------------

// Reads one value element at the reader's current start element; a fault sentence or empty.
QString plistValueFault(QXmlStreamReader& xml);

QString plistExpectEnd(QXmlStreamReader& xml, const QString& name)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) return xml.name() == name ? QString() : u"“"_qs + name + u"” is not closed"_qs;
        if (xml.isStartElement()) return u"“"_qs + name + u"” holds an element"_qs;
    }
    return u"“"_qs + name + u"” is not closed"_qs;
}

// The next start element inside the current one; none at its end.
std::optional<QString> plistNextChild(QXmlStreamReader& xml, QString& fault)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) return xml.name().toString();
        if (xml.isEndElement()) return std::nullopt;
        if (xml.isCharacters() && !xml.isWhitespace()) {
            fault = u"text “"_qs + xml.text().toString().trimmed() + u"” between elements"_qs;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString plistValueFault(QXmlStreamReader& xml)
{
    const QString name = xml.name().toString();
    static const QStringList scalars{u"string"_qs, u"integer"_qs, u"real"_qs, u"date"_qs, u"data"_qs};
    if (scalars.contains(name)) {
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError()) return u"“"_qs + name + u"” holds an element"_qs;
        if (name == u"integer"_qs && !QRegularExpression(u"^\\s*[+-]?(\\d+|0x[0-9a-fA-F]+)\\s*$"_qs).match(text).hasMatch())
            return u"“"_qs + text + u"” is not an integer"_qs;
        if (name == u"real"_qs) {
            bool ok = false;
            text.trimmed().toDouble(&ok);
            if (!ok) return u"“"_qs + text + u"” is not a real number"_qs;
        }
        return {};
    }
    if (name == u"true"_qs || name == u"false"_qs) return plistExpectEnd(xml, name);
    if (name == u"array"_qs) {
        QString fault;
        while (plistNextChild(xml, fault))
            if (auto inner = plistValueFault(xml); !inner.isEmpty()) return inner;
        return fault;
    }
    if (name == u"dict"_qs) {
        QString fault;
        QStringList keys;
        while (auto child = plistNextChild(xml, fault)) {
            if (*child != u"key"_qs) return u"a dictionary holds “"_qs + *child + u"” where a key belongs"_qs;
            const QString key = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (keys.contains(key)) return u"the key “"_qs + key + u"” appears twice"_qs;
            keys << key;
            auto value = plistNextChild(xml, fault);
            if (!value) return fault.isEmpty() ? u"the key “"_qs + key + u"” has no value"_qs : fault;
            if (auto inner = plistValueFault(xml); !inner.isEmpty()) return inner;
        }
        return fault;
    }
    return u"“"_qs + name + u"” is not a property list element"_qs;
}

// --- The project file (an old-style property list) ------------------------------------------

class PbxReader
{
public:
    explicit PbxReader(const QString& text) : m_text(text) {}

    std::optional<QVariant> document(QString& fault)
    {
        auto value = readValue();
        skipSpace();
        if (value && m_pos != m_text.size()) m_fault = u"text after the closing brace"_qs;
        fault = m_fault.isEmpty() ? QString() : u"line "_qs + QString::number(line()) + u": "_qs + m_fault;
        return m_fault.isEmpty() ? value : std::nullopt;
    }

private:
    int line() const { return int(m_text.left(m_pos).count(u'\n')) + 1; }

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            if (m_text[m_pos].isSpace()) {
                ++m_pos;
            } else if (m_text.mid(m_pos, 2) == u"/*"_qs) {
                const auto end = m_text.indexOf(u"*/"_qs, m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else if (m_text.mid(m_pos, 2) == u"//"_qs) {
                const auto end = m_text.indexOf(u'\n', m_pos);
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                return;
            }
        }
    }

    bool expect(QChar c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        if (m_fault.isEmpty()) m_fault = u"“"_qs + c + u"” expected"_qs;
        return false;
    }

    std::optional<QString> readString()
    {
        skipSpace();
        if (m_pos >= m_text.size()) return std::nullopt;
        if (m_text[m_pos] == u'"') {
            QString value;
            for (++m_pos; m_pos < m_text.size(); ++m_pos) {
                const QChar c = m_text[m_pos];
                if (c == u'"') {
                    ++m_pos;
                    return value;
                }
                if (c == u'\\' && m_pos + 1 < m_text.size()) {
                    const QChar escaped = m_text[++m_pos];
                    value += escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped;
                } else {
                    value += c;
                }
            }
            m_fault = u"a quoted text is not closed"_qs;
            return std::nullopt;
        }
        const auto start = m_pos;
        static const QString bareExtra = u"_$./-:"_qs;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || bareExtra.contains(m_text[m_pos]))) ++m_pos;
        if (m_pos == start) {
            m_fault = u"a value expected"_qs;
            return std::nullopt;
        }
        return m_text.mid(start, m_pos - start);
    }

    std::optional<QVariant> readValue()
    {
        skipSpace();
        if (m_pos >= m_text.size()) {
            m_fault = u"the text ends early"_qs;
            return std::nullopt;
        }
        if (m_text[m_pos] == u'{') {
            ++m_pos;
            QVariantMap map;
            for (;;) {
                skipSpace();
                if (m_pos < m_text.size() && m_text[m_pos] == u'}') {
                    ++m_pos;
                    return map;
                }
                auto key = readString();
                if (!key || !expect(u'=')) return std::nullopt;
                auto value = readValue();
                if (!value || !expect(u';')) return std::nullopt;
                if (map.contains(*key)) {
                    m_fault = u"the key “"_qs + *key + u"” appears twice"_qs;
                    return std::nullopt;
                }
                map.insert(*key, *value);
            }
        }
        if (m_text[m_pos] == u'(') {
            ++m_pos;
            QVariantList list;
            for (;;) {
                skipSpace();
                if (m_pos < m_text.size() && m_text[m_pos] == u')') {
                    ++m_pos;
                    return list;
                }
                auto value = readValue();
                if (!value) return std::nullopt;
                list << *value;
                skipSpace();
                if (m_pos < m_text.size() && m_text[m_pos] == u',') ++m_pos;
                else if (!(m_pos < m_text.size() && m_text[m_pos] == u')')) {
                    m_fault = u"“,” or “)” expected"_qs;
                    return std::nullopt;
                }
            }
        }
        auto text = readString();
        return text ? std::optional<QVariant>(*text) : std::nullopt;
    }

    QString m_text;
    qsizetype m_pos = 0;
    QString m_fault;
};

} // namespace

SwiftCheckRun runSwiftCheck(const QStringList& arguments)
{
    SwiftCheckRun run;
    QString node = QStandardPaths::findExecutable(u"node"_qs);
    if (node.isEmpty()) node = QStandardPaths::findExecutable(u"nodejs"_qs);
    if (node.isEmpty()) {
        run.messages = u"node is not installed: run ./test.sh or scripts/install-deps.sh, which install it"_qs;
        return run;
    }
    QProcess process;
    process.start(node, QStringList{QStringLiteral(KV_SWIFT_CHECK)} + arguments);
    if (!process.waitForFinished(240'000)) {
        run.messages = u"the Swift check did not finish: "_qs + process.errorString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.messages = QString::fromUtf8(process.readAllStandardError());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

bool swiftCompilerFound()
{
    return swiftCompilerAbsence().isEmpty();
}

QString swiftCompilerAbsence()
{
    const QString compiler = QStringLiteral(KV_SWIFTC);
    if (compiler.isEmpty() || !QFileInfo(compiler).isExecutable())
        return u"no Swift compiler was found when the build was configured (swiftc on the PATH or in /opt/swift), "
               u"so exported Swift is parsed by the tree-sitter grammar and not type-checked"_qs;
    if (!QFileInfo::exists(QStringLiteral(KV_SWIFT_INTERFACES) + u"/SwiftUI.swiftmodule"_qs))
        return u"the interface modules were not built into " KV_SWIFT_INTERFACES u", so exported Swift cannot be "
               u"type-checked: build the target kv_swift_interfaces"_qs;
    return {};
}

namespace {

struct CompilerRun
{
    QString output;  // what the program wrote on its standard output (and, merged, its errors)
    QString errors;  // what it wrote on its error channel when the two are kept apart
    QString failure; // why it did not run to its end; empty when it did
    int exitCode = -1;
};

// Runs the program to its end with the input on its standard input and, where `home` is given, that
// folder as its home; `what` names it in the sentence of a failure.
CompilerRun runProcess(const QString& program, const QStringList& arguments, const QString& what,
                       const QByteArray& input = {}, bool mergeChannels = true, const QString& home = {})
{
    CompilerRun run;
    // The compiler writes the expansions of macros it reports on into the temporary folder: one of
    // this run's own, not a fixed name in the shared one that parallel runs would write over.
    QTemporaryDir scratch;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_qs, scratch.path());
    // Foundation on Linux takes the home from the user database, not from HOME, unless told by
    // CFFIXED_USER_HOME; a program's Documents and defaults are then the test's own.
    if (!home.isEmpty()) {
        environment.insert(u"HOME"_qs, home);
        environment.insert(u"CFFIXED_USER_HOME"_qs, home);
    }
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(mergeChannels ? QProcess::MergedChannels : QProcess::SeparateChannels);
    process.start(program, arguments);
    if (process.waitForStarted(60'000)) {
        process.write(input);
        process.closeWriteChannel();
    }
    // A big export is type-checked in well under a minute; the bound is for a machine under load.
    if (!process.waitForFinished(900'000)) {
        run.failure = what + u" did not finish: "_qs + process.errorString();
        process.kill();
        process.waitForFinished();
    }
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    if (!mergeChannels) run.errors = QString::fromUtf8(process.readAllStandardError());
    if (run.failure.isEmpty() && process.exitStatus() != QProcess::NormalExit) run.failure = what + u" crashed"_qs;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

CompilerRun runCompiler(const QStringList& arguments)
{
    return runProcess(QStringLiteral(KV_SWIFTC), arguments, u"the Swift compiler"_qs);
}

// The compiler's errors as "<file>:<line>: <sentence>", each once, the file relative to the folder;
// an error without a place (a module that cannot be loaded) as its sentence alone.
QStringList compilerFaults(const QString& output, const QString& folder)
{
    static const QRegularExpression placed(u"^(.+):(\\d+):\\d+: error: (.*)$"_qs);
    static const QRegularExpression unplaced(u"^(?:<unknown>:0: |error: )(?:error: )?(.*)$"_qs);
    const QDir base(folder);
    QStringList faults;
    for (const QString& line : output.split(u'\n')) {
        QString fault;
        if (const auto m = placed.match(line); m.hasMatch())
            fault = base.relativeFilePath(m.captured(1)) + u':' + m.captured(2) + u": "_qs + m.captured(3);
        else if (const auto bare = unplaced.match(line); bare.hasMatch() && line.contains(u"error: "_qs))
            fault = bare.captured(1);
        if (!fault.isEmpty() && !faults.contains(fault)) faults << fault;
    }
    return faults;
}

QStringList swiftFilesUnder(const QString& folder)
{
    QStringList files;
    for (const QString& file : exportCheckFilesEndingIn(folder, {u".swift"_qs})) files << folder + u'/' + file;
    return files;
}

// With KV_KEEP_EXPORTS naming a folder, every export a test checks is copied there (under its own
// name, numbered when a name comes again), so that it can be opened and compiled by hand.
void keepExport(const QString& folder)
{
    const QString keep = qEnvironmentVariable("KV_KEEP_EXPORTS");
    if (keep.isEmpty()) return;
    const QString name = QFileInfo(folder).fileName();
    QString into = keep + u'/' + name;
    for (int n = 2; QFileInfo::exists(into); ++n) into = keep + u'/' + name + u'-' + QString::number(n);
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString from = it.next();
        const QString to = into + u'/' + QDir(folder).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
}

QStringList compilerParseFaults(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) return {folder + u": no such folder"_qs};
    const QStringList files = swiftFilesUnder(folder);
    if (files.isEmpty()) return {folder + u": no Swift files"_qs};
    const auto run = runCompiler(QStringList{u"-frontend"_qs, u"-parse"_qs, u"-diagnostic-style"_qs, u"llvm"_qs} + files);
    QStringList faults = compilerFaults(run.output, folder);
    if (!run.failure.isEmpty()) faults.prepend(run.failure);
    return faults;
}

} // namespace

QString swiftCompilerPath()
{
    return QStringLiteral(KV_SWIFTC);
}

QStringList swiftTypeCheckArguments(const QString& folder, SwiftMode mode)
{
    // Swift 5 mode, as the exported project file sets it. What Apple's Foundation holds beyond the
    // Linux one (URL loading among it) comes from an interface module every file sees.
    const QString interfaces = QStringLiteral(KV_SWIFT_INTERFACES);
    QStringList arguments{u"-typecheck"_qs, u"-parse-as-library"_qs, u"-swift-version"_qs,
                          mode == SwiftMode::swift6Clean ? u"6"_qs : u"5"_qs, u"-I"_qs, interfaces,
                          u"-Xfrontend"_qs, u"-import-module"_qs, u"-Xfrontend"_qs, u"FoundationOnApple"_qs,
                          u"-diagnostic-style"_qs, u"llvm"_qs, u"-continue-building-after-errors"_qs,
                          // One frontend for the whole module: split into batches, each frontend checks the
                          // declarations of every file again, which cost six times the CPU for the
                          // trading example.
                          u"-wmo"_qs,
                          // An expression whose types the checker finds only by trying many
                          // combinations is a fault: past this many of the solver's attempts it stops
                          // with "unable to type-check this expression in reasonable time". A count of
                          // the solver's work, not a time, says the same on a busy machine as on a
                          // quiet one; the exports need under two thousand, an expression Xcode is slow
                          // over well above a hundred thousand.
                          u"-Xfrontend"_qs, u"-solver-scope-threshold=20000"_qs};
    if (mode != SwiftMode::swift5) arguments << u"-warnings-as-errors"_qs;
    // The frameworks' macros expand through plugins built beside the interface modules.
    for (const QFileInfo& plugin : QDir(interfaces).entryInfoList({u"lib*.so"_qs}, QDir::Files))
        arguments << u"-load-plugin-library"_qs << plugin.filePath();
    return arguments + swiftFilesUnder(folder);
}

QStringList swiftTypeFaults(const QString& folder, SwiftMode mode)
{
    return swiftTypeCheck(folder, mode).faults;
}

SwiftTypeCheck swiftTypeCheck(const QString& folder, SwiftMode mode)
{
    if (const QString absence = swiftCompilerAbsence(); !absence.isEmpty()) return {{absence}, {}};
    if (swiftFilesUnder(folder).isEmpty()) return {{folder + u": no Swift files"_qs}, {}};
    // The indexer records what each line uses as the type check goes; the toolchain's own modules
    // are left out of it, which keeps it to this folder's files.
    QTemporaryDir index;
    const auto run = runCompiler(swiftTypeCheckArguments(folder, mode) +
                                 QStringList{u"-index-store-path"_qs, index.path(), u"-index-ignore-system-modules"_qs});
    SwiftTypeCheck check{compilerFaults(run.output, folder), {}};
    if (!run.failure.isEmpty()) check.faults.prepend(run.failure);
    if (auto uses = sdkUses(index.path(), folder)) check.uses = std::move(*uses);
    else check.faults << uses.error();
    return check;
}

QString deploymentTarget(const QString& folder)
{
    static const QRegularExpression setting(u"IPHONEOS_DEPLOYMENT_TARGET = (\"(?:[^\"\\\\]|\\\\.)*\"|[^;]*);"_qs);
    for (const auto& project : exportCheckFilesEndingIn(folder, {u".xcodeproj/project.pbxproj"_qs}))
        if (const auto m = setting.match(QString::fromUtf8(exportCheckRead(folder + u'/' + project))); m.hasMatch())
            return m.captured(1);
    return {};
}

SwiftProgram buildSwiftProgram(const QString& folder, const QString& name)
{
    SwiftProgram program;
    if (const QString absence = swiftCompilerAbsence(); !absence.isEmpty()) {
        program.faults << absence;
        return program;
    }
    const QStringList files = swiftFilesUnder(folder);
    if (files.isEmpty()) {
        program.faults << folder + u": no Swift files"_qs;
        return program;
    }
    // Unoptimised: the program runs a table of cases once, and optimising would cost more than it saves.
    const QString path = folder + u'/' + name;
    const auto run = runCompiler(QStringList{u"-Onone"_qs, u"-swift-version"_qs, u"5"_qs, u"-module-name"_qs, name,
                                             u"-diagnostic-style"_qs, u"llvm"_qs, u"-o"_qs, path} +
                                 files);
    program.faults = compilerFaults(run.output, folder);
    if (!run.failure.isEmpty()) program.faults.prepend(run.failure);
    if (program.faults.isEmpty() && !QFileInfo(path).isExecutable())
        program.faults << u"the Swift compiler made no program: "_qs + run.output.trimmed();
    if (program.faults.isEmpty()) program.path = path;
    return program;
}

SwiftProgramRun runSwiftProgram(const QString& program, const QByteArray& input, const QString& home)
{
    const auto run = runProcess(program, {}, QFileInfo(program).fileName(), input, false, home);
    SwiftProgramRun answer{run.output, run.failure};
    if (answer.failure.isEmpty() && run.exitCode != 0)
        answer.failure = QFileInfo(program).fileName() + u" ended with "_qs + QString::number(run.exitCode);
    if (!answer.failure.isEmpty() && !run.errors.trimmed().isEmpty()) answer.failure += u": "_qs + run.errors.trimmed();
    return answer;
}

QStringList swiftFaults(const QStringList& folders)
{
    if (swiftCompilerFound()) {
        QStringList faults;
        for (const QString& folder : folders) faults << compilerParseFaults(folder);
        return faults;
    }
    const auto run = runSwiftCheck(folders);
    if (run.exitCode == 0) return {};
    QStringList faults = run.output.split(u'\n', Qt::SkipEmptyParts);
    if (run.exitCode != 1 || faults.isEmpty())
        faults.prepend(u"the Swift check failed (exit "_qs + QString::number(run.exitCode) + u"): "_qs + run.messages.trimmed());
    return faults;
}

QString propertyListFault(const QByteArray& text)
{
    QXmlStreamReader xml(text);
    bool sawPlist = false;
    QString fault;
    while (!xml.atEnd() && fault.isEmpty()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (sawPlist || xml.name() != u"plist"_qs) {
            fault = u"the root element is “"_qs + xml.name().toString() + u"”, not “plist”"_qs;
            break;
        }
        sawPlist = true;
        QString childFault;
        auto child = plistNextChild(xml, childFault);
        if (!child) {
            fault = childFault.isEmpty() ? u"the property list holds no value"_qs : childFault;
            break;
        }
        fault = plistValueFault(xml);
        if (fault.isEmpty() && plistNextChild(xml, childFault)) fault = u"the property list holds more than one value"_qs;
        if (fault.isEmpty()) fault = childFault;
    }
    if (fault.isEmpty() && xml.hasError()) fault = xml.errorString();
    if (fault.isEmpty() && !sawPlist) fault = u"no “plist” element"_qs;
    if (!fault.isEmpty()) return u"line "_qs + QString::number(xml.lineNumber()) + u": "_qs + fault;
    return {};
}

QStringList projectFileFaults(const QString& folder)
{
    const auto projects = exportCheckFilesEndingIn(folder, {u".xcodeproj/project.pbxproj"_qs});
    if (projects.size() != 1) return {u"the folder holds "_qs + QString::number(projects.size()) + u" project files, not one"_qs};
    const QString projectPath = projects.first();
    QString fault;
    const auto document = PbxReader(QString::fromUtf8(exportCheckRead(folder + u'/' + projectPath))).document(fault);
    if (!document) return {projectPath + u": "_qs + fault};
    const QVariantMap root = document->toMap();
    const QVariantMap objects = root.value(u"objects"_qs).toMap();
    const QVariantMap project = objects.value(root.value(u"rootObject"_qs).toString()).toMap();
    if (project.value(u"isa"_qs) != u"PBXProject"_qs) return {projectPath + u": the root object is not a project"_qs};

    QStringList faults;
    QStringList named;        // files, relative to the folder
    QStringList namedFolders; // synchronized folders, relative to the folder
    const auto nameExists = [&](const QString& path, const QString& what) {
        if (!QFileInfo::exists(folder + u'/' + path)) faults << projectPath + u": "_qs + what + u" “"_qs + path + u"” does not exist"_qs;
    };
    // The groups from the main group down, each path resolved against its parent's.
    std::function<void(const QString&, const QString&, int)> walk = [&](const QString& id, const QString& parent, int depth) {
        const QVariantMap object = objects.value(id).toMap();
        if (object.isEmpty()) {
            faults << projectPath + u": the object "_qs + id + u" is named but missing"_qs;
            return;
        }
        if (depth > 32) return;
        const QString tree = object.value(u"sourceTree"_qs).toString();
        const QString path = object.value(u"path"_qs).toString();
        QString resolved = parent;
        if (!path.isEmpty()) {
            if (tree == u"<group>"_qs) resolved = parent.isEmpty() ? path : parent + u'/' + path;
            else if (tree == u"SOURCE_ROOT"_qs) resolved = path;
            else return; // built products and the SDK's files lie outside the folder
        }
        const QString isa = object.value(u"isa"_qs).toString();
        if (isa == u"PBXFileReference"_qs) {
            named << resolved;
            nameExists(resolved, u"the file"_qs);
        } else if (isa == u"PBXFileSystemSynchronizedRootGroup"_qs) {
            namedFolders << resolved;
            nameExists(resolved, u"the folder"_qs);
        }
        for (const auto& child : object.value(u"children"_qs).toList()) walk(child.toString(), resolved, depth + 1);
    };
    walk(project.value(u"mainGroup"_qs).toString(), QString(), 0);
    // Files named by the build settings, relative to the project's folder.
    for (const auto& object : objects) {
        const QVariantMap settings = object.toMap().value(u"buildSettings"_qs).toMap();
        for (const auto& key : {u"CODE_SIGN_ENTITLEMENTS"_qs, u"INFOPLIST_FILE"_qs})
            if (settings.contains(key)) nameExists(settings.value(key).toString(), key);
    }
    for (const auto& swift : exportCheckFilesEndingIn(folder, {u".swift"_qs})) {
        const bool belongs = named.contains(swift) || std::ranges::any_of(namedFolders, [&](const QString& f) {
                                 return swift.startsWith(f + u'/');
                             });
        if (!belongs) faults << projectPath + u": the Swift file “"_qs + swift + u"” is not part of the project"_qs;
    }
    // The build configurations name the same files: each fault once.
    faults.removeDuplicates();
    return faults;
}

QStringList catalogueFaults(const QString& folder)
{
    QStringList faults;
    const auto contents = exportCheckFilesEndingIn(folder, {u"/Contents.json"_qs});
    for (const auto& file : contents) {
        QJsonParseError error;
        const auto document = QJsonDocument::fromJson(exportCheckRead(folder + u'/' + file), &error);
        if (error.error != QJsonParseError::NoError)
            faults << file + u": not JSON at offset "_qs + QString::number(error.offset) + u": "_qs + error.errorString();
        else if (!document.isObject())
            faults << file + u": not a JSON object"_qs;
    }
    if (!contents.isEmpty() && std::ranges::none_of(contents, [](const QString& f) { return f.contains(u".xcassets/"_qs); }))
        faults << u"no asset catalogue among the “Contents.json” files"_qs;
    return faults;
}

QStringList trailingCommaFaults(const QString& folder)
{
    QStringList faults;
    for (const auto& file : exportCheckFilesEndingIn(folder, {u".swift"_qs})) {
        const QStringList lines = QString::fromUtf8(exportCheckRead(folder + u'/' + file)).split(u'\n');
        QString before;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(u"//"_qs)) continue;
            if ((line.startsWith(u')') && before.endsWith(u',')) || line.contains(u", )"_qs) ||
                line.contains(u",)"_qs))
                faults << file + u':' + QString::number(i + 1) + u": a comma after the last argument of a call"_qs;
            before = line;
        }
    }
    return faults;
}

QStringList exportFaults(const QString& folder)
{
    if (!QFileInfo(folder).isDir()) return {u"the exported folder “"_qs + folder + u"” does not exist"_qs};
    keepExport(folder);
    QStringList faults = swiftFaults({folder});
    // Types are checked once every file parses; without a compiler the tests say they are skipped.
    // What the code uses of the frameworks is then checked: each declaration read against its page,
    // and none newer than the phones the project is for.
    if (faults.isEmpty() && swiftCompilerFound()) {
        const SwiftTypeCheck check = swiftTypeCheck(folder);
        faults << check.faults;
        // A target that is not a version (a text the settings took as it was written) is the project
        // file's to answer for; there is no version to weigh the uses against.
        static const QRegularExpression version(u"^\\d+(\\.\\d+)*$"_qs);
        const QString target = deploymentTarget(folder);
        if (target.isEmpty()) faults << u"the project file names no deployment target"_qs;
        else if (version.match(target).hasMatch()) faults << availabilityFaults(check.uses, target);
        const CheckedList checked = checkedList(checkedText());
        faults << checked.faults << uncheckedUseFaults(check.uses, checked.declarations);
    }
    for (const auto& file : exportCheckFilesEndingIn(folder, {u".plist"_qs, u".entitlements"_qs}))
        if (auto fault = propertyListFault(exportCheckRead(folder + u'/' + file)); !fault.isEmpty())
            faults << file + u": "_qs + fault;
    faults << trailingCommaFaults(folder) << projectFileFaults(folder) << catalogueFaults(folder);
    const QString name = QFileInfo(folder).fileName();
    for (QString& fault : faults) fault.prepend(name + u": "_qs);
    return faults;
}

} // namespace kv::test
