// The model board: a table drawn as parts in space.
//
// Every row is one part: a file read from the app (STL or USDZ) or a simple
// shape, placed in a box of 1000³ units, so the same rows are the same model
// on every phone. Dragging turns the camera and never moves a part, so
// nothing is ever written back to a record.

import SwiftUI
import RealityKit
import QuickLook

/// One row as a part. x, y and z are its centre and w, h and d its size,
/// in units of the 1000-unit box whose middle is 500.
struct ModelPart: Equatable {
    var index: Int
    var name: String
    var file: String
    var shape: String
    var x: Double
    var y: Double
    var z: Double
    var w: Double
    var h: Double
    var d: Double
    /// Degrees about the vertical axis.
    var rotation: Double
    /// A scale factor.
    var size: Double
    /// Six hex digits, or empty.
    var color: String
    var visible: Bool
    var tag: String
    /// For the colour scale.
    var value: Double?

    static let shapes: Set<String> = ["box", "cylinder", "sphere", "cone"]

    /// No file and no shape the board knows: drawn as a grey box, never dropped.
    var isUnreadable: Bool { file.isEmpty && !Self.shapes.contains(shape) }

    init(record: [String: String], index: Int) {
        // A column by each of its names in turn: the exact key, then one equal ignoring case.
        func cell(_ names: String...) -> String {
            for name in names {
                if let exact = record[name] { return exact }
                let lowered = name.lowercased()
                if let key = record.keys.filter({ $0.lowercased() == lowered }).sorted().first { return record[key] ?? "" }
            }
            return ""
        }
        func number(_ text: String) -> Double? {
            let trimmed: String = text.trimmingCharacters(in: .whitespaces)
            let value: Double? = Double(trimmed.replacingOccurrences(of: ",", with: "."))
            return value.flatMap { (v: Double) -> Double? in v.isFinite ? v : nil }
        }
        self.index = index
        name = cell("Name")
        file = cell("File", "Datei").trimmingCharacters(in: .whitespaces)
        let ownShape = cell("Shape", "Form").trimmingCharacters(in: .whitespaces).lowercased()
        shape = ownShape.isEmpty ? (file.isEmpty ? "" : "box") : ownShape
        x = number(cell("X")) ?? 500
        y = number(cell("Y")) ?? 500
        z = number(cell("Z")) ?? 500
        w = number(cell("W")) ?? 200
        h = number(cell("H")) ?? 200
        d = number(cell("D")) ?? 200
        rotation = number(cell("Rotation")) ?? 0
        size = number(cell("Size")) ?? 1
        color = Self.hex(cell("Color", "Colour", "Farbe"))
        let hidden: Set<String> = ["no", "nein", "false", "0", "hidden", "off"]
        visible = !hidden.contains(cell("Visible", "Sichtbar").trimmingCharacters(in: .whitespaces).lowercased())
        tag = cell("Tag")
        value = number(cell("Value", "Wert"))
    }

    /// "#ff8800" as "FF8800"; anything but six hex digits as empty.
    static func hex(_ text: String) -> String {
        let trimmed: String = text.trimmingCharacters(in: .whitespaces)
        let digits: String = trimmed.replacingOccurrences(of: "#", with: "").uppercased()
        guard digits.count == 6 else { return "" }
        return digits.allSatisfy { (c: Character) -> Bool in c.isHexDigit } ? digits : ""
    }

    /// One part per record, numbered by its position.
    static func parts(_ records: [[String: String]]) -> [ModelPart] {
        records.enumerated().map { ModelPart(record: $0.element, index: $0.offset) }
    }

    /// A model with no table shows its own one file.
    static func ownParts(name: String, file: String) -> [ModelPart] {
        guard !file.isEmpty else { return [] }
        return [ModelPart(record: ["Name": name, "File": file, "W": "700", "H": "700", "D": "700"], index: 0)]
    }

    /// Parts with a value coloured between low and high, when the values
    /// spread at all; otherwise the parts as they are.
    static func applyingScale(_ parts: [ModelPart], low: String, high: String) -> [ModelPart] {
        let values = parts.compactMap(\.value)
        guard let smallest = values.min(), let largest = values.max(), largest > smallest else { return parts }
        return parts.map { part in
            guard let value = part.value else { return part }
            var coloured = part
            coloured.color = mix(low, high, (value - smallest) / (largest - smallest))
            return coloured
        }
    }

