#include "analysis/SwiftGenerator.h"

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/objects/KPicker.h"
#include "core/values/TextRules.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace kv {

namespace {

template <std::size_t N> QSet<QString> textSet(const std::u16string_view (&list)[N])
{
    QSet<QString> set;
    for (const auto text : list)
        set.insert(staticText(text));
    return set;
}

// The language's keywords, then member names every generated type already has.
const QSet<QString>& reservedWords()
{
    static constexpr std::u16string_view list[] = {
        u"associatedtype",
        u"class",
        u"deinit",
        u"enum",
        u"extension",
        u"fileprivate",
        u"func",
        u"import",
        u"init",
        u"inout",
        u"internal",
        u"let",
        u"open",
        u"operator",
        u"private",
        u"precedencegroup",
        u"protocol",
        u"public",
        u"rethrows",
        u"static",
        u"struct",
        u"subscript",
        u"typealias",
        u"var",
        u"break",
        u"case",
        u"catch",
        u"continue",
        u"default",
        u"defer",
        u"do",
        u"else",
        u"fallthrough",
        u"for",
        u"guard",
        u"if",
        u"in",
        u"repeat",
        u"return",
        u"throw",
        u"switch",
        u"where",
        u"while",
        u"as",
        u"Any",
        u"false",
        u"is",
        u"nil",
        u"self",
        u"Self",
        u"super",
        u"throws",
        u"true",
        u"try",
        u"actor",
        u"async",
        u"await",
        u"some",
        u"each",
        u"body",
        u"id",
        u"description",
        u"type",
        u"value",
        u"index",
        u"count",
    };
    static const QSet<QString> words = textSet(list);
    return words;
}

// Every capitalised name the exported files use or declare besides the design's own: the types,
// modules and functions of Swift, SwiftUI and the other frameworks they import, the types the
// generator and its templates declare, and the SwiftUI views a person may reach for next. A type of
// the design named like one of them would shadow it in every file of the app. Types a template
// declares inside another type are not among them: inside their owner they stand before a row type.
const QSet<QString>& reservedTypeNames()
{
    static constexpr std::u16string_view list[] = {
        u"AVAudioEngine", u"AVAudioSession", u"AVCaptureConnection", u"AVCaptureDevice",
        u"AVCaptureDeviceInput", u"AVCaptureOutput", u"AVCapturePhoto", u"AVCapturePhotoCaptureDelegate",
        u"AVCapturePhotoOutput", u"AVCapturePhotoSettings", u"AVCaptureSession", u"AVCaptureVideoDataOutput",
        u"AVCaptureVideoDataOutputSampleBufferDelegate", u"AVCaptureVideoPreviewLayer", u"AVFoundation",
        u"AVSpeechSynthesisVoice", u"AVSpeechSynthesizer", u"AVSpeechUtterance", u"ActionButton", u"ActionSheet",
        u"Alert",
        u"Alignment", u"AngularGradient", u"Animation", u"Annotation", u"Any", u"AnyClass", u"AnyObject",
        u"AnyPublisher", u"App", u"AppArea", u"AppEvents", u"AppLock", u"AppLockView", u"AppModel",
        u"AppReachability", u"AppStorage", u"AreaCard", u"AreaCover", u"AreaExitButton", u"AreaHub",
        u"AreaHubStyle", u"AreaMotion", u"AreaNamespaceKey", u"AreaPressStyle", u"Array", u"AsyncImage",
        u"AudioServicesPlaySystemSound", u"AudioToolbox", u"Axis", u"BarButton", u"BarMark", u"Bindable", u"Binding",
        u"Bool", u"BulkRows", u"Bundle", u"Button", u"ButtonRole", u"ButtonStyle", u"CFDictionary",
        u"CFMutableData", u"CFString", u"CFTypeRef", u"CGAffineTransform", u"CGColor", u"CGColorSpaceCreateDeviceRGB",
        u"CGContext", u"CGDataConsumer", u"CGFloat", u"CGImage", u"CGImageSourceCreateImageAtIndex",
        u"CGImageSourceCreateWithURL", u"CGPoint", u"CGRect", u"CGSize", u"CIContext", u"CIFilter",
        u"CKContainer", u"CKQuery", u"CKRecord", u"CKRecordValue", u"CLGeocoder", u"CLLocation",
        u"CLLocationCoordinate2D", u"CLLocationManager", u"CLLocationManagerDelegate", u"CLPlacemark",
        u"CMSampleBuffer", u"CMSampleBufferGetImageBuffer", u"CNContact", u"CNContactPickerDelegate",
        u"CNContactPickerViewController", u"CTFont", u"CTFontCreateUIFontForLanguage",
        u"CTFontCreateWithName", u"CTLineCreateTruncatedLine", u"CTLineCreateWithAttributedString",
        u"CTLineDraw", u"CTLineGetTypographicBounds", u"CTTypesetterCreateWithAttributedString",
        u"CTTypesetterSuggestLineBreak", u"CVPixelBuffer", u"CVPixelBufferGetHeight",
        u"CVPixelBufferGetWidth", u"Calc", u"Calendar", u"CalendarBoard", u"CalendarBridge", u"CalendarDates",
        u"CalendarEntry", u"CalendarGrid", u"CalendarMetrics", u"CalendarMode", u"CameraBoard",
        u"CameraCaptures", u"CameraDetection", u"CameraEngine", u"CameraFind", u"CameraPreview",
        u"CameraRecordReadable", u"CameraShutters", u"Canvas", u"CanvasBoard", u"CanvasGeometry", u"Cells",
        u"CanvasMath", u"CanvasPainter", u"CanvasPress", u"CanvasShape", u"Capsule", u"CaseIterable",
        u"Change", u"Character", u"CharacterSet", u"Chart", u"ChartCount", u"ChartValue", u"Charts",
        u"CheckedContinuation",
        u"CheckingType", u"Circle", u"Clock", u"ClockHost", u"CloudKit", u"CloudStore", u"Codable",
        u"CodingKey", u"Collection", u"CollisionComponent", u"Color", u"ColorPicker", u"ColumnValue",
        u"Combine", u"Comparable", u"ComparisonResult", u"Component", u"Configuration", u"Confirmation", u"ContactPickerView",
        u"Contacts", u"ContactsUI", u"ContainerRelativeShape", u"Content", u"ContentUnavailableView", u"Context",
        u"ControlGroup", u"CoordinateSpaceConverter", u"CoreGraphics", u"CoreImage", u"CoreLocation",
        u"CoreML", u"CoreNFC", u"CoreText", u"Credential", u"CustomStringConvertible", u"Data", u"DataLimits",
        u"Database", u"DatabaseColumn", u"Date", u"DateComponents", u"DateFormatter", u"DatePicker", u"DayText",
        u"Decimal", u"Decodable", u"Decoder", u"Dictionary", u"DirectionalLight", u"Directions",
        u"DisclosureGroup", u"DispatchQueue", u"Divider", u"DocumentBoard", u"DocumentFiles", u"DocumentHTML",
        u"DocumentPrinters", u"Double", u"DragGesture", u"EKEvent", u"EKEventStore", u"Edge", u"Element",
        u"Ellipse", u"EmptyView", u"Encodable", u"Encoder", u"Entity", u"Environment", u"EnvironmentKey",
        u"EnvironmentObject", u"EnvironmentValues", u"Equatable", u"Error", u"EventKit", u"Feedback",
        u"FieldBox", u"Fields", u"FileHandle", u"FileManager", u"Float", u"FocusState", u"Font", u"ForEach", u"Form", u"Formula",
        u"FormPage", u"Foundation", u"FoundationModels", u"GanttBarDrag", u"GanttBoard", u"GanttBoardView",
        u"GanttColumns", u"GanttDates", u"GanttGrid", u"GanttLayout", u"GanttPainter", u"GanttPress",
        u"GanttPreview", u"GanttScale", u"GanttTask", u"Gauge", u"Generable", u"Geocoder", u"GeometryReader",
        u"Gesture", u"Gradient", u"GraphicsContext", u"Grid", u"GridItem", u"GridRow", u"GridTile", u"Group",
        u"GroupBox", u"GroupedRow", u"GroupedRowsList", u"Guide", u"HStack", u"Hashable", u"HexColour", u"ID", u"Identifiable", u"Image",
        u"ImageIO", u"ImageRenderer", u"InputTargetComponent", u"Int", u"Int64", u"Intelligence",
        u"IntelligenceFallback", u"IntelligenceOutcome", u"JSONDecoder", u"JSONEncoder", u"JSONSerialization",
        u"KelvasterPaper", u"KeyedDecodingContainer", u"KeyedEncodingContainer", u"LAContext", u"Label",
        u"LabeledContent", u"Language", u"LanguageAvailability",
        u"LanguageModelSession", u"LazyVGrid", u"LazyVStack", u"LineMark", u"LinearGradient", u"Link",
        u"List", u"ListArea", u"ListCell", u"ListHeadings", u"ListImage", u"ListOrder", u"ListRow", u"ListSorted", u"LocalAuthentication", u"Locale",
        u"LocalizedError", u"LocalizedStringKey", u"LocationBoard",
        u"LocationReader", u"LocationText", u"MKCoordinateRegion", u"MKCoordinateSpan",
        u"MKLaunchOptionsDirectionsModeDriving", u"MKLaunchOptionsDirectionsModeKey",
        u"MKLaunchOptionsDirectionsModeTransit", u"MKLaunchOptionsDirectionsModeWalking", u"MKLocalSearch",
        u"MKMapItem", u"MKMapPoint", u"MKMapRect", u"MKMapSize", u"MKPlacemark", u"MLModel",
        u"MagnifyGesture", u"MainActor", u"Map", u"MapBoard", u"MapCameraPosition", u"MapCompass",
        u"MapFocusRequest", u"MapKit", u"MapMarker", u"MapPin", u"MapPlace", u"MapPlaces", u"MapPolyline",
        u"MapPress", u"MapProxy", u"MapReader", u"MapScaleView", u"MapStyle", u"MapWatch", u"Material",
        u"Menu", u"MeshBuffers", u"MeshDescriptor", u"MeshResource", u"ModelBoard", u"ModelComponent",
        u"ModelEntity", u"ModelGeometry", u"ModelMesh", u"ModelPart", u"ModelShapes", u"ModelSpace",
        u"ModelViewRequest", u"MultiDatePicker", u"NFCNDEFTag", u"NFCTag", u"NFCTagReaderSession",
        u"NFCTagReaderSessionDelegate", u"NLEmbedding", u"NLLanguageRecognizer", u"NLTagger",
        u"NSAttributedString", u"NSDataDetector", u"NSDecimalNumber", u"NSDecimalRound", u"NSError",
        u"NSMutableData", u"NSNumber", u"NSObject", u"NSPredicate", u"NSRange", u"NSRegularExpression",
        u"NSString", u"NSTextCheckingResult", u"NWPathMonitor", u"Namespace", u"NaturalLanguage",
        u"NavigationLink", u"NavigationPath", u"NavigationSplitView", u"NavigationStack", u"NavigationView",
        u"Never", u"Normals", u"Notification", u"NotificationCenter", u"NumberFormatter", u"Observable",
        u"ObservableObject", u"Observation", u"ObservationRegistrar", u"ObservedObject", u"Optional", u"Owner", u"OutlineGroup", u"PDFBoard",
        u"PDFDocument", u"PDFKit", u"PDFThumbnailView", u"PDFView", u"PDFViewPageChanged", u"Paper",
        u"PaperBlock", u"PaperBlockKind", u"PaperColumn", u"PaperDensity", u"PaperFoot", u"PaperHead", u"PaperHints",
        u"PaperImageSource", u"PaperLook", u"PaperPainter", u"PaperRun", u"PaperScope", u"PaperSource",
        u"PaperTally", u"PassthroughSubject", u"Path", u"PerspectiveCamera", u"PhotosPicker",
        u"PhotosPickerItem", u"PhotosUI", u"PhysicallyBasedMaterial", u"Picker", u"PickerText", u"PointMark",
        u"Position", u"Positions", u"ProcessInfo", u"ProgressView", u"Published", u"QLPreviewController",
        u"QLPreviewControllerDataSource", u"QLPreviewItem", u"QuickLook", u"QuickLookBoard",
        u"RadialGradient", u"Range", u"RealityKit", u"RealityView", u"Rectangle", u"ReferenceWritableKeyPath", u"Reminders", u"Request",
        u"Result", u"RootView", u"RoundedRectangle", u"Route", u"RowCoding", u"RowGroup", u"RowView", u"RowsList",
        u"SFSpeechAudioBufferRecognitionRequest", u"SFSpeechRecognitionTask", u"SFSpeechRecognizer",
        u"STLReader", u"Scanner", u"Scene", u"SceneStorage", u"ScrollView", u"ScrollViewReader",
        u"SecItemCopyMatching", u"Section", u"SecureField", u"Security", u"Self", u"Sendable", u"Sequence",
        u"Set", u"Settings", u"Shape", u"ShapeResource", u"ShapeStyle", u"ShareLink", u"Sheet",
        u"SheetBridge", u"SheetData", u"SheetPainter", u"Sheets", u"Slider", u"Spacer", u"SpatialTapGesture",
        u"Speech", u"StartingRow", u"State", u"StateObject", u"Stepper", u"String", u"StrokeStyle", u"Substring", u"SwiftUI",
        u"SystemBridge", u"SystemLanguageModel", u"SystemSoundID", u"TabView", u"Table", u"TableColumn",
        u"TagReader", u"TapGate", u"Task", u"Text", u"TextEditor", u"TextField", u"TimeInterval", u"TimeZone",
        u"TimelineView", u"Timer", u"Toggle", u"Toolbar", u"ToolbarItem", u"ToolbarItemGroup", u"Tracked",
        u"Tracking", u"Transaction",
        u"Translation", u"TranslationBroker", u"TranslationHost", u"TranslationSession", u"Type",
        u"UIActivityViewController", u"UIApplication", u"UIColor", u"UIDevice", u"UIGestureRecognizer",
        u"UIGestureRecognizerDelegate", u"UIGestureRecognizerRepresentable", u"UIImage",
        u"UIImpactFeedbackGenerator", u"UIKeyboardType", u"UIKit", u"UILongPressGestureRecognizer",
        u"UIMarkupTextPrintFormatter", u"UINotificationFeedbackGenerator", u"UIPanGestureRecognizer",
        u"UIPasteboard", u"UIPrintInfo", u"UIPrintInteractionController", u"UIStackView", u"UIView",
        u"UIViewControllerRepresentable", u"UIViewRepresentable", u"UIWindowScene", u"UInt32", u"UInt64",
        u"UInt8", u"UNCalendarNotificationTrigger", u"UNMutableNotificationContent", u"UNNotificationRequest",
        u"UNUserNotificationCenter", u"URLRequest", u"URLSession", u"UnevenRoundedRectangle",
        u"UnicodeScalar", u"UnitPoint", u"UnsafeRawBufferPointer", u"UserAnnotation", u"UserDefaults",
        u"UserNotifications", u"VNClassificationObservation", u"VNClassifyImageRequest", u"VNCoreMLModel",
        u"VNCoreMLRequest", u"VNDetectBarcodesRequest", u"VNDetectDocumentSegmentationRequest",
        u"VNDetectFaceRectanglesRequest", u"VNImageRequestHandler", u"VNRecognizeTextRequest",
        u"VNRecognizedObjectObservation", u"VNRequest", u"VStack", u"Value", u"Variables", u"View", u"ViewBuilder",
        u"Vision", u"Void", u"WKNavigation", u"WKNavigationAction", u"WKNavigationActionPolicy",
        u"WKNavigationDelegate", u"WKWebView", u"WebBoard", u"WebKit", u"Weight", u"WindowGroup", u"Wire",
        u"WorkNote", u"WriteBack", u"ZStack",
        // Named in capitals, and a framework imported by name.
        u"CFURL", u"DOCTYPE", u"NSURL", u"SIMD2", u"SIMD3", u"URL", u"UTF8", u"UUID", u"Network",
        u"NSObjectProtocol",
    };
    static const QSet<QString> names = textSet(list);
    return names;
}

// The app model's own members, and the names its methods declare inside them: the handlers' and
// modules' steps name the screens' states, the modules and the model's own members without a
// prefix, so a local or a parameter of the same name would hide them.
const QStringList& appModelNames()
{
    static const QStringList names = [] {
        QStringList list{
            // Its members, and the members every Route has.
            u"alert"_qs, u"alerts"_qs, u"allCases"_qs, u"areaPath"_qs, u"areaStack"_qs, u"areaTab"_qs, u"chooseTab"_qs,
            u"clockTicked"_qs, u"colourSchemeIsDark"_qs, u"confirmation"_qs, u"contactHandler"_qs,
            u"currentArea"_qs, u"currentScreenName"_qs, u"database"_qs, u"enter"_qs, u"hashValue"_qs,
            u"hubPath"_qs, u"leaveArea"_qs, u"modal"_qs, u"notice"_qs, u"path"_qs, u"photoHandler"_qs,
            u"pickedPhotoItem"_qs, u"preferences"_qs, u"progress"_qs, u"rawValue"_qs, u"runScheduled"_qs, u"selectedTab"_qs,
            u"showContactPicker"_qs, u"showPhotoPicker"_qs, u"stack"_qs, u"tracker"_qs, u"variables"_qs,
            // What the steps, the handlers and the clock declare inside its methods.
            u"answer"_qs, u"caller"_qs, u"center"_qs, u"chips"_qs, u"context"_qs,
            u"coordinate"_qs, u"day"_qs, u"end"_qs, u"endText"_qs, u"event"_qs, u"events"_qs, u"file"_qs,
            u"filled"_qs, u"fitting"_qs, u"form"_qs, u"found"_qs, u"here"_qs,
            u"item"_qs, u"keptRows"_qs, u"keptSelection"_qs, u"made"_qs,
            u"match"_qs, u"message"_qs, u"metres"_qs, u"missing"_qs, u"name"_qs,
            u"now"_qs, u"options"_qs, u"ranking"_qs, u"outcome"_qs, u"paper"_qs, u"picked"_qs, u"pin"_qs,
            u"pinTitle"_qs, u"place"_qs, u"query"_qs, u"record"_qs, u"records"_qs, u"response"_qs, u"row"_qs,
            u"said"_qs, u"seen"_qs, u"sheet"_qs, u"showing"_qs, u"shown"_qs, u"simple"_qs,
            u"sorted"_qs, u"sorting"_qs, u"start"_qs, u"tab"_qs, u"text"_qs,
            u"there"_qs, u"time"_qs, u"title"_qs, u"url"_qs, u"wanted"_qs, u"when"_qs,
        };
        // The fact an event turns, which its handler takes as its parameter.
        for (const ActionTrigger trigger : allCases<ActionTrigger>())
            if (turnsFact(trigger)) list.append(SwiftGenerator::lowerCamel(turnedFact(trigger)));
        return list;
    }();
    return names;
}

// The user-perceived characters of a text: an accented letter written as a letter and a
// combining mark stays one character, as does an emoji made of several code points.
QStringList characters(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

char32_t firstCodePoint(const QString& character)
{
    const auto points = character.toUcs4();
    return points.isEmpty() ? 0 : points.first();
}

bool isLetterOrNumber(const QString& character)
{
    const char32_t point = firstCodePoint(character);
    return QChar::isLetter(point) || QChar::isNumber(point);
}

// The first character replaced by its lower- or upper-case form, the rest unchanged.
QString withFirstCharacter(const QString& text, bool upper)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    if (end <= 0) return text;
    const QString first = text.left(end);
    return (upper ? first.toUpper() : first.toLower()) + text.mid(end);
}

// How many characters the name's first word has in its identifier: its letters and digits before
// the first other character.
qsizetype firstWordLength(const QString& name)
{
    qsizetype length = 0;
    bool started = false;
    for (const QString& character : characters(nfc(name))) {
        if (isLetterOrNumber(character)) {
            started = true;
            length += character.size();
        } else if (started) {
            break;
        }
    }
    return length;
}

// The identifier with its first word in lower case as Swift names begin: an acronym that opens the
// name is lowered whole ("VAT ID" gives "vatID", "URL" gives "url", "IDs" gives "ids"), one that runs
// into a word keeps that word's capital ("HTTPServer" gives "httpServer"); otherwise only the first
// character is lowered. Capitals later in the name stay, so an "ID" or "URL" inside keeps its case.
QString withLowerFirstWord(const QString& identifier, qsizetype wordLength)
{
    wordLength = std::min(wordLength, identifier.size());
    qsizetype capitals = 0;
    while (capitals < wordLength && identifier.at(capitals).isUpper()) ++capitals;
    if (capitals < 2) return withFirstCharacter(identifier, false);
    const QStringView rest = QStringView(identifier).mid(capitals, wordLength - capitals);
    const bool acronymWhole = rest.isEmpty() || rest == u"s" || !rest.front().isLetter();
    const qsizetype lowered = acronymWhole ? capitals : capitals - 1;
    return identifier.left(lowered).toLower() + identifier.mid(lowered);
}

// The checks and the generator ask for the same few hundred names over and over, after every
// change: each rule's answer is kept per thread, so a name is worked out once and then looked up.
// A thread that has seen very many names starts afresh rather than keep them all.
template <typename Rule> QString rememberedSwiftName(QHash<QString, QString>& answers, const QString& name, Rule rule)
{
    const auto found = answers.constFind(name);
    if (found != answers.cend()) return *found;
    static constexpr qsizetype mostKept = 1 << 16;
    if (answers.size() >= mostKept) answers.clear();
    QString answer = rule(name);
    answers.insert(name, answer);
    return answer;
}

QString swiftIdentifierOf(const QString& name)
{
    QString result;
    bool capitaliseNext = false;
    // Swift reads identifiers in NFC: a name with a combining accent and one with the composed
    // letter are one identifier, so they are made one here and told apart by number where needed.
    for (const QString& character : characters(nfc(name))) {
        if (isLetterOrNumber(character)) {
            result += capitaliseNext ? character.toUpper() : character;
            capitaliseNext = false;
        } else if (!result.isEmpty()) {
            capitaliseNext = true;
        }
    }
    if (result.isEmpty()) return u"item"_qs;
    if (QChar::isNumber(firstCodePoint(result))) result.prepend(u'n');
    return result;
}

} // namespace

