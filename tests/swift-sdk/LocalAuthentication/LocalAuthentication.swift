// Local authentication as the exported app lock uses it.
@_exported import FoundationOnApple

public enum LAPolicy: Int, Sendable {
    case deviceOwnerAuthenticationWithBiometrics = 1
    case deviceOwnerAuthentication = 2
    case deviceOwnerAuthenticationWithCompanion = 3
    case deviceOwnerAuthenticationWithBiometricsOrCompanion = 4
}
public enum LABiometryType: Int, Sendable { case none, touchID, faceID, opticID }
open class LAContext: NSObject {
    public override init() { fatalError() }
    open var biometryType: LABiometryType { fatalError() }
    open var localizedFallbackTitle: String? { get { fatalError() } set { fatalError() } }
    open var localizedCancelTitle: String? { get { fatalError() } set { fatalError() } }
    open func canEvaluatePolicy(_ policy: LAPolicy, error: NSErrorPointer) -> Bool { fatalError() }
    open func evaluatePolicy(_ policy: LAPolicy, localizedReason: String, reply: @escaping @Sendable (Bool, (any Error)?) -> Void) { fatalError() }
    open func evaluatePolicy(_ policy: LAPolicy, localizedReason: String) async throws -> Bool { fatalError() }
    open func invalidate() { fatalError() }
}

// The framework's errors, as Swift imports an Objective-C error domain: a structure bridged to
// NSError, whose codes are an enumeration, each code also a static member, so that
// `catch LAError.userCancel` and `error.code == .userCancel` read as they do in Xcode.
public let LAErrorDomain: String = "com.apple.LocalAuthentication"
public struct LAError: _BridgedStoredNSError, Hashable, @unchecked Sendable {
    public let _nsError: NSError
    public init(_nsError error: NSError) { self._nsError = error }
    public static var errorDomain: String { LAErrorDomain }
    public static var _nsErrorDomain: String { LAErrorDomain }
    public enum Code: Int, _ErrorCodeProtocol, @unchecked Sendable {
        public typealias _ErrorType = LAError
        case authenticationFailed = -1
        case userCancel = -2
        case userFallback = -3
        case systemCancel = -4
        case passcodeNotSet = -5
        case biometryNotAvailable = -6
        case biometryNotEnrolled = -7
        case biometryLockout = -8
        case appCancel = -9
        case invalidContext = -10
        case companionNotAvailable = -11
        case biometryNotPaired = -12
        case biometryDisconnected = -13
        case invalidDimensions = -14
        case notInteractive = -1004
        @available(*, deprecated, renamed: "biometryNotAvailable")
        public static var touchIDNotAvailable: LAError.Code { .biometryNotAvailable }
        @available(*, deprecated, renamed: "biometryNotEnrolled")
        public static var touchIDNotEnrolled: LAError.Code { .biometryNotEnrolled }
        @available(*, deprecated, renamed: "biometryLockout")
        public static var touchIDLockout: LAError.Code { .biometryLockout }
        @available(*, deprecated, renamed: "companionNotAvailable")
        public static var watchNotAvailable: LAError.Code { .companionNotAvailable }
    }
    public static var authenticationFailed: LAError.Code { .authenticationFailed }
    public static var userCancel: LAError.Code { .userCancel }
    public static var userFallback: LAError.Code { .userFallback }
    public static var systemCancel: LAError.Code { .systemCancel }
    public static var passcodeNotSet: LAError.Code { .passcodeNotSet }
    public static var biometryNotAvailable: LAError.Code { .biometryNotAvailable }
    public static var biometryNotEnrolled: LAError.Code { .biometryNotEnrolled }
    public static var biometryLockout: LAError.Code { .biometryLockout }
    public static var appCancel: LAError.Code { .appCancel }
    public static var invalidContext: LAError.Code { .invalidContext }
    public static var companionNotAvailable: LAError.Code { .companionNotAvailable }
    public static var biometryNotPaired: LAError.Code { .biometryNotPaired }
    public static var biometryDisconnected: LAError.Code { .biometryDisconnected }
    public static var invalidDimensions: LAError.Code { .invalidDimensions }
    public static var notInteractive: LAError.Code { .notInteractive }
}
