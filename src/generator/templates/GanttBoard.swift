//
//  GanttBoard.swift
//
//  A table drawn as a Gantt chart: every row with a start and an end is
//  a bar on a time line, in lanes grouped by the group column. A row whose
//  start cannot be read is never dropped: it waits under "No date" until
//  someone gives it one. Dragging a bar moves it, dragging its right end
//  makes it longer or shorter, and the new days come back to the screen,
//  which writes them into the row. A chart of a few lanes is as tall as
//  its lanes and leaves the vertical drag to the page.
//

import SwiftUI
import UIKit

/// Days as texts and the arithmetic of the chart, over the ISO 8601 calendar.
enum GanttDates {
    static var calendar: Calendar {
        var calendar = Calendar(identifier: .iso8601)
        calendar.timeZone = .current
        return calendar
    }

    static func iso(_ date: Date) -> String {
        let parts = calendar.dateComponents([.year, .month, .day], from: date)
        return String(format: "%04d-%02d-%02d", parts.year ?? 0, parts.month ?? 0, parts.day ?? 0)
    }

    /// "2026-09-14", also as the first word of "2026-09-14 09:30"; nil otherwise.
    static func parse(_ text: String) -> Date? {
        let trimmed: String = text.trimmingCharacters(in: .whitespaces)
        guard let day: DateComponents = DayText.components(trimmed) else { return nil }
        return calendar.date(from: day)
    }

    static func week(of date: Date) -> Int {
        calendar.component(.weekOfYear, from: date)
    }

    static var today: Date { calendar.startOfDay(for: Date()) }

    static func adding(_ days: Int, to date: Date) -> Date {
        calendar.date(byAdding: .day, value: days, to: date) ?? date
    }

    /// Whole days from one day to another.
    static func days(from start: Date, to end: Date) -> Int {
        calendar.dateComponents([.day], from: calendar.startOfDay(for: start), to: calendar.startOfDay(for: end)).day ?? 0
    }
}

/// The names of the columns the chart reads.
struct GanttColumns {
    var title: String
    var start: String
    var end: String
    var group: String
    var progress: String
    var after: String
    var color: String
    var locked: String

    /// A cell by its exact column name, else by a name equal ignoring case;
    /// an empty column name reads as an empty cell.
    static func cell(_ record: [String: String], _ name: String) -> String {
        guard !name.isEmpty else { return "" }
        if let exact = record[name] { return exact }
        let lowered = name.lowercased()
        // Several columns equal ignoring case: take one by a fixed order, not by hash order.
        guard let key = record.keys.filter({ $0.lowercased() == lowered }).sorted().first else { return "" }
        return record[key] ?? ""
    }

    /// Trimmed of blanks and lower-cased, the text is one of the words the app reads as yes.
    static func isYes(_ text: String) -> Bool {
        {{isYes}}
    }
}

/// One row as a bar, a milestone, or an entry under "No date".
struct GanttTask: Identifiable, Equatable {
    var index: Int
    var title: String
    var start: Date?
    var end: Date?
    var group: String
    var progress: Double
    var after: String
    var color: String
    var locked: Bool
    var tag: String

    var id: Int { index }

    /// A start and either no end or an end not after the start.
    var isMilestone: Bool {
        guard let start else { return false }
        guard let end else { return true }
        return end <= start
    }

    var lastDay: Date? {
        guard let start else { return nil }
        guard let end, end > start else { return start }
        return end
    }

    init(record: [String: String], index: Int, columns: GanttColumns) {
        func cell(_ name: String) -> String { GanttColumns.cell(record, name) }
        self.index = index
        let ownTitle = cell(columns.title).trimmingCharacters(in: .whitespaces)
        title = ownTitle.isEmpty ? "Row \(index + 1)" : ownTitle
        start = GanttDates.parse(cell(columns.start))
        end = GanttDates.parse(cell(columns.end))
        group = cell(columns.group).trimmingCharacters(in: .whitespaces)
        let bare: String = cell(columns.progress).replacingOccurrences(of: "%", with: "")
        let share: String = bare.trimmingCharacters(in: .whitespaces).replacingOccurrences(of: ",", with: ".")
        var read: Double = 0
        if let value: Double = Double(share), value.isFinite { read = value }
        progress = min(100, max(0, read))
        after = cell(columns.after).trimmingCharacters(in: .whitespaces)
        color = cell(columns.color).trimmingCharacters(in: .whitespaces)
        locked = GanttColumns.isYes(cell(columns.locked))
        let ownTag = cell("Tag").trimmingCharacters(in: .whitespaces)
        tag = ownTag.isEmpty ? title : ownTag
    }