bool SwiftGenerator::isReservedWord(const QString& word)
{
    return reservedWords().contains(word);
}

bool SwiftGenerator::isReservedTypeName(const QString& name)
{
    return reservedTypeNames().contains(name);
}

bool SwiftGenerator::isModelMember(const QString& name)
{
    static const QSet<QString> names(appModelNames().cbegin(), appModelNames().cend());
    return names.contains(name);
}

const QStringList& SwiftGenerator::ownNames(SwiftScope scope)
{
    static const QStringList types(reservedTypeNames().cbegin(), reservedTypeNames().cend());
    // The members every enumeration with raw values has.
    static const QStringList routes{u"id"_qs, u"rawValue"_qs, u"allCases"_qs, u"hashValue"_qs};
    // Its own instance members, and what its methods that set a table's rows declare before they do
    // (its static functions see none of the tables).
    static const QStringList database{u"areaCounts"_qs, u"oldValue"_qs, u"newValue"_qs, u"saved"_qs,
                                      u"starting"_qs,   u"url"_qs,      u"page"_qs,     u"request"_qs,
                                      u"bytes"_qs,      u"tracker"_qs};
    // What the boards, the write-back and the sorting by a tapped heading add to a row type.
    static const QStringList row{u"id"_qs,          u"hashValue"_qs,    u"canvasRecord"_qs,   u"modelRecord"_qs,
                                 u"ganttRecord"_qs, u"cameraRecord"_qs, u"cameraSet"_qs, u"writeBackRecord"_qs,
                                 u"listCell"_qs,    u"listNumber"_qs};
    // The record a filled form was filled from; and what the on-device model's macro adds to the
    // extraction form, whose fields are the text fields' names.
    // And what its own methods declare inside, which would hide a control's member of that name
    // from the method's body: a list's sorting by a tapped heading takes the heading's position and
    // keeps the columns, their cells, their numbers and the order in locals; and the method Clear
    // Form calls.
    static const QStringList screenState{u"editingRecord"_qs, u"generatedContent"_qs, u"asPartiallyGenerated"_qs,
                                         u"position"_qs,      u"columns"_qs,          u"cells"_qs,
                                         u"numbers"_qs,       u"order"_qs,            u"clear"_qs};
    // What their initialiser declares, and the old and new values of a property observer. (The
    // settings' static helpers stand beside its instance members without meeting them.)
    // And the tracker every class of watched values has.
    static const QStringList variables{u"kept"_qs, u"oldValue"_qs, u"newValue"_qs, u"tracker"_qs};
    static const QStringList settings{u"oldValue"_qs, u"newValue"_qs, u"tracker"_qs};
    static const QStringList areas{u"id"_qs,     u"rawValue"_qs,   u"allCases"_qs, u"hashValue"_qs,
                                   u"title"_qs,  u"subtitle"_qs,   u"symbol"_qs,   u"tint"_qs,
                                   u"badgeTable"_qs, u"tabs"_qs};
    // The view's environment, focus and body, and the local that binds the model; and the focus a
    // table's fields view is given.
    static const QStringList screenView{u"model"_qs, u"editing"_qs, u"body"_qs, u"form"_qs, u"focus"_qs};
    // The views of the routes and the areas, and the templates' helpers.
    static const QStringList functions{u"screenView"_qs, u"areaView"_qs, u"areaTabStack"_qs, u"areaTabSelection"_qs,
                                       u"navigation"_qs, u"alerting"_qs, u"presented"_qs, u"picking"_qs,
                                       u"listening"_qs,
                                       u"kelvasterImageAssetName"_qs, u"kelvasterPickedImage"_qs,
                                       u"kelvasterStorePickedPhoto"_qs, u"flattenBlocks"_qs};
    static const QStringList inputs{u"caller"_qs};
    static const QStringList none;
    switch (scope) {
    case SwiftScope::types: return types;
    case SwiftScope::appModel: return appModelNames();
    case SwiftScope::routes: return routes;
    case SwiftScope::database: return database;
    case SwiftScope::row: return row;
    case SwiftScope::screenState: return screenState;
    case SwiftScope::variables: return variables;
    case SwiftScope::settings: return settings;
    case SwiftScope::areas: return areas;
    case SwiftScope::screenFiles: return none;
    case SwiftScope::screenView: return screenView;
    case SwiftScope::functions: return functions;
    case SwiftScope::inputs: return inputs;
    }
    return inputs;
}

