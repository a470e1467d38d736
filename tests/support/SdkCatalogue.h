#pragma once

// What exported Swift uses of the interface modules (tests/swift-sdk), and whether each such
// declaration was read against Apple's page. The build writes each module's symbol graph beside it
// (every declaration with its precise name, its declaration as Apple's pages print one, and its
// availability); the type check of an export records an index of what each line uses; the two meet
// in the precise names. tests/swift-sdk/CHECKED.md lists, module by module, each declaration read
// against its page, as the module holds it:
//
//     ## SwiftUI
//     - swiftui/view/padding(_:_:) — `nonisolated func padding(_ edges: Edge.Set = .all, _ length: CGFloat? = nil) -> some View`
//     - swiftui/view/task(id:name:executorpreference:priority:file:line:_:) — `…` — iOS 26.4
//
// the page (its path after developer.apple.com/documentation/), the declaration in backticks, and
// the iOS version it is introduced in where that is later than the first the exports target.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>

namespace kv::test {

// One declaration of an interface module, as its symbol graph gives it.
struct SdkDeclaration
{
    QString module;      // the module that declares it ("SwiftUI")
    QStringList path;    // its names from the outermost type in ({"View", "padding(_:_:)"})
    QString declaration; // on one line, as the module writes it and Apple's pages print theirs
    QString introduced;  // the iOS version it is introduced in, where it names one ("26.4")
};

// Every declaration of the interface modules by its precise name; empty where the build wrote no
// symbol graphs (no Swift compiler).
const QHash<QString, SdkDeclaration>& sdkDeclarations();

// A line of CHECKED.md.
struct CheckedDeclaration
{
    QString module;      // the heading of its section
    QString page;        // the page read, "swiftui/view/padding(_:_:)"
    QString declaration; // between the backticks
    QString introduced;  // after "— iOS ", or empty
    int line = 0;
    bool read = true;    // false in the list of those not yet read
};
// The lines of such a text, and a sentence for each line of a section that is not of that form.
struct CheckedList
{
    QList<CheckedDeclaration> declarations;
    QStringList faults;
};
CheckedList checkedList(const QString& text);
// This checkout's tests/swift-sdk/CHECKED.md.
QString checkedText();

// Each line that names no declaration the modules hold (a declaration changed since it was read, or
// one the modules never held), and each line given twice, after the lines not of the list's form.
QStringList checkedFaults(const CheckedList& list);

// Whether the line names the declaration: the same module, the page's path is the declaration's
// names (letter case and the page's overload suffix aside), the same declaration and the same
// version introduced in.
bool checkedNames(const CheckedDeclaration& checked, const SdkDeclaration& declaration);

// One use by Swift code of a declaration: its precise name, the file (relative to the folder
// type-checked) and the line. A type or member named, called, read or written, and a protocol
// requirement the code fulfils.
struct SdkUse
{
    QString usr;
    QString file;
    int line = 0;
    friend bool operator==(const SdkUse&, const SdkUse&) = default;
};
// The uses of the interface modules' declarations in the index store the compiler wrote while
// type-checking the folder (`-index-store-path`), in file and line order; why it could not be read.
std::expected<QList<SdkUse>, QString> sdkUses(const QString& indexStore, const QString& folder);

// Each declaration used that no line of the list names, at its first use:
// "<file>:<line>: SwiftUI `…` (View.padding(_:)) is not in tests/swift-sdk/CHECKED.md".
QStringList uncheckedUseFaults(const QList<SdkUse>& uses, const QList<CheckedDeclaration>& checked);
// Each use of a declaration introduced in a later iOS than the deployment target, in the compiler's
// words: "<file>:<line>: 'task(id:…)' is only available in iOS 26.4 or newer".
QStringList availabilityFaults(const QList<SdkUse>& uses, const QString& deploymentTarget);

// Whether version `a` comes before version `b` ("26.0" before "26.4").
bool versionBefore(const QString& a, const QString& b);

} // namespace kv::test
