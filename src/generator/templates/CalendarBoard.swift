//
//  CalendarBoard.swift
//  A month, a week or a day, with the entries of the chosen day below.
//  Each row of the bound table is one entry, placed by its date and time
//  columns. A record whose *time* cannot be read is never dropped: it
//  becomes an all-day entry. A calendar that does not fill the height
//  grows with a busy day instead of scrolling, so the page owns the drag.
//

import SwiftUI

enum CalendarMode: String, CaseIterable, Identifiable {
    case month = "Month"
    case week = "Week"
    case day = "Day"
    var id: String { rawValue }
}

/// One record placed on a day.
struct CalendarEntry: Identifiable {
    var index: Int
    var day: Date
    var minutes: Int?
    var title: String
    var subtitle: String

    var id: String { String(index) + "|" + title }
    var isAllDay: Bool { minutes == nil }
    var timeText: String {
        guard let minutes else { return "" }
        return String(format: "%02d:%02d", minutes / 60, minutes % 60)
    }

    /// Nil only when the date text holds no readable day.
    init?(index: Int, dateText date: String, timeText time: String, title: String, subtitle: String) {
        guard let day = CalendarGrid.parseDay(date) else { return nil }
        self.index = index
        self.day = day
        let words = date.split(separator: " ")
        self.minutes = CalendarGrid.parseTime(time)
            ?? (words.count > 1 ? CalendarGrid.parseTime(String(words[1])) : nil)
        self.title = title
        self.subtitle = subtitle
    }
}

/// The calendar arithmetic: Gregorian, weeks starting on Monday.
enum CalendarGrid {
    static var calendar: Calendar {
        var calendar = Calendar(identifier: .gregorian)
        calendar.firstWeekday = 2
        calendar.minimumDaysInFirstWeek = 4
        return calendar
    }

    static func isoDay(_ date: Date) -> String {
        let parts = calendar.dateComponents([.year, .month, .day], from: date)
        return String(format: "%04d-%02d-%02d", parts.year ?? 0, parts.month ?? 0, parts.day ?? 0)
    }

    /// "2026-03-14", also as the first word of "2026-03-14 09:30".
    static func parseDay(_ text: String) -> Date? {
        guard let day: DateComponents = DayText.components(text) else { return nil }
        return calendar.date(from: day)
    }

    /// Minutes after midnight of "9:30" or "0930".
    static func parseTime(_ text: String) -> Int? {
        let trimmed: String = text.trimmingCharacters(in: .whitespacesAndNewlines)
        let hour: Int, minute: Int
        let pieces: [Substring] = trimmed.split(separator: ":", omittingEmptySubsequences: false)
        let digitsOnly: Bool = trimmed.allSatisfy { (c: Character) -> Bool in c.isASCII && c.isNumber }
        if pieces.count == 2, let h: Int = Int(pieces[0]), let m: Int = Int(pieces[1]) {
            hour = h
            minute = m
        } else if trimmed.count == 4, digitsOnly, let value: Int = Int(trimmed) {
            hour = value / 100
            minute = value % 100
        } else {
            return nil
        }
        guard hour >= 0, hour <= 23, minute >= 0, minute <= 59 else { return nil }
        let total: Int = hour * 60
        return total + minute
    }

    static func startOfWeek(_ date: Date) -> Date {
        let day = calendar.startOfDay(for: date)
        let weekday = calendar.component(.weekday, from: day)
        return calendar.date(byAdding: .day, value: -((weekday + 5) % 7), to: day) ?? day
    }

    /// The days on show: one, the seven of its week, or always six weeks.
    static func days(around date: Date, mode: CalendarMode) -> [Date] {
        switch mode {
        case .day:
            return [calendar.startOfDay(for: date)]
        case .week:
            let monday = startOfWeek(date)
            return (0..<7).compactMap { calendar.date(byAdding: .day, value: $0, to: monday) }
        case .month:
            let first = calendar.date(from: calendar.dateComponents([.year, .month], from: date)) ?? date
            let monday = startOfWeek(first)
            return (0..<42).compactMap { calendar.date(byAdding: .day, value: $0, to: monday) }
        }
    }

    static func step(_ date: Date, mode: CalendarMode, by amount: Int) -> Date {
        let unit: Calendar.Component
        switch mode {
        case .month: unit = .month
        case .week: unit = .weekOfYear
        case .day: unit = .day
        }
        return calendar.date(byAdding: unit, value: amount, to: date) ?? date
    }

    static func title(of date: Date, mode: CalendarMode) -> String {
        func format(_ pattern: String, _ day: Date) -> String {
            let formatter = DateFormatter()
            formatter.calendar = calendar
            formatter.dateFormat = pattern
            return formatter.string(from: day)
        }
        switch mode {
        case .month:
            return format("LLLL yyyy", date)
        case .week:
            let monday = startOfWeek(date)
            let sunday = calendar.date(byAdding: .day, value: 6, to: monday) ?? monday
            return format("d MMM", monday) + " – " + format("d MMM yyyy", sunday)
        case .day:
            return format("EEEE, d MMMM yyyy", date)
        }
    }

