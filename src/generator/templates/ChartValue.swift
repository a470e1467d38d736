//
//  ChartValue.swift
//  The height of a chart's bar, from the text its cell holds.
//
//  Only digits, points and a leading minus count. A comma is dropped, not
//  read as a decimal point, so "12,5" is a bar of 125: a chart shows what
//  the column holds, and a column of amounts holds points.
//

import Foundation

enum ChartValue {
    static func number(_ raw: String) -> Double {
        var kept = ""
        for character in raw {
            if character.isNumber && character.isASCII || character == "." {
                kept.append(character)
            } else if character == "-" && kept.isEmpty {
                kept.append(character)
            }
        }
        return Double(kept) ?? 0
    }
}

/// One bar of a chart that counts rows: a name of its Bars column and how
/// many rows carry it.
struct ChartCount {
    let label: String
    let count: Int
}

extension ChartValue {
    /// The bars of a chart that counts rows: one per name, in the order the
    /// names first come.
    static func counts(_ labels: [String]) -> [ChartCount] {
        var bars: [ChartCount] = []
        var at: [String: Int] = [:]
        for label in labels {
            if let index = at[label] {
                bars[index] = ChartCount(label: label, count: bars[index].count + 1)
            } else {
                at[label] = bars.count
                bars.append(ChartCount(label: label, count: 1))
            }
        }
        return bars
    }
}
