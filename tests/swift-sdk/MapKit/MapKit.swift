// MapKit as the exported map board uses it: regions, map rects, local search, the Maps app and
// the SwiftUI map with its content builder.
@_exported import FoundationOnApple
@_exported import CoreLocation
import SwiftUI

public struct MKCoordinateSpan: Sendable {
    public var latitudeDelta: CLLocationDegrees
    public var longitudeDelta: CLLocationDegrees
    public init() { fatalError() }
    public init(latitudeDelta: CLLocationDegrees, longitudeDelta: CLLocationDegrees) { fatalError() }
}
public struct MKCoordinateRegion: Sendable {
    public var center: CLLocationCoordinate2D
    public var span: MKCoordinateSpan
    public init() { fatalError() }
    public init(center: CLLocationCoordinate2D, span: MKCoordinateSpan) { fatalError() }
    public init(center centerCoordinate: CLLocationCoordinate2D, latitudinalMeters: CLLocationDistance, longitudinalMeters: CLLocationDistance) { fatalError() }
    public init(_ rect: MKMapRect) { fatalError() }
}
public struct MKMapPoint: Sendable {
    public var x: Double
    public var y: Double
    public init() { fatalError() }
    public init(x: Double, y: Double) { fatalError() }
    public init(_ coordinate: CLLocationCoordinate2D) { fatalError() }
    public var coordinate: CLLocationCoordinate2D { fatalError() }
    public func distance(to other: MKMapPoint) -> CLLocationDistance { fatalError() }
}
public struct MKMapSize: Sendable {
    public var width: Double
    public var height: Double
    public init() { fatalError() }
    public init(width: Double, height: Double) { fatalError() }
}
public struct MKMapRect: Sendable {
    public var origin: MKMapPoint
    public var size: MKMapSize
    public init() { fatalError() }
    public init(origin: MKMapPoint, size: MKMapSize) { fatalError() }
    public init(x: Double, y: Double, width: Double, height: Double) { fatalError() }
    public static var null: MKMapRect { fatalError() }
    public static var world: MKMapRect { fatalError() }
    public var minX: Double { fatalError() }
    public var minY: Double { fatalError() }
    public var midX: Double { fatalError() }
    public var midY: Double { fatalError() }
    public var maxX: Double { fatalError() }
    public var maxY: Double { fatalError() }
    public var width: Double { fatalError() }
    public var height: Double { fatalError() }
    public var isNull: Bool { fatalError() }
    public var isEmpty: Bool { fatalError() }
    public func union(_ rect2: MKMapRect) -> MKMapRect { fatalError() }
    public func intersection(_ rect2: MKMapRect) -> MKMapRect { fatalError() }
    public func insetBy(dx: Double, dy: Double) -> MKMapRect { fatalError() }
    public func offsetBy(dx: Double, dy: Double) -> MKMapRect { fatalError() }
    public func contains(_ point: MKMapPoint) -> Bool { fatalError() }
}

open class MKPlacemark: CLPlacemark, @unchecked Sendable {
    public init(coordinate: CLLocationCoordinate2D) { fatalError() }
    public init(coordinate: CLLocationCoordinate2D, addressDictionary: [String: Any]?) { fatalError() }
    open var coordinate: CLLocationCoordinate2D { fatalError() }
}
open class MKMapItem: NSObject, @unchecked Sendable {
    public init(placemark: MKPlacemark) { fatalError() }
    open class func forCurrentLocation() -> MKMapItem { fatalError() }
    open var placemark: MKPlacemark { fatalError() }
    open var name: String? { get { fatalError() } set { fatalError() } }
    open var phoneNumber: String? { get { fatalError() } set { fatalError() } }
    open var url: URL? { get { fatalError() } set { fatalError() } }
    open var isCurrentLocation: Bool { fatalError() }
    open func openInMaps(launchOptions: [String: Any]? = nil) -> Bool { fatalError() }
    open class func openMaps(with mapItems: [MKMapItem], launchOptions: [String: Any]? = nil) -> Bool { fatalError() }
}
public let MKLaunchOptionsDirectionsModeKey: String = "MKLaunchOptionsDirectionsMode"
public let MKLaunchOptionsDirectionsModeDriving: String = "MKLaunchOptionsDirectionsModeDriving"
public let MKLaunchOptionsDirectionsModeWalking: String = "MKLaunchOptionsDirectionsModeWalking"
public let MKLaunchOptionsDirectionsModeTransit: String = "MKLaunchOptionsDirectionsModeTransit"
public let MKLaunchOptionsDirectionsModeDefault: String = "MKLaunchOptionsDirectionsModeDefault"

