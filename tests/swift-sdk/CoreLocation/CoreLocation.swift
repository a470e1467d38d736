// Core Location as the exported code uses it: coordinates, the location manager, geocoding.
@_exported import FoundationOnApple

public typealias CLLocationDegrees = Double
public typealias CLLocationDistance = Double
public typealias CLLocationAccuracy = Double
public typealias CLLocationDirection = Double
public typealias CLLocationSpeed = Double

public struct CLLocationCoordinate2D: Sendable {
    public var latitude: CLLocationDegrees
    public var longitude: CLLocationDegrees
    public init() { fatalError() }
    public init(latitude: CLLocationDegrees, longitude: CLLocationDegrees) { fatalError() }
}
public func CLLocationCoordinate2DIsValid(_ coord: CLLocationCoordinate2D) -> Bool { fatalError() }
public let kCLLocationCoordinate2DInvalid = CLLocationCoordinate2D()
public let kCLLocationAccuracyBest: CLLocationAccuracy = -1
public let kCLLocationAccuracyNearestTenMeters: CLLocationAccuracy = 10
public let kCLLocationAccuracyHundredMeters: CLLocationAccuracy = 100
public let kCLLocationAccuracyKilometer: CLLocationAccuracy = 1000
public let kCLDistanceFilterNone: CLLocationDistance = -1

open class CLLocation: NSObject, @unchecked Sendable {
    public init(latitude: CLLocationDegrees, longitude: CLLocationDegrees) { fatalError() }
    public init(coordinate: CLLocationCoordinate2D, altitude: CLLocationDistance, horizontalAccuracy hAccuracy: CLLocationAccuracy,
                verticalAccuracy vAccuracy: CLLocationAccuracy, timestamp: Date) { fatalError() }
    open var coordinate: CLLocationCoordinate2D { fatalError() }
    open var altitude: CLLocationDistance { fatalError() }
    open var horizontalAccuracy: CLLocationAccuracy { fatalError() }
    open var speed: CLLocationSpeed { fatalError() }
    open var course: CLLocationDirection { fatalError() }
    open var timestamp: Date { fatalError() }
    open func distance(from location: CLLocation) -> CLLocationDistance { fatalError() }
}

public enum CLAuthorizationStatus: Int32, Sendable {
    case notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse
}
public enum CLAccuracyAuthorization: Int, Sendable { case fullAccuracy, reducedAccuracy }

public enum CLRegionState: Int, Sendable { case unknown, inside, outside }
open class CLVisit: NSObject, @unchecked Sendable {
    open var arrivalDate: Date { fatalError() }
    open var departureDate: Date { fatalError() }
    open var coordinate: CLLocationCoordinate2D { fatalError() }
    open var horizontalAccuracy: CLLocationAccuracy { fatalError() }
}
// The location manager delegate's methods are optional: each has an implementation that does nothing.
public protocol CLLocationManagerDelegate: NSObjectProtocol {
    func locationManager(_ manager: CLLocationManager, didUpdateLocations locations: [CLLocation])
    func locationManager(_ manager: CLLocationManager, didFailWithError error: any Error)
    func locationManager(_ manager: CLLocationManager, didFinishDeferredUpdatesWithError error: (any Error)?)
    func locationManagerDidPauseLocationUpdates(_ manager: CLLocationManager)
    func locationManagerDidResumeLocationUpdates(_ manager: CLLocationManager)
    func locationManager(_ manager: CLLocationManager, didUpdateHeading newHeading: CLHeading)
    func locationManagerShouldDisplayHeadingCalibration(_ manager: CLLocationManager) -> Bool
    func locationManager(_ manager: CLLocationManager, didEnterRegion region: CLRegion)
    func locationManager(_ manager: CLLocationManager, didExitRegion region: CLRegion)
    func locationManager(_ manager: CLLocationManager, didDetermineState state: CLRegionState, for region: CLRegion)
    func locationManager(_ manager: CLLocationManager, monitoringDidFailFor region: CLRegion?, withError error: any Error)
    func locationManager(_ manager: CLLocationManager, didStartMonitoringFor region: CLRegion)
    func locationManager(_ manager: CLLocationManager, didVisit visit: CLVisit)
    func locationManagerDidChangeAuthorization(_ manager: CLLocationManager)
    func locationManager(_ manager: CLLocationManager, didChangeAuthorization status: CLAuthorizationStatus)
}
extension CLLocationManagerDelegate {
    public func locationManager(_ manager: CLLocationManager, didUpdateLocations locations: [CLLocation]) {}
    public func locationManager(_ manager: CLLocationManager, didFailWithError error: any Error) {}
    public func locationManager(_ manager: CLLocationManager, didFinishDeferredUpdatesWithError error: (any Error)?) {}
    public func locationManagerDidPauseLocationUpdates(_ manager: CLLocationManager) {}
    public func locationManagerDidResumeLocationUpdates(_ manager: CLLocationManager) {}
    public func locationManager(_ manager: CLLocationManager, didUpdateHeading newHeading: CLHeading) {}
    public func locationManagerShouldDisplayHeadingCalibration(_ manager: CLLocationManager) -> Bool { fatalError() }
    public func locationManager(_ manager: CLLocationManager, didEnterRegion region: CLRegion) {}
    public func locationManager(_ manager: CLLocationManager, didExitRegion region: CLRegion) {}
    public func locationManager(_ manager: CLLocationManager, didDetermineState state: CLRegionState, for region: CLRegion) {}
    public func locationManager(_ manager: CLLocationManager, monitoringDidFailFor region: CLRegion?, withError error: any Error) {}
    public func locationManager(_ manager: CLLocationManager, didStartMonitoringFor region: CLRegion) {}
    public func locationManager(_ manager: CLLocationManager, didVisit visit: CLVisit) {}
    public func locationManagerDidChangeAuthorization(_ manager: CLLocationManager) {}
    public func locationManager(_ manager: CLLocationManager, didChangeAuthorization status: CLAuthorizationStatus) {}
}
open class CLHeading: NSObject, @unchecked Sendable {
    open var magneticHeading: CLLocationDirection { fatalError() }
    open var trueHeading: CLLocationDirection { fatalError() }
}
open class CLRegion: NSObject, @unchecked Sendable {
    open var identifier: String { fatalError() }
    open var notifyOnEntry: Bool { get { fatalError() } set { fatalError() } }
    open var notifyOnExit: Bool { get { fatalError() } set { fatalError() } }
}
open class CLCircularRegion: CLRegion, @unchecked Sendable {
    public init(center: CLLocationCoordinate2D, radius: CLLocationDistance, identifier: String) { fatalError() }
    open var center: CLLocationCoordinate2D { fatalError() }
    open var radius: CLLocationDistance { fatalError() }
    open func contains(_ coordinate: CLLocationCoordinate2D) -> Bool { fatalError() }
}

