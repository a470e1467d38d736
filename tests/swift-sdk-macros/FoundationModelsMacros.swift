// The expansions of FoundationModels' `@Generable` and `@Guide`. `@Generable` writes what the
// `Generable` protocol requires from the type's own declarations, with bodies that read and write
// every stored property, so that a property whose type is not generable fails the type check:
// in an extension, the initialiser from generated content and the generated content (which keeps
// a structure's memberwise initialiser); as members, the schema and the partially generated form.
// `@Guide` adds nothing of its own: its guides go into the schema's property of the type the property
// has (`GenerationGuide<Value>`), so that a guide for another type (a range on a text) fails there.
import SwiftSyntax
import SwiftSyntaxMacros

private struct StoredProperty {
    var name: String
    var type: String
    var description: String?
    var guides: [String] = []
    var isOptional: Bool { type.hasSuffix("?") }
    var baseType: String { isOptional ? String(type.dropLast()) : type }
    var isIdentifier: Bool { baseType == "GenerationID" || baseType == "FoundationModels.GenerationID" }
}

// The arguments of an attribute, as written: the `description:` one and the unlabelled guides.
private func guided(_ attributes: AttributeListSyntax, named name: String) -> (description: String?, guides: [String]) {
    for element in attributes {
        guard let attribute = element.as(AttributeSyntax.self),
              attribute.attributeName.trimmedDescription == name,
              let arguments = attribute.arguments?.as(LabeledExprListSyntax.self) else { continue }
        let description = arguments.first(where: { $0.label?.text == "description" })?.expression.trimmedDescription
        return (description, arguments.filter { $0.label == nil }.map { $0.expression.trimmedDescription })
    }
    return (nil, [])
}

// The stored properties the expansion reads and writes: instance properties with a written type
// and no getter, leaving out constants that already have their value.
private func storedProperties(of declaration: some DeclGroupSyntax) -> [StoredProperty] {
    var properties: [StoredProperty] = []
    for member in declaration.memberBlock.members {
        guard let variable = member.decl.as(VariableDeclSyntax.self),
              !variable.modifiers.contains(where: { $0.name.text == "static" || $0.name.text == "class" }) else { continue }
        let isConstant = variable.bindingSpecifier.text == "let"
        for binding in variable.bindings {
            guard let name = binding.pattern.as(IdentifierPatternSyntax.self)?.identifier.text,
                  let type = binding.typeAnnotation?.type.trimmedDescription else { continue }
            if let accessors = binding.accessorBlock?.accessors {
                if case .getter = accessors { continue }
                if case .accessors(let list) = accessors,
                   list.contains(where: { $0.accessorSpecifier.text == "get" }) { continue }
            }
            if isConstant && binding.initializer != nil { continue }
            let guide = guided(variable.attributes, named: "Guide")
            properties.append(StoredProperty(name: name, type: type, description: guide.description, guides: guide.guides))
        }
    }
    return properties
}

private struct EnumCase {
    var name: String
    var hasValues: Bool
}

private func cases(of declaration: EnumDeclSyntax) -> [EnumCase] {
    declaration.memberBlock.members.flatMap { member -> [EnumCase] in
        guard let decl = member.decl.as(EnumCaseDeclSyntax.self) else { return [] }
        return decl.elements.map { EnumCase(name: $0.name.text, hasValues: $0.parameterClause != nil) }
    }
}

// A Swift string literal of the text (names and case names are identifiers: nothing to escape).
private func literal(_ text: String) -> String {
    "\"" + text + "\""
}

private let decodingFailure =
    "FoundationModels.LanguageModelSession.GenerationError.decodingFailure(.init(debugDescription: \"no such case\"))"