const QStringList& SwiftGenerator::stateSuffixes(ObjectKind kind)
{
    // Every control may be enabled and shown by a step; the rest is what its kind keeps.
    static const auto with = [](QStringList own) {
        own.append({u"Enabled"_qs, u"Visible"_qs});
        return own;
    };
    static const QStringList plain = with({QString()});
    static const QStringList textField = with({QString(), u"Invalid"_qs});
    static const QStringList picker = with({QString(), u"Options"_qs, u"Text"_qs});
    static const QStringList image = with({QString(), u"Photo"_qs});
    static const QStringList calendar = with({QString(), u"Day"_qs, u"Mode"_qs, u"Selection"_qs, u"Rows"_qs});
    static const QStringList map =
        with({QString(), u"Selection"_qs, u"Focus"_qs, u"Tap"_qs, u"Center"_qs, u"Pins"_qs, u"Rows"_qs});
    static const QStringList photoGrid = with({QString(), u"Selection"_qs, u"Width"_qs, u"Rows"_qs});
    static const QStringList model =
        with({QString(), u"Selection"_qs, u"Explode"_qs, u"Isolated"_qs, u"Colors"_qs, u"View"_qs, u"File"_qs,
              u"Rows"_qs});
    static const QStringList board = with({QString(), u"Selection"_qs, u"Rows"_qs});
    static const QStringList camera = with({QString(), u"Selection"_qs, u"Scanning"_qs, u"Rows"_qs});
    static const QStringList timer = with({QString(), u"Running"_qs, u"Elapsed"_qs});
    static const QStringList document =
        with({QString(), u"Address"_qs, u"Page"_qs, u"Query"_qs, u"Link"_qs});
    static const QStringList list =
        with({QString(), u"Selection"_qs, u"ScrollsItself"_qs, u"Area"_qs, u"Card"_qs, u"Rows"_qs, u"Order"_qs,
              u"Sort"_qs});
    static const QStringList chart = with({QString(), u"Selection"_qs, u"Rows"_qs});
    switch (kind) {
    case ObjectKind::textField:
    case ObjectKind::textArea: return textField;
    case ObjectKind::picker: return picker;
    case ObjectKind::imageView: return image;
    case ObjectKind::calendar: return calendar;
    case ObjectKind::map: return map;
    case ObjectKind::photoGrid: return photoGrid;
    case ObjectKind::model: return model;
    case ObjectKind::canvas:
    case ObjectKind::gantt: return board;
    case ObjectKind::camera: return camera;
    case ObjectKind::timer: return timer;
    case ObjectKind::document: return document;
    case ObjectKind::listBox: return list;
    case ObjectKind::chart: return chart;
    default: return plain;
    }
}

