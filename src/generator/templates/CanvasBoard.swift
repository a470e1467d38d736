//
//  CanvasBoard.swift
//
//  A table drawn as shapes on a 1000 × 1000 board. Every row is one
//  shape: its Kind says what it is, X, Y, W and H where it stands, Fill,
//  Stroke and Text how it looks. A row that cannot be read is never
//  dropped: it is drawn as a grey dashed box with its tag, so a typo shows
//  instead of vanishing. Moves and pen strokes come back to the screen as
//  board units; the screen writes them into the rows. A board with nothing
//  to move, draw or zoom hands the vertical drag back to the page.
//

import SwiftUI

/// One row as a shape on a board of 1000 × 1000 units.
struct CanvasShape: Identifiable, Equatable {
    enum Kind: String {
        case rect, ellipse, line, arrow, text, image, path, unknown
    }

    var index: Int
    var kind: Kind
    var x: Double
    var y: Double
    var w: Double
    var h: Double
    var x2: Double
    var y2: Double
    var fill: String
    var stroke: String
    var width: Double
    var radius: Double
    var text: String
    var size: Double
    var weight: String
    var align: String
    var image: String
    var points: [CGPoint]
    var dash: [Double]
    var tag: String
    var hidden: Bool
    var opacity: Double
    var badge: String
    var tappable: Bool
    var draggable: Bool
    var from: String
    var to: String
    var value: Double?

    var id: Int { index }
    var isConnector: Bool {
        switch kind {
        case .line, .arrow: return true
        default: return false
        }
    }

    /// Reads one row; every cell that is missing or unreadable takes its default.
    init(record: [String: String], index: Int) {
        func cell(_ name: String) -> String { CanvasMath.cell(record, name) }
        func number(_ name: String, _ fallback: Double) -> Double { CanvasMath.number(cell(name)) ?? fallback }
        self.index = index
        kind = Kind(rawValue: cell("Kind").trimmingCharacters(in: .whitespaces).lowercased()) ?? .unknown
        x = number("X", 0)
        y = number("Y", 0)
        w = number("W", kind == .text ? 400 : 100)
        h = number("H", 100)
        x2 = number("X2", x + 100)
        y2 = number("Y2", y)
        let ownFill = cell("Fill").trimmingCharacters(in: .whitespaces)
        fill = ownFill.isEmpty ? cell("Color").trimmingCharacters(in: .whitespaces) : ownFill
        stroke = cell("Stroke").trimmingCharacters(in: .whitespaces)
        width = number("Width", 4)
        radius = number("Radius", 0)
        text = cell("Text")
        size = number("Size", 32)
        weight = cell("Weight").trimmingCharacters(in: .whitespaces).lowercased()
        align = cell("Align").trimmingCharacters(in: .whitespaces).lowercased()
        image = cell("Image").trimmingCharacters(in: .whitespaces)
        points = CanvasMath.points(cell("Points"))
        dash = CanvasMath.numbers(cell("Dash"))
        let ownTag = cell("Tag").trimmingCharacters(in: .whitespaces)
        tag = ownTag.isEmpty ? "Row \(index + 1)" : ownTag
        hidden = CanvasMath.isYes(cell("Hidden"))
        opacity = min(1, max(0, number("Opacity", 1)))
        badge = cell("Badge").trimmingCharacters(in: .whitespaces)
        let tap = cell("Tappable").trimmingCharacters(in: .whitespaces)
        tappable = tap.isEmpty || CanvasMath.isYes(tap)
        draggable = CanvasMath.isYes(cell("Draggable"))
        from = cell("From").trimmingCharacters(in: .whitespaces)
        to = cell("To").trimmingCharacters(in: .whitespaces)
        value = CanvasMath.value(cell("Value"))
    }

    /// One shape per row; the index is the row's position in its table.
    static func shapes(_ records: [[String: String]]) -> [CanvasShape] {
        records.enumerated().map { CanvasShape(record: $0.element, index: $0.offset) }
    }

