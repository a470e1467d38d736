//
//  SheetData.swift
//  The app's rows, as the painter asks for them.
//

import Foundation

extension Sheets {
    /// One row as column-name to text.
    {{records}}

    /// The rows of a table, filtered by a key. An empty key
    /// column means the whole table — the report case, and the
    /// same rule `Add Up` has.
    @MainActor
    static func rows(_ table: String, _ keyColumn: String, _ keyValue: String,
                         in database: Database) -> [[String: String]] {
        let all: [[String: String]]
        switch table {
            {{rowCases}}
            default: return []
        }
        guard !keyColumn.isEmpty else { return all }
        return all.filter { (row: [String: String]) -> Bool in
            let cell: String = row[keyColumn] ?? ""
            return cell == keyValue
        }
    }

    /// How a cell is spelled. Read from the design, so a date
    /// on the paper looks like a date on the screen.
    static func type(_ table: String, _ column: String) -> DatabaseColumn.ColumnType? {
        switch "\(table).\(column)" {
            {{typeCases}}
            default: return nil
        }
    }

    /// Everything the painter has to ask of the app.
    @MainActor
    static func source(in database: Database,
                           lookup: @escaping (String) -> String? = { _ in nil })
            -> PaperSource {
        PaperSource(rows: { table, keyColumn, keyValue in
            rows(table, keyColumn, keyValue, in: database)
        }, lookup: lookup, type: { type($0, $1) },
           currency: ColumnValue.currency,
           assets: try? FileManager.default.url(for: .documentDirectory,
                                                in: .userDomainMask,
                                                appropriateFor: nil, create: false))
    }
}
{{dataLimits}}
