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