    static func mix(_ low: String, _ high: String, _ share: Double) -> String {
        func channels(_ text: String) -> [Double]? {
            let digits: String = hex(text)
            guard let value: UInt32 = UInt32(digits, radix: 16), !digits.isEmpty else { return nil }
            let (r, g, b) = HexColour.bytes(UInt64(value))
            return [r, g, b]
        }
        guard let from: [Double] = channels(low), let to: [Double] = channels(high) else { return hex(low) }
        let floor: Double = max(0.0, share)
        let t: Double = min(1.0, floor)
        func channel(_ i: Int) -> Int {
            let step: Double = to[i] - from[i]
            let exact: Double = from[i] + step * t
            let rounded: Double = exact.rounded()
            let kept: Double = min(255.0, max(0.0, rounded))
            return Int(kept)
        }
        let mixed: [Int] = [channel(0), channel(1), channel(2)]
        return String(format: "%02X%02X%02X", mixed[0], mixed[1], mixed[2])
    }

    /// Every part moved away from the middle of the box by the amount of its own distance again.
    static func exploded(_ parts: [ModelPart], amount: Double) -> [ModelPart] {
        guard amount > 0 else { return parts }
        return parts.map { part in
            var moved = part
            let factor: Double = 1 + amount
            let dx: Double = part.x - 500
            let dy: Double = part.y - 500
            let dz: Double = part.z - 500
            moved.x = 500 + dx * factor
            moved.y = 500 + dy * factor
            moved.z = 500 + dz * factor
            return moved
        }
    }
}

/// Triangles as nine coordinates each, centred on the origin.
struct ModelMesh: Equatable {
    var positions: [Float]
    /// The size of its bounding box.
    var extent: SIMD3<Float>

    static let none = ModelMesh(positions: [], extent: .zero)

    var triangleCount: Int { positions.count / 9 }
    var isEmpty: Bool { positions.count < 9 }

    /// The triangles moved so the middle of their bounding box is the origin.
    static func centred(_ positions: [Float]) -> ModelMesh {
        let kept: Int = positions.count / 9 * 9
        let whole: [Float] = Array(positions.prefix(kept))
        guard !whole.isEmpty else { return .none }
        let most: Float = Float.greatestFiniteMagnitude
        var low: SIMD3<Float> = SIMD3<Float>(repeating: most)
        var high: SIMD3<Float> = SIMD3<Float>(repeating: -most)
        for i in stride(from: 0, to: whole.count, by: 3) {
            let point: SIMD3<Float> = SIMD3<Float>(whole[i], whole[i + 1], whole[i + 2])
            low = simd_min(low, point)
            high = simd_max(high, point)
        }
        let sum: SIMD3<Float> = low + high
        let middle: SIMD3<Float> = sum / Float(2)
        var moved: [Float] = whole
        for i in stride(from: 0, to: moved.count, by: 3) {
            moved[i] -= middle.x
            moved[i + 1] -= middle.y
            moved[i + 2] -= middle.z
        }
        return ModelMesh(positions: moved, extent: high - low)
    }
}

enum STLReader {
    /// Binary STL is 84 bytes of header and 50 bytes per triangle; text STL
    /// is read as well, because a file that calls itself the wrong kind of
    /// the same format is no answer to give the person who made it.
    static func read(_ data: Data) -> ModelMesh {
        let bytes: [UInt8] = [UInt8](data)
        // Little-endian, by multiplication: the bytes never overlap.
        func word(_ at: Int) -> UInt32 {
            let b0: UInt32 = UInt32(bytes[at])
            let b1: UInt32 = UInt32(bytes[at + 1]) * 256
            let b2: UInt32 = UInt32(bytes[at + 2]) * 65536
            let b3: UInt32 = UInt32(bytes[at + 3]) * 16777216
            return b0 | b1 | b2 | b3
        }
        if bytes.count >= 84 {
            let count: Int = Int(word(80))
            let expected: Int = 84 + 50 * count
            if count > 0, expected == bytes.count {
                var positions: [Float] = []
                positions.reserveCapacity(count * 9)
                for triangle in 0..<count {
                    let start: Int = 84 + 50 * triangle + 12
                    for k in 0..<9 {
                        let at: Int = start + 4 * k
                        positions.append(Float(bitPattern: word(at)))
                    }
                }
                return ModelMesh.centred(positions)
            }
        }
        let read: String? = String(data: data, encoding: .utf8) ?? String(data: data, encoding: .isoLatin1)
        guard let text: String = read else { return .none }
        var positions: [Float] = []
        let lines: [Substring] = text.split(whereSeparator: { (c: Character) -> Bool in c.isNewline })
        for line in lines {
            let words: [Substring] = line.split(whereSeparator: { (c: Character) -> Bool in c == " " || c == "\t" })
            guard words.count >= 4, words[0].lowercased() == "vertex" else { continue }
            for k in 1...3 {
                let value: Float = Float(words[k]) ?? 0
                positions.append(value)
            }
        }
        return positions.count < 9 ? .none : ModelMesh.centred(positions)
    }
}