    /// What the board draws: connectors attached to the shapes they name,
    /// then the colour scale over the shapes that carry a value.
    static func prepared(_ shapes: [CanvasShape], scaleLow: String, scaleHigh: String) -> [CanvasShape] {
        var result = shapes
        let anchors = shapes.filter { !$0.isConnector }
        func centre(of tag: String) -> CGPoint? {
            guard !tag.isEmpty, let anchor = anchors.first(where: { $0.tag == tag }) else { return nil }
            let frame = CanvasGeometry.frame(of: anchor)
            return CGPoint(x: frame.midX, y: frame.midY)
        }
        for i in result.indices where result[i].isConnector {
            if let start = centre(of: result[i].from) {
                result[i].x = start.x
                result[i].y = start.y
            }
            if let end = centre(of: result[i].to) {
                result[i].x2 = end.x
                result[i].y2 = end.y
            }
        }
        guard let low = HexColour.channels(scaleLow), let high = HexColour.channels(scaleHigh) else { return result }
        let values = result.compactMap(\.value)
        guard let smallest = values.min(), let largest = values.max() else { return result }
        for i in result.indices {
            guard let value = result[i].value else { continue }
            let share = largest > smallest ? (value - smallest) / (largest - smallest) : 1
            result[i].fill = CanvasMath.mix(low, high, share)
        }
        return result
    }
}

/// Texts, numbers and colours of the board's cells.
enum CanvasMath {
    /// Trimmed of blanks and lower-cased, the text is one of the words the app reads as yes.
    static func isYes(_ text: String) -> Bool {
        {{isYes}}
    }

    /// A cell by its exact column name, else by a name equal ignoring case.
    static func cell(_ record: [String: String], _ name: String) -> String {
        if let exact = record[name] { return exact }
        let lowered = name.lowercased()
        // Several columns equal ignoring case: take one by a fixed order, not by hash order.
        guard let key = record.keys.filter({ $0.lowercased() == lowered }).sorted().first else { return "" }
        return record[key] ?? ""
    }

    /// A number with a point or a decimal comma; nil when empty or unreadable.
    static func number(_ text: String) -> Double? {
        let trimmed = text.trimmingCharacters(in: .whitespaces).replacingOccurrences(of: ",", with: ".")
        guard let value = Double(trimmed), value.isFinite else { return nil }
        return value
    }

    /// The number of a value cell: only digits, points and minus signs count.
    static func value(_ text: String) -> Double? {
        let kept = text.replacingOccurrences(of: ",", with: ".").filter { "0123456789.-".contains($0) }
        guard !kept.isEmpty, let value = Double(kept), value.isFinite else { return nil }
        return value
    }

    /// "10,20 30,40": pairs of x and y; a pair that does not read is skipped.
    static func points(_ text: String) -> [CGPoint] {
        let pairs: [Substring] = text.split(whereSeparator: { (c: Character) -> Bool in
            c == " " || c == "\t" || c == "\n"
        })
        return pairs.compactMap { (pair: Substring) -> CGPoint? in
            let parts: [Substring] = pair.split(separator: ",", omittingEmptySubsequences: false)
            guard parts.count == 2, let x: Double = number(String(parts[0])), let y: Double = number(String(parts[1]))
            else { return nil }
            return CGPoint(x: x, y: y)
        }
    }

    /// Numbers separated by blanks or commas.
    static func numbers(_ text: String) -> [Double] {
        let words: [Substring] = text.split(whereSeparator: { (c: Character) -> Bool in c == " " || c == "," })
        return words.compactMap { (word: Substring) -> Double? in number(String(word)) }
    }

    /// A number cell moved by a delta. Whole results stay whole, so a row
    /// that held 120 holds 140 after a move and not 140.0.
    static func shift(_ text: String, by delta: Double) -> String {
        let moved = (number(text) ?? 0) + delta
        return format(moved)
    }

    static func pointsText(_ points: [CGPoint]) -> String {
        let pairs: [String] = points.map { (p: CGPoint) -> String in
            let x: Double = Double(p.x).rounded()
            let y: Double = Double(p.y).rounded()
            return format(x) + "," + format(y)
        }
        return pairs.joined(separator: " ")
    }

