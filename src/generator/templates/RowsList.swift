//
//  RowsList.swift
//  The scrolling rows of a list.
//
//  Each row is drawn by the screen, which is given the row and its index
//  in the list's rows; the index is what a tap selects.
//

import SwiftUI

struct RowsList<Row, RowView: View>: View {
    let rows: [Row]
    let row: (Int, Row) -> RowView

    var body: some View {
        ScrollView {
            LazyVStack(spacing: 0) {
                ForEach(Array(rows.enumerated()), id: \.offset) { (index: Int, element: Row) in
                    row(index, element)
                }
            }
        }
    }
}
