// RealityKit as the exported 3D model board uses it: entities, meshes and materials, lights and a
// camera, and the SwiftUI view that shows them.
@_exported import FoundationOnApple
@_exported import simd
import SwiftUI
import UIKit

public struct Transform: Equatable, Sendable {
    public var scale: SIMD3<Float>
    public var rotation: simd_quatf
    public var translation: SIMD3<Float>
    public init() { fatalError() }
    public init(scale: SIMD3<Float> = .one, rotation: simd_quatf = simd_quatf(), translation: SIMD3<Float> = .zero) { fatalError() }
    public init(matrix: float4x4) { fatalError() }
    public static let identity = Transform()
    public var matrix: float4x4 { fatalError() }
}
public struct BoundingBox: Equatable, Sendable {
    public var min: SIMD3<Float>
    public var max: SIMD3<Float>
    public init() { fatalError() }
    public init(min: SIMD3<Float>, max: SIMD3<Float>) { fatalError() }
    public static let empty = BoundingBox()
    public var center: SIMD3<Float> { fatalError() }
    public var extents: SIMD3<Float> { fatalError() }
    public var isEmpty: Bool { fatalError() }
    public func union(_ other: BoundingBox) -> BoundingBox { fatalError() }
}
public struct AnimationTimingFunction: Sendable {
    public static let linear = AnimationTimingFunction()
    public static let easeIn = AnimationTimingFunction()
    public static let easeOut = AnimationTimingFunction()
    public static let easeInOut = AnimationTimingFunction()
    public static let `default` = AnimationTimingFunction()
    init() {}
}
public final class AnimationPlaybackController {
    public func stop() { fatalError() }
    public var isPlaying: Bool { fatalError() }
}

public protocol Component {}
public struct ComponentSet {
    public func has(_ componentType: any Component.Type) -> Bool { fatalError() }
    public mutating func set<T: Component>(_ component: T) { fatalError() }
    public mutating func set(_ components: [any Component]) { fatalError() }
    public mutating func remove(_ componentType: any Component.Type) { fatalError() }
    public subscript<T: Component>(componentType: T.Type) -> T? { get { fatalError() } set { fatalError() } }
    public var count: Int { fatalError() }
}

