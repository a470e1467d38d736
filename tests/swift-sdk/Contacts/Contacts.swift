// Contacts as the exported address-book steps use it.
@_exported import FoundationOnApple

open class CNLabeledValue<ValueType: NSCopying & NSSecureCoding>: NSObject, @unchecked Sendable {
    public init(label: String?, value: ValueType) { fatalError() }
    open var identifier: String { fatalError() }
    open var label: String? { fatalError() }
    open var value: ValueType { fatalError() }
}
open class CNPhoneNumber: NSObject, NSCopying, NSSecureCoding, @unchecked Sendable {
    public init(stringValue string: String) { fatalError() }
    open var stringValue: String { fatalError() }
    public func copy(with zone: NSZone? = nil) -> Any { fatalError() }
    public static var supportsSecureCoding: Bool { fatalError() }
    public func encode(with coder: NSCoder) { fatalError() }
    public required init?(coder: NSCoder) { fatalError() }
}
open class CNPostalAddress: NSObject, NSCopying, NSSecureCoding, @unchecked Sendable {
    public override init() { fatalError() }
    open var street: String { fatalError() }
    open var subLocality: String { fatalError() }
    open var city: String { fatalError() }
    open var subAdministrativeArea: String { fatalError() }
    open var state: String { fatalError() }
    open var postalCode: String { fatalError() }
    open var country: String { fatalError() }
    open var isoCountryCode: String { fatalError() }
    public func copy(with zone: NSZone? = nil) -> Any { fatalError() }
    public static var supportsSecureCoding: Bool { fatalError() }
    public func encode(with coder: NSCoder) { fatalError() }
    public required init?(coder: NSCoder) { fatalError() }
}
open class CNMutablePostalAddress: CNPostalAddress, @unchecked Sendable {
    open override var street: String { get { fatalError() } set { fatalError() } }
    open override var subLocality: String { get { fatalError() } set { fatalError() } }
    open override var city: String { get { fatalError() } set { fatalError() } }
    open override var subAdministrativeArea: String { get { fatalError() } set { fatalError() } }
    open override var state: String { get { fatalError() } set { fatalError() } }
    open override var postalCode: String { get { fatalError() } set { fatalError() } }
    open override var country: String { get { fatalError() } set { fatalError() } }
    open override var isoCountryCode: String { get { fatalError() } set { fatalError() } }
}
public protocol CNKeyDescriptor: NSObjectProtocol {}
extension NSString: CNKeyDescriptor {}
open class CNContactProperty: NSObject, @unchecked Sendable {
    open var contact: CNContact { fatalError() }
    open var key: String { fatalError() }
    open var value: Any? { fatalError() }
    open var identifier: String? { fatalError() }
    open var label: String? { fatalError() }
}
open class CNContact: NSObject, @unchecked Sendable {
    open var identifier: String { fatalError() }
    open var givenName: String { fatalError() }
    open var familyName: String { fatalError() }
    open var middleName: String { fatalError() }
    open var namePrefix: String { fatalError() }
    open var nameSuffix: String { fatalError() }
    open var nickname: String { fatalError() }
    open var organizationName: String { fatalError() }
    open var departmentName: String { fatalError() }
    open var jobTitle: String { fatalError() }
    open var note: String { fatalError() }
    open var birthday: DateComponents? { fatalError() }
    open var urlAddresses: [CNLabeledValue<NSString>] { fatalError() }
    open var phoneNumbers: [CNLabeledValue<CNPhoneNumber>] { fatalError() }
    open var emailAddresses: [CNLabeledValue<NSString>] { fatalError() }
    open var postalAddresses: [CNLabeledValue<CNPostalAddress>] { fatalError() }
    open var imageData: Data? { fatalError() }
    open var thumbnailImageData: Data? { fatalError() }
}
open class CNMutableContact: CNContact, @unchecked Sendable {
    public override init() { fatalError() }
    open override var givenName: String { get { fatalError() } set { fatalError() } }
    open override var middleName: String { get { fatalError() } set { fatalError() } }
    open override var familyName: String { get { fatalError() } set { fatalError() } }
    open override var namePrefix: String { get { fatalError() } set { fatalError() } }
    open override var nameSuffix: String { get { fatalError() } set { fatalError() } }
    open override var nickname: String { get { fatalError() } set { fatalError() } }
    open override var organizationName: String { get { fatalError() } set { fatalError() } }
    open override var departmentName: String { get { fatalError() } set { fatalError() } }
    open override var jobTitle: String { get { fatalError() } set { fatalError() } }
    open override var note: String { get { fatalError() } set { fatalError() } }
    open override var birthday: DateComponents? { get { fatalError() } set { fatalError() } }
    open override var phoneNumbers: [CNLabeledValue<CNPhoneNumber>] { get { fatalError() } set { fatalError() } }
    open override var emailAddresses: [CNLabeledValue<NSString>] { get { fatalError() } set { fatalError() } }
    open override var postalAddresses: [CNLabeledValue<CNPostalAddress>] { get { fatalError() } set { fatalError() } }
    open override var urlAddresses: [CNLabeledValue<NSString>] { get { fatalError() } set { fatalError() } }
    open override var imageData: Data? { get { fatalError() } set { fatalError() } }
}
public let CNContactGivenNameKey: String = "givenName"
public let CNContactFamilyNameKey: String = "familyName"
public let CNContactOrganizationNameKey: String = "organizationName"
public let CNContactPhoneNumbersKey: String = "phoneNumbers"
public let CNContactEmailAddressesKey: String = "emailAddresses"
public let CNLabelHome: String = "_$!<Home>!$_"
public let CNLabelWork: String = "_$!<Work>!$_"
public let CNLabelPhoneNumberMobile: String = "_$!<Mobile>!$_"
public enum CNEntityType: Int, Sendable { case contacts }
public enum CNAuthorizationStatus: Int, Sendable { case notDetermined, restricted, denied, authorized, limited }
open class CNContactFetchRequest: NSObject {
    public init(keysToFetch keys: [any CNKeyDescriptor]) { fatalError() }
}
open class CNSaveRequest: NSObject {
    public override init() { fatalError() }
    open func add(_ contact: CNMutableContact, toContainerWithIdentifier identifier: String?) { fatalError() }
    open func update(_ contact: CNMutableContact) { fatalError() }
}
open class CNContactStore: NSObject, @unchecked Sendable {
    public override init() { fatalError() }
    open class func authorizationStatus(for entityType: CNEntityType) -> CNAuthorizationStatus { fatalError() }
    open func requestAccess(for entityType: CNEntityType, completionHandler: @escaping @Sendable (Bool, (any Error)?) -> Void) { fatalError() }
    open func requestAccess(for entityType: CNEntityType) async throws -> Bool { fatalError() }
    open func enumerateContacts(with fetchRequest: CNContactFetchRequest, usingBlock block: (CNContact, UnsafeMutablePointer<ObjCBool>) -> Void) throws { fatalError() }
    open func execute(_ saveRequest: CNSaveRequest) throws { fatalError() }
}