    /// One task per row, numbered by the row's position in its table.
    static func tasks(_ records: [[String: String]], columns: GanttColumns) -> [GanttTask] {
        records.enumerated().map { GanttTask(record: $0.element, index: $0.offset, columns: columns) }
    }

    /// The first other task whose tag or title is this task's "after" text.
    func predecessor(in tasks: [GanttTask]) -> GanttTask? {
        guard !after.isEmpty else { return nil }
        return tasks.first { (other: GanttTask) -> Bool in
            other.index != index && (other.tag == after || other.title == after)
        }
    }
}

enum GanttScale {
    case days, weeks, months

    var dayWidth: CGFloat {
        switch self {
        case .days: return 28
        case .weeks: return 12
        case .months: return 5
        }
    }
}

/// The chart's measures, its lanes and its colours.
enum GanttGrid {
    static let titleWidth: CGFloat = 118
    static let headerHeight: CGFloat = 40
    static let rowHeight: CGFloat = 40
    static let groupHeight: CGFloat = 24
    static let palette = ["3D8BFF", "0EA5A4", "8B5CF6", "F97316", "E11D48", "16A34A", "0284C7", "CA8A04"]
    /// Above this many lanes a fixed chart keeps its own scroll.
    static let laneLimit = 60

    struct Lane: Identifiable {
        enum Kind: Equatable {
            case group(String)
            case task(Int)
        }

        var kind: Kind
        var y: CGFloat
        var height: CGFloat
        /// The group a new entry at this height joins.
        var group: String

        var id: String {
            switch kind {
            case .group(let title): return "group|" + title + "|\(Int(y))"
            case .task(let index): return "task|\(index)"
            }
        }
    }

    enum Handle { case move, end }

    /// Groups in order of first appearance, each under its header when some
    /// group has a name; tasks without a start last, under "No date".
    static func lanes(for tasks: [GanttTask]) -> [Lane] {
        let dated: [GanttTask] = tasks.filter { (task: GanttTask) -> Bool in task.start != nil }
        var groups: [String] = []
        for task in dated where !groups.contains(task.group) { groups.append(task.group) }
        let headed: Bool = groups.contains { (group: String) -> Bool in !group.isEmpty }
        var lanes: [Lane] = []
        var y = headerHeight
        for group in groups {
            if headed {
                lanes.append(Lane(kind: .group(group.isEmpty ? "—" : group), y: y, height: groupHeight, group: group))
                y += groupHeight
            }
            for task in dated where task.group == group {
                lanes.append(Lane(kind: .task(task.index), y: y, height: rowHeight, group: group))
                y += rowHeight
            }
        }
        let undated: [GanttTask] = tasks.filter { (task: GanttTask) -> Bool in task.start == nil }
        if !undated.isEmpty {
            lanes.append(Lane(kind: .group("No date"), y: y, height: groupHeight, group: ""))
            y += groupHeight
            for task in undated {
                lanes.append(Lane(kind: .task(task.index), y: y, height: rowHeight, group: ""))
                y += rowHeight
            }
        }
        return lanes
    }

    /// The last lane's end and a margin of 8.
    static func chartHeight(for lanes: [Lane]) -> CGFloat {
        (lanes.last.map { $0.y + $0.height } ?? headerHeight) + 8
    }