/// The meshes of the simple shapes, of the given size, centred on the origin.
enum ModelShapes {
    static func mesh(_ shape: String, w: Float, h: Float, d: Float) -> ModelMesh {
        var triangles: [SIMD3<Float>] = []
        switch shape {
        case "cylinder":
            triangles = tube(bottom: min(w, d) / 2, top: min(w, d) / 2, height: h)
        case "cone":
            triangles = tube(bottom: min(w, d) / 2, top: 0.0001, height: h)
        case "sphere":
            triangles = ball(radius: min(w, h, d) / 2, bands: 16)
        default:
            triangles = box(w: w, h: h, d: d)
        }
        // Each shape is built wound inwards; turning every triangle round
        // makes its faces look out.
        var positions: [Float] = []
        positions.reserveCapacity(triangles.count * 3)
        for i in stride(from: 0, to: triangles.count, by: 3) {
            for corner in [triangles[i], triangles[i + 2], triangles[i + 1]] {
                positions.append(contentsOf: [corner.x, corner.y, corner.z])
            }
        }
        return ModelMesh.centred(positions)
    }

    /// Appends a triangle wound inwards: its face looks towards the middle of the shape.
    private static func inwards(_ a: SIMD3<Float>, _ b: SIMD3<Float>, _ c: SIMD3<Float>, into triangles: inout [SIMD3<Float>]) {
        let normal: SIMD3<Float> = simd_cross(b - a, c - a)
        let sum: SIMD3<Float> = a + b + c
        let facing: Float = simd_dot(normal, sum / Float(3))
        triangles.append(contentsOf: facing > 0 ? [a, c, b] : [a, b, c])
    }

    /// 8 corners and 6 faces of 2 triangles.
    private static func box(w: Float, h: Float, d: Float) -> [SIMD3<Float>] {
        let half = SIMD3(w, h, d) / 2
        func corner(_ i: Int) -> SIMD3<Float> {
            // Bit 1, 2 and 4 of the index pick the side along x, y and z.
            let x: Float = i % 2 == 0 ? -half.x : half.x
            let y: Float = (i / 2) % 2 == 0 ? -half.y : half.y
            let z: Float = (i / 4) % 2 == 0 ? -half.z : half.z
            return SIMD3<Float>(x, y, z)
        }
        let faces = [[0, 1, 3, 2], [4, 5, 7, 6], [0, 1, 5, 4], [2, 3, 7, 6], [0, 2, 6, 4], [1, 3, 7, 5]]
        var triangles: [SIMD3<Float>] = []
        for face in faces {
            inwards(corner(face[0]), corner(face[1]), corner(face[2]), into: &triangles)
            inwards(corner(face[0]), corner(face[2]), corner(face[3]), into: &triangles)
        }
        return triangles
    }