@MainActor @preconcurrency open class Entity: Hashable, Identifiable {
    public required init() { fatalError() }
    public convenience init(contentsOf url: URL, withName resourceName: String? = nil) async throws { fatalError() }
    public convenience init(named name: String, in bundle: Bundle? = nil) async throws { fatalError() }
    public nonisolated var id: ObjectIdentifier { fatalError() }
    public var name: String { get { fatalError() } set { fatalError() } }
    public var parent: Entity? { fatalError() }
    public var children: Entity.ChildCollection { get { fatalError() } set { fatalError() } }
    public var components: ComponentSet { get { fatalError() } set { fatalError() } }
    public var isEnabled: Bool { get { fatalError() } set { fatalError() } }
    public var transform: Transform { get { fatalError() } set { fatalError() } }
    public var position: SIMD3<Float> { get { fatalError() } set { fatalError() } }
    public var orientation: simd_quatf { get { fatalError() } set { fatalError() } }
    public var scale: SIMD3<Float> { get { fatalError() } set { fatalError() } }
    public func position(relativeTo referenceEntity: Entity?) -> SIMD3<Float> { fatalError() }
    public func setPosition(_ position: SIMD3<Float>, relativeTo referenceEntity: Entity?) { fatalError() }
    public func look(at target: SIMD3<Float>, from position: SIMD3<Float>, relativeTo referenceEntity: Entity?) { fatalError() }
    public func look(at target: SIMD3<Float>, from position: SIMD3<Float>, upVector: SIMD3<Float> = SIMD3<Float>(0, 1, 0),
                     relativeTo referenceEntity: Entity?, forward: Entity.ForwardDirection = .negativeZ) { fatalError() }
    @discardableResult
    public func move(to target: Transform, relativeTo referenceEntity: Entity?, duration: TimeInterval,
                     timingFunction: AnimationTimingFunction = .default) -> AnimationPlaybackController { fatalError() }
    public func move(to target: Transform, relativeTo referenceEntity: Entity?) { fatalError() }
    public func addChild(_ child: Entity, preservingWorldTransform: Bool = false) { fatalError() }
    public func removeChild(_ child: Entity, preservingWorldTransform: Bool = false) { fatalError() }
    public func removeFromParent(preservingWorldTransform: Bool = false) { fatalError() }
    public func clone(recursive: Bool) -> Self { fatalError() }
    public func findEntity(named name: String) -> Entity? { fatalError() }
    public func visualBounds(recursive: Bool = true, relativeTo referenceEntity: Entity?, excludeInactive: Bool = false) -> BoundingBox { fatalError() }
    public nonisolated static func == (lhs: Entity, rhs: Entity) -> Bool { fatalError() }
    public nonisolated func hash(into hasher: inout Hasher) { fatalError() }
    public enum ForwardDirection: Sendable { case positiveZ, negativeZ }
    public struct ChildCollection: Collection {
        public typealias Element = Entity
        public typealias Index = Int
        public var startIndex: Int { fatalError() }
        public var endIndex: Int { fatalError() }
        public func index(after i: Int) -> Int { fatalError() }
        public subscript(index: Int) -> Entity { fatalError() }
        public mutating func append(_ child: Entity) { fatalError() }
        public mutating func remove(_ child: Entity) { fatalError() }
        public mutating func removeAll() { fatalError() }
    }
}
@MainActor @preconcurrency open class ModelEntity: Entity {
    public required init() { fatalError() }
    public init(mesh: MeshResource, materials: [any Material] = []) { fatalError() }
    public var model: ModelComponent? { get { fatalError() } set { fatalError() } }
}
public struct ModelComponent: Component {
    public var mesh: MeshResource
    public var materials: [any Material]
    public init(mesh: MeshResource, materials: [any Material]) { fatalError() }
}
public struct CollisionComponent: Component {
    public var shapes: [ShapeResource]
    public init(shapes: [ShapeResource], isStatic: Bool = false) { fatalError() }
}
public struct InputTargetComponent: Component {
    public init(allowedInputTypes: InputTargetComponent.InputType = .all) { fatalError() }
    public struct InputType: OptionSet, Sendable {
        public let rawValue: UInt32
        public init(rawValue: UInt32) { self.rawValue = rawValue }
        public static let direct = InputType(rawValue: 1)
        public static let indirect = InputType(rawValue: 2)
        public static let all = InputType(rawValue: 3)
    }
}
public struct PerspectiveCameraComponent: Component {
    public var near: Float
    public var far: Float
    public var fieldOfViewInDegrees: Float
    public init(near: Float = 0.01, far: Float = .infinity, fieldOfViewInDegrees: Float = 60) { fatalError() }
}
@MainActor @preconcurrency open class PerspectiveCamera: Entity {
    public required init() { fatalError() }
    public var camera: PerspectiveCameraComponent { get { fatalError() } set { fatalError() } }
}
public struct DirectionalLightComponent: Component {
    public var color: UIColor
    public var intensity: Float
    public init(color: UIColor = .white, intensity: Float = 2145.7078, isRealWorldProxy: Bool = false) { fatalError() }
}
public struct PointLightComponent: Component {
    public var color: UIColor
    public var intensity: Float
    public var attenuationRadius: Float
    public init(color: UIColor = .white, intensity: Float = 26963.76, attenuationRadius: Float = 10) { fatalError() }
}
@MainActor @preconcurrency open class DirectionalLight: Entity {
    public required init() { fatalError() }
    public var light: DirectionalLightComponent { get { fatalError() } set { fatalError() } }
}
@MainActor @preconcurrency open class PointLight: Entity {
    public required init() { fatalError() }
    public var light: PointLightComponent { get { fatalError() } set { fatalError() } }
}