    /// Every readable pair moved; a text with none is given back unchanged.
    static func shiftPoints(_ text: String, dx: Double, dy: Double) -> String {
        let read = points(text)
        guard !read.isEmpty else { return text }
        return pointsText(read.map { CGPoint(x: $0.x + dx, y: $0.y + dy) })
    }

    private static func format(_ value: Double) -> String {
        if value == value.rounded(), abs(value) < 1e15 { return String(Int(value)) }
        return String(format: "%.1f", value)
    }

    /// The colour between low and high at a share of 0 to 1.
    static func mix(_ low: (Double, Double, Double), _ high: (Double, Double, Double), _ share: Double) -> String {
        let floor: Double = max(0.0, share)
        let t: Double = min(1.0, floor)
        let red: Int = channel(low.0, high.0, t)
        let green: Int = channel(low.1, high.1, t)
        let blue: Int = channel(low.2, high.2, t)
        return String(format: "%02X%02X%02X", red, green, blue)
    }

    private static func channel(_ a: Double, _ b: Double, _ t: Double) -> Int {
        let step: Double = (b - a) * t
        let exact: Double = (a + step).rounded()
        let kept: Double = min(255.0, max(0.0, exact))
        return Int(kept)
    }

    /// Nil for an empty text or "none" (no colour); grey for a colour that does not read.
    static func color(_ text: String) -> Color? {
        let trimmed = text.trimmingCharacters(in: .whitespaces)
        if trimmed.isEmpty || trimmed.lowercased() == "none" { return nil }
        guard let rgb = HexColour.channels(trimmed) else { return .gray }
        let red: Double = rgb.0 / 255.0
        let green: Double = rgb.1 / 255.0
        let blue: Double = rgb.2 / 255.0
        return Color(red: red, green: green, blue: blue)
    }
}

/// Where the board lies in the view, and where a shape lies on the board.
struct CanvasGeometry {
    /// The board's rectangle in view points, zoomed and panned.
    var board: CGRect
    /// The pan that keeps the zoomed board over the view.
    var pan: CGSize
    var size: CGSize

    init(size: CGSize, keepsAspect: Bool, zoom: CGFloat = 1, pan: CGSize = .zero) {
        var base = CGRect(origin: .zero, size: size)
        if keepsAspect {
            let side = min(size.width, size.height)
            base = CGRect(x: (size.width - side) / 2, y: (size.height - side) / 2, width: side, height: side)
        }
        let width = base.width * zoom
        let height = base.height * zoom
        // Zoomed about the board's centre, then moved by the pan. Along an
        // edge where the board is larger than the view no empty space may
        // show; where it is smaller it stays centred.
        func place(_ length: CGFloat, _ centre: CGFloat, _ view: CGFloat, _ shift: CGFloat) -> (CGFloat, CGFloat) {
            if length <= view { return ((view - length) / 2, 0) }
            let natural = centre - length / 2
            let origin = min(0, max(view - length, natural + shift))
            return (origin, origin - natural)
        }
        let (x, panX) = place(width, base.midX, size.width, pan.width)
        let (y, panY) = place(height, base.midY, size.height, pan.height)
        board = CGRect(x: x, y: y, width: width, height: height)
        self.pan = CGSize(width: panX, height: panY)
        self.size = size
    }

    /// View points per board unit across; line widths and fonts follow it.
    var unit: CGFloat { board.width / 1000 }

    func point(_ x: Double, _ y: Double) -> CGPoint {
        let across: CGFloat = CGFloat(x) / 1000 * board.width
        let down: CGFloat = CGFloat(y) / 1000 * board.height
        return CGPoint(x: board.minX + across, y: board.minY + down)
    }

    func point(_ p: CGPoint) -> CGPoint { point(Double(p.x), Double(p.y)) }

    /// A view point in board units.
    func boardPoint(_ p: CGPoint) -> CGPoint {
        guard board.width > 0, board.height > 0 else { return .zero }
        let across: CGFloat = (p.x - board.minX) / board.width * 1000
        let down: CGFloat = (p.y - board.minY) / board.height * 1000
        return CGPoint(x: across, y: down)
    }