    /// A fixed chart's height: the designed height, grown to its lanes when
    /// it has at most 60; beyond that it scrolls itself at the designed height.
    static func grownHeight(for tasks: [GanttTask], designed: CGFloat) -> CGFloat {
        let lanes = lanes(for: tasks)
        guard lanes.count <= laneLimit, tasks.contains(where: { $0.start != nil }) else { return designed }
        return max(designed, chartHeight(for: lanes))
    }

    static func scrollsItself(for tasks: [GanttTask], fillsHeight: Bool) -> Bool {
        fillsHeight || lanes(for: tasks).count > laneLimit
    }

    /// The first day shown and the number of days: every start and last day
    /// and today, two days before and three after, at least fourteen.
    static func range(for tasks: [GanttTask], today: Date) -> (first: Date, days: Int) {
        var days = [today]
        for task in tasks {
            if let start = task.start { days.append(start) }
            if let last = task.lastDay { days.append(last) }
        }
        let first = GanttDates.adding(-2, to: days.min() ?? today)
        let last = GanttDates.adding(3, to: days.max() ?? today)
        return (first, max(14, GanttDates.days(from: first, to: last) + 1))
    }

    /// The task's own colour, else its group's place among the sorted groups.
    static func color(of task: GanttTask, groups: [String]) -> Color {
        if !task.color.isEmpty { return hexColor(task.color) ?? .blue }
        let position = groups.firstIndex(of: task.group) ?? 0
        return hexColor(palette[position % palette.count]) ?? .blue
    }

    static func hexColor(_ text: String) -> Color? {
        guard let (r, g, b) = HexColour.channels(text) else { return nil }
        let red: Double = r / 255.0
        let green: Double = g / 255.0
        let blue: Double = b / 255.0
        return Color(red: red, green: green, blue: blue)
    }
}

/// Where the dragged task would go if the finger were lifted now.
struct GanttPreview: Equatable {
    var index: Int
    var start: Date
    var end: Date
}

/// Positions on the time line for one drawing of the chart.
struct GanttLayout {
    var tasks: [GanttTask]
    var lanes: [GanttGrid.Lane]
    var first: Date
    var days: Int
    var dayWidth: CGFloat
    var today: Date
    var groups: [String]

    init(tasks: [GanttTask], dayWidth: CGFloat, preview: GanttPreview?) {
        var shown = tasks
        if let preview, let i = shown.firstIndex(where: { $0.index == preview.index }) {
            shown[i].start = preview.start
            shown[i].end = preview.end
        }
        self.tasks = shown
        lanes = GanttGrid.lanes(for: tasks)
        today = GanttDates.today
        let range = GanttGrid.range(for: tasks, today: today)
        first = range.first
        days = range.days
        self.dayWidth = dayWidth
        groups = Array(Set(tasks.map(\.group))).sorted()
    }

    var width: CGFloat { CGFloat(days) * dayWidth }
    var height: CGFloat { GanttGrid.chartHeight(for: lanes) }

    func x(of day: Date) -> CGFloat { CGFloat(GanttDates.days(from: first, to: day)) * dayWidth }

    func day(at x: CGFloat) -> Date { GanttDates.adding(Int((x / dayWidth).rounded(.down)), to: first) }

    func lane(of index: Int) -> GanttGrid.Lane? {
        lanes.first { (lane: GanttGrid.Lane) -> Bool in
            guard case .task(let shown) = lane.kind else { return false }
            return shown == index
        }
    }

    func lane(at y: CGFloat) -> GanttGrid.Lane? { lanes.first { y >= $0.y && y < $0.y + $0.height } }

    /// The bar of a dated task, or the box around its diamond when it is a milestone.
    func bar(of task: GanttTask) -> CGRect? {
        guard let start = task.start, let last = task.lastDay, let lane = lane(of: task.index) else { return nil }
        if task.isMilestone {
            let centre: CGFloat = x(of: start) + dayWidth / 2
            let middle: CGFloat = lane.y + lane.height / 2
            return CGRect(x: centre - 10, y: middle - 10, width: 20, height: 20)
        }
        let left = x(of: start)
        let right = x(of: last) + dayWidth
        return CGRect(x: left, y: lane.y + 8, width: max(dayWidth, right - left), height: 24)
    }