    /// 24 sides, each of two wall triangles and one of each cap.
    private static func tube(bottom: Float, top: Float, height: Float) -> [SIMD3<Float>] {
        let sides = 24
        let low = -height / 2, high = height / 2
        func ring(_ radius: Float, _ y: Float, _ i: Int) -> SIMD3<Float> {
            let share: Float = Float(i) / Float(sides)
            let angle: Float = share * 2 * Float.pi
            let x: Float = radius * cos(angle)
            let z: Float = radius * sin(angle)
            return SIMD3<Float>(x, y, z)
        }
        var triangles: [SIMD3<Float>] = []
        for i in 0..<sides {
            let b0 = ring(bottom, low, i), b1 = ring(bottom, low, i + 1)
            let t0 = ring(top, high, i), t1 = ring(top, high, i + 1)
            inwards(b0, b1, t1, into: &triangles)
            inwards(b0, t1, t0, into: &triangles)
            inwards(SIMD3(0, low, 0), b1, b0, into: &triangles)
            inwards(SIMD3(0, high, 0), t0, t1, into: &triangles)
        }
        return triangles
    }

    /// bands × (2 × bands) quads of two triangles.
    private static func ball(radius: Float, bands: Int) -> [SIMD3<Float>] {
        func point(_ band: Int, _ step: Int) -> SIMD3<Float> {
            let polar: Float = Float(band) / Float(bands) * Float.pi
            let share: Float = Float(step) / Float(2 * bands)
            let around: Float = share * 2 * Float.pi
            let ring: Float = sin(polar)
            let x: Float = ring * cos(around)
            let z: Float = ring * sin(around)
            return radius * SIMD3<Float>(x, cos(polar), z)
        }
        var triangles: [SIMD3<Float>] = []
        for band in 0..<bands {
            for step in 0..<(2 * bands) {
                let a = point(band, step), b = point(band + 1, step)
                let c = point(band + 1, step + 1), e = point(band, step + 1)
                inwards(a, b, c, into: &triangles)
                inwards(a, c, e, into: &triangles)
            }
        }
        return triangles
    }
}

/// From the 1000-unit box to the board's 0.6 metres, and the camera's framing.
enum ModelGeometry {
    static let board: Float = 0.6

    static func place(_ part: ModelPart) -> SIMD3<Float> {
        let x: Float = Float(part.x - 500)
        let y: Float = Float(part.y - 500)
        let z: Float = Float(part.z - 500)
        let perMille: SIMD3<Float> = SIMD3<Float>(x, y, z) / Float(1000)
        return perMille * board
    }

    /// The centre and the reach (the largest side) of the visible parts.
    static func frame(_ parts: [ModelPart]) -> (centre: SIMD3<Float>, reach: Float) {
        let most: Float = Float.greatestFiniteMagnitude
        var low: SIMD3<Float> = SIMD3<Float>(repeating: most)
        var high: SIMD3<Float> = SIMD3<Float>(repeating: -most)
        var any: Bool = false
        for part in parts where part.visible {
            let box: SIMD3<Float> = SIMD3<Float>(Float(part.w), Float(part.h), Float(part.d))
            let factor: Float = max(0.01, Float(part.size))
            let perMille: SIMD3<Float> = box / Float(2000)
            let onBoard: SIMD3<Float> = perMille * board
            let half: SIMD3<Float> = onBoard * factor
            let at: SIMD3<Float> = place(part)
            low = simd_min(low, at - half)
            high = simd_max(high, at + half)
            any = true
        }
        guard any else { return (SIMD3<Float>.zero, board) }
        let sides: SIMD3<Float> = high - low
        let sum: SIMD3<Float> = low + high
        let centre: SIMD3<Float> = sum / Float(2)
        let largest: Float = max(sides.x, sides.y, sides.z)
        return (centre, max(Float(0.04), largest))
    }

    static func distance(forReach reach: Float) -> Float { max(0.2, reach * 1.9) }

    /// A shape is made at its size and only takes the size factor; a file
    /// takes the largest uniform scale that fits it into the part's box.
    static func scale(_ part: ModelPart, extent: SIMD3<Float>, fromFile: Bool) -> Float {
        let factor = max(0.01, Float(part.size))
        guard fromFile else { return factor }
        guard extent.x > 0, extent.y > 0, extent.z > 0 else { return factor }
        let box: SIMD3<Float> = SIMD3<Float>(Float(part.w), Float(part.h), Float(part.d))
        let perMille: SIMD3<Float> = box / Float(1000)
        let room: SIMD3<Float> = perMille * board
        return min(room.x / extent.x, room.y / extent.y, room.z / extent.z) * factor
    }
}

