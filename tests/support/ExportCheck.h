#pragma once

// The checks an exported Xcode project folder passes here. Where the build found a Swift compiler,
// every Swift file is parsed by it (`swiftc -parse`) and the export is then type-checked as one
// module (`swiftc -typecheck`, in the project's language mode) against the interface modules of
// tests/swift-sdk, our own declarations of the Apple frameworks the exported code imports; every
// declaration of theirs it uses must be listed in tests/swift-sdk/CHECKED.md (read against Apple's
// page) and be introduced no later than the project's deployment target. Without
// a compiler the files are parsed by the tree-sitter Swift grammar (scripts/swift-check) and the
// type check is skipped, which the tests say. Beside the Swift: every property list and entitlements
// file is a valid XML property list, every path the project file names exists and every Swift file
// belongs to the project, every asset catalogue "Contents.json" is JSON, and no call ends its
// arguments with a comma.

#include "SdkCatalogue.h"

#include <QString>
#include <QStringList>

namespace kv::test {

// Each fault of the exported folder, one sentence naming the export (the folder's name), the file,
// the line and what is wrong; empty when the folder passes. A missing compiler, grammar or folder is
// a fault too, so the check never passes unseen.
QStringList exportFaults(const QString& folder);

// Whether the Swift compiler and the interface modules were found when the build was configured,
// and, when not, the sentence that says why the type checks are skipped.
bool swiftCompilerFound();
QString swiftCompilerAbsence();

// The Swift faults of the folders, "<file>:<line>: <sentence>" with the file relative to its folder:
// the compiler's parse where it is found, else the grammar's.
QStringList swiftFaults(const QStringList& folders);
// The language mode of a type check: the export's own, Swift 5; Swift 5 with every warning an error
// (what Swift 6 will refuse is a warning there, isolation included); or Swift 6 with every warning an
// error (code that is to move to Swift 6 compiles clean there).
enum class SwiftMode { swift5, swift5Clean, swift6Clean };
// The compiler's type check of every Swift file under the folder as one module; the same form. The
// compiler must have been found.
QStringList swiftTypeFaults(const QString& folder, SwiftMode mode = SwiftMode::swift5);
// The same type check, with what the code uses of the interface modules, recorded by the compiler's
// indexer as it checks (support/SdkCatalogue.h); a use that cannot be read is a fault.
struct SwiftTypeCheck
{
    QStringList faults;
    QList<SdkUse> uses;
};
SwiftTypeCheck swiftTypeCheck(const QString& folder, SwiftMode mode = SwiftMode::swift5);
// The iOS version the exported project's file names as its deployment target; empty where it names none.
QString deploymentTarget(const QString& folder);
// The compiler the build found, and the arguments of that type check (the files included), for a
// caller that runs it on its own terms (the benchmark pins it to one core).
QString swiftCompilerPath();
QStringList swiftTypeCheckArguments(const QString& folder, SwiftMode mode = SwiftMode::swift5);

// A program built by the compiler, with Foundation, from every Swift file under the folder: the parts
// of an export that need no user interface, with a driver of the test's own. The path of the
// program, or the compiler's faults in the form above (the compiler must have been found).
struct SwiftProgram
{
    QString path;
    QStringList faults;
};
SwiftProgram buildSwiftProgram(const QString& folder, const QString& name);
// Runs such a program to its end with the input on its standard input and the folder `home` as its
// home (where Foundation keeps the user's defaults); what it wrote on its standard output, or why it
// failed.
struct SwiftProgramRun
{
    QString output;
    QString failure;
};
SwiftProgramRun runSwiftProgram(const QString& program, const QByteArray& input, const QString& home);

// Runs the grammar checker with these arguments; its exit code (-1 when it could not start) and its
// output.
struct SwiftCheckRun
{
    int exitCode = -1;
    QString output;   // the errors found, one a line
    QString messages; // the counts, the tolerated places, or why it could not run
};
SwiftCheckRun runSwiftCheck(const QStringList& arguments);
// Why the text is not a valid XML property list; empty when it is.
QString propertyListFault(const QByteArray& text);
QStringList projectFileFaults(const QString& folder);
QStringList catalogueFaults(const QString& folder);
// Each comma after the last argument of a call, which Swift accepts only from 6.1 on: a line that
// opens with ")" after a line that ends with ",", or ", )" within a line.
QStringList trailingCommaFaults(const QString& folder);

} // namespace kv::test