public final class MeshResource: @unchecked Sendable {
    public static func generateBox(size: Float, cornerRadius: Float = 0) -> MeshResource { fatalError() }
    public static func generateBox(size: SIMD3<Float>, cornerRadius: Float = 0) -> MeshResource { fatalError() }
    public static func generateBox(width: Float, height: Float, depth: Float, cornerRadius: Float = 0, splitFaces: Bool = false) -> MeshResource { fatalError() }
    public static func generateSphere(radius: Float) -> MeshResource { fatalError() }
    public static func generatePlane(width: Float, depth: Float, cornerRadius: Float = 0) -> MeshResource { fatalError() }
    public static func generateCylinder(height: Float, radius: Float) -> MeshResource { fatalError() }
    public static func generateCone(height: Float, radius: Float) -> MeshResource { fatalError() }
    @MainActor public static func generate(from descriptors: [MeshDescriptor]) throws -> MeshResource { fatalError() }
    public var bounds: BoundingBox { fatalError() }
}
public struct MeshBuffer<Element>: Sequence {
    public init(_ elements: [Element]) { fatalError() }
    public var count: Int { fatalError() }
    public func makeIterator() -> IndexingIterator<[Element]> { fatalError() }
}
public enum MeshBuffers {
    public typealias Positions = MeshBuffer<SIMD3<Float>>
    public typealias Normals = MeshBuffer<SIMD3<Float>>
    public typealias TextureCoordinates = MeshBuffer<SIMD2<Float>>
}
public struct MeshDescriptor: Sendable {
    public enum Primitives: Sendable {
        case triangles([UInt32])
        case polygons([UInt8], [UInt32])
    }
    public enum Materials: Sendable {
        case allFaces(UInt32)
        case perFace([UInt32])
    }
    public var name: String
    public var positions: MeshBuffers.Positions
    public var normals: MeshBuffers.Normals?
    public var textureCoordinates: MeshBuffers.TextureCoordinates?
    public var primitives: MeshDescriptor.Primitives?
    public var materials: MeshDescriptor.Materials
    public init(name: String = "") { fatalError() }
}
extension MeshBuffer: @unchecked Sendable {}

public final class ShapeResource: @unchecked Sendable {
    public static func generateBox(size: SIMD3<Float>) -> ShapeResource { fatalError() }
    public static func generateBox(width: Float, height: Float, depth: Float) -> ShapeResource { fatalError() }
    public static func generateSphere(radius: Float) -> ShapeResource { fatalError() }
    public func offsetBy(rotation: simd_quatf = simd_quatf(), translation: SIMD3<Float> = .zero) -> ShapeResource { fatalError() }
    public func offsetBy(translation: SIMD3<Float>) -> ShapeResource { fatalError() }
}