    /// A shape's frame in board units.
    static func frame(of shape: CanvasShape) -> CGRect {
        switch shape.kind {
        case .line, .arrow:
            return CGRect(x: min(shape.x, shape.x2), y: min(shape.y, shape.y2),
                          width: abs(shape.x2 - shape.x), height: abs(shape.y2 - shape.y))
        case .path:
            guard let first = shape.points.first else { return .zero }
            var frame = CGRect(origin: first, size: .zero)
            for p in shape.points.dropFirst() { frame = frame.union(CGRect(origin: p, size: .zero)) }
            return frame
        case .text:
            return CGRect(x: shape.x, y: shape.y, width: shape.w, height: shape.size * 1.4)
        default:
            return CGRect(x: shape.x, y: shape.y, width: shape.w, height: shape.h)
        }
    }

    /// A shape's frame in view points.
    func rect(of shape: CanvasShape) -> CGRect {
        let frame: CGRect = Self.frame(of: shape)
        let origin: CGPoint = point(frame.origin)
        let width: CGFloat = frame.width / 1000 * board.width
        let height: CGFloat = frame.height / 1000 * board.height
        return CGRect(x: origin.x, y: origin.y, width: width, height: height)
    }

    /// The topmost visible shape under the point that passes the test.
    func hit(_ shapes: [CanvasShape], at location: CGPoint, where accepts: (CanvasShape) -> Bool) -> Int? {
        for shape in shapes.reversed() where !shape.hidden && accepts(shape) {
            if contains(shape, location) { return shape.index }
        }
        return nil
    }

    private func contains(_ shape: CanvasShape, _ p: CGPoint) -> Bool {
        switch shape.kind {
        case .line, .arrow:
            let reach = 12 + CGFloat(shape.width) / 2
            return Self.distance(p, point(shape.x, shape.y), point(shape.x2, shape.y2)) <= reach
        case .path:
            let placed = shape.points.map { point($0) }
            guard let first = placed.first else { return false }
            if placed.count == 1 { return hypot(p.x - first.x, p.y - first.y) <= 12 }
            return zip(placed, placed.dropFirst()).contains { Self.distance(p, $0, $1) <= 12 }
        case .ellipse:
            let rect = rect(of: shape)
            guard rect.width > 0, rect.height > 0 else { return false }
            let dx = (p.x - rect.midX) / (rect.width / 2)
            let dy = (p.y - rect.midY) / (rect.height / 2)
            return dx * dx + dy * dy <= 1
        default:
            return rect(of: shape).insetBy(dx: -2, dy: -2).contains(p)
        }
    }

    /// The distance from a point to the segment from a to b.
    static func distance(_ p: CGPoint, _ a: CGPoint, _ b: CGPoint) -> CGFloat {
        let dx: CGFloat = b.x - a.x
        let dy: CGFloat = b.y - a.y
        let length: CGFloat = dx * dx + dy * dy
        let ax: CGFloat = p.x - a.x
        let ay: CGFloat = p.y - a.y
        guard length > 0 else { return hypot(ax, ay) }
        let along: CGFloat = (ax * dx + ay * dy) / length
        let t: CGFloat = max(0, min(1, along))
        let nearX: CGFloat = a.x + t * dx
        let nearY: CGFloat = a.y + t * dy
        return hypot(p.x - nearX, p.y - nearY)
    }
}

/// Draws the shapes, in row order, into a SwiftUI canvas.
enum CanvasPainter {
    static func draw(_ shapes: [CanvasShape], selected: Int?, geometry: CanvasGeometry, in context: GraphicsContext) {
        for shape in shapes where !shape.hidden {
            var layer = context
            layer.opacity = shape.opacity
            draw(shape, geometry: geometry, in: layer)
            if shape.index == selected { outline(shape, geometry: geometry, in: context) }
            if !shape.badge.isEmpty { badge(shape, geometry: geometry, in: context) }
        }
    }

    static func weight(_ text: String, default fallback: Font.Weight) -> Font.Weight {
        switch text {
        case "bold", "600", "700": return .semibold
        case "medium", "500": return .medium
        case "regular", "400": return .regular
        default: return fallback
        }
    }

    private static func lineWidth(_ shape: CanvasShape, _ geometry: CanvasGeometry) -> CGFloat {
        max(0.5, CGFloat(shape.width) * geometry.unit)
    }