    /// The bar under a point, within 6 points of its edge.
    func task(at point: CGPoint) -> GanttTask? {
        tasks.last { task in bar(of: task)?.insetBy(dx: -6, dy: -6).contains(point) ?? false }
    }

    /// Whether another task of the same group shares a day with this one.
    func overlaps(_ task: GanttTask) -> Bool {
        guard let start = task.start, let last = task.lastDay else { return false }
        return tasks.contains { other in
            guard other.index != task.index, other.group == task.group,
                  let otherStart = other.start, let otherLast = other.lastDay else { return false }
            return start <= otherLast && otherStart <= last
        }
    }
}

/// Draws the time line and the title column.
enum GanttPainter {
    static func drawTimeline(_ layout: GanttLayout, selected: Int?, dragged: Int?, showsToday: Bool,
                             in context: GraphicsContext) {
        let calendar: Calendar = GanttDates.calendar
        let height: CGFloat = layout.height
        let w: CGFloat = layout.dayWidth
        for offset in 0..<layout.days {
            let day: Date = GanttDates.adding(offset, to: layout.first)
            let x: CGFloat = CGFloat(offset) * w
            let weekday: Int = calendar.component(.weekday, from: day)
            let dayOfMonth: Int = calendar.component(.day, from: day)
            let monday: Bool = weekday == 2
            let isToday: Bool = calendar.isDate(day, inSameDayAs: layout.today)
            if weekday == 1 || weekday == 7 {
                let weekend: CGRect = CGRect(x: x, y: GanttGrid.headerHeight, width: w, height: height)
                context.fill(Path(weekend), with: .color(Color.gray.opacity(0.08)))
            }
            var line: Path = Path()
            line.move(to: CGPoint(x: x, y: 20))
            line.addLine(to: CGPoint(x: x, y: height))
            let shade: Double = monday ? 0.35 : 0.12
            let thickness: CGFloat = monday ? 1 : 0.5
            context.stroke(line, with: .color(Color.gray.opacity(shade)), lineWidth: thickness)
            if w >= 20 {
                let weight: Font.Weight = monday || isToday ? .semibold : .regular
                let ink: Color = isToday ? Color.red : Color.secondary
                let number: Text = Text(String(dayOfMonth)).font(Font.system(size: 11, weight: weight)).foregroundStyle(ink)
                context.draw(number, at: CGPoint(x: x + w / 2, y: 30), anchor: UnitPoint.center)
            } else if monday {
                let week: Text = Text("W\(GanttDates.week(of: day))").font(Font.system(size: 10)).foregroundStyle(.secondary)
                context.draw(week, at: CGPoint(x: x + 2, y: 30), anchor: UnitPoint.leading)
            }
            if offset == 0 || dayOfMonth == 1 {
                drawMonth(day, at: x, dayWidth: w, calendar: calendar, in: context)
            }
        }
        for lane in layout.lanes {
            if case .group = lane.kind {
                context.fill(Path(CGRect(x: 0, y: lane.y, width: layout.width, height: lane.height)),
                             with: .color(Color.gray.opacity(0.1)))
            }
        }
        for task in layout.tasks { drawDependency(task, layout, in: context) }
        for task in layout.tasks {
            let isSelected: Bool = selected == task.index
            let isDragged: Bool = dragged == task.index
            drawTask(task, layout, selected: isSelected, dragged: isDragged, in: context)
        }
        if showsToday {
            let x = layout.x(of: layout.today) + w / 2
            var line = Path()
            line.move(to: CGPoint(x: x, y: GanttGrid.headerHeight))
            line.addLine(to: CGPoint(x: x, y: height))
            context.stroke(line, with: .color(Color.red), style: StrokeStyle(lineWidth: 1, dash: [4, 3]))
        }
    }