QString SwiftGenerator::literal(const QString& text)
{
    // Most texts are printable ASCII with nothing to escape: quoted as they are, in one allocation.
    if (std::ranges::all_of(text, [](QChar c) {
            return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\' && c != u'"';
        })) {
        QString quoted(text.size() + 2, Qt::Uninitialized);
        QChar* const units = quoted.data();
        units[0] = u'"';
        std::copy_n(text.constData(), text.size(), units + 1);
        units[text.size() + 1] = u'"';
        return quoted;
    }
    QString result;
    result.reserve(text.size() + 2);
    result += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            result += u"\\\\";
        } else if (c == u'"') {
            result += u"\\\"";
        } else if (c == u'\n') {
            result += u"\\n";
        } else if (c == u'\r') {
            // Written out, never copied: a line break of any kind would end the literal's line.
            result += u"\\r";
        } else if (c == u'\t') {
            result += u"\\t";
        } else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph) {
            result += u"\\u{"_qs + QString::number(c.unicode(), 16).toUpper() + u'}';
        } else {
            result += c;
        }
    }
    result += u'"';
    return result;
}

QString SwiftGenerator::identifier(const QString& name)
{
    thread_local QHash<QString, QString> answers;
    return rememberedSwiftName(answers, name, swiftIdentifierOf);
}