    static func weekNumber(_ date: Date) -> Int {
        var iso = Calendar(identifier: .iso8601)
        iso.timeZone = calendar.timeZone
        return iso.component(.weekOfYear, from: date)
    }

    /// One letter per weekday, Monday first.
    static var weekdayInitials: [String] {
        let letters = calendar.veryShortWeekdaySymbols
        return Array(letters[1...]) + [letters[0]]
    }

    /// A day's entries: all-day ones first in row order, then by time.
    static func entries(_ entries: [CalendarEntry], on day: Date) -> [CalendarEntry] {
        let grid: Calendar = calendar
        let onDay: [CalendarEntry] = entries.filter { (entry: CalendarEntry) -> Bool in
            grid.isDate(entry.day, inSameDayAs: day)
        }
        return onDay.sorted { (a: CalendarEntry, b: CalendarEntry) -> Bool in
            guard let x: Int = a.minutes else { return b.minutes == nil ? a.index < b.index : true }
            guard let y: Int = b.minutes else { return false }
            return x != y ? x < y : a.index < b.index
        }
    }
}

enum CalendarMetrics {
    static let header: CGFloat = 80
    static let weekdayRow: CGFloat = 18
    static let dayCell: CGFloat = 38
    static let entryRow: CGFloat = 52

    static func gridHeight(_ mode: CalendarMode) -> CGFloat {
        switch mode {
        case .month: return weekdayRow + dayCell * 6 + 16
        case .week: return weekdayRow + dayCell + 16
        case .day: return 0
        }
    }

    /// The room for entries, cut down to whole rows, at least one.
    static func entryArea(height: CGFloat, mode: CalendarMode) -> CGFloat {
        let room = max(height - header - gridHeight(mode) - 1, entryRow)
        return max(entryRow, (room / entryRow).rounded(.down) * entryRow)
    }

    static func entriesFit(_ count: Int, height: CGFloat, mode: CalendarMode) -> Bool {
        CGFloat(count) * entryRow <= entryArea(height: height, mode: mode)
    }

    /// The designed height, plus what a busy day needs beyond it.
    static func grownHeight(_ height: CGFloat, mode: CalendarMode, entries: Int) -> CGFloat {
        let needed = CGFloat(max(entries, 1)) * entryRow
        return height + max(0, needed - entryArea(height: height, mode: mode))
    }
}

struct CalendarBoard: View {
    var entries: [CalendarEntry]
    @Binding var day: Date
    @Binding var mode: CalendarMode
    var height: CGFloat = 420
    var fillsHeight: Bool = false
    var showsWeekNumbers: Bool = true
    var onPickDay: () -> Void = {}
    var onPickEntry: (Int) -> Void = { _ in }

    private var dayEntries: [CalendarEntry] { CalendarGrid.entries(entries, on: day) }

    var body: some View {
        let least: CGFloat? = fillsHeight ? height : nil
        let fixed: CGFloat? = fillsHeight ? nil : CalendarMetrics.grownHeight(height, mode: mode, entries: dayEntries.count)
        let edge: Color = Color.secondary.opacity(0.3)
        return VStack(spacing: 0) {
            header
            if mode != .day { grid }
            Divider()
            list
        }
        .frame(minHeight: least)
        .frame(height: fixed)
        .overlay(RoundedRectangle(cornerRadius: 10).stroke(edge))
    }

    private var header: some View {
        VStack(spacing: 8) {
            stepper
            modePicker
        }
        .padding(.horizontal, 12)
        .frame(height: CalendarMetrics.header)
    }

    private var stepper: some View {
        let title: String = CalendarGrid.title(of: day, mode: mode)
        return HStack {
            Button(action: { step(-1) }) {
                Image(systemName: "chevron.left")
            }
            Spacer()
            Text(title)
                .font(Font.system(size: 16, weight: .medium))
            Spacer()
            Button(action: { step(1) }) {
                Image(systemName: "chevron.right")
            }
        }
    }

    private func step(_ amount: Int) {
        day = CalendarGrid.step(day, mode: mode, by: amount)
    }

    private var modePicker: some View {
        HStack(spacing: 0) {
            ForEach(CalendarMode.allCases) { (option: CalendarMode) in
                modeButton(option)
            }
        }
        .clipShape(RoundedRectangle(cornerRadius: 7))
    }

    private func modeButton(_ option: CalendarMode) -> some View {
        let chosen: Bool = mode == option
        let ink: Color = chosen ? Color.white : Color.primary
        let fill: Color = chosen ? Color.accentColor : Color.clear
        return Button(action: { mode = option }) {
            Text(option.rawValue)
                .font(Font.footnote.weight(.medium))
                .frame(maxWidth: .infinity)
                .padding(.vertical, 5)
                .foregroundStyle(ink)
                .background(fill)
        }
        .buttonStyle(.plain)
    }