    /// The month's name at its first day, when it fits before the next month's.
    private static func drawMonth(_ day: Date, at x: CGFloat, dayWidth w: CGFloat, calendar: Calendar,
                                  in context: GraphicsContext) {
        let formatter: DateFormatter = DateFormatter()
        formatter.dateFormat = "MMM yyyy"
        let name: String = formatter.string(from: day)
        let month = context.resolve(Text(name).font(Font.system(size: 11, weight: .semibold)))
        // A label that would run into the next month's is left out: the new month wins.
        let parts: DateComponents = calendar.dateComponents([.year, .month], from: day)
        let monthStart: Date = calendar.date(from: parts) ?? day
        let nextMonth: Date = calendar.date(byAdding: .month, value: 1, to: monthStart) ?? day
        let daysLeft: Int = calendar.dateComponents([.day], from: day, to: nextMonth).day ?? 0
        let room: CGFloat = CGFloat(daysLeft) * w
        let width: CGFloat = month.measure(in: CGSize(width: 1000, height: 20)).width
        if width + 4 <= room {
            context.draw(month, at: CGPoint(x: x + 3, y: 10), anchor: UnitPoint.leading)
        }
    }

    /// From the predecessor's end: 8 points right, down or up, then to just before the task.
    private static func drawDependency(_ task: GanttTask, _ layout: GanttLayout, in context: GraphicsContext) {
        guard let before = task.predecessor(in: layout.tasks), let from = layout.bar(of: before),
              let to = layout.bar(of: task), let start = task.start, let beforeLast = before.lastDay else { return }
        let colour: Color = start <= beforeLast ? .red : .gray
        let end = CGPoint(x: to.minX - 2, y: to.midY)
        var path = Path()
        path.move(to: CGPoint(x: from.maxX, y: from.midY))
        path.addLine(to: CGPoint(x: from.maxX + 8, y: from.midY))
        path.addLine(to: CGPoint(x: from.maxX + 8, y: to.midY))
        path.addLine(to: end)
        context.stroke(path, with: .color(colour), lineWidth: 1.2)
        var head = Path()
        head.move(to: end)
        head.addLine(to: CGPoint(x: end.x - 5, y: end.y - 3.5))
        head.addLine(to: CGPoint(x: end.x - 5, y: end.y + 3.5))
        head.closeSubpath()
        context.fill(head, with: .color(colour))
    }