public struct GenerableMacro: ExtensionMacro, MemberMacro {
    public static func expansion(of node: AttributeSyntax, attachedTo declaration: some DeclGroupSyntax,
                                 providingExtensionsOf type: some TypeSyntaxProtocol, conformingTo protocols: [TypeSyntax],
                                 in context: some MacroExpansionContext) throws -> [ExtensionDeclSyntax] {
        let conformance = protocols.isEmpty ? "" : ": FoundationModels.Generable"
        var members: [String] = []
        if let enumeration = declaration.as(EnumDeclSyntax.self) {
            let all = cases(of: enumeration)
            if all.contains(where: \.hasValues) {
                members.append("nonisolated init(_ content: FoundationModels.GeneratedContent) throws { fatalError() }")
                members.append("nonisolated var generatedContent: FoundationModels.GeneratedContent { fatalError() }")
            } else {
                let reads = all.map { "case \(literal($0.name)): self = .\($0.name)" }.joined(separator: "\n")
                let writes = all.map { "case .\($0.name): FoundationModels.GeneratedContent(\(literal($0.name)))" }
                    .joined(separator: "\n")
                members.append("""
                    nonisolated init(_ content: FoundationModels.GeneratedContent) throws {
                    switch try content.value(String.self) {
                    \(reads)
                    default: throw \(decodingFailure)
                    }
                    }
                    """)
                members.append(all.isEmpty
                    ? "nonisolated var generatedContent: FoundationModels.GeneratedContent { fatalError() }"
                    : "nonisolated var generatedContent: FoundationModels.GeneratedContent {\nswitch self {\n\(writes)\n}\n}")
            }
        } else {
            let properties = storedProperties(of: declaration)
            let reads = properties.map { property in
                property.isIdentifier
                    ? "self.\(property.name) = content.id ?? FoundationModels.GenerationID()"
                    : "self.\(property.name) = try content.value(forProperty: \(literal(property.name)))"
            }
            let pairs = properties.filter { !$0.isIdentifier }.map { "\(literal($0.name)): self.\($0.name)" }
            members.append("nonisolated init(_ content: FoundationModels.GeneratedContent) throws {\n"
                           + reads.joined(separator: "\n") + "\n}")
            members.append("nonisolated var generatedContent: FoundationModels.GeneratedContent {\n"
                           + "FoundationModels.GeneratedContent(properties: [" + (pairs.isEmpty ? ":" : pairs.joined(separator: ", "))
                           + "])\n}")
        }
        return [try ExtensionDeclSyntax("extension \(type.trimmed)\(raw: conformance) {\n\(raw: members.joined(separator: "\n"))\n}")]
    }

    public static func expansion(of node: AttributeSyntax, providingMembersOf declaration: some DeclGroupSyntax,
                                 conformingTo protocols: [TypeSyntax], in context: some MacroExpansionContext) throws -> [DeclSyntax] {
        var description = "nil"
        if let arguments = node.arguments?.as(LabeledExprListSyntax.self),
           let argument = arguments.first(where: { $0.label?.text == "description" }) {
            description = argument.expression.trimmedDescription
        }
        if let enumeration = declaration.as(EnumDeclSyntax.self) {
            let names = cases(of: enumeration).map { literal($0.name) }.joined(separator: ", ")
            return ["""
                nonisolated static var generationSchema: FoundationModels.GenerationSchema {
                FoundationModels.GenerationSchema(type: Self.self, description: \(raw: description), anyOf: [\(raw: names)])
                }
                """]
        }
        let properties = storedProperties(of: declaration).filter { !$0.isIdentifier }
        let schema = properties.map { property in
            "FoundationModels.GenerationSchema.Property(name: \(literal(property.name)), description: "
                + (property.description ?? "nil") + ", type: (\(property.type)).self"
                + (property.guides.isEmpty ? "" : ", guides: [" + property.guides.joined(separator: ", ")
                    + "] as [FoundationModels.GenerationGuide<\(property.baseType)>]") + ")"
        }
        let partial = properties.map { "var \($0.name): FoundationModels._PartiallyGeneratedOf<\($0.baseType)>?" }
        let partialReads = properties.map { "self.\($0.name) = try content.value(forProperty: \(literal($0.name)))" }
        return [
            """
            nonisolated static var generationSchema: FoundationModels.GenerationSchema {
            FoundationModels.GenerationSchema(type: Self.self, description: \(raw: description), properties: [\(raw: schema.joined(separator: ",\n"))])
            }
            """,
            """
            nonisolated struct PartiallyGenerated: FoundationModels.ConvertibleFromGeneratedContent {
            var id: FoundationModels.GenerationID
            \(raw: partial.joined(separator: "\n"))
            nonisolated init(_ content: FoundationModels.GeneratedContent) throws {
            self.id = content.id ?? FoundationModels.GenerationID()
            \(raw: partialReads.joined(separator: "\n"))
            }
            }
            """,
        ]
    }
}

public struct GuideMacro: PeerMacro {
    public static func expansion(of node: AttributeSyntax, providingPeersOf declaration: some DeclSyntaxProtocol,
                                 in context: some MacroExpansionContext) throws -> [DeclSyntax] { [] }
}