open class CLLocationManager: NSObject {
    public override init() { fatalError() }
    open weak var delegate: (any CLLocationManagerDelegate)? { get { fatalError() } set { fatalError() } }
    open var authorizationStatus: CLAuthorizationStatus { fatalError() }
    open var accuracyAuthorization: CLAccuracyAuthorization { fatalError() }
    open var desiredAccuracy: CLLocationAccuracy { get { fatalError() } set { fatalError() } }
    open var distanceFilter: CLLocationDistance { get { fatalError() } set { fatalError() } }
    open var location: CLLocation? { fatalError() }
    open var allowsBackgroundLocationUpdates: Bool { get { fatalError() } set { fatalError() } }
    open var monitoredRegions: Set<CLRegion> { fatalError() }
    open class func locationServicesEnabled() -> Bool { fatalError() }
    open func requestWhenInUseAuthorization() { fatalError() }
    open func requestAlwaysAuthorization() { fatalError() }
    open func requestLocation() { fatalError() }
    open func startUpdatingLocation() { fatalError() }
    open func stopUpdatingLocation() { fatalError() }
    open func startUpdatingHeading() { fatalError() }
    open func stopUpdatingHeading() { fatalError() }
    open func startMonitoring(for region: CLRegion) { fatalError() }
    open func stopMonitoring(for region: CLRegion) { fatalError() }
}

open class CLPlacemark: NSObject, @unchecked Sendable {
    open var location: CLLocation? { fatalError() }
    open var name: String? { fatalError() }
    open var thoroughfare: String? { fatalError() }
    open var subThoroughfare: String? { fatalError() }
    open var locality: String? { fatalError() }
    open var subLocality: String? { fatalError() }
    open var administrativeArea: String? { fatalError() }
    open var postalCode: String? { fatalError() }
    open var country: String? { fatalError() }
    open var isoCountryCode: String? { fatalError() }
}
public typealias CLGeocodeCompletionHandler = @Sendable ([CLPlacemark]?, (any Error)?) -> Void
open class CLGeocoder: NSObject {
    // In the tests there is no geocoding service, as in the preview: an address finds no place, once
    // the service has answered (a turn of the main queue later).
    public override init() {}
    open var isGeocoding: Bool { fatalError() }
    open func geocodeAddressString(_ addressString: String, completionHandler: @escaping CLGeocodeCompletionHandler) {
        DispatchQueue.main.async { completionHandler(nil, nil) }
    }
    open func geocodeAddressString(_ addressString: String) async throws -> [CLPlacemark] {
        await Task.yield()
        return []
    }
    open func reverseGeocodeLocation(_ location: CLLocation, completionHandler: @escaping CLGeocodeCompletionHandler) {
        DispatchQueue.main.async { completionHandler(nil, nil) }
    }
    open func reverseGeocodeLocation(_ location: CLLocation) async throws -> [CLPlacemark] {
        await Task.yield()
        return []
    }
    open func cancelGeocode() { fatalError() }
}