open class MKLocalSearch: NSObject {
    open class Request: NSObject {
        public override init() { fatalError() }
        public init(naturalLanguageQuery: String) { fatalError() }
        open var naturalLanguageQuery: String? { get { fatalError() } set { fatalError() } }
        open var region: MKCoordinateRegion { get { fatalError() } set { fatalError() } }
        open var resultTypes: MKLocalSearch.ResultType { get { fatalError() } set { fatalError() } }
    }
    public struct ResultType: OptionSet, Sendable {
        public let rawValue: UInt
        public init(rawValue: UInt) { self.rawValue = rawValue }
        public static let address = ResultType(rawValue: 1)
        public static let pointOfInterest = ResultType(rawValue: 2)
    }
    open class Response: NSObject, @unchecked Sendable {
        open var mapItems: [MKMapItem] { fatalError() }
        open var boundingRegion: MKCoordinateRegion { fatalError() }
    }
    public typealias CompletionHandler = @Sendable (MKLocalSearch.Response?, (any Error)?) -> Void
    public init(request: MKLocalSearch.Request) { fatalError() }
    open func start(completionHandler: @escaping MKLocalSearch.CompletionHandler) { fatalError() }
    open func start() async throws -> MKLocalSearch.Response { fatalError() }
    open func cancel() { fatalError() }
    open var isSearching: Bool { fatalError() }
}

// The SwiftUI map.
@MainActor @preconcurrency
public protocol MapContent {
    associatedtype Body: MapContent
    @MapContentBuilder @MainActor @preconcurrency var body: Self.Body { get }
}
extension Never: MapContent {}
@resultBuilder public struct MapContentBuilder {
    public static func buildBlock() -> EmptyMapContent { fatalError() }
    public static func buildBlock<Content: MapContent>(_ content: Content) -> Content { fatalError() }
    public static func buildBlock<each Content: MapContent>(_ content: repeat each Content) -> TupleMapContent<(repeat each Content)> { fatalError() }
    public static func buildExpression<Content: MapContent>(_ content: Content) -> Content { fatalError() }
    public static func buildIf<Content: MapContent>(_ content: Content?) -> OptionalMapContent<Content> { fatalError() }
    public static func buildEither<T: MapContent, F: MapContent>(first: T) -> ConditionalMapContent<T, F> { fatalError() }
    public static func buildEither<T: MapContent, F: MapContent>(second: F) -> ConditionalMapContent<T, F> { fatalError() }
}
public struct EmptyMapContent: MapContent { public var body: Never { fatalError() } }
public struct TupleMapContent<T>: MapContent { public var body: Never { fatalError() } }
public struct OptionalMapContent<Wrapped: MapContent>: MapContent { public var body: Never { fatalError() } }
public struct ConditionalMapContent<TrueContent: MapContent, FalseContent: MapContent>: MapContent { public var body: Never { fatalError() } }
extension ForEach: MapContent where Content: MapContent {
    public var body: Never { fatalError() }
    public init(_ data: Data, @MapContentBuilder content: @escaping (Data.Element) -> Content) where ID == Data.Element.ID, Data.Element: Identifiable { fatalError() }
    public init(_ data: Data, id: KeyPath<Data.Element, ID>, @MapContentBuilder content: @escaping (Data.Element) -> Content) { fatalError() }
}

