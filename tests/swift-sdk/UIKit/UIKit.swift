// UIKit as the exported code uses it. Its classes are main-actor types imported from Objective-C,
// so misuse from another context is the warning Xcode gives, not an error. Selectors are left out:
// the type checks run without Objective-C interoperability (see the README), so exported code
// observes and acts through closures.
@_exported import FoundationOnApple
@_exported import CoreGraphics
@_exported import CoreText

@MainActor @preconcurrency open class UIResponder: NSObject {
    public override init() {}
    open var next: UIResponder? { fatalError() }
    open func becomeFirstResponder() -> Bool { fatalError() }
    open func resignFirstResponder() -> Bool { fatalError() }
}

// A colour is a value the app model makes as it runs in the tests: it keeps its components, and the
// system's colours are plain grey.
@MainActor @preconcurrency open class UIColor: NSObject, @unchecked Sendable {
    private let parts: [CGFloat]
    public init(red: CGFloat, green: CGFloat, blue: CGFloat, alpha: CGFloat) { parts = [red, green, blue, alpha] }
    public init(white: CGFloat, alpha: CGFloat) { parts = [white, white, white, alpha] }
    public init(hue: CGFloat, saturation: CGFloat, brightness: CGFloat, alpha: CGFloat) {
        parts = [brightness, brightness, brightness, alpha]
    }
    public init(cgColor: CGColor) {
        let components = cgColor.components ?? [0, 1]
        parts = components.count >= 4 ? Array(components.prefix(4)) : [components[0], components[0], components[0], components.last ?? 1]
    }
    public init?(named name: String) { parts = [0.5, 0.5, 0.5, 1] }
    public init(dynamicProvider: @escaping @Sendable (UITraitCollection) -> UIColor) { parts = [0.5, 0.5, 0.5, 1] }
    open var cgColor: CGColor { CGColor(red: parts[0], green: parts[1], blue: parts[2], alpha: parts[3]) }
    open func withAlphaComponent(_ alpha: CGFloat) -> UIColor { UIColor(red: parts[0], green: parts[1], blue: parts[2], alpha: alpha) }
    open func getRed(_ red: UnsafeMutablePointer<CGFloat>?, green: UnsafeMutablePointer<CGFloat>?,
                     blue: UnsafeMutablePointer<CGFloat>?, alpha: UnsafeMutablePointer<CGFloat>?) -> Bool {
        red?.pointee = parts[0]
        green?.pointee = parts[1]
        blue?.pointee = parts[2]
        alpha?.pointee = parts[3]
        return true
    }
    open class var black: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var white: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var clear: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var gray: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var red: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var label: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var secondaryLabel: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemBackground: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var secondarySystemBackground: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGray5: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGray6: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var tintColor: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemRed: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemOrange: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemYellow: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGreen: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemMint: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemTeal: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemCyan: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemBlue: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemIndigo: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemPurple: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemPink: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemBrown: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGray: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGray2: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGray3: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGray4: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemFill: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var secondarySystemFill: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var tertiarySystemFill: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var quaternarySystemFill: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var tertiaryLabel: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var quaternaryLabel: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var placeholderText: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var separator: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var opaqueSeparator: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var link: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var tertiarySystemBackground: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var systemGroupedBackground: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var secondarySystemGroupedBackground: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var tertiarySystemGroupedBackground: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var darkGray: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var lightGray: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var blue: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var green: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var orange: UIColor { UIColor(white: 0.5, alpha: 1) }
    open class var yellow: UIColor { UIColor(white: 0.5, alpha: 1) }
}

@MainActor @preconcurrency open class UITraitCollection: NSObject {
    open var userInterfaceStyle: UIUserInterfaceStyle { fatalError() }
}
public enum UIUserInterfaceStyle: Int, Sendable { case unspecified, light, dark }

