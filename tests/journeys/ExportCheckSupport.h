#pragma once

// The checks an exported Xcode project folder passes here, where no Swift compiler exists: every
// Swift file parses with the tree-sitter Swift grammar (scripts/swift-check), every property list
// and entitlements file is a valid XML property list, every path the project file names exists and
// every Swift file belongs to the project, every asset catalogue "Contents.json" is JSON, and no call
// ends its arguments with a comma.

#include <QString>
#include <QStringList>

namespace kv::test {

// Each fault of the exported folder, one sentence with the file (and line) it lies in; empty when
// the folder passes. A missing node or grammar is a fault too, so the check never passes unseen.
QStringList exportFaults(const QString& folder);

// The parts, for the tests of the checks themselves.
QStringList swiftFaults(const QStringList& folders);
// Runs the checker with these arguments; its exit code (-1 when it could not start) and its output.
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
