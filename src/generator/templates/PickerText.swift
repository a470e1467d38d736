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

    /// The day of the text at the fallback's hour and minute; the fallback
    /// itself when the text holds no day.
    static func date(from text: String, or fallback: Date) -> Date {
        let first = text.split(separator: " ").first.map(String.init) ?? ""
        let numbers = first.split(separator: "-", omittingEmptySubsequences: false).map { Int($0) }
        guard numbers.count == 3, let year = numbers[0], let month = numbers[1], let day = numbers[2] else {
            return fallback
        }
        let time = calendar.dateComponents([.hour, .minute], from: fallback)
        var parts = DateComponents()
        parts.year = year
        parts.month = month
        parts.day = day
        parts.hour = time.hour
        parts.minute = time.minute
        guard parts.isValidDate(in: calendar), let date = calendar.date(from: parts) else { return fallback }
        return date
    }

    /// The fallback's day at the time of the text; the fallback itself when
    /// the text holds no time.
    static func time(from text: String, or fallback: Date) -> Date {
        let kept = String(text.filter { ($0.isASCII && $0.isNumber) || $0 == ":" })
        let pieces = kept.split(separator: ":", omittingEmptySubsequences: false)
        let numbers = pieces.map { Int($0) }
        let hour: Int, minute: Int
        if numbers.count == 2, let h = numbers[0], let m = numbers[1] {
            hour = h
            minute = m
        } else if numbers.count == 1, pieces[0].count == 4, let value = numbers[0] {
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

    static func dayAndTime(from text: String, or fallback: Date) -> Date {
        let withDay = date(from: text, or: fallback)
        guard let space = text.firstIndex(of: " ") else { return withDay }
        return time(from: String(text[text.index(after: space)...]), or: withDay)
    }
}