@MainActor @preconcurrency open class UIFont: NSObject, @unchecked Sendable {
    public init?(name fontName: String, size fontSize: CGFloat) { fatalError() }
    open class func systemFont(ofSize fontSize: CGFloat) -> UIFont { fatalError() }
    open class func systemFont(ofSize fontSize: CGFloat, weight: UIFont.Weight) -> UIFont { fatalError() }
    open class func boldSystemFont(ofSize fontSize: CGFloat) -> UIFont { fatalError() }
    open class func preferredFont(forTextStyle style: UIFont.TextStyle) -> UIFont { fatalError() }
    open var pointSize: CGFloat { fatalError() }
    open var lineHeight: CGFloat { fatalError() }
    public struct Weight: Hashable, Sendable {
        public init(_ rawValue: CGFloat) { fatalError() }
        public static let regular = Weight(0)
        public static let medium = Weight(0.23)
        public static let semibold = Weight(0.3)
        public static let bold = Weight(0.4)
    }
    public struct TextStyle: Hashable, Sendable {
        public init(rawValue: String) { fatalError() }
        public static let body = TextStyle(rawValue: "UICTFontTextStyleBody")
        public static let headline = TextStyle(rawValue: "UICTFontTextStyleHeadline")
        public static let caption1 = TextStyle(rawValue: "UICTFontTextStyleCaption1")
    }
}

extension NSAttributedString.Key {
    public static let font = NSAttributedString.Key("NSFont")
    public static let foregroundColor = NSAttributedString.Key("NSColor")
    public static let backgroundColor = NSAttributedString.Key("NSBackgroundColor")
    public static let paragraphStyle = NSAttributedString.Key("NSParagraphStyle")
    public static let kern = NSAttributedString.Key("NSKern")
    public static let underlineStyle = NSAttributedString.Key("NSUnderline")
    public static let strikethroughStyle = NSAttributedString.Key("NSStrikethrough")
    public static let link = NSAttributedString.Key("NSLink")
}
extension NSAttributedString {
    public func draw(at point: CGPoint) { fatalError() }
    public func draw(in rect: CGRect) { fatalError() }
    public func size() -> CGSize { fatalError() }
    public func boundingRect(with size: CGSize, options: NSStringDrawingOptions = [], context: NSStringDrawingContext?) -> CGRect { fatalError() }
}
extension NSString {
    public func draw(at point: CGPoint, withAttributes attrs: [NSAttributedString.Key: Any]? = nil) { fatalError() }
    public func draw(in rect: CGRect, withAttributes attrs: [NSAttributedString.Key: Any]? = nil) { fatalError() }
    public func size(withAttributes attrs: [NSAttributedString.Key: Any]? = nil) -> CGSize { fatalError() }
}
public struct NSStringDrawingOptions: OptionSet, Sendable {
    public let rawValue: Int
    public init(rawValue: Int) { self.rawValue = rawValue }
    public static let usesLineFragmentOrigin = NSStringDrawingOptions(rawValue: 1 << 0)
    public static let usesFontLeading = NSStringDrawingOptions(rawValue: 1 << 1)
}
open class NSStringDrawingContext: NSObject {}
open class NSParagraphStyle: NSObject {
    open var alignment: NSTextAlignment { fatalError() }
    open var lineBreakMode: NSLineBreakMode { fatalError() }
}
open class NSMutableParagraphStyle: NSParagraphStyle {
    open override var alignment: NSTextAlignment { get { fatalError() } set { fatalError() } }
    open override var lineBreakMode: NSLineBreakMode { get { fatalError() } set { fatalError() } }
}
public enum NSTextAlignment: Int, Sendable { case left, center, right, justified, natural }
public enum NSLineBreakMode: Int, Sendable { case byWordWrapping, byCharWrapping, byClipping, byTruncatingHead, byTruncatingTail, byTruncatingMiddle }