    private static func drawTask(_ task: GanttTask, _ layout: GanttLayout, selected: Bool, dragged: Bool,
                                 in context: GraphicsContext) {
        guard let rect = layout.bar(of: task), let start = task.start else { return }
        let colour = GanttGrid.color(of: task, groups: layout.groups)
        if task.isMilestone {
            var diamond = Path()
            diamond.move(to: CGPoint(x: rect.midX, y: rect.minY))
            diamond.addLine(to: CGPoint(x: rect.maxX, y: rect.midY))
            diamond.addLine(to: CGPoint(x: rect.midX, y: rect.maxY))
            diamond.addLine(to: CGPoint(x: rect.minX, y: rect.midY))
            diamond.closeSubpath()
            context.fill(diamond, with: .color(colour))
            if let end = task.end, end < start { context.stroke(diamond, with: .color(Color.red), lineWidth: 2) }
            if selected || dragged { context.stroke(diamond, with: .color(Color.accentColor), lineWidth: 2) }
            context.draw(Text(task.title).font(Font.system(size: 12)), at: CGPoint(x: rect.maxX + 4, y: rect.midY), anchor: UnitPoint.leading)
            return
        }
        let shape = Path(roundedRect: rect, cornerRadius: 7)
        context.fill(shape, with: .color(colour.opacity(0.35)))
        var inside = context
        inside.clip(to: shape)
        let done: CGFloat = rect.width * task.progress / 100
        inside.fill(Path(CGRect(x: rect.minX, y: rect.minY, width: done, height: rect.height)),
                    with: .color(colour))
        if layout.overlaps(task) {
            var stripes = Path()
            var x = rect.minX - rect.height
            while x < rect.maxX {
                stripes.move(to: CGPoint(x: x, y: rect.maxY))
                stripes.addLine(to: CGPoint(x: x + rect.height, y: rect.minY))
                x += 8
            }
            inside.stroke(stripes, with: .color(Color.red.opacity(0.7)), lineWidth: 1.5)
        }
        let late: Bool = task.lastDay.map { (last: Date) -> Bool in last < layout.today } ?? false
        let overdue: Bool = late && task.progress < 100
        if dragged {
            context.stroke(shape, with: .color(Color.accentColor), lineWidth: 2)
        } else if overdue {
            context.stroke(shape, with: .color(Color.red), lineWidth: 1.5)
        }
        if selected { context.stroke(Path(roundedRect: rect.insetBy(dx: -2, dy: -2), cornerRadius: 8), with: .color(Color.accentColor), lineWidth: 2) }
        if task.locked {
            let lock = context.resolve(Image(systemName: "lock.fill"))
            context.draw(lock, in: CGRect(x: rect.maxX - 16, y: rect.midY - 6, width: 10, height: 12))
        } else if rect.width > 30 {
            var grip = Path()
            grip.move(to: CGPoint(x: rect.maxX - 6, y: rect.minY + 7))
            grip.addLine(to: CGPoint(x: rect.maxX - 6, y: rect.maxY - 7))
            context.stroke(grip, with: .color(Color.white), style: StrokeStyle(lineWidth: 2, lineCap: .round))
        }
        let font: Font = Font.system(size: 12, weight: .medium)
        let ink: Color = task.progress > 45 ? Color.white : Color.primary
        let title = context.resolve(Text(task.title).font(font).foregroundStyle(ink))
        let size: CGSize = title.measure(in: CGSize(width: 1000, height: 24))
        if size.width + 24 <= rect.width {
            context.draw(title, at: CGPoint(x: rect.minX + 8, y: rect.midY), anchor: UnitPoint.leading)
        } else {
            let top: CGFloat = rect.midY - size.height / 2 - 2
            let plate: CGRect = CGRect(x: rect.maxX + 4, y: top, width: size.width + 8, height: size.height + 4)
            context.fill(Path(roundedRect: plate, cornerRadius: 4), with: .color(Color(UIColor.systemBackground).opacity(0.85)))
            let plain = context.resolve(Text(task.title).font(Font.system(size: 12, weight: .medium)).foregroundStyle(.primary))
            context.draw(plain, at: CGPoint(x: plate.minX + 4, y: plate.midY), anchor: UnitPoint.leading)
        }
    }

    /// The title column: the header's corner, group headers and task titles.
    static func drawTitles(_ layout: GanttLayout, in context: GraphicsContext, size: CGSize) {
        context.fill(Path(CGRect(origin: .zero, size: size)), with: .color(Color(UIColor.secondarySystemBackground)))
        for lane in layout.lanes {
            switch lane.kind {
            case .group(let title):
                context.fill(Path(CGRect(x: 0, y: lane.y, width: size.width, height: lane.height)),
                             with: .color(Color.gray.opacity(0.12)))
                context.draw(Text(title).font(Font.system(size: 11, weight: .semibold)).foregroundStyle(.secondary),
                             at: CGPoint(x: 8, y: lane.y + lane.height / 2), anchor: UnitPoint.leading)
            case .task(let index):
                guard let task = layout.tasks.first(where: { $0.index == index }) else { continue }
                let text = Text(task.title).font(Font.system(size: 12))
                var clipped = context
                clipped.clip(to: Path(CGRect(x: 0, y: lane.y, width: size.width - 6, height: lane.height)))
                clipped.draw(text, at: CGPoint(x: 8, y: lane.y + lane.height / 2), anchor: UnitPoint.leading)
            }
        }
        var edge = Path()
        edge.move(to: CGPoint(x: size.width - 0.5, y: 0))
        edge.addLine(to: CGPoint(x: size.width - 0.5, y: size.height))
        context.stroke(edge, with: .color(Color.gray.opacity(0.3)), lineWidth: 1)
    }
}

/// A press of half a second with the place where the finger rests.
struct GanttPress: UIGestureRecognizerRepresentable {
    var action: (CGPoint) -> Void

    func makeUIGestureRecognizer(context: Context) -> UILongPressGestureRecognizer {
        let recognizer = UILongPressGestureRecognizer()
        recognizer.minimumPressDuration = 0.5
        return recognizer
    }

