/*
 * Checks Swift code that uses a toolchain's modules against their declarations and against a
 * written list of them, CHECKED.md. The modules' symbol graphs are read into one table keyed by
 * symbol identifier, and the parsed list is matched with that table by module, text, iOS version
 * and page. An index store tells which symbols of the table the code uses and where; those uses
 * are then weighed against the list and a deployment target. Faults come back as lines of text, so
 * an empty result means none were found. The table and the loaded index library are function
 * statics, made on first use and then kept.
 */
#include "SdkCatalogue.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace kv::test {

namespace {

// Line breaks and runs of spaces collapse to one space. checkedList simplifies its declarations in
// the same way and checkedNames compares the two for equality, so a change to one needs the same
// change to the other.
QString sdkFragmentsText(const QJsonArray& fragments)
{
    QString text;
    for (const auto& fragment : fragments) text += fragment.toObject().value(u"spelling"_qs).toString();
    return text.simplified();
}

// The iOS version the symbol names as its first, or empty.
QString sdkIntroducedIn(const QJsonArray& availability)
{
    for (const auto& entry : availability) {
        const QJsonObject object = entry.toObject();
        if (object.value(u"domain"_qs).toString() != u"iOS"_qs || !object.contains(u"introduced"_qs)) continue;
        const QJsonObject version = object.value(u"introduced"_qs).toObject();
        // A missing minor counts as 0 and a patch number is dropped: major 17 alone gives "17.0".
        // Versions in the list have the same two-part form, which the comparison as text needs.
        return QString::number(version.value(u"major"_qs).toInt()) + u'.' + QString::number(version.value(u"minor"_qs).toInt());
    }
    return {};
}

// A page's path component without the suffix that tells overloads and kinds apart on Apple's site
// ("init(_:)-9dxix", "primitiveplottable-swift.associatedtype").
QString sdkPageComponent(const QString& component)
{
    // The closing parenthesis is looked for first, since a dash may belong to the name itself:
    // "-(_:_:)-abc" keeps "-(_:_:)", where a cut at the first dash would leave nothing.
    if (const qsizetype close = component.lastIndexOf(u')'); close >= 0) return component.left(close + 1);
    const qsizetype dash = component.indexOf(u'-');
    return dash < 0 ? component : component.left(dash);
}

} // namespace

const QHash<QString, SdkDeclaration>& sdkDeclarations()
{
    static const QHash<QString, SdkDeclaration> declarations = [] {
        QHash<QString, SdkDeclaration> all;
        const QString graphs = QStringLiteral(KV_SWIFT_INTERFACES) + u"/graphs"_qs;
        for (QDirIterator it(graphs, {u"*.symbols.json"_qs}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            // Each module's graphs lie in a folder of its name: its own declarations, and those it adds
            // to other modules' types ("FoundationOnApple@Foundation.symbols.json").
            const QString module = QFileInfo(path).dir().dirName();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QJsonArray symbols = QJsonDocument::fromJson(file.readAll()).object().value(u"symbols"_qs).toArray();
            for (const auto& entry : symbols) {
                const QJsonObject symbol = entry.toObject();
                SdkDeclaration declaration;
                declaration.module = module;
                for (const auto& name : symbol.value(u"pathComponents"_qs).toArray()) declaration.path << name.toString();
                declaration.declaration = sdkFragmentsText(symbol.value(u"declarationFragments"_qs).toArray());
                declaration.introduced = sdkIntroducedIn(symbol.value(u"availability"_qs).toArray());
                // The precise identifier is the symbol's USR, the same text the index store gives,
                // which lets sdkUses look its symbols up here. An identifier met in several graphs
                // keeps the entry inserted last.
                all.insert(symbol.value(u"identifier"_qs).toObject().value(u"precise"_qs).toString(), declaration);
            }
        }
        return all;
    }();
    return declarations;
}

// Walks the lines with two pieces of state: the module under whose heading they stand, and whether
// the current part counts as read. Lines outside a module or without a leading dash are skipped as
// prose; a list item of the wrong form becomes a fault instead of being dropped.
CheckedList checkedList(const QString& text)
{
    static const QRegularExpression heading(u"^## (\\w+)\\s*$"_qs);
    // The opening run of backticks must be closed by an equal run, so a declaration with single
    // backticks in it can be wrapped in double ones. The iOS version is optional and stays empty
    // when left out.
    static const QRegularExpression entry(u"^- (\\S+) — (`+)(.+?)\\2(?: — iOS (\\d+\\.\\d+))?\\s*$"_qs);
    CheckedList list;
    QString module;
    bool read = true;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // A module heading does not match here, as its second character is no space. A new part
        // clears the module, so items are ignored until the next module heading.
        if (line.startsWith(u"# "_qs)) {
            module.clear();
            read = !line.startsWith(u"# Used by the exports, not yet read against their pages"_qs);
            continue;
        }
        if (const auto m = heading.match(line); m.hasMatch()) {
            module = m.captured(1);
            continue;
        }
        if (module.isEmpty() || !line.startsWith(u"- "_qs)) continue;
        const auto m = entry.match(line);
        if (!m.hasMatch()) {
            list.faults << u"CHECKED.md:"_qs + QString::number(i + 1) + u": not “- <page> — `<declaration>`”: "_qs + line;
            continue;
        }
        list.declarations.append({module, m.captured(1), m.captured(3).simplified(), m.captured(4), i + 1, read});
    }
    return list;
}