// An image is made and read on any thread: only the views that show it are the main actor's.
open class UIImage: NSObject, @unchecked Sendable {
    public init?(named name: String) { fatalError() }
    public init?(systemName name: String) { fatalError() }
    public init?(data: Data) { fatalError() }
    public init?(data: Data, scale: CGFloat) { fatalError() }
    public init?(contentsOfFile path: String) { fatalError() }
    public init(cgImage: CGImage) { fatalError() }
    public init(cgImage: CGImage, scale: CGFloat, orientation: UIImage.Orientation) { fatalError() }
    open var size: CGSize { fatalError() }
    open var scale: CGFloat { fatalError() }
    open var cgImage: CGImage? { fatalError() }
    open var imageOrientation: UIImage.Orientation { fatalError() }
    open func draw(in rect: CGRect) { fatalError() }
    open func draw(at point: CGPoint) { fatalError() }
    open func jpegData(compressionQuality: CGFloat) -> Data? { fatalError() }
    open func pngData() -> Data? { fatalError() }
    public enum Orientation: Int, Sendable { case up, down, left, right, upMirrored, downMirrored, leftMirrored, rightMirrored }
}

@MainActor @preconcurrency open class UIGraphicsImageRenderer: NSObject {
    public init(size: CGSize) { fatalError() }
    public init(bounds: CGRect) { fatalError() }
    open func image(actions: (UIGraphicsImageRendererContext) -> Void) -> UIImage { fatalError() }
    open func pngData(actions: (UIGraphicsImageRendererContext) -> Void) -> Data { fatalError() }
}
@MainActor @preconcurrency open class UIGraphicsImageRendererContext: NSObject {
    open var cgContext: CGContext { fatalError() }
}
@MainActor @preconcurrency open class UIGraphicsPDFRenderer: NSObject {
    public init(bounds: CGRect) { fatalError() }
    open func pdfData(actions: (UIGraphicsPDFRendererContext) -> Void) -> Data { fatalError() }
}
@MainActor @preconcurrency open class UIGraphicsPDFRendererContext: NSObject {
    open var cgContext: CGContext { fatalError() }
    open func beginPage() { fatalError() }
}

@MainActor @preconcurrency open class UIView: UIResponder {
    public override init() { fatalError() }
    public init(frame: CGRect) { fatalError() }
    open var frame: CGRect { get { fatalError() } set { fatalError() } }
    open var bounds: CGRect { get { fatalError() } set { fatalError() } }
    open var center: CGPoint { get { fatalError() } set { fatalError() } }
    open var backgroundColor: UIColor? { get { fatalError() } set { fatalError() } }
    open var isHidden: Bool { get { fatalError() } set { fatalError() } }
    open var alpha: CGFloat { get { fatalError() } set { fatalError() } }
    open var tintColor: UIColor! { get { fatalError() } set { fatalError() } }
    open var contentMode: UIView.ContentMode { get { fatalError() } set { fatalError() } }
    open var clipsToBounds: Bool { get { fatalError() } set { fatalError() } }
    open var isUserInteractionEnabled: Bool { get { fatalError() } set { fatalError() } }
    open var translatesAutoresizingMaskIntoConstraints: Bool { get { fatalError() } set { fatalError() } }
    open var autoresizingMask: UIView.AutoresizingMask { get { fatalError() } set { fatalError() } }
    open var layer: CALayer { fatalError() }
    open class var layerClass: AnyClass { fatalError() }
    open var superview: UIView? { fatalError() }
    open var subviews: [UIView] { fatalError() }
    open var window: UIWindow? { fatalError() }
    open var gestureRecognizers: [UIGestureRecognizer]? { get { fatalError() } set { fatalError() } }
    open var widthAnchor: NSLayoutDimension { fatalError() }
    open var heightAnchor: NSLayoutDimension { fatalError() }
    open var topAnchor: NSLayoutYAxisAnchor { fatalError() }
    open var bottomAnchor: NSLayoutYAxisAnchor { fatalError() }
    open var leadingAnchor: NSLayoutXAxisAnchor { fatalError() }
    open var trailingAnchor: NSLayoutXAxisAnchor { fatalError() }
    open func addSubview(_ view: UIView) { fatalError() }
    open func removeFromSuperview() { fatalError() }
    open func addGestureRecognizer(_ gestureRecognizer: UIGestureRecognizer) { fatalError() }
    open func removeGestureRecognizer(_ gestureRecognizer: UIGestureRecognizer) { fatalError() }
    open func setNeedsLayout() { fatalError() }
    open func layoutIfNeeded() { fatalError() }
    open func layoutSubviews() { fatalError() }
    open func setNeedsDisplay() { fatalError() }
    open func draw(_ rect: CGRect) { fatalError() }
    open func sizeThatFits(_ size: CGSize) -> CGSize { fatalError() }
    open func convert(_ point: CGPoint, to view: UIView?) -> CGPoint { fatalError() }
    open func convert(_ point: CGPoint, from view: UIView?) -> CGPoint { fatalError() }
    open func convert(_ rect: CGRect, to view: UIView?) -> CGRect { fatalError() }
    public enum ContentMode: Int, Sendable {
        case scaleToFill, scaleAspectFit, scaleAspectFill, redraw, center, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight
    }
    public struct AutoresizingMask: OptionSet, Sendable {
        public let rawValue: UInt
        public init(rawValue: UInt) { self.rawValue = rawValue }
        public static let flexibleWidth = AutoresizingMask(rawValue: 1 << 1)
        public static let flexibleHeight = AutoresizingMask(rawValue: 1 << 4)
    }
}
open class CALayer: NSObject {
    open var cornerRadius: CGFloat { get { fatalError() } set { fatalError() } }
    open var masksToBounds: Bool { get { fatalError() } set { fatalError() } }
    open var frame: CGRect { get { fatalError() } set { fatalError() } }
    open var bounds: CGRect { get { fatalError() } set { fatalError() } }
    open func addSublayer(_ layer: CALayer) { fatalError() }
}