    private var grid: some View {
        let days: [Date] = CalendarGrid.days(around: day, mode: mode)
        let month: Int = CalendarGrid.calendar.component(.month, from: day)
        let weeks: Range<Int> = 0..<(days.count / 7)
        return VStack(spacing: 0) {
            weekdayRow
            ForEach(weeks, id: \.self) { (row: Int) in
                week(days, row: row, month: month)
            }
        }
        .padding(.bottom, 16)
    }

    private var weekdayRow: some View {
        let letters: [String] = CalendarGrid.weekdayInitials
        return HStack(spacing: 0) {
            if showsWeekNumbers {
                Text("Wk").font(Font.caption2).foregroundStyle(.secondary).frame(width: 26)
            }
            ForEach(letters.indices, id: \.self) { (offset: Int) in
                Text(letters[offset]).font(Font.caption2).foregroundStyle(.secondary)
                    .frame(maxWidth: CGFloat.infinity)
            }
        }
        .frame(height: CalendarMetrics.weekdayRow)
    }

    private func week(_ days: [Date], row: Int, month: Int) -> some View {
        let start: Int = row * 7
        let end: Int = start + 7
        let shown = days[start..<end]
        let number: String = String(CalendarGrid.weekNumber(days[start]))
        return HStack(spacing: 0) {
            if showsWeekNumbers {
                Text(number)
                    .font(Font.caption2).foregroundStyle(.secondary).frame(width: 26)
            }
            ForEach(shown, id: \.self) { (date: Date) in
                cell(date, faded: isFaded(date, month: month))
            }
        }
        .frame(height: CalendarMetrics.dayCell)
    }

    private func isFaded(_ date: Date, month: Int) -> Bool {
        guard case .month = mode else { return false }
        return CalendarGrid.calendar.component(.month, from: date) != month
    }

    private func cell(_ date: Date, faded: Bool) -> some View {
        let selected: Bool = CalendarGrid.calendar.isDate(date, inSameDayAs: day)
        let count: Int = min(3, CalendarGrid.entries(entries, on: date).count)
        let number: String = String(CalendarGrid.calendar.component(.day, from: date))
        let plain: Color = faded ? Color.secondary.opacity(0.5) : Color.primary
        let ink: Color = selected ? Color.white : plain
        let fill: Color = selected ? Color.accentColor : Color.clear
        let dots: Range<Int> = 0..<count
        return Button(action: {
            day = date
            onPickDay()
        }) {
            VStack(spacing: 2) {
                Text(number)
                    .font(Font.callout)
                    .foregroundStyle(ink)
                    .frame(width: 28, height: 28)
                    .background(Circle().fill(fill))
                HStack(spacing: 2) {
                    ForEach(dots, id: \.self) { (_: Int) in
                        Circle().fill(Color.accentColor).frame(width: 4, height: 4)
                    }
                }
                .frame(height: 4)
            }
            .frame(maxWidth: CGFloat.infinity)
        }
        .buttonStyle(.plain)
    }

    private var list: some View {
        let shown = dayEntries
        return Group {
            if shown.isEmpty {
                Text("Nothing on this day")
                    .font(.footnote)
                    .foregroundStyle(.secondary)
                    .frame(maxWidth: .infinity, minHeight: CalendarMetrics.entryRow)
            } else if fillsHeight {
                // A calendar that fills the screen scrolls its own list; one on a
                // form grows with the day instead, so the page keeps the drag.
                ScrollView { rows(shown) }
            } else {
                rows(shown)
            }
        }
        .frame(maxHeight: .infinity, alignment: .top)
    }

    private func rows(_ shown: [CalendarEntry]) -> some View {
        VStack(spacing: 0) {
            ForEach(shown) { (entry: CalendarEntry) in
                entryRow(entry)
            }
        }
    }

    private func entryRow(_ entry: CalendarEntry) -> some View {
        let time: String = entry.isAllDay ? "all day" : entry.timeText
        return Button(action: { onPickEntry(entry.index) }) {
            HStack(alignment: .firstTextBaseline, spacing: 8) {
                Text(time)
                    .font(Font.caption)
                    .foregroundStyle(.secondary)
                    .frame(width: 54, alignment: Alignment.leading)
                VStack(alignment: .leading, spacing: 2) {
                    Text(entry.title).font(Font.callout)
                    if !entry.subtitle.isEmpty {
                        Text(entry.subtitle).font(Font.caption).foregroundStyle(.secondary)
                    }
                }
                Spacer(minLength: 0)
            }
            .padding(.horizontal, 12)
            .frame(height: CalendarMetrics.entryRow)
            .contentShape(Rectangle())
        }
        .buttonStyle(.plain)
    }
}
