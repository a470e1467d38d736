// Swift Charts as the exported charts use it: a chart over rows, with bar, line and point marks.
@_exported import FoundationOnApple
import SwiftUI

@MainActor @preconcurrency
public protocol ChartContent {
    associatedtype Body: ChartContent
    @ChartContentBuilder @MainActor @preconcurrency var body: Self.Body { get }
}
extension Never: ChartContent {}
@resultBuilder public struct ChartContentBuilder {
    public static func buildBlock() -> EmptyChartContent { fatalError() }
    public static func buildBlock<Content: ChartContent>(_ content: Content) -> Content { fatalError() }
    public static func buildBlock<each Content: ChartContent>(_ content: repeat each Content) -> TupleChartContent<(repeat each Content)> { fatalError() }
    public static func buildExpression<Content: ChartContent>(_ content: Content) -> Content { fatalError() }
    public static func buildIf<Content: ChartContent>(_ content: Content?) -> OptionalChartContent<Content> { fatalError() }
    public static func buildEither<T: ChartContent, F: ChartContent>(first: T) -> ConditionalChartContent<T, F> { fatalError() }
    public static func buildEither<T: ChartContent, F: ChartContent>(second: F) -> ConditionalChartContent<T, F> { fatalError() }
}
public struct EmptyChartContent: ChartContent { public var body: Never { fatalError() } }
public struct TupleChartContent<T>: ChartContent { public var body: Never { fatalError() } }
public struct OptionalChartContent<Wrapped: ChartContent>: ChartContent { public var body: Never { fatalError() } }
public struct ConditionalChartContent<TrueContent: ChartContent, FalseContent: ChartContent>: ChartContent { public var body: Never { fatalError() } }
extension ForEach: ChartContent where Content: ChartContent {
    public var body: Never { fatalError() }
    public init(_ data: Data, @ChartContentBuilder content: @escaping (Data.Element) -> Content) where ID == Data.Element.ID, Data.Element: Identifiable { fatalError() }
    public init(_ data: Data, id: KeyPath<Data.Element, ID>, @ChartContentBuilder content: @escaping (Data.Element) -> Content) { fatalError() }
}

// A value a chart plots: it stands for a primitive plottable value (a number, a date or a text).
public protocol Plottable {
    associatedtype PrimitivePlottable: PrimitivePlottableProtocol
    var primitivePlottable: Self.PrimitivePlottable { get }
    init?(primitivePlottable: Self.PrimitivePlottable)
}
public protocol PrimitivePlottableProtocol: Plottable where Self == Self.PrimitivePlottable {}
extension PrimitivePlottableProtocol {
    public var primitivePlottable: Self { self }
    public init?(primitivePlottable: Self.PrimitivePlottable) { self = primitivePlottable }
}
extension Plottable where Self: RawRepresentable, Self.RawValue == String {
    public var primitivePlottable: String { fatalError() }
    public init?(primitivePlottable: Self.RawValue) { self.init(rawValue: primitivePlottable) }
}
extension String: PrimitivePlottableProtocol {}
extension Int: PrimitivePlottableProtocol {}
extension Int8: PrimitivePlottableProtocol {}
extension Int16: PrimitivePlottableProtocol {}
extension Int32: PrimitivePlottableProtocol {}
extension Int64: PrimitivePlottableProtocol {}
extension UInt: PrimitivePlottableProtocol {}
extension UInt8: PrimitivePlottableProtocol {}
extension UInt16: PrimitivePlottableProtocol {}
extension UInt32: PrimitivePlottableProtocol {}
extension UInt64: PrimitivePlottableProtocol {}
extension Double: PrimitivePlottableProtocol {}
extension Float: PrimitivePlottableProtocol {}
extension CGFloat: PrimitivePlottableProtocol {}
extension Decimal: PrimitivePlottableProtocol {}
extension Date: PrimitivePlottableProtocol {}