    private static func style(_ shape: CanvasShape, _ geometry: CanvasGeometry) -> StrokeStyle {
        StrokeStyle(lineWidth: lineWidth(shape, geometry), lineCap: .round, lineJoin: .round,
                    dash: shape.dash.map { CGFloat($0) * geometry.unit })
    }

    private static func fontSize(_ size: Double, _ geometry: CanvasGeometry, minimum: CGFloat = 4) -> CGFloat {
        max(minimum, CGFloat(size) * geometry.unit)
    }

    private static func draw(_ shape: CanvasShape, geometry: CanvasGeometry, in context: GraphicsContext) {
        let rect = geometry.rect(of: shape)
        let fill = CanvasMath.color(shape.fill)
        let stroke = CanvasMath.color(shape.stroke)
        switch shape.kind {
        case .rect, .ellipse:
            let corner: CGFloat = CGFloat(shape.radius) * geometry.unit
            let path: Path
            if case .rect = shape.kind {
                path = Path(roundedRect: rect, cornerRadius: corner)
            } else {
                path = Path(ellipseIn: rect)
            }
            if let fill { context.fill(path, with: .color(fill)) }
            if let stroke { context.stroke(path, with: .color(stroke), style: style(shape, geometry)) }
            if !shape.text.isEmpty {
                let font: Font = Font.system(size: fontSize(shape.size, geometry), weight: weight(shape.weight, default: .semibold))
                let ink: Color = fill == nil ? Color.primary : Color.white
                let text: Text = Text(shape.text).font(font).foregroundStyle(ink)
                let middle: CGPoint = CGPoint(x: rect.midX, y: rect.midY)
                context.draw(text, at: middle, anchor: UnitPoint.center)
            }
        case .line, .arrow:
            let start = geometry.point(shape.x, shape.y)
            let end = geometry.point(shape.x2, shape.y2)
            let colour = stroke ?? fill ?? .primary
            var path = Path()
            path.move(to: start)
            path.addLine(to: end)
            context.stroke(path, with: .color(colour), style: style(shape, geometry))
            if case .arrow = shape.kind {
                let head: Path = arrowHead(from: start, to: end, width: lineWidth(shape, geometry))
                context.fill(head, with: .color(colour))
            }
        case .path:
            let placed = shape.points.map { geometry.point($0) }
            guard let first = placed.first else { return }
            var path = Path()
            path.move(to: first)
            for p in placed.dropFirst() { path.addLine(to: p) }
            context.stroke(path, with: .color(stroke ?? fill ?? .primary), style: style(shape, geometry))
        case .text:
            let font: Font = Font.system(size: fontSize(shape.size, geometry), weight: weight(shape.weight, default: .regular))
            let ink: Color = fill ?? Color.primary
            let text = context.resolve(Text(shape.text).font(font).foregroundStyle(ink))
            switch shape.align {
            case "center": context.draw(text, at: CGPoint(x: rect.midX, y: rect.midY), anchor: UnitPoint.center)
            case "right": context.draw(text, at: CGPoint(x: rect.maxX, y: rect.midY), anchor: UnitPoint.trailing)
            default: context.draw(text, at: CGPoint(x: rect.minX, y: rect.midY), anchor: UnitPoint.leading)
            }
        case .image:
            let corner = CGFloat(shape.radius) * geometry.unit
            if !shape.image.isEmpty, let picture = UIImage(named: shape.image) {
                var clipped = context
                clipped.clip(to: Path(roundedRect: rect, cornerRadius: corner))
                clipped.draw(Image(uiImage: picture).resizable(), in: rect)
            } else {
                let name = !shape.image.isEmpty && UIImage(systemName: shape.image) != nil ? shape.image : "photo"
                let symbol = context.resolve(Image(systemName: name))
                let box: CGRect = rect.insetBy(dx: rect.width * 0.15, dy: rect.height * 0.15)
                let size: CGSize = symbol.size
                let sized: Bool = size.width > 0 && size.height > 0
                let scale: CGFloat = sized ? min(box.width / size.width, box.height / size.height) : 1
                let width: CGFloat = size.width * scale
                let height: CGFloat = size.height * scale
                let fitted: CGRect = CGRect(x: box.midX - width / 2, y: box.midY - height / 2, width: width, height: height)
                context.draw(symbol, in: fitted)
            }
        case .unknown:
            let path = Path(rect)
            context.fill(path, with: .color(Color.gray.opacity(0.25)))
            context.stroke(path, with: .color(Color.gray), style: StrokeStyle(lineWidth: 1, dash: [6, 4]))
            let title: String = "? " + shape.tag
            let label: Text = Text(title)
                .font(Font.system(size: fontSize(22, geometry, minimum: 6)))
                .foregroundStyle(.secondary)
            context.draw(label, at: CGPoint(x: rect.midX, y: rect.midY), anchor: UnitPoint.center)
        }
    }

