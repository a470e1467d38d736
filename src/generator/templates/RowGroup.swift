//
//  RowGroup.swift
//  Rows gathered under a heading, for lists that show groups.
//
//  A row is known by its own id, not by where it stands, so a list redraws
//  the right row when a filter puts another record in the same place.
//

import Foundation

/// One row of a group, with its position in the whole list.
struct GroupedRow<Row: Identifiable>: Identifiable {
    var index: Int
    var row: Row
    var id: Row.ID { row.id }
}

/// The rows that share one heading.
struct RowGroup<Row: Identifiable>: Identifiable {
    var title: String
    var rows: [GroupedRow<Row>]
    var id: String { title }
}

extension Array where Element: Identifiable {
    /// The elements gathered by their key: headings in the order they first
    /// appear, each group's rows in list order. One walk over the array.
    func grouped(by key: (Element) -> String) -> [RowGroup<Element>] {
        var groups: [RowGroup<Element>] = []
        var place: [String: Int] = [:]
        for (index, element) in enumerated() {
            let title = key(element)
            if let at = place[title] {
                groups[at].rows.append(GroupedRow(index: index, row: element))
            } else {
                place[title] = groups.count
                groups.append(RowGroup(title: title, rows: [GroupedRow(index: index, row: element)]))
            }
        }
        return groups
    }
}

#if canImport(SwiftUI)
import SwiftUI

/// The scrolling rows of a list under the headings of their groups, each
/// heading pinned while its rows go by.
///
/// Grouping is display only: the rows stay one flat array and every row keeps
/// the index it has in it.
///
/// Why: the selection is an index into that array. Rearranging the data to
/// match the grouping would mean a tapped row selects a different record.
///
/// Careful: identify a row by its position alone and SwiftUI keeps the old
/// view when a filter puts a different record at the same index: the heading
/// would change while the rows under it stay as they were.
struct GroupedRowsList<Row: Identifiable, RowView: View>: View {
    let groups: [RowGroup<Row>]
    /// A group's heading as it is shown, from the cell its rows share.
    let heading: (String) -> String
    let row: (Int, Row) -> RowView

    var body: some View {
        ScrollView {
            LazyVStack(spacing: 0, pinnedViews: [.sectionHeaders]) {
                ForEach(groups) { (group: RowGroup<Row>) in
                    Section {
                        ForEach(group.rows) { (entry: GroupedRow<Row>) in
                            row(entry.index, entry.row)
                        }
                    } header: {
                        Text(heading(group.title))
                            .font(.system(size: 13, weight: .medium))
                            .foregroundStyle(.secondary)
                            .frame(maxWidth: .infinity, alignment: .leading)
                            .padding(.horizontal, 12).frame(height: 26)
                            .background(Color(.secondarySystemFill).opacity(0.35))
                    }
                }
            }
        }
    }
}
#endif