QString SwiftGenerator::lowerCamel(const QString& name)
{
    thread_local QHash<QString, QString> answers;
    return rememberedSwiftName(answers, name, [](const QString& named) {
        const QString result = withLowerFirstWord(identifier(named), firstWordLength(named));
        return isReservedWord(result) ? result + u"Field"_qs : result;
    });
}

QString SwiftGenerator::upperCamel(const QString& name)
{
    thread_local QHash<QString, QString> answers;
    return rememberedSwiftName(answers, name, [](const QString& named) {
        const QString result = withFirstCharacter(identifier(named), true);
        return isReservedWord(result) ? result + u"Type"_qs : result;
    });
}

QString SwiftGenerator::screenBase(const QString& screenName)
{
    static const QString word = u"Screen"_qs;
    QString rest = screenName;
    if (rest.startsWith(word)) rest = rest.mid(word.size());
    if (rest.endsWith(word)) rest.chop(word.size());
    // A name that is the word and a number ("Screen1", the first screen a project gets) keeps the
    // word: its number alone would start an identifier and come out as "N1Screen".
    if (rest.isEmpty() || QChar::isNumber(rest.front().unicode())) rest = screenName;
    return upperCamel(rest);
}

QString SwiftGenerator::routeCase(const KScreen& screen)
{
    return routeCaseOf(screen.name);
}

