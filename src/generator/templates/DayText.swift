//
//  DayText.swift
//  The day a cell names, as the boards read it.
//

import Foundation

enum DayText {
    /// The year, month and day of "2026-03-14", also as the first word of "2026-03-14 09:30": a
    /// month of 1 to 12 and a day of 1 to 31, the month's own length unchecked (the calendar rolls
    /// "2026-02-31" over into March); nil for anything else.
    static func components(_ text: String) -> DateComponents? {
        let words: [Substring] = text.split(separator: " ")
        let first: String = words.first.map { (word: Substring) -> String in String(word) } ?? ""
        let pieces: [Substring] = first.split(separator: "-", omittingEmptySubsequences: false)
        let parts: [Int?] = pieces.map { (piece: Substring) -> Int? in Int(piece) }
        guard parts.count == 3, let year: Int = parts[0], let month: Int = parts[1], let day: Int = parts[2]
        else { return nil }
        guard month >= 1, month <= 12, day >= 1, day <= 31 else { return nil }
        return DateComponents(year: year, month: month, day: day)
    }
}
