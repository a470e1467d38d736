// The system contact picker.
@_exported import Contacts
@_exported import UIKit

// The contact picker delegate's methods are optional: each has an implementation that does nothing.
@MainActor @preconcurrency public protocol CNContactPickerDelegate: NSObjectProtocol {
    func contactPicker(_ picker: CNContactPickerViewController, didSelect contact: CNContact)
    func contactPicker(_ picker: CNContactPickerViewController, didSelect contacts: [CNContact])
    func contactPicker(_ picker: CNContactPickerViewController, didSelect contactProperty: CNContactProperty)
    func contactPicker(_ picker: CNContactPickerViewController, didSelectContactProperties contactProperties: [CNContactProperty])
    func contactPickerDidCancel(_ picker: CNContactPickerViewController)
}
extension CNContactPickerDelegate {
    public func contactPicker(_ picker: CNContactPickerViewController, didSelect contact: CNContact) {}
    public func contactPicker(_ picker: CNContactPickerViewController, didSelect contacts: [CNContact]) {}
    public func contactPicker(_ picker: CNContactPickerViewController, didSelect contactProperty: CNContactProperty) {}
    public func contactPicker(_ picker: CNContactPickerViewController, didSelectContactProperties contactProperties: [CNContactProperty]) {}
    public func contactPickerDidCancel(_ picker: CNContactPickerViewController) {}
}
@MainActor @preconcurrency open class CNContactPickerViewController: UIViewController {
    public init() { fatalError() }
    open weak var delegate: (any CNContactPickerDelegate)? { get { fatalError() } set { fatalError() } }
    open var displayedPropertyKeys: [String]? { get { fatalError() } set { fatalError() } }
    open var predicateForEnablingContact: NSPredicate? { get { fatalError() } set { fatalError() } }
}
