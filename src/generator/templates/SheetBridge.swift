//  What the copied sheet model and painter expect to find here.
//
//  Sheet.swift and SheetPainter.swift come over unchanged from the designer,
//  so they call a few of the designer's own names. Each of those names is
//  supplied here as a few lines over something the app already has, instead
//  of a second painter to keep in step with the first.

import Foundation

enum DatabaseColumn {
    /// How a column's cells are spelled, as the designer names the types.
    enum ColumnType: String, Codable, CaseIterable {
        case text, integer, decimal, amount, date, time, timestamp, boolean, image, file, uuid
    }
}

extension ColumnValue {
    /// A cell as the screens show it. The currency is taken and ignored:
    /// the app's own currency applies.
    static func display(_ raw: String, _ type: DatabaseColumn.ColumnType, scale: Int = 2,
                        currency: String = "") -> String {
        show(raw, as: type.rawValue, scale: scale)
    }
}

enum Formula {
    /// A cell as a number; a text in a number column counts as nought.
    static func number(_ raw: String) -> Double {
        ColumnValue.number(raw) ?? 0
    }

    /// A number as text: a whole number plainly, anything else as an amount.
    static func text(_ value: Double) -> String {
        if value.isFinite, value == value.rounded(), abs(value) < 1e15 {
            return String(Int64(value))
        }
        return ColumnValue.amountText(value, scale: 2)
    }
}
