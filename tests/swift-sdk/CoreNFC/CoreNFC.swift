// Core NFC as the exported tag reader uses it.
@_exported import FoundationOnApple

public protocol NFCReaderSessionProtocol: NSObjectProtocol {
    var isReady: Bool { get }
    var alertMessage: String { get set }
    func begin()
    func invalidate()
    func invalidate(errorMessage: String)
}
open class NFCReaderSession: NSObject, NFCReaderSessionProtocol {
    open class var readingAvailable: Bool { fatalError() }
    open var isReady: Bool { fatalError() }
    open var alertMessage: String { get { fatalError() } set { fatalError() } }
    open func begin() { fatalError() }
    open func invalidate() { fatalError() }
    open func invalidate(errorMessage: String) { fatalError() }
}
public protocol NFCTagReaderSessionDelegate: NSObjectProtocol {
    func tagReaderSessionDidBecomeActive(_ session: NFCTagReaderSession)
    func tagReaderSession(_ session: NFCTagReaderSession, didInvalidateWithError error: any Error)
    func tagReaderSession(_ session: NFCTagReaderSession, didDetect tags: [NFCTag])
}
extension NFCTagReaderSessionDelegate {
    public func tagReaderSessionDidBecomeActive(_ session: NFCTagReaderSession) {}
    public func tagReaderSession(_ session: NFCTagReaderSession, didDetect tags: [NFCTag]) {}
}
open class NFCTagReaderSession: NFCReaderSession {
    public struct PollingOption: OptionSet, Sendable {
        public let rawValue: Int
        public init(rawValue: Int) { self.rawValue = rawValue }
        public static let iso14443 = PollingOption(rawValue: 1)
        public static let iso15693 = PollingOption(rawValue: 2)
        public static let iso18092 = PollingOption(rawValue: 4)
        public static let pace = PollingOption(rawValue: 8)
    }
    public init?(pollingOption: NFCTagReaderSession.PollingOption, delegate: any NFCTagReaderSessionDelegate, queue: DispatchQueue? = nil) { fatalError() }
    open var connectedTag: NFCTag? { fatalError() }
    open func connect(to tag: NFCTag, completionHandler: @escaping @Sendable ((any Error)?) -> Void) { fatalError() }
    open func connect(to tag: NFCTag) async throws { fatalError() }
    open func restartPolling() { fatalError() }
}

public enum NFCTagType: UInt, Sendable { case feliCa = 1, iso7816Compatible, iso15693, miFare }
public protocol NFCTagProtocol: NSObjectProtocol {
    var type: NFCTagType { get }
    var session: (any NFCReaderSessionProtocol)? { get }
    var isAvailable: Bool { get }
    func asNFCISO15693Tag() -> (any NFCISO15693Tag)?
    func asNFCISO7816Tag() -> (any NFCISO7816Tag)?
    func asNFCFeliCaTag() -> (any NFCFeliCaTag)?
    func asNFCMiFareTag() -> (any NFCMiFareTag)?
}
public enum NFCNDEFStatus: UInt, Sendable { case notSupported = 1, readWrite, readOnly }
public protocol NFCNDEFTag: NSObjectProtocol {
    var isAvailable: Bool { get }
    func queryNDEFStatus(completionHandler: @escaping @Sendable (NFCNDEFStatus, Int, (any Error)?) -> Void)
    func queryNDEFStatus() async throws -> (NFCNDEFStatus, Int)
    func readNDEF(completionHandler: @escaping @Sendable (NFCNDEFMessage?, (any Error)?) -> Void)
    func readNDEF() async throws -> NFCNDEFMessage
    func writeNDEF(_ ndefMessage: NFCNDEFMessage, completionHandler: @escaping @Sendable ((any Error)?) -> Void)
    func writeNDEF(_ ndefMessage: NFCNDEFMessage) async throws
    func writeLock(completionHandler: @escaping @Sendable ((any Error)?) -> Void)
    func writeLock() async throws
}
public struct NFCISO7816APDU: Sendable {
    public init(instructionClass: UInt8, instructionCode: UInt8, p1Parameter: UInt8, p2Parameter: UInt8, data: Data, expectedResponseLength: Int) { fatalError() }
    public init?(data: Data) { fatalError() }
}
public enum NFCMiFareFamily: UInt, Sendable { case unknown = 1, ultralight, plus, desfire }
public protocol NFCMiFareTag: NFCTagProtocol, NFCNDEFTag {
    var mifareFamily: NFCMiFareFamily { get }
    var identifier: Data { get }
    var historicalBytes: Data? { get }
    func sendMiFareCommand(commandPacket command: Data, completionHandler: @escaping @Sendable (Data, (any Error)?) -> Void)
    func sendMiFareCommand(commandPacket command: Data) async throws -> Data
    func sendMiFareISO7816Command(_ apdu: NFCISO7816APDU, completionHandler: @escaping @Sendable (Data, UInt8, UInt8, (any Error)?) -> Void)
    func sendMiFareISO7816Command(_ apdu: NFCISO7816APDU) async throws -> (Data, UInt8, UInt8)
}
public protocol NFCISO7816Tag: NFCTagProtocol, NFCNDEFTag {
    var initialSelectedAID: String { get }
    var identifier: Data { get }
    var historicalBytes: Data? { get }
    var applicationData: Data? { get }
    var proprietaryApplicationDataCoding: Bool { get }
    func sendCommand(apdu: NFCISO7816APDU, completionHandler: @escaping @Sendable (Data, UInt8, UInt8, (any Error)?) -> Void)
    func sendCommand(apdu: NFCISO7816APDU) async throws -> (Data, UInt8, UInt8)
}
public protocol NFCISO15693Tag: NFCTagProtocol, NFCNDEFTag {
    var identifier: Data { get }
    var icManufacturerCode: Int { get }
    var icSerialNumber: Data { get }
}
public protocol NFCFeliCaTag: NFCTagProtocol, NFCNDEFTag {
    var currentSystemCode: Data { get }
    var currentIDm: Data { get }
}
public enum NFCTag {
    case feliCa(any NFCFeliCaTag)
    case iso7816(any NFCISO7816Tag)
    case iso15693(any NFCISO15693Tag)
    case miFare(any NFCMiFareTag)
}

public enum NFCTypeNameFormat: UInt8, Sendable { case empty, nfcWellKnown, media, absoluteURI, nfcExternal, unknown, unchanged }
open class NFCNDEFPayload: NSObject, @unchecked Sendable {
    open var typeNameFormat: NFCTypeNameFormat { get { fatalError() } set { fatalError() } }
    open var type: Data { get { fatalError() } set { fatalError() } }
    open var identifier: Data { get { fatalError() } set { fatalError() } }
    open var payload: Data { get { fatalError() } set { fatalError() } }
    open func wellKnownTypeURIPayload() -> URL? { fatalError() }
    open func wellKnownTypeTextPayload() -> (String?, Locale?) { fatalError() }
    open class func wellKnownTypeURIPayload(url: URL) -> NFCNDEFPayload? { fatalError() }
    open class func wellKnownTypeTextPayload(string text: String, locale: Locale) -> NFCNDEFPayload? { fatalError() }
}
open class NFCNDEFMessage: NSObject, @unchecked Sendable {
    public init(records: [NFCNDEFPayload]) { fatalError() }
    open var records: [NFCNDEFPayload] { get { fatalError() } set { fatalError() } }
    open var length: Int { fatalError() }
}