public struct PlottableValue<Value: Plottable> {
    public static func value(_ label: Text, _ value: Value) -> PlottableValue<Value> { fatalError() }
    public static func value(_ labelKey: LocalizedStringKey, _ value: Value) -> PlottableValue<Value> { fatalError() }
    @_disfavoredOverload public static func value<S: StringProtocol>(_ label: S, _ value: Value) -> PlottableValue<Value> { fatalError() }
}
// Dates plotted by a calendar unit (a bar a day, a month): the unit is read in the calendar given,
// or the person's.
extension PlottableValue {
    public static func value(_ labelKey: LocalizedStringKey, _ date: Date, unit: Calendar.Component, calendar: Calendar? = nil)
        -> PlottableValue<Value> where Value == Date { fatalError() }
    @_disfavoredOverload
    public static func value<S>(_ label: S, _ date: Date, unit: Calendar.Component, calendar: Calendar? = nil) -> PlottableValue<Value>
        where Value == Date, S: StringProtocol { fatalError() }
}

public struct BarMark: ChartContent {
    public var body: Never { fatalError() }
    public init<X: Plottable, Y: Plottable>(x: PlottableValue<X>, y: PlottableValue<Y>, width: MarkDimension = .automatic, stacking: MarkStackingMethod = .standard) { fatalError() }
}
public struct LineMark: ChartContent {
    public var body: Never { fatalError() }
    nonisolated public init<X: Plottable, Y: Plottable>(x: PlottableValue<X>, y: PlottableValue<Y>) { fatalError() }
    nonisolated public init<X: Plottable, Y: Plottable, S: Plottable>(x: PlottableValue<X>, y: PlottableValue<Y>, series: PlottableValue<S>) { fatalError() }
}
public struct PointMark: ChartContent {
    public var body: Never { fatalError() }
    public init<X: Plottable, Y: Plottable>(x: PlottableValue<X>, y: PlottableValue<Y>) { fatalError() }
}
public struct AreaMark: ChartContent {
    public var body: Never { fatalError() }
    public init<X: Plottable, Y: Plottable>(x: PlottableValue<X>, y: PlottableValue<Y>, stacking: MarkStackingMethod = .standard) { fatalError() }
}
public struct RuleMark: ChartContent {
    public var body: Never { fatalError() }
    public init<Y: Plottable>(y: PlottableValue<Y>) { fatalError() }
    public init<X: Plottable>(x: PlottableValue<X>) { fatalError() }
}
public struct SectorMark: ChartContent {
    public var body: Never { fatalError() }
    public init<V: Plottable>(angle: PlottableValue<V>, innerRadius: MarkDimension = 0, outerRadius: MarkDimension = .automatic, angularInset: CGFloat? = nil) { fatalError() }
}
public struct MarkDimension: ExpressibleByFloatLiteral, ExpressibleByIntegerLiteral {
    public static var automatic: MarkDimension { fatalError() }
    public static func fixed(_ value: CGFloat) -> MarkDimension { fatalError() }
    public static func ratio(_ value: CGFloat) -> MarkDimension { fatalError() }
    public init(floatLiteral value: Double) { fatalError() }
    public init(integerLiteral value: Int) { fatalError() }
}
public struct MarkStackingMethod: Equatable {
    public static let standard = MarkStackingMethod()
    public static let normalized = MarkStackingMethod()
    public static let center = MarkStackingMethod()
    public static let unstacked = MarkStackingMethod()
    init() {}
}
extension ChartContent {
    public func foregroundStyle<S: ShapeStyle>(_ style: S) -> some ChartContent { self }
    public func foregroundStyle<D: Plottable>(by value: PlottableValue<D>) -> some ChartContent { self }
    public func opacity(_ value: Double) -> some ChartContent { self }
    public func cornerRadius(_ radius: CGFloat, style: RoundedCornerStyle = .continuous) -> some ChartContent { self }
    public func lineStyle(_ style: StrokeStyle) -> some ChartContent { self }
    public func interpolationMethod(_ method: InterpolationMethod) -> some ChartContent { self }
    public func symbol<S: ChartSymbolShape>(_ symbol: S) -> some ChartContent { self }
    public func annotation<C: View>(position: AnnotationPosition = .automatic, alignment: Alignment = .center, spacing: CGFloat? = nil,
                                    @ViewBuilder content: () -> C) -> some ChartContent { self }
}
public struct InterpolationMethod: Sendable {
    public static let linear = InterpolationMethod()
    public static let catmullRom = InterpolationMethod()
    public static let monotone = InterpolationMethod()
    init() {}
}
// A shape a chart draws its points with; its perceptual unit rectangle sizes it beside the others.
public protocol ChartSymbolShape: Shape {
    var perceptualUnitRect: CGRect { get }
}
public struct AnnotationPosition: Sendable {
    public static let automatic = AnnotationPosition()
    public static let overlay = AnnotationPosition()
    public static let top = AnnotationPosition()
    public static let bottom = AnnotationPosition()
    public static let leading = AnnotationPosition()
    public static let trailing = AnnotationPosition()
    init() {}
}