/// A view the board is asked to turn to; a new serial turns it again.
struct ModelViewRequest: Equatable {
    var view: String
    var serial: Int
}

struct ModelBoard: View {
    var parts: [ModelPart]
    var selected: Int?
    var isTurnable: Bool = true
    var startView: String = "iso"
    var request: ModelViewRequest?
    var onTap: (Int) -> Void = { _ in }
    var onHold: (Int) -> Void = { _ in }
    var onMoved: () -> Void = {}

    /// The most triangles of files a phone holds at once.
    static let triangleBudget = {{triangleBudget}}

    /// Everything a step did to the rows, in the order the design does it:
    /// the colour scale, the colours a step set, the isolation, the explosion.
    static func shown(_ parts: [ModelPart], scaleLow: String = "", scaleHigh: String = "", colors: [Int: String],
                      isolated: Int?, explode: Double) -> [ModelPart] {
        var result = parts
        if !scaleLow.isEmpty && !scaleHigh.isEmpty {
            result = ModelPart.applyingScale(result, low: scaleLow, high: scaleHigh)
        }
        for (index, colour) in colors where result.indices.contains(index) {
            result[index].color = ModelPart.hex(colour)
        }
        if let isolated {
            for i in result.indices where result[i].index != isolated { result[i].visible = false }
        }
        return ModelPart.exploded(result, amount: explode)
    }

    /// A file mesh as the GPU holds it.
    private struct Loaded {
        var resource: MeshResource
        var extent: SIMD3<Float>
        var triangles: Int
    }

    /// What is on the stage. The update closure must not set state, so it
    /// keeps its notes here.
    private final class Stage {
        var key = ""
        var lit = -2
        var glide = false
    }

    @State private var yaw: Float = -0.6
    @State private var pitch: Float = 0.38
    /// A multiple of the distance that takes in everything on show.
    @State private var zoom: Float = 1
    @State private var meshes: [String: Loaded] = [:]
    @State private var scenes: [String: Entity] = [:]
    @State private var dropped: [String] = []
    @State private var stage = Stage()
    @State private var turnStart: SIMD2<Float>?
    @State private var zoomStart: Float?

    /// Everything that changes what stands on the stage; the selection is not in it.
    private var partsKey: String {
        let rows: [String] = parts.map { (part: ModelPart) -> String in
            "\(part.index):\(part.file):\(part.shape):\(part.x),\(part.y),\(part.z):\(part.size):\(part.color):\(part.visible)"
        }
        let files: String = meshes.keys.sorted().joined(separator: ",")
        let found: String = scenes.keys.sorted().joined(separator: ",")
        return rows.joined(separator: "|") + "|" + files + "|" + found
    }

    var body: some View {
        RealityView { content in
            content.camera = .virtual
            let root = Entity()
            root.name = "stage"
            content.add(root)
            let camera = PerspectiveCamera()
            camera.name = "camera"
            camera.camera.fieldOfViewInDegrees = 42
            content.add(camera)
            let key = DirectionalLight()
            key.light.intensity = 2600
            key.look(at: .zero, from: SIMD3(0.6, 0.9, 1.2), relativeTo: nil)
            content.add(key)
            let fill = DirectionalLight()
            fill.light.intensity = 900
            fill.look(at: .zero, from: SIMD3(-0.9, -0.2, -0.7), relativeTo: nil)
            content.add(fill)
        } update: { content in
            guard let root = content.entities.first(where: { $0.name == "stage" }),
                  let camera = content.entities.first(where: { $0.name == "camera" }) else { return }
            let key = partsKey
            let lit = selected ?? -1
            if key != stage.key {
                rebuild(root)
                stage.key = key
                stage.lit = lit
            } else if lit != stage.lit {
                relight(root, from: stage.lit, to: lit)
                stage.lit = lit
            }
            placeCamera(camera)
        }
        .gesture(SpatialTapGesture().targetedToAnyEntity().onEnded { value in
            var entity: Entity? = value.entity
            while let current = entity {
                if current.name.hasPrefix("part-"), let index = Int(current.name.dropFirst(5)) {
                    onTap(index)
                    return
                }
                entity = current.parent
            }
        })
        .gesture(turning, including: isTurnable ? .all : .subviews)
        .simultaneousGesture(pinching, including: isTurnable ? .all : .subviews)
        .overlay(alignment: .bottom) {
            if !dropped.isEmpty {
                Text(notice)
                    .font(.caption)
                    .padding(.horizontal, 10)
                    .padding(.vertical, 5)
                    .background(.thinMaterial, in: Capsule())
                    .padding(8)
            }
        }
        .task(id: partsKey) { await load() }
        .onAppear { turn(to: startView, animated: false) }
        .onChange(of: request?.serial) { turn(to: request?.view ?? startView, animated: true) }
    }