    func handleUIGestureRecognizerAction(_ recognizer: UILongPressGestureRecognizer, context: Context) {
        guard case .began = recognizer.state else { return }
        action(context.converter.localLocation)
    }
}

/// A drag that begins only on a bar, so that elsewhere the chart scrolls.
struct GanttBarDrag: UIGestureRecognizerRepresentable {
    var begins: (CGPoint) -> Bool
    var changed: (CGPoint, CGFloat) -> Void
    var ended: () -> Void

    final class Coordinator: NSObject, UIGestureRecognizerDelegate {
        var begins: (CGPoint) -> Bool = { _ in false }
        var converter: CoordinateSpaceConverter

        init(converter: CoordinateSpaceConverter) {
            self.converter = converter
        }

        func gestureRecognizerShouldBegin(_ recognizer: UIGestureRecognizer) -> Bool {
            guard let pan = recognizer as? UIPanGestureRecognizer else { return false }
            let moved = pan.translation(in: pan.view)
            // Only a mostly sideways drag; an upright one belongs to the page.
            guard abs(moved.x) >= abs(moved.y) else { return false }
            let now = converter.localLocation
            return begins(CGPoint(x: now.x - moved.x, y: now.y - moved.y))
        }
    }

    func makeCoordinator(converter: CoordinateSpaceConverter) -> Coordinator {
        Coordinator(converter: converter)
    }

    func makeUIGestureRecognizer(context: Context) -> UIPanGestureRecognizer {
        let recognizer = UIPanGestureRecognizer()
        recognizer.delegate = context.coordinator
        context.coordinator.begins = begins
        return recognizer
    }

    func updateUIGestureRecognizer(_ recognizer: UIPanGestureRecognizer, context: Context) {
        context.coordinator.begins = begins
    }

    func handleUIGestureRecognizerAction(_ recognizer: UIPanGestureRecognizer, context: Context) {
        switch recognizer.state {
        case .changed:
            changed(context.converter.localLocation, recognizer.translation(in: recognizer.view).x)
        case .ended, .cancelled, .failed:
            ended()
        default:
            break
        }
    }
}

struct GanttBoardView: View {
    var tasks: [GanttTask]
    var scale: GanttScale
    var showsToday: Bool
    var isDraggable: Bool
    var fillsHeight: Bool = true
    var selected: Int?
    var onTap: (Int) -> Void
    var onMove: (Int, Date, Date) -> Void
    var onHold: (Int) -> Void
    var onAdd: (Date, String) -> Void

    /// The task being dragged: how far, by which handle, and its days before the drag.
    private struct DragAnchor {
        var index: Int
        var handle: GanttGrid.Handle
        var start: Date
        var end: Date
        var shift: Int
    }

    @State private var preview: GanttPreview?
    @State private var anchor: DragAnchor?
    @State private var zoom: CGFloat = 1
    @State private var zoomAtStart: CGFloat = 1
    @State private var scrollOffset: CGPoint = .zero

    private var dayWidth: CGFloat { min(60, max(3, scale.dayWidth * zoom)) }

    var body: some View {
        let layout = GanttLayout(tasks: tasks, dayWidth: dayWidth, preview: preview)
        if !tasks.isEmpty && !tasks.contains(where: { $0.start != nil }) {
            VStack(spacing: 8) {
                Image(systemName: "calendar.badge.exclamationmark").font(.title2).foregroundStyle(.secondary)
                Text("\(tasks.count) rows, and not one start the chart could read. A start is a day written 2026-09-14.")
                    .font(.footnote).foregroundStyle(.secondary).multilineTextAlignment(.center)
            }
            .padding()
            .frame(maxWidth: .infinity, maxHeight: .infinity)
        } else {
            chart(layout)
        }
    }