// Gives an empty text when the file cannot be opened, from which checkedList makes an empty list
// without faults.
QString checkedText()
{
    QFile file(QStringLiteral(KV_SWIFT_SDK) + u"/CHECKED.md"_qs);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// An absent iOS version matches only an absent one. The plain comparisons come before the page is
// split, because callers run this over whole lists.
bool checkedNames(const CheckedDeclaration& checked, const SdkDeclaration& declaration)
{
    if (checked.module != declaration.module || checked.declaration != declaration.declaration ||
        checked.introduced != declaration.introduced)
        return false;
    // The page's first component is its framework, which need not be the module: SwiftUI's pages
    // hold the view modifiers that PhotosUI adds, Foundation's what FoundationOnApple adds.
    const QStringList page = checked.page.split(u'/');
    // The page "swiftui/view/padding(_:)" has 3 parts against 2 + 1 for the path View,
    // padding(_:). The parts after the first are compared with the path in lower case but are not
    // lowered themselves, so the list must write them in lower case.
    if (page.size() != declaration.path.size() + 1) return false;
    for (qsizetype i = 0; i < declaration.path.size(); ++i)
        if (sdkPageComponent(page.at(i + 1)) != declaration.path.at(i).toLower()) return false;
    return true;
}

// Checks the list by itself, whatever code uses it: the faults of parsing, entries that occur
// twice, and entries that no declaration answers to. The read mark plays no part.
QStringList checkedFaults(const CheckedList& list)
{
    QStringList faults = list.faults;
    const auto& declarations = sdkDeclarations();
    QSet<QString> seen;
    for (const CheckedDeclaration& checked : list.declarations) {
        // The iOS version is left out of the key, so the same page and declaration with another
        // version still counts as listed twice.
        const QString key = checked.module + u'\n' + checked.page + u'\n' + checked.declaration;
        if (seen.contains(key)) faults << u"CHECKED.md:"_qs + QString::number(checked.line) + u": listed twice: "_qs + checked.page;
        seen.insert(key);
        if (std::ranges::none_of(declarations, [&](const SdkDeclaration& d) { return checkedNames(checked, d); }))
            faults << u"CHECKED.md:"_qs + QString::number(checked.line) + u": "_qs + checked.module + u" holds no `"_qs +
                          checked.declaration + u"` at "_qs + checked.page +
                          (checked.introduced.isEmpty() ? QString() : u" introduced in iOS "_qs + checked.introduced);
    }
    return faults;
}

// Compares part by part as numbers, a missing part counting as 0: "9.0" comes before "17.0", which
// a comparison of texts would deny, and "17" is not before "17.0".
bool versionBefore(const QString& a, const QString& b)
{
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const int l = i < left.size() ? left.at(i).toInt() : 0;
        const int r = i < right.size() ? right.at(i).toInt() : 0;
        if (l != r) return l < r;
    }
    return false;
}

