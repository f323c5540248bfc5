import OrvaneQuon

// The main window's shell over the root model the start-up made. Its own file, so that the window reads
// it, and every file the shell uses, apart from the window's: after the window's first frame.
QuonShell {
    product: QuonApp.state.product as QuonProduct
}
