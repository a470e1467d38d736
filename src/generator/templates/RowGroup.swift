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