public struct Annotation<Label: View, Content: View>: MapContent {
    public var body: Never { fatalError() }
    public init(coordinate: CLLocationCoordinate2D, anchor: UnitPoint = .center, @ViewBuilder content: () -> Content, @ViewBuilder label: () -> Label) { fatalError() }
}
extension Annotation where Label == Text {
    public init(_ titleKey: LocalizedStringKey, coordinate: CLLocationCoordinate2D, anchor: UnitPoint = .center, @ViewBuilder content: () -> Content) { fatalError() }
    @_disfavoredOverload public init<S: StringProtocol>(_ title: S, coordinate: CLLocationCoordinate2D, anchor: UnitPoint = .center, @ViewBuilder content: () -> Content) { fatalError() }
}
public struct Marker<Label: View>: MapContent {
    public var body: Never { fatalError() }
    public init(coordinate: CLLocationCoordinate2D, @ViewBuilder label: () -> Label) { fatalError() }
}
extension Marker where Label == Text {
    public init(_ titleKey: LocalizedStringKey, coordinate: CLLocationCoordinate2D) { fatalError() }
    @_disfavoredOverload public init<S: StringProtocol>(_ title: S, coordinate: CLLocationCoordinate2D) { fatalError() }
    public init(_ title: Text, coordinate: CLLocationCoordinate2D) { fatalError() }
    public init(_ titleKey: LocalizedStringKey, systemImage: String, coordinate: CLLocationCoordinate2D) { fatalError() }
    @_disfavoredOverload public init<S: StringProtocol>(_ title: S, systemImage: String, coordinate: CLLocationCoordinate2D) { fatalError() }
    public init(_ title: Text, systemImage: String, coordinate: CLLocationCoordinate2D) { fatalError() }
    public init(_ titleKey: LocalizedStringKey, image: String, coordinate: CLLocationCoordinate2D) { fatalError() }
    @_disfavoredOverload public init<S: StringProtocol>(_ title: S, image: String, coordinate: CLLocationCoordinate2D) { fatalError() }
    public init(_ titleKey: LocalizedStringKey, monogram: Text, coordinate: CLLocationCoordinate2D) { fatalError() }
    @_disfavoredOverload public init<S: StringProtocol>(_ title: S, monogram: Text, coordinate: CLLocationCoordinate2D) { fatalError() }
    public init(item: MKMapItem) { fatalError() }
}
public struct UserAnnotation<Content: View>: MapContent {
    public var body: Never { fatalError() }
}
extension UserAnnotation where Content == Never {
    public init(anchor: UnitPoint = .center) { fatalError() }
}
public struct MapPolyline: MapContent {
    public var body: Never { fatalError() }
    public init(coordinates: [CLLocationCoordinate2D], contourStyle: MapPolyline.ContourStyle = .straight) { fatalError() }
    public struct ContourStyle: Sendable {
        public static let straight = ContourStyle()
        public static let geodesic = ContourStyle()
        init() { fatalError() }
    }
}
public struct MapCircle: MapContent {
    public var body: Never { fatalError() }
    public init(center: CLLocationCoordinate2D, radius: CLLocationDistance) { fatalError() }
}
public protocol MapStyleContent: MapContent {}
extension MapPolyline: MapStyleContent {}
extension MapCircle: MapStyleContent {}
extension MapStyleContent {
    public func stroke<S: ShapeStyle>(_ style: S, lineWidth: CGFloat) -> some MapContent { self }
    public func stroke<S: ShapeStyle>(_ style: S, style strokeStyle: StrokeStyle) -> some MapContent { self }
    public func foregroundStyle<S: ShapeStyle>(_ style: S) -> some MapContent { self }
}
extension MapContent {
    public func tint<S: ShapeStyle>(_ tint: S) -> some MapContent { self }
    public func tag<V: Hashable>(_ tag: V) -> some MapContent { self }
}

