// Quick Look as the exported document board and papers use it.
@_exported import FoundationOnApple
@_exported import UIKit

public protocol QLPreviewItem: NSObjectProtocol {
    var previewItemURL: URL? { get }
    var previewItemTitle: String? { get }
}
extension QLPreviewItem {
    public var previewItemTitle: String? { fatalError() }
}
extension NSURL: QLPreviewItem {
    public var previewItemURL: URL? { fatalError() }
}
@MainActor @preconcurrency public protocol QLPreviewControllerDataSource: NSObjectProtocol {
    func numberOfPreviewItems(in controller: QLPreviewController) -> Int
    func previewController(_ controller: QLPreviewController, previewItemAt index: Int) -> any QLPreviewItem
}
public enum QLPreviewItemEditingMode: Int, Sendable { case disabled, updateContents, createCopy }
// The preview controller delegate's methods are optional: each has an implementation.
@MainActor @preconcurrency public protocol QLPreviewControllerDelegate: NSObjectProtocol {
    func previewControllerWillDismiss(_ controller: QLPreviewController)
    func previewControllerDidDismiss(_ controller: QLPreviewController)
    func previewController(_ controller: QLPreviewController, shouldOpen url: URL, for item: any QLPreviewItem) -> Bool
    func previewController(_ controller: QLPreviewController, transitionImageFor item: any QLPreviewItem, contentRect: UnsafeMutablePointer<CGRect>) -> UIImage?
    func previewController(_ controller: QLPreviewController, transitionViewFor item: any QLPreviewItem) -> UIView?
    func previewController(_ controller: QLPreviewController, editingModeFor previewItem: any QLPreviewItem) -> QLPreviewItemEditingMode
    func previewController(_ controller: QLPreviewController, didUpdateContentsOf previewItem: any QLPreviewItem)
    func previewController(_ controller: QLPreviewController, didSaveEditedCopyOf previewItem: any QLPreviewItem, at modifiedContentsURL: URL)
}
extension QLPreviewControllerDelegate {
    public func previewControllerWillDismiss(_ controller: QLPreviewController) {}
    public func previewControllerDidDismiss(_ controller: QLPreviewController) {}
    public func previewController(_ controller: QLPreviewController, shouldOpen url: URL, for item: any QLPreviewItem) -> Bool { fatalError() }
    public func previewController(_ controller: QLPreviewController, transitionImageFor item: any QLPreviewItem, contentRect: UnsafeMutablePointer<CGRect>) -> UIImage? { fatalError() }
    public func previewController(_ controller: QLPreviewController, transitionViewFor item: any QLPreviewItem) -> UIView? { fatalError() }
    public func previewController(_ controller: QLPreviewController, editingModeFor previewItem: any QLPreviewItem) -> QLPreviewItemEditingMode { fatalError() }
    public func previewController(_ controller: QLPreviewController, didUpdateContentsOf previewItem: any QLPreviewItem) {}
    public func previewController(_ controller: QLPreviewController, didSaveEditedCopyOf previewItem: any QLPreviewItem, at modifiedContentsURL: URL) {}
}
@MainActor @preconcurrency open class QLPreviewController: UIViewController {
    public init() { fatalError() }
    open weak var dataSource: (any QLPreviewControllerDataSource)? { get { fatalError() } set { fatalError() } }
    open weak var delegate: (any QLPreviewControllerDelegate)? { get { fatalError() } set { fatalError() } }
    open var currentPreviewItemIndex: Int { get { fatalError() } set { fatalError() } }
    open var currentPreviewItem: (any QLPreviewItem)? { fatalError() }
    open func reloadData() { fatalError() }
    open func refreshCurrentPreviewItem() { fatalError() }
    open class func canPreview(_ item: any QLPreviewItem) -> Bool { fatalError() }
}