    private var notice: String {
        dropped.count == 1
            ? "\(dropped[0]) is not shown — this model is larger than a phone will hold."
            : "\(dropped.count) parts are not shown — this model is larger than a phone will hold."
    }

    private var turning: some Gesture {
        DragGesture(minimumDistance: 3)
            .onChanged { value in
                let start = turnStart ?? SIMD2(yaw, pitch)
                turnStart = start
                yaw = start.x - Float(value.translation.width) * 0.01
                pitch = min(1.45, max(-1.45, start.y + Float(value.translation.height) * 0.01))
            }
            .onEnded { _ in
                turnStart = nil
                onMoved()
            }
    }

    private var pinching: some Gesture {
        MagnifyGesture()
            .onChanged { value in
                let start = zoomStart ?? zoom
                zoomStart = start
                zoom = min(4, max(0.25, start / Float(value.magnification)))
            }
            .onEnded { _ in
                zoomStart = nil
                onMoved()
            }
    }

    private func turn(to view: String, animated: Bool) {
        var target = (yaw: Float(-0.6), pitch: Float(0.38), zoom: Float(1))
        switch view {
        case "top": target = (0, 1.35, 1)
        case "front": target = (0, 0, 1)
        case "side": target = (-1.5708, 0, 1)
        case "selection": target = (yaw, pitch, 0.6)
        default: break
        }
        stage.glide = animated
        withAnimation(.snappy) {
            yaw = target.yaw
            pitch = target.pitch
            zoom = target.zoom
        }
    }

    private func placeCamera(_ camera: Entity) {
        let reach: Float = ModelGeometry.frame(parts).reach
        let distance: Float = ModelGeometry.distance(forReach: reach) * zoom
        let level: Float = distance * cos(pitch)
        let x: Float = level * sin(yaw)
        let y: Float = distance * sin(pitch)
        let z: Float = level * cos(yaw)
        let position: SIMD3<Float> = SIMD3<Float>(x, y, z)
        guard stage.glide else {
            camera.look(at: .zero, from: position, relativeTo: nil)
            return
        }
        // A requested view glides there instead of jumping.
        stage.glide = false
        let target = Entity()
        target.look(at: .zero, from: position, relativeTo: nil)
        camera.move(to: target.transform, relativeTo: nil, duration: 0.35, timingFunction: .easeInOut)
    }

    private func rebuild(_ root: Entity) {
        for child in Array(root.children) { child.removeFromParent() }
        root.position = -ModelGeometry.frame(parts).centre
        for part in parts where part.visible { root.addChild(entity(for: part, selected: part.index == selected)) }
    }

    /// Only the parts that lost or gained the selection are made again.
    private func relight(_ root: Entity, from old: Int, to new: Int) {
        for index in [old, new] where index >= 0 {
            root.children.first(where: { $0.name == "part-\(index)" })?.removeFromParent()
            if let part = parts.first(where: { $0.index == index && $0.visible }) {
                root.addChild(entity(for: part, selected: index == new))
            }
        }
    }