// --- The index store ----------------------------------------------------------------------------

namespace {

// The few functions of the toolchain's index store library (indexstore.h) that reading a store needs.
struct IndexStoreLibrary
{
    // The library returns this by value, so the layout must match its C struct. The length bounds
    // the text; no closing zero byte is relied on.
    struct StringRef
    {
        const char* data;
        size_t length;
    };
    using Store = void*;
    using Error = void*;
    using OccurrenceApplier = bool (*)(void*, void*);
    using RelationApplier = bool (*)(void*, void*);

    // These signatures must agree with the C header: the functions are found by name and cast, so
    // nothing reports a difference when building or loading.
    Store (*storeCreate)(const char*, Error*) = nullptr;
    void (*storeDispose)(Store) = nullptr;
    const char* (*errorDescription)(Error) = nullptr;
    void (*errorDispose)(Error) = nullptr;
    void* (*recordReaderCreate)(Store, const char*, Error*) = nullptr;
    void (*recordReaderDispose)(void*) = nullptr;
    bool (*occurrencesApply)(void*, void*, OccurrenceApplier) = nullptr;
    void* (*occurrenceSymbol)(void*) = nullptr;
    uint64_t (*occurrenceRoles)(void*) = nullptr;
    void (*occurrenceLineColumn)(void*, unsigned*, unsigned*) = nullptr;
    bool (*relationsApply)(void*, void*, RelationApplier) = nullptr;
    uint64_t (*relationRoles)(void*) = nullptr;
    void* (*relationSymbol)(void*) = nullptr;
    StringRef (*symbolUsr)(void*) = nullptr;
    // Empty when the library was loaded and its functions were found. Otherwise function pointers
    // may be null, so this must be checked before any of them is called.
    QString failure;

    static const IndexStoreLibrary& get()
    {
        static const IndexStoreLibrary library = [] {
            IndexStoreLibrary l;
            // The library lies beside the compiler's own in the toolchain: …/usr/bin/swiftc, …/usr/lib.
            QLibrary shared(QFileInfo(QStringLiteral(KV_SWIFTC)).dir().filePath(u"../lib/libIndexStore.so"_qs));
            if (!shared.load()) {
                l.failure = u"the toolchain's index store library could not be loaded: "_qs + shared.errorString();
                return l;
            }
            const auto resolve = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(shared.resolve(name));
                // The first missing function is the one reported; a later one does not overwrite
                // it.
                if (!function && l.failure.isEmpty())
                    l.failure = u"the index store library has no "_qs + QString::fromLatin1(name);
            };
            resolve(l.storeCreate, "indexstore_store_create");
            resolve(l.storeDispose, "indexstore_store_dispose");
            resolve(l.errorDescription, "indexstore_error_get_description");
            resolve(l.errorDispose, "indexstore_error_dispose");
            resolve(l.recordReaderCreate, "indexstore_record_reader_create");
            resolve(l.recordReaderDispose, "indexstore_record_reader_dispose");
            resolve(l.occurrencesApply, "indexstore_record_reader_occurrences_apply_f");
            resolve(l.occurrenceSymbol, "indexstore_occurrence_get_symbol");
            resolve(l.occurrenceRoles, "indexstore_occurrence_get_roles");
            resolve(l.occurrenceLineColumn, "indexstore_occurrence_get_line_col");
            resolve(l.relationsApply, "indexstore_occurrence_relations_apply_f");
            resolve(l.relationRoles, "indexstore_symbol_relation_get_roles");
            resolve(l.relationSymbol, "indexstore_symbol_relation_get_symbol");
            resolve(l.symbolUsr, "indexstore_symbol_get_usr");
            // The library stays loaded for the rest of the program: its functions are held above.
            return l;
        }();
        return library;
    }