QString SwiftGenerator::routeCaseOf(const QString& screenName)
{
    const QString name = lowerCamel(screenBase(screenName));
    // The screen's state is a property of the model beside the model's own.
    return isModelMember(name) ? name + u"Screen"_qs : name;
}

namespace {

bool isVowel(QChar c)
{
    return QStringView(u"aeiouAEIOU").contains(c);
}

// Whether a word written in the plural ends so: "s" after anything but a second "s", a "u" or an
// "i" ("Orders", "Entries", "Boxes", not "Address", "Status", "Analysis").
bool endsPlural(QStringView word)
{
    if (word.size() < 2 || word.back() != u's') return false;
    const QChar before = word.at(word.size() - 2);
    return before != u's' && before != u'u' && before != u'i';
}

} // namespace

QString SwiftGenerator::pluralWord(const QString& word)
{
    if (word.isEmpty() || endsPlural(word)) return word;
    const QChar last = word.back();
    // An acronym or a number at the end takes a plain "s" ("IDs", "VATs").
    if (!last.isLower()) return word + u's';
    if (last == u'y' && word.size() > 1 && !isVowel(word.at(word.size() - 2))) return word.chopped(1) + u"ies"_qs;
    if (last == u's' || last == u'x' || last == u'z' || word.endsWith(u"ch") || word.endsWith(u"sh"))
        return word + u"es"_qs;
    return word + u's';
}

