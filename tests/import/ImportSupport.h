#pragma once

// Helpers for the import tests: workbook packages, SQLite databases made
// through the C interface, and files in a private temporary folder.

#include "support/QStringPrinting.h"
#include "support/ZipWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

namespace kv::test {

struct SheetPart
{
    QString name;
    QByteArray xml; // the whole worksheet part
};

// A workbook package: workbook part, relationships, the sheets, and optional shared strings and
// styles parts; `extraWorkbookXml` goes inside <workbook> before <sheets>.
QByteArray makeWorkbook(const QList<SheetPart>& sheets, const QByteArray& sharedStrings = {},
                        const QByteArray& styles = {}, const QByteArray& extraWorkbookXml = {});

// A worksheet part with rows of cells, each cell given as its XML ("<c r=\"A1\"><v>1</v></c>").
QByteArray sheetXml(const QList<QByteArray>& rows);
// A worksheet part from rows of texts written as inline strings, numbers left as numbers.
QByteArray sheetOfTexts(const QList<QStringList>& rows);

// Creates a database file and runs the statements through SQLite's C interface.
void makeDatabase(const QString& path, const QStringList& statements);

// A file in the test's own temporary folder (made on first use, removed at exit).
QString tempPath(const QString& name);
QString writeFile(const QString& name, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace kv::test