public struct Chart<Content: View>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
}
extension Chart {
    public init<C: ChartContent>(@ChartContentBuilder content: () -> C) where Content == ChartContentView<C> { fatalError() }
    public init<Data: RandomAccessCollection, C: ChartContent>(_ data: Data, @ChartContentBuilder content: @escaping (Data.Element) -> C)
        where Content == ChartContentView<ForEach<Data, Data.Element.ID, C>>, Data.Element: Identifiable { fatalError() }
    public init<Data: RandomAccessCollection, ID: Hashable, C: ChartContent>(_ data: Data, id: KeyPath<Data.Element, ID>,
                                                                            @ChartContentBuilder content: @escaping (Data.Element) -> C)
        where Content == ChartContentView<ForEach<Data, ID, C>> { fatalError() }
}
public struct ChartContentView<Content: ChartContent>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
}
extension View {
    nonisolated public func chartXAxis(_ visibility: Visibility) -> some View { self }
    nonisolated public func chartYAxis(_ visibility: Visibility) -> some View { self }
    nonisolated public func chartXAxis<Content: AxisContent>(@AxisContentBuilder content: () -> Content) -> some View { self }
    nonisolated public func chartYAxis<Content: AxisContent>(@AxisContentBuilder content: () -> Content) -> some View { self }
    nonisolated public func chartLegend(_ visibility: Visibility) -> some View { self }
    @MainActor @preconcurrency
    public func chartLegend(position: AnnotationPosition = .automatic, alignment: Alignment? = nil, spacing: CGFloat? = nil) -> some View { self }
    nonisolated public func chartXScale<Domain>(domain: Domain, type: ScaleType? = nil) -> some View where Domain: ScaleDomain { self }
    nonisolated public func chartYScale<Domain>(domain: Domain, type: ScaleType? = nil) -> some View where Domain: ScaleDomain { self }
    nonisolated public func chartForegroundStyleScale<Domain>(domain: Domain, type: ScaleType? = nil) -> some View where Domain: ScaleDomain { self }
    nonisolated public func chartYAxisLabel<C>(position: AnnotationPosition = .automatic, alignment: Alignment? = nil, spacing: CGFloat? = nil,
                                               @ViewBuilder content: () -> C) -> some View where C: View { self }
}

// The values a scale spans: a range of numbers or dates, or the categories in order.
public protocol ScaleDomain {}
extension ClosedRange: ScaleDomain where Bound: Plottable {}
extension Range: ScaleDomain where Bound: Plottable {}
extension Array: ScaleDomain where Element: Plottable {}
public struct AutomaticScaleDomain: ScaleDomain {}
extension ScaleDomain where Self == AutomaticScaleDomain {
    public static var automatic: AutomaticScaleDomain { fatalError() }
    public static func automatic(includesZero: Bool? = nil, reversed: Bool? = nil) -> AutomaticScaleDomain { fatalError() }
}
public struct ScaleType: Sendable {
    public static var linear: ScaleType { fatalError() }
    public static var log: ScaleType { fatalError() }
    public static var date: ScaleType { fatalError() }
    public static var category: ScaleType { fatalError() }
}

