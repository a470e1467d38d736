// Natural Language as the exported model verbs use it: the language of a text, its sentiment,
// sentence embeddings.
//
// What the exported app model reaches as it runs in the tests knows no language, as a phone without
// the language's assets: a text's language is undetermined, it scores no sentiment, and there is no
// embedding to compare texts with.
@_exported import FoundationOnApple

public struct NLLanguage: Hashable, RawRepresentable, Sendable {
    public let rawValue: String
    public init(rawValue: String) { self.rawValue = rawValue }
    public init(_ rawValue: String) { self.rawValue = rawValue }
    public static let undetermined = NLLanguage("und")
    public static let english = NLLanguage("en")
    public static let german = NLLanguage("de")
    public static let french = NLLanguage("fr")
    public static let spanish = NLLanguage("es")
    public static let italian = NLLanguage("it")
    public static let dutch = NLLanguage("nl")
    public static let portuguese = NLLanguage("pt")
}
open class NLLanguageRecognizer: NSObject {
    public override init() {}
    open class func dominantLanguage(for string: String) -> NLLanguage? { nil }
    open func processString(_ string: String) { fatalError() }
    open var dominantLanguage: NLLanguage? { fatalError() }
    open func languageHypotheses(withMaximum maxHypotheses: Int) -> [NLLanguage: Double] { fatalError() }
    open func reset() { fatalError() }
}
public struct NLTagScheme: Hashable, RawRepresentable, Sendable {
    public let rawValue: String
    public init(rawValue: String) { self.rawValue = rawValue }
    public init(_ rawValue: String) { self.rawValue = rawValue }
    public static let tokenType = NLTagScheme("TokenType")
    public static let lexicalClass = NLTagScheme("LexicalClass")
    public static let nameType = NLTagScheme("NameType")
    public static let language = NLTagScheme("Language")
    public static let sentimentScore = NLTagScheme("SentimentScore")
}
public struct NLTag: Hashable, RawRepresentable, Sendable {
    public let rawValue: String
    public init(rawValue: String) { self.rawValue = rawValue }
    public init(_ rawValue: String) { self.rawValue = rawValue }
}
public enum NLTokenUnit: Int, Sendable { case word, sentence, paragraph, document }
open class NLTagger: NSObject {
    private var text: String?
    public init(tagSchemes: [NLTagScheme]) {}
    open var string: String? { get { text } set { text = newValue } }
    open func tag(at index: String.Index, unit: NLTokenUnit, scheme: NLTagScheme) -> (NLTag?, Range<String.Index>) {
        (nil, index..<index)
    }
}
public enum NLDistanceType: Int, Sendable { case cosine }
public typealias NLDistance = Double
open class NLEmbedding: NSObject {
    open class func wordEmbedding(for language: NLLanguage) -> NLEmbedding? { nil }
    open class func sentenceEmbedding(for language: NLLanguage) -> NLEmbedding? { nil }
    open var dimension: Int { fatalError() }
    open func vector(for string: String) -> [Double]? { fatalError() }
    open func distance(between firstString: String, and secondString: String, distanceType: NLDistanceType = .cosine) -> NLDistance { fatalError() }
}
