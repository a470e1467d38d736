//
//  PickerText.swift
//  Between a date picker and the text a column holds.
//
//  A column keeps a day as "2026-03-14" and a time as "09:30", and so does
//  a date picker's control: the text of its day, as a record's cell holds
//  it, or no text when it was filled from an empty cell. The picker on the
//  screen shows a date; these turn one into the other, and a text that
//  cannot be read leaves the control where it is: never a jump to 1970.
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

    /// The hour and minute of "9:30", "09:30:15" or "0930"; nil for any
    /// other text.
    private static func timeParts(_ text: String) -> (hour: Int, minute: Int)? {
        let trimmed = text.trimmingCharacters(in: .whitespaces)
        let pieces = trimmed.split(separator: ":", omittingEmptySubsequences: false).map { Int($0) }
        let hour: Int, minute: Int
        if pieces.count == 2 || pieces.count == 3 {
            // A stored time has seconds: they must be sound, and do not count.
            if pieces.count == 3 {
                guard let second = pieces[2], (0...59).contains(second) else { return nil }
            }
            guard let h = pieces[0], let m = pieces[1] else { return nil }
            hour = h
            minute = m
        } else if trimmed.count == 4, let value = Int(trimmed) {
            hour = value / 100
            minute = value % 100
        } else {
            return nil
        }
        guard (0...23).contains(hour), (0...59).contains(minute) else { return nil }
        return (hour, minute)
    }

    /// The fallback's day at the time of the text ("9:30", "09:30:15" or
    /// "0930"); the fallback itself when the text holds no time.
    static func time(from text: String, or fallback: Date) -> Date {
        guard let parts = timeParts(text),
              let date = calendar.date(bySettingHour: parts.hour, minute: parts.minute, second: 0, of: fallback) else {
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

    /// What a day picker's control keeps once a step gives it the text: the
    /// day the text holds, or what it kept when the text holds none.
    static func dayText(from text: String, or kept: String) -> String {
        dayParts(text).flatMap { calendar.date(from: $0) }.map(day) ?? kept
    }

    /// The same for a time picker: the time the text holds, or what it kept.
    static func timeText(from text: String, or kept: String) -> String {
        guard let parts = timeParts(text) else { return kept }
        return String(format: "%02d:%02d", parts.hour, parts.minute)
    }

    /// The same for a picker of a day and a time: the day the text holds at
    /// the time of its second word, or at midnight; what it kept when the
    /// text holds no day.
    static func dayAndTimeText(from text: String, or kept: String) -> String {
        let shownDay = dayText(from: text, or: "")
        guard !shownDay.isEmpty else { return kept }
        let words: [Substring] = text.split(whereSeparator: { (c: Character) -> Bool in c == " " || c == "\t" })
        let shownTime = words.count >= 2 ? timeText(from: String(words[1]), or: "") : ""
        return shownDay + " " + (shownTime.isEmpty ? "00:00" : shownTime)
    }
}

#if canImport(SwiftUI)
import SwiftUI

extension PickerText {
    /// The date a picker shows for the text its control keeps, and the text it
    /// keeps once a date is picked on it. A control that keeps no text shows
    /// the day it is drawn on until a date is picked.
    @MainActor
    static func binding(_ text: Binding<String>, mode: String) -> Binding<Date> {
        Binding<Date>(
            get: { () -> Date in
                switch mode {
                case "time": return time(from: text.wrappedValue, or: Date())
                case "dayAndTime": return dayAndTime(from: text.wrappedValue, or: Date())
                default: return date(from: text.wrappedValue, or: Date())
                }
            },
            set: { (picked: Date) in
                switch mode {
                case "time": text.wrappedValue = time(picked)
                case "dayAndTime": text.wrappedValue = dayAndTime(picked)
                default: text.wrappedValue = day(picked)
                }
            })
    }
}
#endif