    private func chart(_ layout: GanttLayout) -> some View {
        let both = GanttGrid.scrollsItself(for: tasks, fillsHeight: fillsHeight)
        let todayX = layout.x(of: GanttDates.adding(-2, to: layout.today))
        let share = min(1, max(GanttGrid.titleWidth, GanttGrid.titleWidth + todayX) / (GanttGrid.titleWidth + layout.width))
        return ScrollView(both ? [.horizontal, .vertical] : .horizontal, showsIndicators: false) {
            timeline(layout)
                .padding(.leading, GanttGrid.titleWidth)
        }
        .defaultScrollAnchor(UnitPoint(x: share, y: 0))
        .onScrollGeometryChange(for: CGPoint.self, of: { $0.contentOffset }, action: { _, offset in
            scrollOffset = offset
        })
        .overlay(alignment: .topLeading) {
            Canvas { context, size in
                var moved = context
                moved.translateBy(x: 0, y: -scrollOffset.y)
                GanttPainter.drawTitles(layout, in: moved, size: CGSize(width: size.width, height: layout.height))
            }
            .frame(width: GanttGrid.titleWidth)
            .frame(maxHeight: .infinity)
            .clipped()
            .allowsHitTesting(false)
        }
        .simultaneousGesture(MagnifyGesture()
            .onChanged { value in zoom = min(4, max(0.2, zoomAtStart * value.magnification)) }
            .onEnded { _ in zoomAtStart = zoom })
        .frame(height: both ? nil : layout.height)
    }

    private func timeline(_ layout: GanttLayout) -> some View {
        Canvas { context, _ in
            GanttPainter.drawTimeline(layout, selected: selected, dragged: anchor?.index, showsToday: showsToday, in: context)
        }
        .frame(width: layout.width, height: layout.height)
        .contentShape(Rectangle())
        .onTapGesture(count: 2) { location in
            guard layout.task(at: location) == nil, location.y >= GanttGrid.headerHeight else { return }
            let lane = layout.lane(at: location.y)
            onAdd(layout.day(at: location.x), lane?.group ?? "")
        }
        .onTapGesture { location in
            if let task = layout.task(at: location) { onTap(task.index) }
        }
        .gesture(GanttPress { location in
            guard let task = layout.task(at: location) else { return }
            UIImpactFeedbackGenerator(style: .medium).impactOccurred()
            onHold(task.index)
        })
        .gesture(GanttBarDrag(begins: { begin(at: $0, layout) },
                              changed: { _, width in drag(by: width) },
                              ended: { finish() }))
    }

    /// Picks the bar under the finger: its right end when the finger is on
    /// the last part of a bar that can be stretched, else the whole bar.
    private func begin(at location: CGPoint, _ layout: GanttLayout) -> Bool {
        guard isDraggable, let task = layout.task(at: location), !task.locked,
              let start = task.start, let last = task.lastDay, let bar = layout.bar(of: task) else { return false }
        let grip = max(14, 0.6 * layout.dayWidth)
        let handle: GanttGrid.Handle = !task.isMilestone && location.x >= bar.maxX - grip ? .end : .move
        anchor = DragAnchor(index: task.index, handle: handle, start: start, end: last, shift: 0)
        return true
    }

    private func drag(by width: CGFloat) {
        guard var current = anchor else { return }
        let shift = Int((width / dayWidth).rounded())
        guard shift != current.shift else { return }
        current.shift = shift
        anchor = current
        UIImpactFeedbackGenerator(style: .light).impactOccurred()
        switch current.handle {
        case .move:
            preview = GanttPreview(index: current.index, start: GanttDates.adding(shift, to: current.start),
                                   end: GanttDates.adding(shift, to: current.end))
        case .end:
            let end = max(current.start, GanttDates.adding(shift, to: current.end))
            preview = GanttPreview(index: current.index, start: current.start, end: end)
        }
    }

    private func finish() {
        defer {
            anchor = nil
            preview = nil
        }
        // No preview: the drag never moved a whole day.
        guard let current = anchor, let moved = preview, current.shift != 0 else { return }
        guard moved.start != current.start || moved.end != current.end else { return }
        UINotificationFeedbackGenerator().notificationOccurred(.success)
        onMove(current.index, moved.start, moved.end)
    }
}