public struct MapCameraPosition: Equatable {
    public static var automatic: MapCameraPosition { fatalError() }
    public static func region(_ region: MKCoordinateRegion) -> MapCameraPosition { fatalError() }
    public static func rect(_ rect: MKMapRect) -> MapCameraPosition { fatalError() }
    public static func item(_ mapItem: MKMapItem, allowsAutomaticPitch: Bool = false) -> MapCameraPosition { fatalError() }
    public static func camera(_ camera: MapCamera) -> MapCameraPosition { fatalError() }
    public static func userLocation(followsHeading: Bool = false, fallback: MapCameraPosition) -> MapCameraPosition { fatalError() }
    public var region: MKCoordinateRegion? { fatalError() }
    public var rect: MKMapRect? { fatalError() }
    public var positionedByUser: Bool { fatalError() }
    public static func == (a: MapCameraPosition, b: MapCameraPosition) -> Bool { fatalError() }
}
public struct MapCamera: Equatable {
    public var centerCoordinate: CLLocationCoordinate2D
    public var distance: Double
    public var heading: Double
    public var pitch: Double
    public init(centerCoordinate: CLLocationCoordinate2D, distance: Double, heading: Double = 0, pitch: Double = 0) { fatalError() }
    public static func == (a: MapCamera, b: MapCamera) -> Bool { fatalError() }
}
public struct MapCameraUpdateContext {
    public var camera: MapCamera { fatalError() }
    public var region: MKCoordinateRegion { fatalError() }
    public var rect: MKMapRect { fatalError() }
}
public enum MapCameraUpdateFrequency: Sendable { case continuous, onEnd }
public struct MapInteractionModes: OptionSet, Sendable {
    public let rawValue: Int
    public init(rawValue: Int) { self.rawValue = rawValue }
    public static let pan = MapInteractionModes(rawValue: 1)
    public static let zoom = MapInteractionModes(rawValue: 2)
    public static let rotate = MapInteractionModes(rawValue: 4)
    public static let pitch = MapInteractionModes(rawValue: 8)
    public static let all = MapInteractionModes(rawValue: 15)
}
public struct MapStyle: Sendable {
    public enum Elevation: Sendable { case automatic, flat, realistic }
    public static var standard: MapStyle { fatalError() }
    public static var hybrid: MapStyle { fatalError() }
    public static var imagery: MapStyle { fatalError() }
    public static func standard(elevation: MapStyle.Elevation = .automatic, emphasis: MapStyle.StandardEmphasis = .automatic,
                                pointsOfInterest: PointOfInterestCategories = .all, showsTraffic: Bool = false) -> MapStyle { fatalError() }
    public static func hybrid(elevation: MapStyle.Elevation = .automatic, pointsOfInterest: PointOfInterestCategories = .all,
                              showsTraffic: Bool = false) -> MapStyle { fatalError() }
    public static func imagery(elevation: MapStyle.Elevation = .automatic) -> MapStyle { fatalError() }
    public enum StandardEmphasis: Sendable { case automatic, muted }
}
public struct PointOfInterestCategories: Equatable, Sendable {
    public static let all = PointOfInterestCategories()
    public static let excludingAll = PointOfInterestCategories()
    init() {}
}
// A kind of place, as Objective-C's string constants come into Swift: a structure of raw texts.
public struct MKPointOfInterestCategory: RawRepresentable, Hashable, Sendable {
    public let rawValue: String
    public init(rawValue: String) { self.rawValue = rawValue }
    public init(_ rawValue: String) { self.rawValue = rawValue }
    public static let cafe = MKPointOfInterestCategory(rawValue: "MKPOICategoryCafe")
    public static let hotel = MKPointOfInterestCategory(rawValue: "MKPOICategoryHotel")
    public static let museum = MKPointOfInterestCategory(rawValue: "MKPOICategoryMuseum")
    public static let park = MKPointOfInterestCategory(rawValue: "MKPOICategoryPark")
    public static let restaurant = MKPointOfInterestCategory(rawValue: "MKPOICategoryRestaurant")
    public static let store = MKPointOfInterestCategory(rawValue: "MKPOICategoryStore")
}