    /// A filled head at the end, at 30° either side of the line.
    static func arrowHead(from start: CGPoint, to end: CGPoint, width: CGFloat) -> Path {
        let length: CGFloat = max(8, 3 * width)
        let angle: CGFloat = atan2(end.y - start.y, end.x - start.x)
        var head: Path = Path()
        head.move(to: end)
        let sixth: CGFloat = CGFloat.pi / 6
        for side in [sixth, -sixth] {
            let turned: CGFloat = angle + side
            let x: CGFloat = end.x - length * cos(turned)
            let y: CGFloat = end.y - length * sin(turned)
            head.addLine(to: CGPoint(x: x, y: y))
        }
        head.closeSubpath()
        return head
    }

    private static func outline(_ shape: CanvasShape, geometry: CanvasGeometry, in context: GraphicsContext) {
        let frame = geometry.rect(of: shape).insetBy(dx: -3, dy: -3)
        context.stroke(Path(roundedRect: frame, cornerRadius: 6), with: .color(Color.accentColor), lineWidth: 2)
    }

    private static func badge(_ shape: CanvasShape, geometry: CanvasGeometry, in context: GraphicsContext) {
        let frame = geometry.rect(of: shape)
        let text = context.resolve(Text(shape.badge).font(Font.system(size: 11, weight: .semibold)).foregroundStyle(.white))
        let width = max(20, text.measure(in: CGSize(width: 400, height: 20)).width + 12)
        let centre = CGPoint(x: frame.maxX - 2, y: frame.minY)
        let pill = CGRect(x: centre.x - width / 2, y: centre.y - 10, width: width, height: 20)
        context.fill(Path(roundedRect: pill, cornerRadius: 10), with: .color(Color.red))
        context.draw(text, at: centre, anchor: UnitPoint.center)
    }
}

/// A press of half a second, with the place where the finger rests.
struct CanvasPress: UIGestureRecognizerRepresentable {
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

struct CanvasBoard: View {
    var shapes: [CanvasShape]
    var keepsAspect: Bool
    var background: String
    var selected: Int?
    var isDrawable: Bool
    var penColor: String
    var penWidth: Double
    var onTap: (Int) -> Void
    var onMove: (Int, Double, Double) -> Void
    var onHold: (Int) -> Void
    var onStroke: ([CGPoint]) -> Void

    private enum Drag { case move, draw, pan, ignored }

    @State private var moving: Int?
    @State private var moveOffset: CGSize = .zero
    @State private var stroke: [CGPoint] = []
    @State private var zoom: CGFloat = 1
    @State private var pinch: CGFloat = 1
    @State private var pan: CGSize = .zero
    @State private var livePan: CGSize = .zero
    @State private var drag: Drag?

    private var shownZoom: CGFloat { min(6, max(1, zoom * pinch)) }

    /// The board joins the page's drag only when it has a use for it.
    private var ownsDrag: Bool {
        isDrawable || shownZoom > 1 || shapes.contains { $0.draggable && !$0.hidden }
    }

