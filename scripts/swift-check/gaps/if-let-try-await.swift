func f() async throws -> Int { 1 }
func g() async throws { if let x = try await f() { print(x) } }