@MainActor @preconcurrency open class UIStackView: UIView {
    public init(arrangedSubviews views: [UIView]) { fatalError() }
    open var axis: NSLayoutConstraint.Axis { get { fatalError() } set { fatalError() } }
    open var spacing: CGFloat { get { fatalError() } set { fatalError() } }
    open var distribution: UIStackView.Distribution { get { fatalError() } set { fatalError() } }
    open var alignment: UIStackView.Alignment { get { fatalError() } set { fatalError() } }
    open var arrangedSubviews: [UIView] { fatalError() }
    open func addArrangedSubview(_ view: UIView) { fatalError() }
    public enum Distribution: Int, Sendable { case fill, fillEqually, fillProportionally, equalSpacing, equalCentering }
    public enum Alignment: Int, Sendable { case fill, leading, firstBaseline, center, trailing, lastBaseline }
}
@MainActor @preconcurrency open class NSLayoutAnchor<AnchorType: AnyObject>: NSObject {
    open func constraint(equalTo anchor: NSLayoutAnchor<AnchorType>) -> NSLayoutConstraint { fatalError() }
    open func constraint(equalTo anchor: NSLayoutAnchor<AnchorType>, constant c: CGFloat) -> NSLayoutConstraint { fatalError() }
}
@MainActor @preconcurrency open class NSLayoutXAxisAnchor: NSLayoutAnchor<NSLayoutXAxisAnchor> {}
@MainActor @preconcurrency open class NSLayoutYAxisAnchor: NSLayoutAnchor<NSLayoutYAxisAnchor> {}
@MainActor @preconcurrency open class NSLayoutDimension: NSLayoutAnchor<NSLayoutDimension> {
    open func constraint(equalToConstant c: CGFloat) -> NSLayoutConstraint { fatalError() }
    open func constraint(greaterThanOrEqualToConstant c: CGFloat) -> NSLayoutConstraint { fatalError() }
    open func constraint(lessThanOrEqualToConstant c: CGFloat) -> NSLayoutConstraint { fatalError() }
}
@MainActor @preconcurrency open class NSLayoutConstraint: NSObject {
    public enum Axis: Int, Sendable { case horizontal, vertical }
    open var isActive: Bool { get { fatalError() } set { fatalError() } }
    open var constant: CGFloat { get { fatalError() } set { fatalError() } }
    open class func activate(_ constraints: [NSLayoutConstraint]) { fatalError() }
}

