//
//  RowsList.swift
//  The scrolling rows of a list.
//
//  Each row is drawn by the screen, which is given the row and its index
//  in the list's rows; the index is what a tap selects. A row is told
//  from the others by its id, so a view stays with its record when a
//  search, a sort or a new record moves the rows around it.
//

import SwiftUI

struct RowsList<Row, ID: Hashable, RowView: View>: View {
    let rows: [Row]
    let id: (Int, Row) -> ID
    let row: (Int, Row) -> RowView

    /// A row's place in the list, under its id.
    private struct Entry: Identifiable {
        let index: Int
        let id: ID
    }

    var body: some View {
        ScrollView {
            LazyVStack(spacing: 0) {
                ForEach(rows.indices.map { (index: Int) -> Entry in Entry(index: index, id: id(index, rows[index])) }) { (entry: Entry) in
                    row(entry.index, rows[entry.index])
                }
            }
        }
    }
}

extension RowsList where Row: Identifiable, ID == Row.ID {
    /// The rows of a table, each by its own id.
    init(rows: [Row], row: @escaping (Int, Row) -> RowView) {
        self.init(rows: rows, id: { (_: Int, each: Row) -> Row.ID in each.id }, row: row)
    }
}
