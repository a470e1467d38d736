let b = Button { go() }
label: { Text("a") }