public protocol Material: Sendable {}
public enum MaterialParameters {
    public final class Texture: @unchecked Sendable {}
}
public enum MaterialParameterTypes {
    public enum FaceCulling: Sendable { case none, front, back }
}
public struct SimpleMaterial: Material {
    public init() { fatalError() }
    public init(color: UIColor, roughness: Float = 0, isMetallic: Bool) { fatalError() }
    public var color: PhysicallyBasedMaterial.BaseColor
}
public struct UnlitMaterial: Material {
    public init() { fatalError() }
    public init(color: UIColor) { fatalError() }
}
public struct PhysicallyBasedMaterial: Material {
    public init() { fatalError() }
    public struct BaseColor: Sendable {
        public var tint: UIColor
        public var texture: MaterialParameters.Texture?
        public init(tint: UIColor = .white, texture: MaterialParameters.Texture? = nil) { fatalError() }
    }
    public struct EmissiveColor: Sendable {
        public var color: UIColor
        public init(color: UIColor = .black, texture: MaterialParameters.Texture? = nil) { fatalError() }
    }
    public struct Roughness: ExpressibleByFloatLiteral, Sendable {
        public var scale: Float
        public init(floatLiteral value: Float) { fatalError() }
        public init(scale: Float = 1, texture: MaterialParameters.Texture? = nil) { fatalError() }
    }
    public struct Metallic: ExpressibleByFloatLiteral, Sendable {
        public var scale: Float
        public init(floatLiteral value: Float) { fatalError() }
        public init(scale: Float = 1, texture: MaterialParameters.Texture? = nil) { fatalError() }
    }
    public struct Blending: Sendable {
        public static let opaque = Blending()
        init() { fatalError() }
    }
    public typealias FaceCulling = MaterialParameterTypes.FaceCulling
    public var baseColor: PhysicallyBasedMaterial.BaseColor
    public var emissiveColor: PhysicallyBasedMaterial.EmissiveColor
    public var emissiveIntensity: Float
    public var roughness: PhysicallyBasedMaterial.Roughness
    public var metallic: PhysicallyBasedMaterial.Metallic
    public var blending: PhysicallyBasedMaterial.Blending
    public var faceCulling: PhysicallyBasedMaterial.FaceCulling
}

// The SwiftUI view of a scene.
@MainActor @preconcurrency
public protocol RealityViewContentProtocol {
    var entities: RealityViewEntityCollection { get nonmutating set }
    func add(_ entity: Entity)
    func remove(_ entity: Entity)
}
@MainActor @preconcurrency
public struct RealityViewEntityCollection: Collection {
    public typealias Element = Entity
    public typealias Index = Int
    public nonisolated var startIndex: Int { fatalError() }
    public nonisolated var endIndex: Int { fatalError() }
    public nonisolated func index(after i: Int) -> Int { fatalError() }
    public nonisolated subscript(index: Int) -> Entity { fatalError() }
    public func append(_ entity: Entity) { fatalError() }
    public func remove(_ entity: Entity) { fatalError() }
    public func removeAll() { fatalError() }
}
@MainActor @preconcurrency
public struct RealityViewCameraContent: RealityViewContentProtocol {
    public var entities: RealityViewEntityCollection { get { fatalError() } nonmutating set { fatalError() } }
    public var camera: RealityViewCamera { get { fatalError() } nonmutating set { fatalError() } }
    public func add(_ entity: Entity) { fatalError() }
    public func remove(_ entity: Entity) { fatalError() }
}
public struct RealityViewCamera: Equatable, Sendable {
    public static let virtual = RealityViewCamera()
    public static let spatialTracking = RealityViewCamera()
    public static func worldTracking(session: Any? = nil) -> RealityViewCamera { fatalError() }
    init() {}
}
@MainActor @preconcurrency
public struct RealityView<Content: View>: View {
    public typealias Body = Never
    public nonisolated var body: Never { fatalError() }
}
extension RealityView {
    public init(make: @escaping @MainActor @Sendable (inout RealityViewCameraContent) async -> Void,
                update: (@MainActor (inout RealityViewCameraContent) -> Void)? = nil) where Content == RealityViewCameraContent.Body { fatalError() }
}
extension RealityViewCameraContent {
    public typealias Body = Never
}

// Gestures aimed at entities.
public struct EntityTargetValue<Value> {
    public var entity: Entity
    public var gestureValue: Value
}
public struct EntityTargetGesture<Wrapped: Gesture>: Gesture {
    public typealias Value = EntityTargetValue<Wrapped.Value>
    public var body: Never { fatalError() }
}
extension Gesture {
    public func targetedToAnyEntity() -> EntityTargetGesture<Self> { fatalError() }
    public func targetedToEntity(_ entity: Entity) -> EntityTargetGesture<Self> { fatalError() }
}
