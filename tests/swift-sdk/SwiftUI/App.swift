// The app, its scenes, navigation, tabs and the bars.

@MainActor @preconcurrency
public protocol App {
    associatedtype Body: Scene
    @SceneBuilder @MainActor @preconcurrency var body: Self.Body { get }
    @MainActor @preconcurrency init()
}
extension App {
    @MainActor @preconcurrency public static func main() { fatalError() }
}
@MainActor @preconcurrency
public protocol Scene {
    associatedtype Body: Scene
    @SceneBuilder @MainActor @preconcurrency var body: Self.Body { get }
}
extension Never: Scene {}
@resultBuilder public struct SceneBuilder {
    public static func buildBlock<Content: Scene>(_ content: Content) -> Content { fatalError() }
    public static func buildExpression<Content: Scene>(_ content: Content) -> Content { fatalError() }
}
public struct WindowGroup<Content: View>: Scene {
    public init(@ViewBuilder content: () -> Content) { fatalError() }
    public var body: Never { fatalError() }
}
extension Scene {
    public func onChange<V: Equatable>(of value: V, initial: Bool = false, _ action: @escaping (V, V) -> Void) -> some Scene { self }
    public func onChange<V: Equatable>(of value: V, initial: Bool = false, _ action: @escaping () -> Void) -> some Scene { self }
}

public struct NavigationPath: Equatable {
    public var count: Int { fatalError() }
    public var isEmpty: Bool { fatalError() }
    public init() {}
    public init<S: Sequence>(_ elements: S) where S.Element: Hashable { fatalError() }
    public mutating func append<V: Hashable>(_ value: V) { fatalError() }
    public mutating func removeLast(_ k: Int = 1) { fatalError() }
}
nonisolated public struct NavigationStack<Data, Root: View>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
    public init(@ViewBuilder root: () -> Root) where Data == NavigationPath { fatalError() }
    public init(path: Binding<NavigationPath>, @ViewBuilder root: () -> Root) where Data == NavigationPath { fatalError() }
    public init(path: Binding<Data>, @ViewBuilder root: () -> Root) where Data: MutableCollection, Data: RandomAccessCollection,
        Data: RangeReplaceableCollection, Data.Element: Hashable { fatalError() }
}
nonisolated public struct NavigationLink<Label: View, Destination: View>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
    public init(@ViewBuilder destination: () -> Destination, @ViewBuilder label: () -> Label) { fatalError() }
    public init(destination: Destination, @ViewBuilder label: () -> Label) { fatalError() }
    public init<P: Hashable>(value: P?, @ViewBuilder label: () -> Label) where Destination == Never { fatalError() }
}
extension NavigationLink where Label == Text {
    nonisolated public init(_ titleKey: LocalizedStringKey, @ViewBuilder destination: () -> Destination) { fatalError() }
    @_disfavoredOverload nonisolated public init<S: StringProtocol>(_ title: S, @ViewBuilder destination: () -> Destination) { fatalError() }
    nonisolated public init(_ titleKey: LocalizedStringKey, destination: Destination) { fatalError() }
    @_disfavoredOverload nonisolated public init<S: StringProtocol>(_ title: S, destination: Destination) { fatalError() }
    nonisolated public init<P: Hashable>(_ titleKey: LocalizedStringKey, value: P?) where Destination == Never { fatalError() }
    @_disfavoredOverload nonisolated public init<S: StringProtocol, P: Hashable>(_ title: S, value: P?) where Destination == Never { fatalError() }
}

nonisolated public struct TabView<SelectionValue: Hashable, Content: View>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
    public init(selection: Binding<SelectionValue>?, @ViewBuilder content: () -> Content) { fatalError() }
    public init<C: TabContent>(selection: Binding<SelectionValue>, @TabContentBuilder<SelectionValue> content: () -> C)
        where Content == TabContentBuilder<SelectionValue>.Content<C> { fatalError() }
}
extension TabView where SelectionValue == Int {
    nonisolated public init(@ViewBuilder content: () -> Content) { fatalError() }
}
extension TabView where SelectionValue == Never {
    nonisolated public init<C: TabContent>(@TabContentBuilder<Never> content: () -> C) where Content == TabContentBuilder<Never>.Content<C> { fatalError() }
}