    var body: some View {
        GeometryReader { proxy in
            let geometry = CanvasGeometry(size: proxy.size, keepsAspect: keepsAspect, zoom: shownZoom,
                                          pan: CGSize(width: pan.width + livePan.width, height: pan.height + livePan.height))
            Canvas { context, _ in
                let board = Path(roundedRect: geometry.board, cornerRadius: 12)
                context.fill(board, with: .color(CanvasMath.color(background) ?? Color(UIColor.secondarySystemBackground)))
                CanvasPainter.draw(shown, selected: selected, geometry: geometry, in: context)
                if stroke.count > 1 {
                    var path = Path()
                    path.addLines(stroke.map { geometry.point($0) })
                    context.stroke(path, with: .color(CanvasMath.color(penColor) ?? .primary),
                                   style: StrokeStyle(lineWidth: max(0.5, CGFloat(penWidth) * geometry.unit),
                                                      lineCap: .round, lineJoin: .round))
                }
            }
            .contentShape(Rectangle())
            .onTapGesture(count: 2) {
                zoom = 1
                pan = .zero
            }
            .onTapGesture { location in
                if let index = geometry.hit(shapes, at: location, where: \.tappable) { onTap(index) }
            }
            .gesture(CanvasPress { location in
                guard let index = geometry.hit(shapes, at: location, where: \.tappable) else { return }
                UIImpactFeedbackGenerator(style: .medium).impactOccurred()
                onHold(index)
            })
            .gesture(dragGesture(geometry), including: ownsDrag ? .all : .subviews)
            .simultaneousGesture(MagnifyGesture()
                .onChanged { pinch = $0.magnification }
                .onEnded { value in
                    zoom = min(6, max(1, zoom * value.magnification))
                    pinch = 1
                    if zoom == 1 { pan = .zero }
                })
        }
        .clipped()
    }

    /// The shapes with the one being moved drawn where the finger has it.
    private var shown: [CanvasShape] {
        guard let moving, moveOffset != .zero else { return shapes }
        return shapes.map { shape in
            guard shape.index == moving else { return shape }
            var moved = shape
            let dx = Double(moveOffset.width), dy = Double(moveOffset.height)
            moved.x += dx
            moved.y += dy
            moved.x2 += dx
            moved.y2 += dy
            moved.points = moved.points.map { CGPoint(x: $0.x + dx, y: $0.y + dy) }
            return moved
        }
    }

    private func dragGesture(_ geometry: CanvasGeometry) -> some Gesture {
        DragGesture(minimumDistance: 4)
            .onChanged { value in
                if drag == nil { begin(at: value.startLocation, geometry) }
                switch drag {
                case .move:
                    let start = geometry.boardPoint(value.startLocation)
                    let now = geometry.boardPoint(value.location)
                    moveOffset = CGSize(width: now.x - start.x, height: now.y - start.y)
                case .draw:
                    let p = geometry.boardPoint(value.location)
                    if let last = stroke.last, hypot(p.x - last.x, p.y - last.y) < 3 { break }
                    stroke.append(p)
                case .pan:
                    livePan = value.translation
                default:
                    break
                }
            }
            .onEnded { value in
                switch drag {
                case .move:
                    let dx = Double(moveOffset.width).rounded(), dy = Double(moveOffset.height).rounded()
                    if let moving, dx != 0 || dy != 0 {
                        UINotificationFeedbackGenerator().notificationOccurred(.success)
                        onMove(moving, dx, dy)
                    }
                case .draw:
                    if stroke.count > 1 { onStroke(stroke) }
                case .pan:
                    let moved = CGSize(width: pan.width + value.translation.width,
                                       height: pan.height + value.translation.height)
                    pan = CanvasGeometry(size: geometry.size, keepsAspect: keepsAspect, zoom: shownZoom, pan: moved).pan
                default:
                    break
                }
                moving = nil
                moveOffset = .zero
                stroke = []
                livePan = .zero
                drag = nil
            }
    }

    /// A drag decides at its start what it does: move a shape, draw, pan, or nothing.
    private func begin(at location: CGPoint, _ geometry: CanvasGeometry) {
        if let index = geometry.hit(shapes, at: location, where: \.draggable) {
            drag = .move
            moving = index
            UIImpactFeedbackGenerator(style: .light).impactOccurred()
        } else if isDrawable {
            drag = .draw
            stroke = [geometry.boardPoint(location)]
        } else if shownZoom > 1 {
            drag = .pan
        } else {
            drag = .ignored
        }
    }
}
