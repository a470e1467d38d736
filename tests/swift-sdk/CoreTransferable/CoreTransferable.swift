// How a type is shared, dragged and pasted: a transferable type says, in its transfer
// representation, the forms it travels in. SwiftUI re-exports this module, as it does on Apple
// platforms.
@_exported import FoundationOnApple
@_exported import UniformTypeIdentifiers

@preconcurrency
public protocol Transferable: Sendable {
    associatedtype Representation: TransferRepresentation
    @TransferRepresentationBuilder<Self> static var transferRepresentation: Self.Representation { get }
}

@preconcurrency
public protocol TransferRepresentation<Item>: Sendable {
    associatedtype Item: Transferable
    associatedtype Body: TransferRepresentation
    @TransferRepresentationBuilder<Self.Item> var body: Self.Body { get }
}
extension Never: TransferRepresentation {
    public typealias Item = Never
    public var body: Never { fatalError() }
}
extension Never: Transferable {
    public static var transferRepresentation: Never { fatalError() }
}
extension TransferRepresentation {
    public func suggestedFileName(_ fileName: String) -> some TransferRepresentation<Self.Item> { self }
    public func exportingCondition(_ condition: @escaping @Sendable (Self.Item) -> Bool) -> some TransferRepresentation<Self.Item> { self }
}

@resultBuilder
public struct TransferRepresentationBuilder<Item: Transferable> {
    public static func buildBlock<Content: TransferRepresentation>(_ content: Content) -> Content where Content.Item == Item { fatalError() }
    public static func buildBlock<each Content: TransferRepresentation>(_ content: repeat each Content) -> TupleTransferRepresentation<Item, (repeat each Content)> { fatalError() }
    public static func buildExpression<R: TransferRepresentation>(_ content: R) -> R where R.Item == Item { fatalError() }
    public static func buildExpression<Encoder, Decoder>(_ content: CodableRepresentation<Item, Encoder, Decoder>) -> CodableRepresentation<Item, Encoder, Decoder> { fatalError() }
    public static func buildLimitedAvailability(_ content: some TransferRepresentation<Item>) -> some TransferRepresentation<Item> { content }
}
public struct TupleTransferRepresentation<Item: Transferable, Value>: TransferRepresentation {
}

public struct DataRepresentation<Item: Transferable>: TransferRepresentation {
    public init(contentType: UTType, exporting: @escaping @Sendable (Item) async throws -> Data,
                importing: @escaping @Sendable (Data) async throws -> Item) { fatalError() }
    public init(exportedContentType contentType: UTType, exporting: @escaping @Sendable (Item) async throws -> Data) { fatalError() }
    public init(importedContentType contentType: UTType, importing: @escaping @Sendable (Data) async throws -> Item) { fatalError() }
}
public struct SentTransferredFile: Sendable {
    public let file: URL
    public let allowAccessingOriginalFile: Bool
    public init(_ file: URL, allowAccessingOriginalFile: Bool = false) { fatalError() }
}
public struct ReceivedTransferredFile: Sendable {
    public let file: URL
    public let isOriginalFile: Bool
}
public struct FileRepresentation<Item: Transferable>: TransferRepresentation {
    public init(contentType: UTType, shouldAttemptToOpenInPlace: Bool = false,
                exporting: @escaping @Sendable (Item) async throws -> SentTransferredFile,
                importing: @escaping @Sendable (ReceivedTransferredFile) async throws -> Item) { fatalError() }
    public init(exportedContentType contentType: UTType, shouldAllowToOpenInPlace: Bool = false,
                exporting: @escaping @Sendable (Item) async throws -> SentTransferredFile) { fatalError() }
    public init(importedContentType contentType: UTType, shouldAttemptToOpenInPlace: Bool = false,
                importing: @escaping @Sendable (ReceivedTransferredFile) async throws -> Item) { fatalError() }
}
public struct ProxyRepresentation<Item: Transferable, ProxyRepresentation: Transferable>: TransferRepresentation {
    public init(exporting: @escaping @Sendable (Item) async throws -> ProxyRepresentation,
                importing: @escaping @Sendable (ProxyRepresentation) async throws -> Item) { fatalError() }
    public init(exporting: @escaping @Sendable (Item) async throws -> ProxyRepresentation) { fatalError() }
    public init(importing: @escaping @Sendable (ProxyRepresentation) async throws -> Item) { fatalError() }
}
public struct CodableRepresentation<Item: Transferable & Codable, Encoder: Sendable, Decoder: Sendable>: TransferRepresentation {
}
extension CodableRepresentation where Encoder == JSONEncoder, Decoder == JSONDecoder {
    public init(for itemType: Item.Type = Item.self, contentType: UTType) { fatalError() }
}
extension CodableRepresentation {
    public init(for itemType: Item.Type = Item.self, contentType: UTType, encoder: Encoder, decoder: Decoder) { fatalError() }
}

// The standard and Foundation types that travel as themselves.
extension String: Transferable {
    public static var transferRepresentation: DataRepresentation<String> { DataRepresentation(exportedContentType: .plainText) { _ in Data() } }
}
extension AttributedString: Transferable {
    public static var transferRepresentation: DataRepresentation<AttributedString> { DataRepresentation(exportedContentType: .rtf) { _ in Data() } }
}
extension URL: Transferable {
    public static var transferRepresentation: DataRepresentation<URL> { DataRepresentation(exportedContentType: .url) { _ in Data() } }
}
extension Data: Transferable {
    public static var transferRepresentation: DataRepresentation<Data> { DataRepresentation(exportedContentType: .data) { $0 } }
}

// The representations' bodies, apart from their conformance so that they are not built.
extension TupleTransferRepresentation { public var body: Never { fatalError() } }
extension DataRepresentation { public var body: Never { fatalError() } }
extension FileRepresentation { public var body: Never { fatalError() } }
extension ProxyRepresentation { public var body: Never { fatalError() } }
extension CodableRepresentation { public var body: Never { fatalError() } }
