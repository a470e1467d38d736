#pragma once

// The files with which the exported app prints the designed papers: the designer's own paper model
// and painter in their Swift rendering, copied as they are, and three files that connect them to
// the app's data.

#include "analysis/SwiftGenerator.h"
#include "generator/GeneratedFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kv::swiftgen {

// Reads one of the designer's own text resources by its name and extension; none when the
// designer does not carry it.
using ResourceReader = std::function<std::optional<QByteArray>(const QString& fileName)>;
// The reader of the designer's bundled resources.
std::optional<QByteArray> designerResource(const QString& fileName);

// The tables of the schema, in schema order, that a paper or one of its blocks names.
QList<DatabaseTable> sheetTables(const SwiftGenerator& analysis);

// "Sheet.swift", "SheetPainter.swift", "SheetBridge.swift", "Sheets.swift" and "SheetData.swift".
QList<GeneratedFile> sheetFiles(const SwiftGenerator& analysis,
                                const ResourceReader& resources = designerResource);

// The sheets and the hints of a block's numbers that `readers` (the copied model and painter, read
// from the designer's own files when not given) name.
QString sheetsFile(const SwiftGenerator& analysis);
QString sheetsFile(const SwiftGenerator& analysis, const QString& readers);
QString sheetDataFile(const SwiftGenerator& analysis);

} // namespace kv::swiftgen
