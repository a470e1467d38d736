//
//  RowsList.swift
//  The scrolling rows of a list.
//
//  Each row is drawn by the screen, which is given the row and its index
//  in the list's rows; the index is what a tap selects. A row is told
//  from the others by its id, so a view stays with its record when a
//  search, a sort or a new record moves the rows around it.
//

import Foundation

/// How much of the screen a list's rows take: 44 points a row and 26 a
/// group's heading, the heights ListRow and GroupedRowsList draw them at.
enum ListArea {
    /// True once the list holds more than 200 rows: it then keeps a page's
    /// height and takes the vertical drag. Otherwise it grows to its rows and
    /// the screen does the scrolling.
    static func scrollsItself(_ rows: Int) -> Bool {
        rows > 200
    }

    /// As tall as its rows; the designed height, a page, is the floor.
    static func height(rows: Int, groups: Int = 0, page: CGFloat) -> CGFloat {
        guard !scrollsItself(rows) else { return page }
        // Typed part by part: as one sum of conversions and literals inside
        // max(), the type checker tries every numeric overload of each.
        let rowsTall: CGFloat = CGFloat(rows) * 44
        let headingsTall: CGFloat = CGFloat(groups) * 26
        return max(page, rowsTall + headingsTall)
    }
}

#if canImport(SwiftUI)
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

/// A row of a list: a button, which VoiceOver announces as one and a tap
/// anywhere on it presses.
struct ListRow<Cells: View>: View {
    let tap: @MainActor () -> Void
    @ViewBuilder let cells: () -> Cells

    var body: some View {
        Button(action: tap) {
            HStack(content: cells)
                .font(.system(size: 15))
                .padding(.horizontal, 12).frame(height: 44)
                .contentShape(Rectangle())
        }
        .buttonStyle(.plain)
    }
}

/// One cell of a row: a line of text, shrunk a little before it is cut.
struct ListCell: View {
    let text: String
    let alignment: Alignment

    /// Numbers stand at the trailing edge of their cell, all else at its leading one.
    init(_ text: String, trailing: Bool = false) {
        self.text = text
        alignment = trailing ? .trailing : .leading
    }

    var body: some View {
        Text(text)
            .lineLimit(1)
            .minimumScaleFactor(0.85)
            .frame(maxWidth: .infinity, alignment: alignment)
    }
}

extension View {
    /// The rows of a list that grows to them, the screen doing the scrolling;
    /// only past 200 rows does the list keep a page's height and scroll itself.
    ///
    /// Why: an inner list that can still scroll takes the drag for itself, so
    /// the page around it feels stuck.
    ///
    /// Careful: the height comes from ListArea, which counts the heights the
    /// rows and the groups' headings are drawn at: change one and change the
    /// other with it.
    func listArea(_ height: CGFloat, scrollsItself: Bool) -> some View {
        frame(height: height).scrollDisabled(!scrollsItself)
    }

    /// A list that takes the height its screen leaves it, never less than designed.
    func listFill(_ height: CGFloat) -> some View {
        frame(minHeight: height, idealHeight: height, maxHeight: .infinity)
    }

    /// The rounded card a list stands on, as tall as its headings and rows.
    func listCard(height: CGFloat) -> some View {
        frame(height: height).cardBackground()
    }

    /// The rounded card of a list that takes the height its screen leaves it.
    func listCard(filling height: CGFloat) -> some View {
        listFill(height).cardBackground()
    }

    private func cardBackground() -> some View {
        background(Color(.secondarySystemGroupedBackground))
            .clipShape(RoundedRectangle(cornerRadius: 10))
    }
}
#endif