    private func entity(for part: ModelPart, selected: Bool) -> Entity {
        let made: Entity
        let box: SIMD3<Float> = SIMD3<Float>(Float(part.w), Float(part.h), Float(part.d))
        let perMille: SIMD3<Float> = box / Float(1000)
        let room: SIMD3<Float> = perMille * ModelGeometry.board
        if let scene: Entity = scenes[part.file] {
            let copy: Entity = scene.clone(recursive: true)
            let bounds = copy.visualBounds(relativeTo: nil)
            let e: SIMD3<Float> = bounds.extents
            let fits: Bool = e.x > 0 && e.y > 0 && e.z > 0
            let fit: Float = fits ? min(room.x / e.x, room.y / e.y, room.z / e.z) : 1
            copy.position = -bounds.center
            let holder: Entity = Entity()
            holder.addChild(copy)
            let factor: Float = max(0.01, Float(part.size))
            holder.scale = SIMD3<Float>(repeating: fit * factor)
            if !part.color.isEmpty || selected { recolour(copy, material(part, selected: selected)) }
            made = holder
        } else if let loaded: Loaded = meshes[part.file] {
            let paint: PhysicallyBasedMaterial = material(part, selected: selected)
            made = ModelEntity(mesh: loaded.resource, materials: [paint])
            let scale: Float = ModelGeometry.scale(part, extent: loaded.extent, fromFile: true)
            made.scale = SIMD3<Float>(repeating: scale)
        } else {
            let kind: String = part.isUnreadable ? "box" : part.shape
            let shape: ModelMesh = ModelShapes.mesh(kind, w: room.x, h: room.y, d: room.z)
            let resource: MeshResource = Self.resource(shape) ?? MeshResource.generateBox(size: 0.05)
            let paint: PhysicallyBasedMaterial = material(part, selected: selected)
            made = ModelEntity(mesh: resource, materials: [paint])
            let scale: Float = ModelGeometry.scale(part, extent: shape.extent, fromFile: false)
            made.scale = SIMD3<Float>(repeating: scale)
        }
        made.name = "part-" + String(part.index)
        made.position = ModelGeometry.place(part)
        let degrees: Float = Float(part.rotation)
        let angle: Float = degrees * Float.pi / 180
        let upright: SIMD3<Float> = SIMD3<Float>(0, 1, 0)
        made.orientation = simd_quatf(angle: angle, axis: upright)
        let bounds = made.visualBounds(relativeTo: made)
        let least: SIMD3<Float> = SIMD3<Float>(repeating: 0.001)
        let size: SIMD3<Float> = simd_max(bounds.extents, least)
        let hit: ShapeResource = ShapeResource.generateBox(size: size).offsetBy(translation: bounds.center)
        made.components.set(CollisionComponent(shapes: [hit]))
        made.components.set(InputTargetComponent())
        return made
    }

    /// A mesh with flat normals: every triangle keeps its own three corners.
    private static func resource(_ mesh: ModelMesh) -> MeshResource? {
        guard !mesh.isEmpty else { return nil }
        var positions: [SIMD3<Float>] = []
        var normals: [SIMD3<Float>] = []
        positions.reserveCapacity(mesh.triangleCount * 3)
        normals.reserveCapacity(mesh.triangleCount * 3)
        let p = mesh.positions
        for i in stride(from: 0, to: mesh.triangleCount * 9, by: 9) {
            let a: SIMD3<Float> = SIMD3<Float>(p[i], p[i + 1], p[i + 2])
            let b: SIMD3<Float> = SIMD3<Float>(p[i + 3], p[i + 4], p[i + 5])
            let c: SIMD3<Float> = SIMD3<Float>(p[i + 6], p[i + 7], p[i + 8])
            let cross: SIMD3<Float> = simd_cross(b - a, c - a)
            let normal: SIMD3<Float> = simd_length(cross) > 0 ? simd_normalize(cross) : SIMD3<Float>(0, 1, 0)
            positions.append(contentsOf: [a, b, c])
            normals.append(contentsOf: [normal, normal, normal])
        }
        var descriptor = MeshDescriptor(name: "part")
        descriptor.positions = MeshBuffers.Positions(positions)
        descriptor.normals = MeshBuffers.Normals(normals)
        descriptor.primitives = .triangles(Array(0..<UInt32(positions.count)))
        return try? MeshResource.generate(from: [descriptor])
    }