// The marks a chart draws along an axis: grid lines, ticks and value labels, in groups.
public protocol AxisContent {}
public protocol AxisMark {}
extension Never: AxisMark {}
@resultBuilder public struct AxisContentBuilder {
    public static func buildBlock<C: AxisContent>(_ content: C) -> C { fatalError() }
    public static func buildBlock<each C: AxisContent>(_ content: repeat each C) -> TupleAxisContent<(repeat each C)> { fatalError() }
}
public struct TupleAxisContent<T>: AxisContent {}
@resultBuilder public struct AxisMarkBuilder {
    public static func buildBlock() -> EmptyAxisMark { fatalError() }
    public static func buildBlock<M: AxisMark>(_ mark: M) -> M { fatalError() }
    public static func buildBlock<each M: AxisMark>(_ marks: repeat each M) -> TupleAxisMark<(repeat each M)> { fatalError() }
}
public struct EmptyAxisMark: AxisMark {}
public struct TupleAxisMark<T>: AxisMark {}
public struct AxisMarkPreset: Sendable {
    public static var automatic: AxisMarkPreset { fatalError() }
    public static var aligned: AxisMarkPreset { fatalError() }
    public static var extended: AxisMarkPreset { fatalError() }
    public static var inset: AxisMarkPreset { fatalError() }
}
public struct AxisMarkPosition: Sendable {
    public static var automatic: AxisMarkPosition { fatalError() }
    public static var leading: AxisMarkPosition { fatalError() }
    public static var trailing: AxisMarkPosition { fatalError() }
    public static var top: AxisMarkPosition { fatalError() }
    public static var bottom: AxisMarkPosition { fatalError() }
}
public struct AxisMarkValues {
    public static var automatic: AxisMarkValues { fatalError() }
    public static func stride(by component: Calendar.Component, count: Int = 1, roundLowerBound: Bool? = nil, roundUpperBound: Bool? = nil,
                              calendar: Calendar? = nil) -> AxisMarkValues { fatalError() }
}
public struct AxisMarks<Content: AxisMark>: AxisContent {
    nonisolated public init(preset: AxisMarkPreset = .automatic, position: AxisMarkPosition = .automatic, values: AxisMarkValues = .automatic,
                            @AxisMarkBuilder content: @escaping () -> Content) { fatalError() }
    nonisolated public init<Value>(preset: AxisMarkPreset = .automatic, position: AxisMarkPosition = .automatic, values: [Value],
                                   @AxisMarkBuilder content: @escaping () -> Content) where Value: Plottable { fatalError() }
    nonisolated public init(preset: AxisMarkPreset = .automatic, position: AxisMarkPosition = .automatic, values: AxisMarkValues = .automatic,
                            stroke: StrokeStyle? = nil) where Content == Never { fatalError() }
    nonisolated public init<Value>(preset: AxisMarkPreset = .automatic, position: AxisMarkPosition = .automatic, values: [Value],
                                   stroke: StrokeStyle? = nil) where Content == Never, Value: Plottable { fatalError() }
    nonisolated public init<Format>(format: Format, preset: AxisMarkPreset = .automatic, position: AxisMarkPosition = .automatic,
                                    values: AxisMarkValues = .automatic, stroke: StrokeStyle? = nil)
        where Content == Never, Format: FormatStyle, Format.FormatInput: Plottable, Format.FormatOutput == String { fatalError() }
    nonisolated public init<Value, Format>(format: Format, preset: AxisMarkPreset = .automatic, position: AxisMarkPosition = .automatic,
                                           values: [Value], stroke: StrokeStyle? = nil)
        where Content == Never, Value: Plottable, Value == Format.FormatInput, Format: FormatStyle, Format.FormatOutput == String { fatalError() }
}
public struct AxisGridLine: AxisMark {
    nonisolated public init(centered: Bool? = nil, stroke: StrokeStyle? = nil) { fatalError() }
}
public struct AxisTick: AxisMark {
    public struct Length: Sendable {
        public static var automatic: AxisTick.Length { fatalError() }
    }
    nonisolated public init(centered: Bool? = nil, length: CGFloat, stroke: StrokeStyle? = nil) { fatalError() }
    nonisolated public init(centered: Bool? = nil, length: AxisTick.Length = .automatic, stroke: StrokeStyle? = nil) { fatalError() }
}
