// The styles of the controls. A style protocol with a documented `makeBody(configuration:)` is
// declared with it and its configuration, so that a style without it fails as in Xcode. The
// protocols whose pages list no requirement (text field, picker and list styles) still cannot be
// adopted outside SwiftUI: their requirement is an underscored one, declared here on types no
// code outside this module can make, so that a type that claims to be such a style fails too.

public struct _StyleInputs {
    init() {}
}
public struct _StyleOutputs {
    init() {}
}

// Buttons.
@MainActor @preconcurrency
public protocol ButtonStyle {
    associatedtype Body: View
    @ViewBuilder @MainActor @preconcurrency func makeBody(configuration: Self.Configuration) -> Self.Body
    typealias Configuration = ButtonStyleConfiguration
}
public struct ButtonStyleConfiguration {
    public struct Label: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public let role: ButtonRole?
    public let label: ButtonStyleConfiguration.Label
    public let isPressed: Bool
}
@MainActor @preconcurrency
public protocol PrimitiveButtonStyle {
    associatedtype Body: View
    @ViewBuilder @MainActor @preconcurrency func makeBody(configuration: Self.Configuration) -> Self.Body
    typealias Configuration = PrimitiveButtonStyleConfiguration
}
public struct PrimitiveButtonStyleConfiguration {
    public struct Label: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public let role: ButtonRole?
    public let label: PrimitiveButtonStyleConfiguration.Label
    public func trigger() { fatalError() }
}
extension Button where Label == PrimitiveButtonStyleConfiguration.Label {
    nonisolated public init(_ configuration: PrimitiveButtonStyleConfiguration) { fatalError() }
}
nonisolated public struct PlainButtonStyle: PrimitiveButtonStyle {
    public init() {}
    public func makeBody(configuration: PlainButtonStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct BorderlessButtonStyle: PrimitiveButtonStyle {
    public init() {}
    public func makeBody(configuration: BorderlessButtonStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct BorderedButtonStyle: PrimitiveButtonStyle {
    public init() {}
    public func makeBody(configuration: BorderedButtonStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct BorderedProminentButtonStyle: PrimitiveButtonStyle {
    public init() {}
    public func makeBody(configuration: BorderedProminentButtonStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct DefaultButtonStyle: PrimitiveButtonStyle {
    public init() {}
    public func makeBody(configuration: DefaultButtonStyle.Configuration) -> some View { EmptyView() }
}
extension PrimitiveButtonStyle where Self == PlainButtonStyle { nonisolated public static var plain: PlainButtonStyle { fatalError() } }
extension PrimitiveButtonStyle where Self == BorderlessButtonStyle { nonisolated public static var borderless: BorderlessButtonStyle { fatalError() } }
extension PrimitiveButtonStyle where Self == BorderedButtonStyle { nonisolated public static var bordered: BorderedButtonStyle { fatalError() } }
extension PrimitiveButtonStyle where Self == BorderedProminentButtonStyle { nonisolated public static var borderedProminent: BorderedProminentButtonStyle { fatalError() } }
extension PrimitiveButtonStyle where Self == DefaultButtonStyle { nonisolated public static var automatic: DefaultButtonStyle { fatalError() } }
public struct ButtonBorderShape: Equatable, Sendable {
    public static let automatic = ButtonBorderShape()
    public static let capsule = ButtonBorderShape()
    public static let roundedRectangle = ButtonBorderShape()
    public static let circle = ButtonBorderShape()
    public static func roundedRectangle(radius: CGFloat) -> ButtonBorderShape { fatalError() }
    init() {}
}
public enum ControlSize: CaseIterable, Hashable, Sendable { case mini, small, regular, large, extraLarge }

// Toggles.
@MainActor @preconcurrency
public protocol ToggleStyle {
    associatedtype Body: View
    @ViewBuilder @MainActor @preconcurrency func makeBody(configuration: Self.Configuration) -> Self.Body
    typealias Configuration = ToggleStyleConfiguration
}
public struct ToggleStyleConfiguration {
    public struct Label: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public let label: ToggleStyleConfiguration.Label
    @Binding public var isOn: Bool
    public var isMixed: Bool
}
extension Toggle where Label == ToggleStyleConfiguration.Label {
    nonisolated public init(_ configuration: ToggleStyleConfiguration) { fatalError() }
}
nonisolated public struct DefaultToggleStyle: ToggleStyle {
    public init() {}
    public func makeBody(configuration: DefaultToggleStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct SwitchToggleStyle: ToggleStyle {
    public init() {}
    public init(tint: Color) { fatalError() }
    public func makeBody(configuration: SwitchToggleStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct ButtonToggleStyle: ToggleStyle {
    public init() {}
    public func makeBody(configuration: ButtonToggleStyle.Configuration) -> some View { EmptyView() }
}
extension ToggleStyle where Self == DefaultToggleStyle { nonisolated public static var automatic: DefaultToggleStyle { fatalError() } }
extension ToggleStyle where Self == SwitchToggleStyle { nonisolated public static var `switch`: SwitchToggleStyle { fatalError() } }
extension ToggleStyle where Self == ButtonToggleStyle { nonisolated public static var button: ButtonToggleStyle { fatalError() } }

// Labels.
@MainActor @preconcurrency
public protocol LabelStyle {
    associatedtype Body: View
    @ViewBuilder @MainActor @preconcurrency func makeBody(configuration: Self.Configuration) -> Self.Body
    typealias Configuration = LabelStyleConfiguration
}
public struct LabelStyleConfiguration {
    public struct Title: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public struct Icon: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public var title: LabelStyleConfiguration.Title { fatalError() }
    public var icon: LabelStyleConfiguration.Icon { fatalError() }
}
extension Label where Title == LabelStyleConfiguration.Title, Icon == LabelStyleConfiguration.Icon {
    nonisolated public init(_ configuration: LabelStyleConfiguration) { fatalError() }
}
nonisolated public struct DefaultLabelStyle: LabelStyle {
    public init() {}
    public func makeBody(configuration: DefaultLabelStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct IconOnlyLabelStyle: LabelStyle {
    public init() {}
    public func makeBody(configuration: IconOnlyLabelStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct TitleOnlyLabelStyle: LabelStyle {
    public init() {}
    public func makeBody(configuration: TitleOnlyLabelStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct TitleAndIconLabelStyle: LabelStyle {
    public init() {}
    public func makeBody(configuration: TitleAndIconLabelStyle.Configuration) -> some View { EmptyView() }
}
extension LabelStyle where Self == DefaultLabelStyle { nonisolated public static var automatic: DefaultLabelStyle { fatalError() } }
extension LabelStyle where Self == IconOnlyLabelStyle { nonisolated public static var iconOnly: IconOnlyLabelStyle { fatalError() } }
extension LabelStyle where Self == TitleOnlyLabelStyle { nonisolated public static var titleOnly: TitleOnlyLabelStyle { fatalError() } }
extension LabelStyle where Self == TitleAndIconLabelStyle { nonisolated public static var titleAndIcon: TitleAndIconLabelStyle { fatalError() } }

// Progress views.
@MainActor @preconcurrency
public protocol ProgressViewStyle {
    associatedtype Body: View
    @ViewBuilder @MainActor @preconcurrency func makeBody(configuration: Self.Configuration) -> Self.Body
    typealias Configuration = ProgressViewStyleConfiguration
}
public struct ProgressViewStyleConfiguration {
    public struct Label: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public struct CurrentValueLabel: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public let fractionCompleted: Double?
    public var label: ProgressViewStyleConfiguration.Label? { fatalError() }
    public var currentValueLabel: ProgressViewStyleConfiguration.CurrentValueLabel? { fatalError() }
}
extension ProgressView where Label == ProgressViewStyleConfiguration.Label, CurrentValueLabel == ProgressViewStyleConfiguration.CurrentValueLabel {
    nonisolated public init(_ configuration: ProgressViewStyleConfiguration) { fatalError() }
}
nonisolated public struct DefaultProgressViewStyle: ProgressViewStyle {
    public init() {}
    public func makeBody(configuration: DefaultProgressViewStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct LinearProgressViewStyle: ProgressViewStyle {
    public init() {}
    public func makeBody(configuration: LinearProgressViewStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct CircularProgressViewStyle: ProgressViewStyle {
    public init() {}
    public func makeBody(configuration: CircularProgressViewStyle.Configuration) -> some View { EmptyView() }
}
extension ProgressViewStyle where Self == DefaultProgressViewStyle { nonisolated public static var automatic: DefaultProgressViewStyle { fatalError() } }
extension ProgressViewStyle where Self == LinearProgressViewStyle { nonisolated public static var linear: LinearProgressViewStyle { fatalError() } }
extension ProgressViewStyle where Self == CircularProgressViewStyle { nonisolated public static var circular: CircularProgressViewStyle { fatalError() } }

// Date pickers.
@MainActor @preconcurrency
public protocol DatePickerStyle {
    associatedtype Body: View
    @ViewBuilder @MainActor @preconcurrency func makeBody(configuration: Self.Configuration) -> Self.Body
    typealias Configuration = DatePickerStyleConfiguration
}
public struct DatePickerStyleConfiguration {
    public struct Label: View {
        public typealias Body = Never
        public var body: Never { fatalError() }
    }
    public let label: DatePickerStyleConfiguration.Label
    @Binding public var selection: Date
    public var minimumDate: Date?
    public var maximumDate: Date?
    public var displayedComponents: DatePickerComponents
}
nonisolated public struct DefaultDatePickerStyle: DatePickerStyle {
    public init() {}
    public func makeBody(configuration: DefaultDatePickerStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct CompactDatePickerStyle: DatePickerStyle {
    public init() {}
    public func makeBody(configuration: CompactDatePickerStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct GraphicalDatePickerStyle: DatePickerStyle {
    public init() {}
    public func makeBody(configuration: GraphicalDatePickerStyle.Configuration) -> some View { EmptyView() }
}
nonisolated public struct WheelDatePickerStyle: DatePickerStyle {
    public init() {}
    public func makeBody(configuration: WheelDatePickerStyle.Configuration) -> some View { EmptyView() }
}
extension DatePickerStyle where Self == DefaultDatePickerStyle { nonisolated public static var automatic: DefaultDatePickerStyle { fatalError() } }
extension DatePickerStyle where Self == CompactDatePickerStyle { nonisolated public static var compact: CompactDatePickerStyle { fatalError() } }
extension DatePickerStyle where Self == GraphicalDatePickerStyle { nonisolated public static var graphical: GraphicalDatePickerStyle { fatalError() } }
extension DatePickerStyle where Self == WheelDatePickerStyle { nonisolated public static var wheel: WheelDatePickerStyle { fatalError() } }

// Text fields: no documented requirement, and none a type outside SwiftUI can meet.
public protocol TextFieldStyle {
    static func _makeTextField(_ inputs: _StyleInputs) -> _StyleOutputs
}
public struct DefaultTextFieldStyle: TextFieldStyle {
    public init() {}
    public static func _makeTextField(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct RoundedBorderTextFieldStyle: TextFieldStyle {
    public init() {}
    public static func _makeTextField(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct PlainTextFieldStyle: TextFieldStyle {
    public init() {}
    public static func _makeTextField(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
extension TextFieldStyle where Self == DefaultTextFieldStyle { public static var automatic: DefaultTextFieldStyle { fatalError() } }
extension TextFieldStyle where Self == RoundedBorderTextFieldStyle { public static var roundedBorder: RoundedBorderTextFieldStyle { fatalError() } }
extension TextFieldStyle where Self == PlainTextFieldStyle { public static var plain: PlainTextFieldStyle { fatalError() } }

// Pickers: the same.
public protocol PickerStyle {
    static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs
}
public struct DefaultPickerStyle: PickerStyle {
    public init() {}
    public static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct MenuPickerStyle: PickerStyle {
    public init() {}
    public static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct SegmentedPickerStyle: PickerStyle {
    public init() {}
    public static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct WheelPickerStyle: PickerStyle {
    public init() {}
    public static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct InlinePickerStyle: PickerStyle {
    public init() {}
    public static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct NavigationLinkPickerStyle: PickerStyle {
    public init() {}
    public static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct PalettePickerStyle: PickerStyle {
    public init() {}
    public static func _makePicker(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
extension PickerStyle where Self == DefaultPickerStyle { public static var automatic: DefaultPickerStyle { fatalError() } }
extension PickerStyle where Self == MenuPickerStyle { public static var menu: MenuPickerStyle { fatalError() } }
extension PickerStyle where Self == SegmentedPickerStyle { public static var segmented: SegmentedPickerStyle { fatalError() } }
extension PickerStyle where Self == WheelPickerStyle { public static var wheel: WheelPickerStyle { fatalError() } }
extension PickerStyle where Self == InlinePickerStyle { public static var inline: InlinePickerStyle { fatalError() } }
extension PickerStyle where Self == NavigationLinkPickerStyle { public static var navigationLink: NavigationLinkPickerStyle { fatalError() } }
extension PickerStyle where Self == PalettePickerStyle { public static var palette: PalettePickerStyle { fatalError() } }

// Lists: the same.
public protocol ListStyle {
    static func _makeList(_ inputs: _StyleInputs) -> _StyleOutputs
}
public struct DefaultListStyle: ListStyle {
    public init() {}
    public static func _makeList(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct PlainListStyle: ListStyle {
    public init() {}
    public static func _makeList(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct InsetGroupedListStyle: ListStyle {
    public init() {}
    public static func _makeList(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct GroupedListStyle: ListStyle {
    public init() {}
    public static func _makeList(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct InsetListStyle: ListStyle {
    public init() {}
    public static func _makeList(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
public struct SidebarListStyle: ListStyle {
    public init() {}
    public static func _makeList(_ inputs: _StyleInputs) -> _StyleOutputs { fatalError() }
}
extension ListStyle where Self == DefaultListStyle { public static var automatic: DefaultListStyle { fatalError() } }
extension ListStyle where Self == PlainListStyle { public static var plain: PlainListStyle { fatalError() } }
extension ListStyle where Self == InsetGroupedListStyle { public static var insetGrouped: InsetGroupedListStyle { fatalError() } }
extension ListStyle where Self == GroupedListStyle { public static var grouped: GroupedListStyle { fatalError() } }
extension ListStyle where Self == InsetListStyle { public static var inset: InsetListStyle { fatalError() } }
extension ListStyle where Self == SidebarListStyle { public static var sidebar: SidebarListStyle { fatalError() } }

// Text selection.
public protocol TextSelectability {
    static var allowsSelection: Bool { get }
}
public struct EnabledTextSelectability: TextSelectability {
    public static var allowsSelection: Bool { fatalError() }
}
public struct DisabledTextSelectability: TextSelectability {
    public static var allowsSelection: Bool { fatalError() }
}
extension TextSelectability where Self == EnabledTextSelectability { public static var enabled: EnabledTextSelectability { fatalError() } }
extension TextSelectability where Self == DisabledTextSelectability { public static var disabled: DisabledTextSelectability { fatalError() } }