QString SwiftGenerator::singularWord(const QString& word)
{
    if (!endsPlural(word)) return word;
    if (word.endsWith(u"ies") && word.size() > 3) return word.chopped(3) + u'y';
    for (const QStringView ending : {u"sses", u"xes", u"zes", u"ches", u"shes"})
        if (word.endsWith(ending) && word.size() > ending.size()) return word.chopped(2);
    return word.chopped(1);
}

QString SwiftGenerator::rowTypeName(const QString& tableName)
{
    QString result = singularWord(upperCamel(tableName));
    // The name with "Row" can itself be taken ("List" gives the lists' "ListRow").
    while (isReservedTypeName(result)) result += u"Row"_qs;
    return result;
}

QString SwiftGenerator::uniqueName(const QString& name, QSet<QString>& taken)
{
    QString candidate = name;
    for (qint64 number = 2; taken.contains(candidate); ++number)
        candidate = name + QString::number(number);
    taken.insert(candidate);
    return candidate;
}

QStringList SwiftGenerator::uniqued(const QStringList& names)
{
    QSet<QString> taken;
    QStringList result;
    result.reserve(names.size());
    for (const QString& name : names)
        result.append(uniqueName(name, taken));
    return result;
}

QString SwiftGenerator::rowType(const QString& tableName) const
{
    const auto found = rowTypes.constFind(tableName);
    return found != rowTypes.cend() ? *found : rowTypeName(tableName);
}