    /// Files from anywhere have any winding, so both sides are drawn.
    private func material(_ part: ModelPart, selected: Bool) -> PhysicallyBasedMaterial {
        let colour: UIColor
        if let rgb: UInt32 = UInt32(part.color, radix: 16), !part.color.isEmpty {
            let (r, g, b) = HexColour.bytes(UInt64(rgb))
            let red: CGFloat = CGFloat(r / 255.0)
            let green: CGFloat = CGFloat(g / 255.0)
            let blue: CGFloat = CGFloat(b / 255.0)
            colour = UIColor(red: red, green: green, blue: blue, alpha: 1)
        } else if part.isUnreadable {
            colour = UIColor.gray
        } else {
            colour = UIColor(red: 0.58, green: 0.60, blue: 0.64, alpha: 1)
        }
        var material: PhysicallyBasedMaterial = PhysicallyBasedMaterial()
        material.baseColor = .init(tint: colour)
        material.roughness = .init(floatLiteral: 0.45)
        material.metallic = .init(floatLiteral: 0.05)
        material.faceCulling = .none
        if selected {
            material.emissiveColor = .init(color: colour)
            material.emissiveIntensity = 0.35
        }
        return material
    }

    private func recolour(_ entity: Entity, _ material: PhysicallyBasedMaterial) {
        if var model = entity.components[ModelComponent.self] {
            model.materials = model.materials.map { _ in material }
            entity.components.set(model)
        }
        for child in entity.children { recolour(child, material) }
    }

    /// Reads the files the rows name that are not loaded yet: STL off the
    /// main thread, held while the triangles stay within the budget, in row
    /// order; USDZ as whole scenes. A file that cannot be found is skipped.
    private func load() async {
        var names: [String] = []
        for part in parts where !part.file.isEmpty && !names.contains(part.file) { names.append(part.file) }
        var held = 0
        var left: [String] = []
        var loaded = meshes
        for name in names where name.lowercased().hasSuffix(".stl") {
            if let known = loaded[name] {
                held += known.triangles
                continue
            }
            guard let url = ModelSpace.url(for: name) else { continue }
            let mesh = await Task.detached { (try? Data(contentsOf: url)).map { STLReader.read($0) } ?? ModelMesh.none }.value
            guard !mesh.isEmpty else { continue }
            guard held + mesh.triangleCount <= Self.triangleBudget else {
                left.append(name)
                continue
            }
            guard let resource = Self.resource(mesh) else { continue }
            loaded[name] = Loaded(resource: resource, extent: mesh.extent, triangles: mesh.triangleCount)
            held += mesh.triangleCount
        }
        var found = scenes
        for name in names where name.lowercased().hasSuffix(".usdz") && found[name] == nil {
            guard let url = ModelSpace.url(for: name), let scene = try? await Entity(contentsOf: url) else { continue }
            found[name] = scene
        }
        if loaded.count != meshes.count { meshes = loaded }
        if found.count != scenes.count { scenes = found }
        if left != dropped { dropped = left }
    }
}

/// Model files, and the system's viewer for putting one into the room.
enum ModelSpace {
    private final class Source: NSObject, QLPreviewControllerDataSource {
        let url: URL

        init(url: URL) {
            self.url = url
        }

        func numberOfPreviewItems(in controller: QLPreviewController) -> Int { 1 }

        func previewController(_ controller: QLPreviewController, previewItemAt index: Int) -> QLPreviewItem {
            url as NSURL
        }
    }

    @MainActor private static var sources: [Source] = []

    /// The app's own file of that name (a download) before the bundle's.
    static func url(for name: String) -> URL? {
        let trimmed = name.trimmingCharacters(in: .whitespacesAndNewlines)
        guard !trimmed.isEmpty else { return nil }
        let documents = FileManager.default.urls(for: .documentDirectory, in: .userDomainMask)[0]
        let saved = documents.appendingPathComponent(trimmed)
        if FileManager.default.fileExists(atPath: saved.path) { return saved }
        let file = trimmed as NSString
        return Bundle.main.url(forResource: file.deletingPathExtension, withExtension: file.pathExtension)
    }

    /// The system's own viewer: it puts the model on the floor in front of
    /// the person, lights it and measures it itself, and the app gets
    /// nothing back but that it was closed.
    @MainActor
    static func show(_ name: String) {
        guard (name as NSString).pathExtension.lowercased() == "usdz", let url = url(for: name) else { return }
        let source = Source(url: url)
        sources.append(source)
        let controller = QLPreviewController()
        controller.dataSource = source
        let window = UIApplication.shared.connectedScenes.compactMap { $0 as? UIWindowScene }.first?.keyWindow
        var top = window?.rootViewController
        while let shown = top?.presentedViewController { top = shown }
        top?.present(controller, animated: true)
    }
}