@MainActor @preconcurrency open class UIScrollView: UIView {
    open var contentOffset: CGPoint { get { fatalError() } set { fatalError() } }
    open var contentSize: CGSize { get { fatalError() } set { fatalError() } }
    open var isScrollEnabled: Bool { get { fatalError() } set { fatalError() } }
    open var bounces: Bool { get { fatalError() } set { fatalError() } }
    open var minimumZoomScale: CGFloat { get { fatalError() } set { fatalError() } }
    open var maximumZoomScale: CGFloat { get { fatalError() } set { fatalError() } }
}
@MainActor @preconcurrency open class UIWindow: UIView {
    open var rootViewController: UIViewController? { get { fatalError() } set { fatalError() } }
    open var isKeyWindow: Bool { fatalError() }
    open var windowScene: UIWindowScene? { get { fatalError() } set { fatalError() } }
}

@MainActor @preconcurrency open class UIViewController: UIResponder {
    public init(nibName nibNameOrNil: String?, bundle nibBundleOrNil: Bundle?) { fatalError() }
    open var view: UIView! { get { fatalError() } set { fatalError() } }
    open var title: String? { get { fatalError() } set { fatalError() } }
    open var presentedViewController: UIViewController? { fatalError() }
    open var presentingViewController: UIViewController? { fatalError() }
    open var modalPresentationStyle: UIModalPresentationStyle { get { fatalError() } set { fatalError() } }
    open var popoverPresentationController: UIPopoverPresentationController? { fatalError() }
    open func viewDidLoad() { fatalError() }
    open func viewWillAppear(_ animated: Bool) { fatalError() }
    open func viewDidAppear(_ animated: Bool) { fatalError() }
    open func viewWillDisappear(_ animated: Bool) { fatalError() }
    open func viewDidLayoutSubviews() { fatalError() }
    open func present(_ viewControllerToPresent: UIViewController, animated flag: Bool, completion: (() -> Void)? = nil) { fatalError() }
    open func dismiss(animated flag: Bool, completion: (() -> Void)? = nil) { fatalError() }
}
public enum UIModalPresentationStyle: Int, Sendable { case fullScreen, pageSheet, formSheet, currentContext, custom, overFullScreen, overCurrentContext, popover, none = -1, automatic = -2 }
@MainActor @preconcurrency open class UIPopoverPresentationController: NSObject {
    open var sourceView: UIView? { get { fatalError() } set { fatalError() } }
    open var sourceRect: CGRect { get { fatalError() } set { fatalError() } }
}
@MainActor @preconcurrency open class UIActivityViewController: UIViewController {
    public init(activityItems: [Any], applicationActivities: [UIActivity]?) { fatalError() }
    open var completionWithItemsHandler: ((UIActivity.ActivityType?, Bool, [Any]?, (any Error)?) -> Void)? { get { fatalError() } set { fatalError() } }
}
@MainActor @preconcurrency open class UIActivity: NSObject {
    public struct ActivityType: Hashable, Sendable {
        public init(_ rawValue: String) { fatalError() }
    }
}

@MainActor @preconcurrency open class UIScene: UIResponder {
    open var activationState: UIScene.ActivationState { fatalError() }
    public enum ActivationState: Int, Sendable { case unattached = -1, foregroundActive, foregroundInactive, background }
    public static let willEnterForegroundNotification = Notification.Name("UISceneWillEnterForegroundNotification")
    public static let didEnterBackgroundNotification = Notification.Name("UISceneDidEnterBackgroundNotification")
}
@MainActor @preconcurrency open class UIWindowScene: UIScene {
    open var windows: [UIWindow] { fatalError() }
    open var keyWindow: UIWindow? { fatalError() }
    open var interfaceOrientation: UIInterfaceOrientation { fatalError() }
}
public enum UIInterfaceOrientation: Int, Sendable {
    case unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight
    public var isLandscape: Bool { fatalError() }
    public var isPortrait: Bool { fatalError() }
}