QString SwiftGenerator::tableProperty(const QString& tableName) const
{
    const auto found = tableProperties.constFind(tableName);
    return found != tableProperties.cend() ? *found : lowerCamel(tableName);
}

QString SwiftGenerator::columnProperty(const QString& tableName, const QString& columnName) const
{
    const auto table = columnProperties.constFind(tableName);
    if (table != columnProperties.cend()) {
        const auto column = table->constFind(columnName);
        if (column != table->cend()) return *column;
    }
    return lowerCamel(columnName);
}

std::optional<QString> SwiftGenerator::controlPath(const std::optional<QUuid>& id) const
{
    if (!id) return std::nullopt;
    const auto found = objectsByID.constFind(*id);
    if (found == objectsByID.cend()) return std::nullopt;
    return route(*found->screen) + u'.' + objectName(*found->object);
}

QString SwiftGenerator::pickerProperty(const KPicker& picker, const KScreen& screen, bool withModel,
                                       const QString& suffix) const
{
    const QString prefix = withModel ? u"model."_qs : QString();
    // A table-filled picker's options come from the database, so the model itself holds them.
    if (picker.takesOptionsFromTable()) {
        const auto& claimed = suffix == u"Text" ? pickerTexts : pickerOptions;
        if (const auto found = claimed.constFind(picker.id); found != claimed.cend()) return prefix + *found;
        return prefix + route(screen) + upperCamel(picker.name) + suffix;
    }
    return prefix + route(screen) + u'.' + objectName(picker) + suffix;
}

QString SwiftGenerator::textProperty(const KPicker& picker, const KScreen& screen, bool withModel) const
{
    return pickerProperty(picker, screen, withModel, u"Text"_qs);
}

QString SwiftGenerator::optionsProperty(const KPicker& picker, const KScreen& screen, bool withModel) const
{
    return pickerProperty(picker, screen, withModel, u"Options"_qs);
}

} // namespace kv
