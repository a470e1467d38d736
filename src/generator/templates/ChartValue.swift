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