@MainActor @preconcurrency open class UIApplication: UIResponder {
    // In the tests the app has no window: nothing can be presented over it.
    private static let running = UIApplication()
    open class var shared: UIApplication { running }
    open var connectedScenes: Set<UIScene> { [] }
    open var applicationState: UIApplication.State { fatalError() }
    open var applicationIconBadgeNumber: Int { get { fatalError() } set { fatalError() } }
    open var isIdleTimerDisabled: Bool { get { fatalError() } set { fatalError() } }
    // In the tests a link opens nowhere, as in the preview, and is taken as opened.
    open func canOpenURL(_ url: URL) -> Bool { true }
    open func open(_ url: URL, options: [UIApplication.OpenExternalURLOptionsKey: Any] = [:],
                   completionHandler completion: (@MainActor @Sendable (Bool) -> Void)? = nil) {
        DispatchQueue.main.async { MainActor.assumeIsolated { completion?(true) } }
    }
    open func open(_ url: URL, options: [UIApplication.OpenExternalURLOptionsKey: Any] = [:]) async -> Bool { true }
    public struct OpenExternalURLOptionsKey: Hashable, Sendable {
        private let rawValue: String
        public init(rawValue: String) { self.rawValue = rawValue }
        public static let universalLinksOnly = OpenExternalURLOptionsKey(rawValue: "UIApplicationOpenURLOptionUniversalLinksOnly")
    }
    public enum State: Int, Sendable { case active, inactive, background }
    public static let openSettingsURLString: String = "app-settings:"
    public static let willTerminateNotification = Notification.Name("UIApplicationWillTerminateNotification")
    public static let didReceiveMemoryWarningNotification = Notification.Name("UIApplicationDidReceiveMemoryWarningNotification")
    public static let didBecomeActiveNotification = Notification.Name("UIApplicationDidBecomeActiveNotification")
    public static let willResignActiveNotification = Notification.Name("UIApplicationWillResignActiveNotification")
    public static let didEnterBackgroundNotification = Notification.Name("UIApplicationDidEnterBackgroundNotification")
    public static let willEnterForegroundNotification = Notification.Name("UIApplicationWillEnterForegroundNotification")
    public static let significantTimeChangeNotification = Notification.Name("UIApplicationSignificantTimeChangeNotification")
    public static let userDidTakeScreenshotNotification = Notification.Name("UIApplicationUserDidTakeScreenshotNotification")
}
@MainActor @preconcurrency open class UIEvent: NSObject {}

@MainActor @preconcurrency open class UIDevice: NSObject {
    open class var current: UIDevice { fatalError() }
    open var name: String { fatalError() }
    open var model: String { fatalError() }
    open var systemName: String { fatalError() }
    open var systemVersion: String { fatalError() }
    open var identifierForVendor: UUID? { fatalError() }
    open var userInterfaceIdiom: UIUserInterfaceIdiom { fatalError() }
    open var orientation: UIDeviceOrientation { fatalError() }
    open var isBatteryMonitoringEnabled: Bool { get { fatalError() } set { fatalError() } }
    open var batteryLevel: Float { fatalError() }
    open var batteryState: UIDevice.BatteryState { fatalError() }
    open var isProximityMonitoringEnabled: Bool { get { fatalError() } set { fatalError() } }
    open func beginGeneratingDeviceOrientationNotifications() { fatalError() }
    open func endGeneratingDeviceOrientationNotifications() { fatalError() }
    public enum BatteryState: Int, Sendable { case unknown, unplugged, charging, full }
    public static let orientationDidChangeNotification = Notification.Name("UIDeviceOrientationDidChangeNotification")
    public static let batteryLevelDidChangeNotification = Notification.Name("UIDeviceBatteryLevelDidChangeNotification")
    public static let batteryStateDidChangeNotification = Notification.Name("UIDeviceBatteryStateDidChangeNotification")
}
public enum UIUserInterfaceIdiom: Int, Sendable { case unspecified = -1, phone, pad, tv, carPlay, mac = 5, vision = 6 }
public enum UIDeviceOrientation: Int, Sendable {
    case unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp, faceDown
    public var isLandscape: Bool { fatalError() }
    public var isPortrait: Bool { fatalError() }
    public var isFlat: Bool { fatalError() }
    public var isValidInterfaceOrientation: Bool { fatalError() }
}