    QString text(StringRef ref) const { return QString::fromUtf8(ref.data, qsizetype(ref.length)); }

    // Copies the description before disposing of the error that owns it. The error is used up by
    // this, so the caller must not touch it again.
    QString takeError(Error error) const
    {
        if (!error) return u"no reason given"_qs;
        const QString description = QString::fromUtf8(errorDescription(error));
        errorDispose(error);
        return description;
    }
};

// Bits of the library's role masks, so the values must stay those of its header. The first two are
// tested on an occurrence, the third on a relation.
constexpr uint64_t roleDeclaration = 1 << 0;
constexpr uint64_t roleDefinition = 1 << 1;
constexpr uint64_t roleOverrideOf = 1 << 11;

// What a reading of one record collects.
struct RecordReading
{
    const IndexStoreLibrary* library;
    const QHash<QString, SdkDeclaration>* declarations;
    QString file;
    QList<SdkUse>* uses;
    // Set for the occurrence at hand and read again by the relation callback, which is given no
    // position of its own.
    unsigned line = 0;
};

} // namespace

// Gives the uses or, when the library, the store or one record cannot be read, the reason alone;
// uses gathered until then are dropped. Store and readers are released by hand, so a new early
// return after opening the store must dispose of it too.
std::expected<QList<SdkUse>, QString> sdkUses(const QString& indexStore, const QString& folder)
{
    const IndexStoreLibrary& library = IndexStoreLibrary::get();
    if (!library.failure.isEmpty()) return std::unexpected(library.failure);
    IndexStoreLibrary::Error error = nullptr;
    IndexStoreLibrary::Store store = library.storeCreate(QFile::encodeName(indexStore).constData(), &error);
    if (!store) return std::unexpected(u"the index store could not be opened: "_qs + library.takeError(error));

    // The store names each source file's record after the file ("Home.swift-1EK6HMT3PEJ56"). A unit
    // would list them, but the unit of a whole-module type check lists only one of its files, so the
    // records are read from the store's folder; a module's files have names of their own.
    QMap<QString, QString> sources; // file name → path relative to the folder
    for (QDirIterator it(folder, {u"*.swift"_qs}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        sources.insert(QFileInfo(path).fileName(), QDir(folder).relativeFilePath(path));
    }
    QMap<QString, QString> records; // record name → source file
    for (QDirIterator it(indexStore, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // The store also holds files that are not records, such as units, whose names must not be
        // taken for record names.
        if (!path.contains(u"/records/"_qs)) continue;
        const QString name = QFileInfo(path).fileName();
        // Cut at the last dash, as a file name may hold dashes of its own: "My-View.swift-1EK6"
        // gives "My-View.swift".
        const QString file = name.left(name.lastIndexOf(u'-'));
        if (sources.contains(file)) records.insert(name, sources.value(file));
    }

    QList<SdkUse> uses;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        void* reader = library.recordReaderCreate(store, it.key().toUtf8().constData(), &error);
        if (!reader) {
            library.storeDispose(store);
            return std::unexpected(u"the index record of "_qs + it.value() + u" could not be read: "_qs + library.takeError(error));
        }
        RecordReading reading{&library, &sdkDeclarations(), it.value(), &uses};
        // The callbacks become plain C function pointers and so cannot capture; their state
        // travels through the context pointer. Returning true asks for the next occurrence, false
        // would end the walk early.
        library.occurrencesApply(reader, &reading, [](void* c, void* occurrence) {
            auto& r = *static_cast<RecordReading*>(c);
            unsigned column = 0;
            r.library->occurrenceLineColumn(occurrence, &r.line, &column);
            const uint64_t roles = r.library->occurrenceRoles(occurrence);
            if (!(roles & (roleDeclaration | roleDefinition))) {
                // A use: the declaration named, called, read or written. An accessor has no symbol of
                // its own in the graphs: the property it belongs to is named at the same place.
                const QString usr = r.library->text(r.library->symbolUsr(r.library->occurrenceSymbol(occurrence)));
                // Symbols that no graph holds are left out, so the fault functions find a
                // declaration for each use gathered here.
                if (r.declarations->contains(usr)) r.uses->append({usr, r.file, int(r.line)});
                return true;
            }
            // A declaration of the code's own that fulfils a requirement of a module's protocol
            // (a style's makeBody, a view's body) relies on that requirement as written.
            r.library->relationsApply(occurrence, c, [](void* c2, void* relation) {
                auto& r2 = *static_cast<RecordReading*>(c2);
                // The mask may carry other bits too, so the single bit is tested instead of
                // comparing the value.
                if (!(r2.library->relationRoles(relation) & roleOverrideOf)) return true;
                const QString usr = r2.library->text(r2.library->symbolUsr(r2.library->relationSymbol(relation)));
                if (r2.declarations->contains(usr)) r2.uses->append({usr, r2.file, int(r2.line)});
                return true;
            });
            return true;
        });
        library.recordReaderDispose(reader);
    }
    library.storeDispose(store);
    // Sorting brings equal uses side by side, which unique needs, as it removes only neighbours.
    // It also makes the use that uncheckedUseFaults reports the first by file and line.
    std::ranges::sort(uses, [](const SdkUse& a, const SdkUse& b) { return std::tie(a.file, a.line, a.usr) < std::tie(b.file, b.line, b.usr); });
    uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
    return uses;
}

// Gives one fault for a declaration, at its first use in the given order, however often it is
// used. The read mark is not looked at, so a caller that wants only read entries to count must
// filter the list beforehand.
QStringList uncheckedUseFaults(const QList<SdkUse>& uses, const QList<CheckedDeclaration>& checked)
{
    const auto& declarations = sdkDeclarations();
    QStringList faults;
    QSet<QString> seen;
    for (const SdkUse& use : uses) {
        if (seen.contains(use.usr)) continue;
        seen.insert(use.usr);
        const SdkDeclaration& declaration = declarations.value(use.usr);
        // The stand-ins' own helpers (underscored: what a macro's expansion leans on) have no page.
        if (std::ranges::any_of(declaration.path, [](const QString& name) { return name.startsWith(u'_'); })) continue;
        if (std::ranges::any_of(checked, [&](const CheckedDeclaration& c) { return checkedNames(c, declaration); })) continue;
        faults << use.file + u':' + QString::number(use.line) + u": "_qs + declaration.module + u" `"_qs +
                      declaration.declaration + u"` ("_qs + declaration.path.join(u'.') +
                      (declaration.introduced.isEmpty() ? QString() : u", iOS "_qs + declaration.introduced) +
                      u") is not in tests/swift-sdk/CHECKED.md"_qs;
    }
    return faults;
}

// Weighs the uses against the deployment target alone: with target "17.0", a declaration
// introduced in "17.0" passes and one from "18.0" is a fault.
QStringList availabilityFaults(const QList<SdkUse>& uses, const QString& deploymentTarget)
{
    const auto& declarations = sdkDeclarations();
    QStringList faults;
    for (const SdkUse& use : uses) {
        const SdkDeclaration& declaration = declarations.value(use.usr);
        // An identifier the table lacks gives an empty declaration, which is skipped here for its
        // empty version, before path.last() would need a path.
        if (declaration.introduced.isEmpty() || !versionBefore(deploymentTarget, declaration.introduced)) continue;
        const QString fault = use.file + u':' + QString::number(use.line) + u": '"_qs + declaration.path.last() +
                              u"' is only available in iOS "_qs + declaration.introduced + u" or newer"_qs;
        // Overloads used on one line can differ in identifier and still give the same text, which
        // is reported once.
        if (!faults.contains(fault)) faults << fault;
    }
    return faults;
}

} // namespace kv::test
