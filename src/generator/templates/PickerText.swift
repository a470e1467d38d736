//
//  PickerText.swift
//  Between a date picker and the text a column holds.
//
//  A column keeps a day as "2026-03-14" and a time as "09:30". A picker
//  keeps a date. These turn one into the other, and a text that cannot be
//  read leaves the picker where it is: never a jump to 1970.
//

import Foundation

enum PickerText {
    static var calendar: Calendar {
        var calendar = Calendar(identifier: .gregorian)
        calendar.firstWeekday = 2
        return calendar
    }

    static func day(_ date: Date) -> String {
        let parts = calendar.dateComponents([.year, .month, .day], from: date)
        return String(format: "%04d-%02d-%02d", parts.year ?? 0, parts.month ?? 0, parts.day ?? 0)
    }

    static func time(_ date: Date) -> String {
        let parts = calendar.dateComponents([.hour, .minute], from: date)
        return String(format: "%02d:%02d", parts.hour ?? 0, parts.minute ?? 0)
    }

    static func dayAndTime(_ date: Date) -> String {
        day(date) + " " + time(date)
    }

    /// The year, month and day of a text whose first word is a day that
    /// exists ("2026-03-14"); nil for anything else, 30 February among it.
    private static func dayParts(_ text: String) -> DateComponents? {
        let words: [Substring] = text.split(separator: " ")
        let first: String = words.first.map { (word: Substring) -> String in String(word) } ?? ""
        let pieces: [Substring] = first.split(separator: "-", omittingEmptySubsequences: false)
        let numbers: [Int?] = pieces.map { (piece: Substring) -> Int? in Int(piece) }
        guard numbers.count == 3, let year = numbers[0], let month = numbers[1], let day = numbers[2] else {
            return nil
        }
        var parts = DateComponents()
        parts.year = year
        parts.month = month
        parts.day = day
        return parts.isValidDate(in: calendar) ? parts : nil
    }

    /// The day of the text at the fallback's hour and minute; the fallback
    /// itself when the text holds no day.
    static func date(from text: String, or fallback: Date) -> Date {
        guard var parts = dayParts(text) else { return fallback }
        let time = calendar.dateComponents([.hour, .minute], from: fallback)
        parts.hour = time.hour
        parts.minute = time.minute
        return calendar.date(from: parts) ?? fallback
    }

    /// The fallback's day at the time of the text ("9:30", "09:30:15" or
    /// "0930"); the fallback itself when the text holds no time.
    static func time(from text: String, or fallback: Date) -> Date {
        let trimmed = text.trimmingCharacters(in: .whitespaces)
        let pieces = trimmed.split(separator: ":", omittingEmptySubsequences: false).map { Int($0) }
        let hour: Int, minute: Int
        if pieces.count == 2 || pieces.count == 3 {
            // A stored time has seconds: they must be sound, and do not count.
            if pieces.count == 3 {
                guard let second = pieces[2], (0...59).contains(second) else { return fallback }
            }
            guard let h = pieces[0], let m = pieces[1] else { return fallback }
            hour = h
            minute = m
        } else if trimmed.count == 4, let value = Int(trimmed) {
            hour = value / 100
            minute = value % 100
        } else {
            return fallback
        }
        guard (0...23).contains(hour), (0...59).contains(minute),
              let date = calendar.date(bySettingHour: hour, minute: minute, second: 0, of: fallback) else {
            return fallback
        }
        return date
    }

    /// The day of the text at midnight, then at the time of its second
    /// word; the fallback for whatever the text does not hold.
    static func dayAndTime(from text: String, or fallback: Date) -> Date {
        let withDay = dayParts(text).flatMap { calendar.date(from: $0) } ?? fallback
        let words: [Substring] = text.split(whereSeparator: { (c: Character) -> Bool in c == " " || c == "\t" })
        guard words.count >= 2 else { return withDay }
        return time(from: String(words[1]), or: withDay)
    }
}