// The tabs of a tab view built from `Tab`s.
@MainActor @preconcurrency
public protocol TabContent<TabValue> {
    associatedtype TabValue: Hashable
    associatedtype Body: TabContent
    @TabContentBuilder<Self.TabValue> @MainActor @preconcurrency var body: Self.Body { get }
}
extension TabContent {
    nonisolated public func badge(_ count: Int) -> some TabContent<Self.TabValue> { self }
    nonisolated public func badge(_ label: Text?) -> some TabContent<Self.TabValue> { self }
    nonisolated public func badge(_ key: LocalizedStringKey) -> some TabContent<Self.TabValue> { self }
    @_disfavoredOverload nonisolated public func badge<S: StringProtocol>(_ label: S) -> some TabContent<Self.TabValue> { self }
}
extension Never: TabContent {
    public typealias TabValue = Never
}
@resultBuilder
public struct TabContentBuilder<SelectionValue: Hashable> {
    public struct Content<C: TabContent>: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public static func buildExpression<C: TabContent>(_ content: C) -> C where C.TabValue == SelectionValue { fatalError() }
    public static func buildBlock<C: TabContent>(_ content: C) -> C where C.TabValue == SelectionValue { fatalError() }
    public static func buildBlock<each C: TabContent>(_ content: repeat each C) -> TupleTabContent<SelectionValue, (repeat each C)> { fatalError() }
    public static func buildIf<C: TabContent>(_ content: C?) -> _OptionalTabContent<C> where C.TabValue == SelectionValue { fatalError() }
    public static func buildEither<T: TabContent, F: TabContent>(first: T) -> _ConditionalTabContent<T, F> where T.TabValue == SelectionValue { fatalError() }
    public static func buildEither<T: TabContent, F: TabContent>(second: F) -> _ConditionalTabContent<T, F> where F.TabValue == SelectionValue { fatalError() }
}
public struct _OptionalTabContent<Wrapped: TabContent>: TabContent {
    public typealias TabValue = Wrapped.TabValue
}
public struct _ConditionalTabContent<TrueContent: TabContent, FalseContent: TabContent>: TabContent {
    public typealias TabValue = TrueContent.TabValue
}
public struct TupleTabContent<TabValue: Hashable, T>: TabContent {
}
extension ForEach: TabContent where Content: TabContent {
    public typealias TabValue = Content.TabValue
    nonisolated public init(_ data: Data, @TabContentBuilder<Content.TabValue> content: @escaping (Data.Element) -> Content)
        where ID == Data.Element.ID, Data.Element: Identifiable { fatalError() }
    nonisolated public init(_ data: Data, id: KeyPath<Data.Element, ID>, @TabContentBuilder<Content.TabValue> content: @escaping (Data.Element) -> Content) { fatalError() }
}
// The bodies of the tab contents, apart from their conformances so that they are not built.
extension _OptionalTabContent { public var body: Never { fatalError() } }
extension _ConditionalTabContent { public var body: Never { fatalError() } }
extension TupleTabContent { public var body: Never { fatalError() } }
extension ForEach where Content: TabContent { public var body: Never { fatalError() } }
extension Tab where Value: Hashable, Content: View, Label: View { public var body: Never { fatalError() } }
public struct DefaultTabLabel: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
}
public struct TabRole: Hashable, Sendable {
    public static var search: TabRole { fatalError() }
}
nonisolated public struct Tab<Value, Content, Label> {}
extension Tab: TabContent where Value: Hashable, Content: View, Label: View {
    public typealias TabValue = Value
    public init(value: Value, @ViewBuilder content: () -> Content, @ViewBuilder label: () -> Label) { fatalError() }
    public init(value: Value, @ViewBuilder content: () -> Content) where Label == EmptyView { fatalError() }
    public init<V: Hashable>(value: V, @ViewBuilder content: () -> Content) where Value == V?, Label == EmptyView { fatalError() }
    public init(@ViewBuilder content: () -> Content, @ViewBuilder label: () -> Label) where Value == Never { fatalError() }
    public init(@ViewBuilder content: () -> Content) where Value == Never, Label == EmptyView { fatalError() }
    public init(role: TabRole, @ViewBuilder content: () -> Content) where Value == Never, Label == DefaultTabLabel { fatalError() }
    public init(value: Value, role: TabRole, @ViewBuilder content: () -> Content) where Label == DefaultTabLabel { fatalError() }
    public init(_ titleKey: LocalizedStringKey, systemImage: String, value: Value, @ViewBuilder content: () -> Content) where Label == DefaultTabLabel { fatalError() }
    @_disfavoredOverload
    public init<S: StringProtocol>(_ title: S, systemImage: String, value: Value, @ViewBuilder content: () -> Content) where Label == DefaultTabLabel { fatalError() }
    public init(_ titleKey: LocalizedStringKey, image: String, value: Value, @ViewBuilder content: () -> Content) where Label == DefaultTabLabel { fatalError() }
    @_disfavoredOverload
    public init<S: StringProtocol>(_ title: S, image: String, value: Value, @ViewBuilder content: () -> Content) where Label == DefaultTabLabel { fatalError() }
    public init<T: Hashable>(_ titleKey: LocalizedStringKey, systemImage: String, value: T, @ViewBuilder content: () -> Content)
        where Value == T?, Label == DefaultTabLabel { fatalError() }
    public init(_ titleKey: LocalizedStringKey, systemImage: String, @ViewBuilder content: () -> Content) where Value == Never, Label == DefaultTabLabel { fatalError() }
    @_disfavoredOverload
    public init<S: StringProtocol>(_ title: S, systemImage: String, @ViewBuilder content: () -> Content) where Value == Never, Label == DefaultTabLabel { fatalError() }
}

