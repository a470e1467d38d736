// EventKit as the exported calendar board, steps and write-back use it.
//
// What the exported app model reaches as it runs in the tests plays the phone's calendar as the
// preview stages it: access is granted once the phone has answered (a turn of the main actor
// later), and the calendar holds the preview's two staged appointments.
@_exported import FoundationOnApple
@_exported import CoreGraphics

open class EKObject: NSObject {}
open class EKCalendar: EKObject {
    private var storedTitle = "Calendar"
    open var title: String { get { storedTitle } set { storedTitle = newValue } }
    open var calendarIdentifier: String { fatalError() }
    open var cgColor: CGColor! { get { fatalError() } set { fatalError() } }
    open var allowsContentModifications: Bool { fatalError() }
}
open class EKCalendarItem: EKObject {
    private var storedCalendar: EKCalendar?
    private var storedTitle: String?
    private var storedLocation: String?
    private var storedNotes: String?
    open var calendar: EKCalendar! { get { storedCalendar } set { storedCalendar = newValue } }
    open var title: String! { get { storedTitle } set { storedTitle = newValue } }
    open var location: String? { get { storedLocation } set { storedLocation = newValue } }
    open var notes: String? { get { storedNotes } set { storedNotes = newValue } }
    open var url: URL? { get { fatalError() } set { fatalError() } }
    open var lastModifiedDate: Date? { fatalError() }
    open var creationDate: Date? { fatalError() }
    open var calendarItemIdentifier: String { fatalError() }
}
open class EKEvent: EKCalendarItem {
    private var storedAllDay = false
    private var storedStart: Date?
    private var storedEnd: Date?
    public init(eventStore: EKEventStore) {}
    open var eventIdentifier: String! { fatalError() }
    open var isAllDay: Bool { get { storedAllDay } set { storedAllDay = newValue } }
    open var startDate: Date! { get { storedStart } set { storedStart = newValue } }
    open var endDate: Date! { get { storedEnd } set { storedEnd = newValue } }
    open var availability: EKEventAvailability { get { fatalError() } set { fatalError() } }
}
public enum EKEventAvailability: Int, Sendable { case notSupported = -1, busy, free, tentative, unavailable }
public enum EKSpan: Int, Sendable { case thisEvent, futureEvents }
public enum EKEntityType: UInt, Sendable { case event, reminder }
public enum EKAuthorizationStatus: Int, Sendable { case notDetermined, restricted, denied, fullAccess, writeOnly
    public static var authorized: EKAuthorizationStatus { .fullAccess } }
public typealias EKEventStoreRequestAccessCompletionHandler = @Sendable (Bool, (any Error)?) -> Void

open class EKEventStore: NSObject {
    public override init() {}
    open class func authorizationStatus(for entityType: EKEntityType) -> EKAuthorizationStatus { .fullAccess }
    open func requestFullAccessToEvents(completion: @escaping EKEventStoreRequestAccessCompletionHandler) { fatalError() }
    open func requestFullAccessToEvents() async throws -> Bool {
        await Task.yield()
        return true
    }
    open func requestWriteOnlyAccessToEvents(completion: @escaping EKEventStoreRequestAccessCompletionHandler) { fatalError() }
    open func requestWriteOnlyAccessToEvents() async throws -> Bool { fatalError() }
    open func requestAccess(to entityType: EKEntityType, completion: @escaping EKEventStoreRequestAccessCompletionHandler) { fatalError() }
    open var defaultCalendarForNewEvents: EKCalendar? { EKCalendar() }
    open func calendars(for entityType: EKEntityType) -> [EKCalendar] { fatalError() }
    open func event(withIdentifier identifier: String) -> EKEvent? { fatalError() }
    open func predicateForEvents(withStart startDate: Date, end endDate: Date, calendars: [EKCalendar]?) -> NSPredicate {
        NSPredicate { moment, _ in
            guard let moment = moment as? Date else { return false }
            return startDate <= moment && moment < endDate
        }
    }
    open func events(matching predicate: NSPredicate) -> [EKEvent] {
        StagedCalendar.events.filter { predicate.evaluate(with: $0.startDate as Date) }
    }
    open func save(_ event: EKEvent, span: EKSpan) throws {}
    open func save(_ event: EKEvent, span: EKSpan, commit: Bool) throws { fatalError() }
    open func remove(_ event: EKEvent, span: EKSpan) throws { fatalError() }
    open func remove(_ event: EKEvent, span: EKSpan, commit: Bool) throws { fatalError() }
    open func commit() throws { fatalError() }
}
extension Notification.Name {
    public static let EKEventStoreChanged = Notification.Name("EKEventStoreChangedNotification")
}

/// The phone's calendar in the tests: the appointments the preview stages, today at 10:00 and two
/// days on at 15:00. What the app adds is kept, as the preview keeps it, nowhere.
enum StagedCalendar {
    static var events: [EKEvent] {
        var calendar = Calendar(identifier: .gregorian)
        calendar.timeZone = TimeZone.current
        let today = calendar.startOfDay(for: Date())
        func staged(_ day: Int, _ hour: Int, _ minutes: Int, _ title: String) -> EKEvent {
            let event = EKEvent(eventStore: EKEventStore())
            event.title = title
            event.location = "Phone"
            event.startDate = calendar.date(byAdding: .minute, value: (day * 24 + hour) * 60, to: today)
            event.endDate = event.startDate.addingTimeInterval(TimeInterval(minutes * 60))
            return event
        }
        return [staged(0, 10, 30, "From your calendar"), staged(2, 15, 60, "Also from your calendar")]
    }
}