@MainActor @preconcurrency open class UIGestureRecognizer: NSObject {
    public override init() { fatalError() }
    open var state: UIGestureRecognizer.State { fatalError() }
    open weak var delegate: (any UIGestureRecognizerDelegate)? { get { fatalError() } set { fatalError() } }
    open var isEnabled: Bool { get { fatalError() } set { fatalError() } }
    open var view: UIView? { fatalError() }
    open var cancelsTouchesInView: Bool { get { fatalError() } set { fatalError() } }
    open var numberOfTouches: Int { fatalError() }
    open func location(in view: UIView?) -> CGPoint { fatalError() }
    public enum State: Int, Sendable { case possible, began, changed, ended, cancelled, failed
        public static var recognized: State { .ended } }
}
@MainActor @preconcurrency open class UITouch: NSObject {
    open var tapCount: Int { fatalError() }
    open var timestamp: TimeInterval { fatalError() }
    open var view: UIView? { fatalError() }
    open func location(in view: UIView?) -> CGPoint { fatalError() }
    open func previousLocation(in view: UIView?) -> CGPoint { fatalError() }
}
@MainActor @preconcurrency open class UIPress: NSObject {
    open var timestamp: TimeInterval { fatalError() }
}
// The gesture recognizer delegate's methods are optional: each has an implementation.
@MainActor @preconcurrency public protocol UIGestureRecognizerDelegate: NSObjectProtocol {
    func gestureRecognizerShouldBegin(_ gestureRecognizer: UIGestureRecognizer) -> Bool
    func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer,
                           shouldRecognizeSimultaneouslyWith otherGestureRecognizer: UIGestureRecognizer) -> Bool
    func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldRequireFailureOf otherGestureRecognizer: UIGestureRecognizer) -> Bool
    func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldBeRequiredToFailBy otherGestureRecognizer: UIGestureRecognizer) -> Bool
    func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldReceive touch: UITouch) -> Bool
    func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldReceive press: UIPress) -> Bool
    func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldReceive event: UIEvent) -> Bool
}
extension UIGestureRecognizerDelegate {
    public func gestureRecognizerShouldBegin(_ gestureRecognizer: UIGestureRecognizer) -> Bool { fatalError() }
    public func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer,
                           shouldRecognizeSimultaneouslyWith otherGestureRecognizer: UIGestureRecognizer) -> Bool { fatalError() }
    public func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldRequireFailureOf otherGestureRecognizer: UIGestureRecognizer) -> Bool { fatalError() }
    public func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldBeRequiredToFailBy otherGestureRecognizer: UIGestureRecognizer) -> Bool { fatalError() }
    public func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldReceive touch: UITouch) -> Bool { fatalError() }
    public func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldReceive press: UIPress) -> Bool { fatalError() }
    public func gestureRecognizer(_ gestureRecognizer: UIGestureRecognizer, shouldReceive event: UIEvent) -> Bool { fatalError() }
}
@MainActor @preconcurrency open class UILongPressGestureRecognizer: UIGestureRecognizer {
    open var minimumPressDuration: TimeInterval { get { fatalError() } set { fatalError() } }
    open var allowableMovement: CGFloat { get { fatalError() } set { fatalError() } }
    open var numberOfTouchesRequired: Int { get { fatalError() } set { fatalError() } }
}
@MainActor @preconcurrency open class UIPanGestureRecognizer: UIGestureRecognizer {
    open var minimumNumberOfTouches: Int { get { fatalError() } set { fatalError() } }
    open var maximumNumberOfTouches: Int { get { fatalError() } set { fatalError() } }
    open func translation(in view: UIView?) -> CGPoint { fatalError() }
    open func setTranslation(_ translation: CGPoint, in view: UIView?) { fatalError() }
    open func velocity(in view: UIView?) -> CGPoint { fatalError() }
}
@MainActor @preconcurrency open class UITapGestureRecognizer: UIGestureRecognizer {
    open var numberOfTapsRequired: Int { get { fatalError() } set { fatalError() } }
}
@MainActor @preconcurrency open class UIPinchGestureRecognizer: UIGestureRecognizer {
    open var scale: CGFloat { get { fatalError() } set { fatalError() } }
}