public struct Map<Content: View>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
}
extension Map {
    @MainActor @preconcurrency
    public init<C: MapContent>(bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all, scope: Namespace.ID? = nil,
                               @MapContentBuilder content: () -> C) where Content == MapContentView<Never, C> { fatalError() }
    @MainActor @preconcurrency
    public init<SelectedValue: Hashable, C: MapContent>(position: Binding<MapCameraPosition>, bounds: MapCameraBounds? = nil,
                                                        interactionModes: MapInteractionModes = .all, selection: Binding<SelectedValue?>,
                                                        scope: Namespace.ID? = nil, @MapContentBuilder content: () -> C)
        where Content == MapContentView<SelectedValue, C> { fatalError() }
    @MainActor @preconcurrency
    public init<SelectedValue: Hashable, C: MapContent>(initialPosition: MapCameraPosition, bounds: MapCameraBounds? = nil,
                                                        interactionModes: MapInteractionModes = .all, selection: Binding<SelectedValue?>,
                                                        scope: Namespace.ID? = nil, @MapContentBuilder content: () -> C)
        where Content == MapContentView<SelectedValue, C> { fatalError() }
    @MainActor @preconcurrency
    public init<C: MapContent>(position: Binding<MapCameraPosition>, bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all,
                               scope: Namespace.ID? = nil, @MapContentBuilder content: () -> C) where Content == MapContentView<Never, C> { fatalError() }
    @MainActor @preconcurrency
    public init<C: MapContent>(initialPosition: MapCameraPosition, bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all,
                               scope: Namespace.ID? = nil, @MapContentBuilder content: () -> C) where Content == MapContentView<Never, C> { fatalError() }
    // The forms whose selection is the map's own tappable feature.
    @MainActor @preconcurrency
    public init<C: MapContent>(bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all, selection: Binding<MapFeature?>,
                               scope: Namespace.ID? = nil, @MapContentBuilder content: () -> C) where Content == MapContentView<MapFeature, C> { fatalError() }
    @MainActor @preconcurrency
    public init<C: MapContent>(initialPosition: MapCameraPosition, bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all,
                               selection: Binding<MapFeature?>, scope: Namespace.ID? = nil, @MapContentBuilder content: () -> C)
        where Content == MapContentView<MapFeature, C> { fatalError() }
}
extension Map where Content == MapContentView<Never, EmptyMapContent> {
    @MainActor @preconcurrency
    public init(bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all, scope: Namespace.ID? = nil) { fatalError() }
    @MainActor @preconcurrency
    public init(position: Binding<MapCameraPosition>, bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all, scope: Namespace.ID? = nil) { fatalError() }
    @MainActor @preconcurrency
    public init(initialPosition: MapCameraPosition, bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all, scope: Namespace.ID? = nil) { fatalError() }
}
extension Map {
    // Empty maps with a selection: of any hashable value, or of the map's own features.
    @MainActor @preconcurrency
    public init<SelectedValue: Hashable>(bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all, selection: Binding<SelectedValue?>,
                                         scope: Namespace.ID? = nil) where Content == MapContentView<SelectedValue, EmptyMapContent> { fatalError() }
    @MainActor @preconcurrency
    public init(bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all, selection: Binding<MapFeature?>,
                scope: Namespace.ID? = nil) where Content == MapContentView<MapFeature, EmptyMapContent> { fatalError() }
    @MainActor @preconcurrency
    public init(initialPosition: MapCameraPosition, bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all,
                selection: Binding<MapFeature?>, scope: Namespace.ID? = nil) where Content == MapContentView<MapFeature, EmptyMapContent> { fatalError() }
    @MainActor @preconcurrency
    public init(position: Binding<MapCameraPosition>, bounds: MapCameraBounds? = nil, interactionModes: MapInteractionModes = .all,
                selection: Binding<MapFeature?>, scope: Namespace.ID? = nil) where Content == MapContentView<MapFeature, EmptyMapContent> { fatalError() }
}
// A feature of the map a person can tap: a point of interest, a territory or a physical feature.
public struct MapFeature: Hashable {
    public struct FeatureKind: Equatable {
        public static var physicalFeature: MapFeature.FeatureKind { fatalError() }
        public static var pointOfInterest: MapFeature.FeatureKind { fatalError() }
        public static var territory: MapFeature.FeatureKind { fatalError() }
    }
    public var kind: MapFeature.FeatureKind { fatalError() }
    public var coordinate: CLLocationCoordinate2D { fatalError() }
    public var title: String? { fatalError() }
    public var backgroundColor: Color? { fatalError() }
    public var image: Image? { fatalError() }
    public var pointOfInterestCategory: MKPointOfInterestCategory? { fatalError() }
    public static func == (a: MapFeature, b: MapFeature) -> Bool { fatalError() }
    public func hash(into hasher: inout Hasher) { fatalError() }
}
public struct MapContentView<Selection, Content: MapContent>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
}
public struct MapCameraBounds {
    public init(minimumDistance: Double? = nil, maximumDistance: Double? = nil) { fatalError() }
}
public struct MapProxy {
    public func convert(_ coordinate: CLLocationCoordinate2D, to coordinateSpace: some CoordinateSpaceProtocol) -> CGPoint? { fatalError() }
    public func convert(_ point: CGPoint, from coordinateSpace: some CoordinateSpaceProtocol) -> CLLocationCoordinate2D? { fatalError() }
    public var camera: MapCamera? { fatalError() }
}
public struct MapReader<Content: View>: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
    public init(@ViewBuilder content: @escaping (MapProxy) -> Content) { fatalError() }
}
public struct MapCompass: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
    public init(scope: Namespace.ID? = nil) { fatalError() }
}
public struct MapScaleView: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
    public init(anchorEdge: HorizontalEdge = .leading, scope: Namespace.ID? = nil) { fatalError() }
}
public struct MapUserLocationButton: View {
    public typealias Body = Never
    public var body: Never { fatalError() }
    public init(scope: Namespace.ID? = nil) { fatalError() }
}
extension View {
    nonisolated public func mapStyle(_ mapStyle: MapStyle) -> some View { self }
    nonisolated public func mapControls<Content: View>(@ViewBuilder _ content: () -> Content) -> some View { self }
    nonisolated public func mapControlVisibility(_ visibility: Visibility) -> some View { self }
    nonisolated public func onMapCameraChange(frequency: MapCameraUpdateFrequency = .onEnd, _ action: @escaping () -> Void) -> some View { self }
    nonisolated public func onMapCameraChange(frequency: MapCameraUpdateFrequency = .onEnd, _ action: @escaping (MapCameraUpdateContext) -> Void) -> some View { self }
}
// The older annotation marker MapKit still declares, which an app's own type of that name shadows.
public struct MapMarker {
    public init(coordinate: CLLocationCoordinate2D, tint: Color? = nil) { fatalError() }
}
