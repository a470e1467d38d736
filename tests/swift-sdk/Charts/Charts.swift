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
extension PlottableValue where Value == Date {
    public static func value(_ labelKey: LocalizedStringKey, _ value: Date, unit: Calendar.Component) -> PlottableValue<Date> { fatalError() }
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
    init() { fatalError() }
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
    init() { fatalError() }
}
// A shape a chart draws its points with; its perceptual unit rectangle sizes it beside the others.
public protocol ChartSymbolShape: Shape {
    var perceptualUnitRect: CGRect { get }
}
public struct AnnotationPosition: Sendable {
    public static let automatic = AnnotationPosition()
    public static let top = AnnotationPosition()
    public static let overlay = AnnotationPosition()
    init() { fatalError() }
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
    nonisolated public func chartLegend(_ visibility: Visibility) -> some View { self }
}