// A haptic is felt on a phone only: in the tests the generators do nothing.
@MainActor @preconcurrency open class UIFeedbackGenerator: NSObject {
    public override init() {}
    open func prepare() {}
}
@MainActor @preconcurrency open class UIImpactFeedbackGenerator: UIFeedbackGenerator {
    public init(style: UIImpactFeedbackGenerator.FeedbackStyle) {}
    open func impactOccurred() {}
    open func impactOccurred(intensity: CGFloat) {}
    public enum FeedbackStyle: Int, Sendable { case light, medium, heavy, soft, rigid }
}
@MainActor @preconcurrency open class UINotificationFeedbackGenerator: UIFeedbackGenerator {
    open func notificationOccurred(_ notificationType: UINotificationFeedbackGenerator.FeedbackType) {}
    public enum FeedbackType: Int, Sendable { case success, warning, error }
}
@MainActor @preconcurrency open class UISelectionFeedbackGenerator: UIFeedbackGenerator {
    open func selectionChanged() {}
}

// In the tests the pasteboard keeps its text in the program.
@MainActor @preconcurrency open class UIPasteboard: NSObject {
    private static let shared = UIPasteboard()
    private var text: String?
    open class var general: UIPasteboard { shared }
    open var string: String? { get { text } set { text = newValue } }
    open var strings: [String]? { get { fatalError() } set { fatalError() } }
    open var url: URL? { get { fatalError() } set { fatalError() } }
    open var image: UIImage? { get { fatalError() } set { fatalError() } }
    open var hasStrings: Bool { fatalError() }
}

@MainActor @preconcurrency open class UIPrintInfo: NSObject {
    public init(dictionary: [AnyHashable: Any]?) { fatalError() }
    open var outputType: UIPrintInfo.OutputType { get { fatalError() } set { fatalError() } }
    open var jobName: String { get { fatalError() } set { fatalError() } }
    open var orientation: UIPrintInfo.Orientation { get { fatalError() } set { fatalError() } }
    public enum OutputType: Int, Sendable { case general, photo, grayscale, photoGrayscale }
    public enum Orientation: Int, Sendable { case portrait, landscape }
}
@MainActor @preconcurrency open class UIPrintFormatter: NSObject {
    open var perPageContentInsets: UIEdgeInsets { get { fatalError() } set { fatalError() } }
}
@MainActor @preconcurrency open class UIMarkupTextPrintFormatter: UIPrintFormatter {
    public init(markupText: String) { fatalError() }
}
@MainActor @preconcurrency open class UIPrintInteractionController: NSObject {
    open class var shared: UIPrintInteractionController { fatalError() }
    open class var isPrintingAvailable: Bool { fatalError() }
    open var printInfo: UIPrintInfo? { get { fatalError() } set { fatalError() } }
    open var printFormatter: UIPrintFormatter? { get { fatalError() } set { fatalError() } }
    open var printingItem: Any? { get { fatalError() } set { fatalError() } }
    open func present(animated: Bool, completionHandler completion: UIPrintInteractionController.CompletionHandler? = nil) -> Bool { fatalError() }
    public typealias CompletionHandler = (UIPrintInteractionController, Bool, (any Error)?) -> Void
}
public struct UIEdgeInsets: Equatable, Sendable {
    public var top: CGFloat, left: CGFloat, bottom: CGFloat, right: CGFloat
    public init() { fatalError() }
    public init(top: CGFloat, left: CGFloat, bottom: CGFloat, right: CGFloat) { fatalError() }
    public static let zero = UIEdgeInsets()
}

public func UIGraphicsGetCurrentContext() -> CGContext? { fatalError() }

public enum UIKeyboardType: Int, Sendable {
    case `default`, asciiCapable, numbersAndPunctuation, URL, numberPad, phonePad, namePhonePad, emailAddress, decimalPad, twitter, webSearch, asciiCapableNumberPad
}
public struct UITextContentType: Hashable, Sendable {
    public init(rawValue: String) { fatalError() }
    public static let name = UITextContentType(rawValue: "")
    public static let emailAddress = UITextContentType(rawValue: "")
    public static let telephoneNumber = UITextContentType(rawValue: "")
    public static let fullStreetAddress = UITextContentType(rawValue: "")
    public static let password = UITextContentType(rawValue: "")
    public static let URL = UITextContentType(rawValue: "")
}