public enum NavigationBarItem {
    public enum TitleDisplayMode: Sendable { case automatic, inline, large }
}

public struct ToolbarItemPlacement: Sendable {
    public static let automatic = ToolbarItemPlacement()
    public static let principal = ToolbarItemPlacement()
    public static let navigation = ToolbarItemPlacement()
    public static let primaryAction = ToolbarItemPlacement()
    public static let secondaryAction = ToolbarItemPlacement()
    public static let confirmationAction = ToolbarItemPlacement()
    public static let cancellationAction = ToolbarItemPlacement()
    public static let destructiveAction = ToolbarItemPlacement()
    public static let topBarLeading = ToolbarItemPlacement()
    public static let topBarTrailing = ToolbarItemPlacement()
    public static let navigationBarLeading = ToolbarItemPlacement()
    public static let navigationBarTrailing = ToolbarItemPlacement()
    public static let bottomBar = ToolbarItemPlacement()
    public static let keyboard = ToolbarItemPlacement()
    public static let status = ToolbarItemPlacement()
    init() {}
}
public protocol ToolbarContent {
    associatedtype Body: ToolbarContent
    @ToolbarContentBuilder @MainActor @preconcurrency var body: Self.Body { get }
}
extension Never: ToolbarContent {}
@resultBuilder public struct ToolbarContentBuilder {
    public static func buildBlock<Content: ToolbarContent>(_ content: Content) -> Content { fatalError() }
    public static func buildBlock<each Content: ToolbarContent>(_ content: repeat each Content) -> TupleToolbarContent<(repeat each Content)> { fatalError() }
    public static func buildExpression<Content: ToolbarContent>(_ content: Content) -> Content { fatalError() }
    public static func buildIf<Content: ToolbarContent>(_ content: Content?) -> _OptionalToolbarContent<Content> { fatalError() }
    public static func buildEither<T: ToolbarContent, F: ToolbarContent>(first: T) -> _ConditionalToolbarContent<T, F> { fatalError() }
    public static func buildEither<T: ToolbarContent, F: ToolbarContent>(second: F) -> _ConditionalToolbarContent<T, F> { fatalError() }
}
public struct _OptionalToolbarContent<Wrapped: ToolbarContent>: ToolbarContent {
    public var body: Never { fatalError() }
}
public struct _ConditionalToolbarContent<TrueContent: ToolbarContent, FalseContent: ToolbarContent>: ToolbarContent {
    public var body: Never { fatalError() }
}
public struct TupleToolbarContent<T>: ToolbarContent {
    public var body: Never { fatalError() }
}
public struct ToolbarItem<ID, Content: View>: ToolbarContent {
    public var body: Never { fatalError() }
}
extension ToolbarItem where ID == () {
    public init(placement: ToolbarItemPlacement = .automatic, @ViewBuilder content: () -> Content) { fatalError() }
}
public struct ToolbarItemGroup<Content: View>: ToolbarContent {
    public var body: Never { fatalError() }
    public init(placement: ToolbarItemPlacement = .automatic, @ViewBuilder content: () -> Content) { fatalError() }
}

public struct EditButton: View {
    public init() {}
    public typealias Body = Never
    public var body: Never { fatalError() }
}

public struct SubmitLabel: Sendable {
    public static var done: SubmitLabel { fatalError() }
    public static var go: SubmitLabel { fatalError() }
    public static var send: SubmitLabel { fatalError() }
    public static var join: SubmitLabel { fatalError() }
    public static var route: SubmitLabel { fatalError() }
    public static var search: SubmitLabel { fatalError() }
    public static var `return`: SubmitLabel { fatalError() }
    public static var next: SubmitLabel { fatalError() }
    public static var `continue`: SubmitLabel { fatalError() }
}
public struct SubmitTriggers: OptionSet, Sendable {
    public let rawValue: UInt
    public init(rawValue: UInt) { self.rawValue = rawValue }
    public static let text = SubmitTriggers(rawValue: 1)
    public static let search = SubmitTriggers(rawValue: 2)
}
public struct TextInputAutocapitalization: Sendable {
    public static var never: TextInputAutocapitalization { fatalError() }
    public static var words: TextInputAutocapitalization { fatalError() }
    public static var sentences: TextInputAutocapitalization { fatalError() }
    public static var characters: TextInputAutocapitalization { fatalError() }
}
public struct PresentationDetent: Hashable, Sendable {
    public static let medium = PresentationDetent()
    public static let large = PresentationDetent()
    public static func fraction(_ fraction: CGFloat) -> PresentationDetent { fatalError() }
    public static func height(_ height: CGFloat) -> PresentationDetent { fatalError() }
    init() {}
}
