//
//  ListOrder.swift
//  How a list is sorted by a tap on one of its column headings.
//
//  The first tap on a heading sorts up by its column, a second tap on the
//  same heading sorts down, and a tap on another heading sorts up again.
//  A column of numbers is sorted by value, rows without a number last
//  whichever way; any other column as a person reads it, letter case aside
//  and "item 2" before "item 10". Rows that tie keep the order they had.
//

import Foundation

/// The column a list is sorted by and which way.
struct ListOrder: Equatable {
    var column: Int
    var ascending: Bool

    /// The order after a tap on the heading of `column`.
    static func tapped(_ column: Int, after order: ListOrder?) -> ListOrder {
        guard let order, order.column == column else { return ListOrder(column: column, ascending: true) }
        return ListOrder(column: column, ascending: !order.ascending)
    }

    /// The rows ordered by the text `cell` gives of each; `number` reads a
    /// column of numbers, nil for a column of text.
    static func sorted<Row>(_ rows: [Row], by cell: (Row) -> String, number: ((String) -> Double?)?,
                            ascending: Bool) -> [Row] {
        let texts: [String] = rows.map(cell)
        var order: [Int] = Array(rows.indices)
        if let number {
            let values: [Double?] = texts.map { (text: String) -> Double? in
                guard let value: Double = number(text), !value.isNaN else { return nil }
                return value
            }
            order.sort { (a: Int, b: Int) -> Bool in
                switch (values[a], values[b]) {
                case let (x?, y?) where x != y: return ascending ? x < y : x > y
                case (.some, nil): return true
                case (nil, .some): return false
                default: return a < b
                }
            }
        } else {
            order.sort { (a: Int, b: Int) -> Bool in
                let comparison: ComparisonResult = texts[a].localizedStandardCompare(texts[b])
                switch comparison {
                case .orderedSame: return a < b
                case .orderedAscending: return ascending
                default: return !ascending
                }
            }
        }
        return order.map { (at: Int) -> Row in rows[at] }
    }

    /// What a tap on the heading at `position` does to a list: its rows sorted
    /// by the column under it, the way the tap leaves `order`. `columns` holds
    /// the column under each heading; `cells` and `numbers` give the text of a
    /// row's cell and how a column of numbers reads it, by heading.
    static func sort<Row>(_ rows: inout [Row], order: inout ListOrder?, heading position: Int, columns: [Int],
                          cells: [(Row) -> String], numbers: [((String) -> Double?)?]) {
        guard columns.indices.contains(position) else { return }
        let tapped: ListOrder = ListOrder.tapped(columns[position], after: order)
        order = tapped
        rows = ListOrder.sorted(rows, by: cells[position], number: numbers[position], ascending: tapped.ascending)
    }

    /// The cell at `column` of a row of texts; empty past its end.
    static func cell(_ row: [String], _ column: Int) -> String {
        row.indices.contains(column) ? row[column] : ""
    }
}

/// A table's row as a tap on a list's heading sorts it: the text of its cell
/// at a column, as the table counts its columns, and how a column of numbers
/// reads its cells (nil for a column of text).
protocol ListSorted {
    func listCell(_ column: Int) -> String
    static func listNumber(_ column: Int) -> ((String) -> Double?)?
}

extension ListOrder {
    /// The same sort for a list of a table's rows, which give their cells themselves.
    static func sort<Row: ListSorted>(_ rows: inout [Row], order: inout ListOrder?, heading position: Int,
                                      columns: [Int]) {
        let cells: [(Row) -> String] = columns.map { (column: Int) -> (Row) -> String in
            { (row: Row) -> String in row.listCell(column) }
        }
        let numbers: [((String) -> Double?)?] = columns.map { (column: Int) -> ((String) -> Double?)? in
            Row.listNumber(column)
        }
        sort(&rows, order: &order, heading: position, columns: columns, cells: cells, numbers: numbers)
    }
}

#if canImport(SwiftUI)
import SwiftUI

/// A list's column headings. With `tapped` a heading is a button that tells
/// its position; the heading of the column the list is sorted by carries a
/// chevron that points the way it is sorted.
struct ListHeadings: View {
    let titles: [String]
    /// The table column under each heading, as `ListOrder.column` counts.
    let columns: [Int]
    let order: ListOrder?
    let tapped: ((Int) -> Void)?

    var body: some View {
        HStack {
            ForEach(Array(titles.enumerated()), id: \.offset) { (position: Int, title: String) in
                heading(title, at: position)
            }
        }
        .padding(.horizontal, 12).frame(height: 30)
        .background(Color(UIColor.secondarySystemFill).opacity(0.6))
    }

    private func marked(_ position: Int) -> ListOrder? {
        guard let order, columns.indices.contains(position), columns[position] == order.column else { return nil }
        return order
    }

    private func label(_ title: String, at position: Int) -> some View {
        HStack(spacing: 3) {
            Text(title)
                .font(.caption).foregroundStyle(.secondary)
                .lineLimit(1)
            if let sorted = marked(position) {
                Image(systemName: sorted.ascending ? "chevron.up" : "chevron.down")
                    .font(.system(size: 8, weight: .semibold)).foregroundStyle(.secondary)
            }
        }
        .frame(maxWidth: .infinity, alignment: .leading)
    }

    @ViewBuilder
    private func heading(_ title: String, at position: Int) -> some View {
        if let tapped {
            Button { tapped(position) } label: { label(title, at: position).contentShape(Rectangle()) }
                .buttonStyle(.plain)
        } else {
            label(title, at: position)
        }
    }
}
#endif
